/*
 * Keeps a table per kind of static member, filled by chainable setters and read by the JavaClass
 * overrides. A lookup that finds nothing returns the "not present" value, which JavaBridge turns
 * into an exception. The tables have no lock, so the setters belong before the class is shared
 * between threads.
 */
#include "android/LambdaJavaClass.h"

#include <stdexcept>
#include <utility>

namespace android {

LambdaJavaClass& LambdaJavaClass::SetStaticString(std::string field, std::string value) {
  fields_.insert_or_assign(std::move(field), std::move(value));
  return *this;
}

LambdaJavaClass& LambdaJavaClass::SetStaticStringMethod(std::string method, StringMethod body) {
  // An empty std::function would otherwise fail only when called, with std::bad_function_call, far
  // from the faulty setup.
  if (!body) {
    throw std::invalid_argument("static String method '" + method + "' has no body");
  }
  stringMethods_.insert_or_assign(std::move(method), std::move(body));
  return *this;
}

LambdaJavaClass& LambdaJavaClass::SetStaticVoidMethod(std::string method, VoidMethod body) {
  if (!body) {
    throw std::invalid_argument("static void method '" + method + "' has no body");
  }
  voidMethods_.insert_or_assign(std::move(method), std::move(body));
  return *this;
}

std::optional<std::string> LambdaJavaClass::GetStaticString(std::string_view field) {
  const auto found = fields_.find(field);
  if (found == fields_.end()) {
    return std::nullopt;
  }
  // Returns a copy, so the caller's string does not depend on the table.
  return found->second;
}

std::optional<std::string> LambdaJavaClass::CallStaticString(std::string_view method,
                                                             std::span<const std::string> args) {
  const auto found = stringMethods_.find(method);
  if (found == stringMethods_.end()) {
    return std::nullopt;
  }
  // Exceptions from the body pass straight through to the bridge's caller.
  return found->second(args);
}

bool LambdaJavaClass::CallStatic(std::string_view method, std::span<const std::string> args) {
  const auto found = voidMethods_.find(method);
  if (found == voidMethods_.end()) {
    return false;
  }
  found->second(args);
  // True means only that the method was found and ran.
  return true;
}

LambdaJavaClass& LambdaJavaClass::SetStaticInt(std::string field, int value) {
  intFields_.insert_or_assign(std::move(field), value);
  return *this;
}

LambdaJavaClass& LambdaJavaClass::SetStaticMethod(std::string method, Method body) {
  if (!body) {
    throw std::invalid_argument("static method '" + method + "' has no body");
  }
  methods_.insert_or_assign(std::move(method), std::move(body));
  return *this;
}

// Unlike the method setters, this accepts an empty body, which leaves the class without a
// constructor.
LambdaJavaClass& LambdaJavaClass::SetConstructor(Constructor body) {
  constructor_ = std::move(body);
  return *this;
}

std::optional<int> LambdaJavaClass::GetStaticInt(std::string_view field) {
  const auto found = intFields_.find(field);
  if (found == intFields_.end()) {
    return std::nullopt;
  }
  return found->second;
}

// Searches only the methods added by SetStaticMethod; one added by SetStaticStringMethod is not
// found here, even under the same name.
std::optional<JavaValue> LambdaJavaClass::CallStaticMethod(std::string_view method, std::span<const JavaValue> args) {
  const auto found = methods_.find(method);
  if (found == methods_.end()) {
    return std::nullopt;
  }
  return found->second(args);
}

JavaObjectRef LambdaJavaClass::NewObject(std::span<const JavaValue> args) {
  // Without a constructor the null handle makes JavaBridge::NewObject throw NoSuchMethod for
  // "<init>".
  return constructor_ ? constructor_(args) : nullptr;
}

}  // namespace android
