#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "android/JavaClass.h"

namespace android {

// The registry of simulated Java classes, looked up by fully qualified name
// ("android.os.Build"), and the current activity. New Android facilities join by registering a
// JavaClass. Registration belongs to the main thread, before any simulated SDK thread starts;
// after that, lookups and calls are read-only on the registry and safe from any thread.
class JavaBridge {
 public:
  // Adds a class, replacing any class of the same name (pointers to the old one dangle).
  // Throws std::invalid_argument for an empty name or a null class.
  void Register(std::string className, std::unique_ptr<JavaClass> javaClass);
  // The class of that name, or nullptr when none is registered.
  JavaClass* FindClass(std::string_view className);
  // Whether a class of that name is registered.
  bool HasClass(std::string_view className) const { return classes_.contains(className); }
  // Names of all registered classes, sorted.
  std::vector<std::string> ClassNames() const;

  // Reads a static String field; throws JavaException for an unknown class or field.
  std::string GetStaticStringField(std::string_view className, std::string_view field);
  // Calls a static String method; throws JavaException for an unknown class or method.
  std::string CallStaticString(std::string_view className, std::string_view method, std::span<const std::string> args);
  // Same, with the arguments written inline: CallStaticString(cls, "get", {"ro.hardware"}).
  std::string CallStaticString(std::string_view className, std::string_view method,
                               std::initializer_list<std::string> args);
  // Calls a static void method; throws JavaException for an unknown class or method.
  void CallStatic(std::string_view className, std::string_view method, std::span<const std::string> args);
  // Same, with the arguments written inline.
  void CallStatic(std::string_view className, std::string_view method, std::initializer_list<std::string> args);

  // Reads a static int field; throws JavaException for an unknown class or field.
  int GetStaticIntField(std::string_view className, std::string_view field);
  // Calls a static method with any kinds of arguments; throws JavaException for an unknown class
  // or method.
  JavaValue CallStaticMethod(std::string_view className, std::string_view method,
                             std::initializer_list<JavaValue> args);
  // Constructs an object (new Intent()); throws JavaException for an unknown class or constructor.
  JavaObjectRef NewObject(std::string_view className, std::initializer_list<JavaValue> args = {});
  // Calls an instance method; throws JavaException (NullPointerException as Thrown) for a null
  // object and for an unknown method.
  JavaValue CallMethod(const JavaObjectRef& object, std::string_view method,
                       std::initializer_list<JavaValue> args = {});

  // The current activity: an empty handle while there is none (no window, or a device without
  // one). Any thread.
  JavaObjectRef CurrentActivity() const;
  void SetCurrentActivity(JavaObjectRef activity);

 private:
  JavaClass& RequireClass(std::string_view className);

  std::map<std::string, std::unique_ptr<JavaClass>, std::less<>> classes_;
  mutable std::mutex activityMutex_;
  JavaObjectRef activity_;
};

}  // namespace android
