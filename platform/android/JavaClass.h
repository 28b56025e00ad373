#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "android/JavaObject.h"

namespace android {

// One simulated Java class as seen through the bridge: its static fields, static methods and
// constructor. Every member defaults to "not present"; a subclass overrides what its class has.
// Once registered, a class may be used from any thread: simulated classes keep no unguarded state.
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
  virtual std::optional<std::string> CallStaticString(std::string_view method, std::span<const std::string> args);
  // Calls a static void method; false when there is no such method. May throw JavaException.
  virtual bool CallStatic(std::string_view method, std::span<const std::string> args);
  // Value of a static int field; std::nullopt when the class has no such field.
  virtual std::optional<int> GetStaticInt(std::string_view field);
  // Calls a static method with any kinds of arguments and result (objects included);
  // std::nullopt when there is no such method. May throw JavaException.
  virtual std::optional<JavaValue> CallStaticMethod(std::string_view method, std::span<const JavaValue> args);
  // Constructs an instance; nullptr when the class has no public constructor. May throw.
  virtual JavaObjectRef NewObject(std::span<const JavaValue> args);
};

}  // namespace android
