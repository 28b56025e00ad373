#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "android/JavaClass.h"

namespace android {

// A simulated Java class assembled from values and callables, for classes too small to deserve
// a subclass of their own. String and void methods live apart: as in JNI, a method is found by
// name and return type, so calling a String method as void is a NoSuchMethodError.
class LambdaJavaClass final : public JavaClass {
 public:
  using StringMethod = std::function<std::string(std::span<const std::string>)>;
  using VoidMethod = std::function<void(std::span<const std::string>)>;
  using Method = std::function<JavaValue(std::span<const JavaValue>)>;
  using Constructor = std::function<JavaObjectRef(std::span<const JavaValue>)>;

  // Adds or replaces a static String field with a fixed value.
  LambdaJavaClass& SetStaticString(std::string field, std::string value);
  // Adds or replaces a static String-returning method.
  LambdaJavaClass& SetStaticStringMethod(std::string method, StringMethod body);
  // Adds or replaces a static void method.
  LambdaJavaClass& SetStaticVoidMethod(std::string method, VoidMethod body);
  // Adds or replaces a static int field.
  LambdaJavaClass& SetStaticInt(std::string field, int value);
  // Adds or replaces a static method taking and returning any kind of value.
  LambdaJavaClass& SetStaticMethod(std::string method, Method body);
  // Sets the constructor.
  LambdaJavaClass& SetConstructor(Constructor body);

  std::optional<std::string> GetStaticString(std::string_view field) override;
  std::optional<std::string> CallStaticString(std::string_view method, std::span<const std::string> args) override;
  bool CallStatic(std::string_view method, std::span<const std::string> args) override;
  std::optional<int> GetStaticInt(std::string_view field) override;
  std::optional<JavaValue> CallStaticMethod(std::string_view method, std::span<const JavaValue> args) override;
  JavaObjectRef NewObject(std::span<const JavaValue> args) override;

 private:
  std::map<std::string, std::string, std::less<>> fields_;
  std::map<std::string, StringMethod, std::less<>> stringMethods_;
  std::map<std::string, VoidMethod, std::less<>> voidMethods_;
  std::map<std::string, int, std::less<>> intFields_;
  std::map<std::string, Method, std::less<>> methods_;
  Constructor constructor_;
};

}  // namespace android
