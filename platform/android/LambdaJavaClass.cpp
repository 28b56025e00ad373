#include "android/LambdaJavaClass.h"

#include <stdexcept>
#include <utility>

namespace android {

LambdaJavaClass& LambdaJavaClass::SetStaticString(std::string field, std::string value) {
  fields_.insert_or_assign(std::move(field), std::move(value));
  return *this;
}

LambdaJavaClass& LambdaJavaClass::SetStaticStringMethod(std::string method, StringMethod body) {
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
  return found->second;
}

std::optional<std::string> LambdaJavaClass::CallStaticString(std::string_view method,
                                                             std::span<const std::string> args) {
  const auto found = stringMethods_.find(method);
  if (found == stringMethods_.end()) {
    return std::nullopt;
  }
  return found->second(args);
}

bool LambdaJavaClass::CallStatic(std::string_view method, std::span<const std::string> args) {
  const auto found = voidMethods_.find(method);
  if (found == voidMethods_.end()) {
    return false;
  }
  found->second(args);
  return true;
}

}  // namespace android
