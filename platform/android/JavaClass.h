#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace android {

// One simulated Java class as seen through the bridge: its static String fields and static
// methods. Every member defaults to "not present"; a subclass overrides what its class has.
class JavaClass {
 public:
  JavaClass() = default;
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;
  virtual ~JavaClass();

  // Value of a static String field; std::nullopt when the class has no such field.
  virtual std::optional<std::string> GetStaticString(std::string_view field);
  // Calls a static String-returning method; std::nullopt when there is no such method. May throw
  // JavaException for a bad call (e.g. wrong argument count).
  virtual std::optional<std::string> CallStaticString(std::string_view method,
                                                      std::span<const std::string> args);
  // Calls a static void method; false when there is no such method. May throw JavaException.
  virtual bool CallStatic(std::string_view method, std::span<const std::string> args);
};

}  // namespace android
