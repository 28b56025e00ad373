/*
 * Answers "not present" for each kind of member, so a subclass overrides only what its class has
 * and JavaBridge turns the rest into exceptions.
 */
#include "android/JavaClass.h"

namespace android {

// Virtual because JavaBridge destroys its subclasses through std::unique_ptr<JavaClass>.
JavaClass::~JavaClass() = default;

std::optional<std::string> JavaClass::GetStaticString(std::string_view /*field*/) { return std::nullopt; }

std::optional<std::string> JavaClass::CallStaticString(std::string_view /*method*/,
                                                       std::span<const std::string> /*args*/) {
  return std::nullopt;
}

bool JavaClass::CallStatic(std::string_view /*method*/, std::span<const std::string> /*args*/) { return false; }

std::optional<int> JavaClass::GetStaticInt(std::string_view) { return std::nullopt; }

std::optional<JavaValue> JavaClass::CallStaticMethod(std::string_view, std::span<const JavaValue>) {
  return std::nullopt;
}

JavaObjectRef JavaClass::NewObject(std::span<const JavaValue>) { return nullptr; }

}  // namespace android
