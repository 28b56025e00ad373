#pragma once
// Java objects and values as the bridge passes them: an opaque object handle (an activity, a
// Toast, an Intent) with instance methods, and the value kinds the game's calls use.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace android {

class JavaObject;
using JavaObjectRef = std::shared_ptr<JavaObject>;

// A Java value: void/null, boolean, int, String or an object (a null object is an empty ref).
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObjectRef>;

// An instance of a simulated Java class. Handles are shared: the bridge keeps none of them, so
// releasing the last handle releases the object.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;
  virtual ~JavaObject();

  const std::string& ClassName() const { return className_; }
  // Calls an instance method; std::nullopt when the object has no such method. May throw
  // JavaException for a bad call.
  virtual std::optional<JavaValue> Call(std::string_view method, std::span<const JavaValue> args);

 private:
  std::string className_;
};

// Readers for arguments of simulated methods: throw JavaException (NoSuchMethod, the signature
// does not match) when the argument is missing or of another kind.
const std::string& StringArg(std::span<const JavaValue> args, std::size_t index, std::string_view where);
int IntArg(std::span<const JavaValue> args, std::size_t index, std::string_view where);
JavaObjectRef ObjectArg(std::span<const JavaValue> args, std::size_t index, std::string_view where);

}  // namespace android
