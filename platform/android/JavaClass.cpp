#include "android/JavaClass.h"

namespace android {

JavaClass::~JavaClass() = default;

std::optional<std::string> JavaClass::GetStaticString(std::string_view /*field*/) {
  return std::nullopt;
}

std::optional<std::string> JavaClass::CallStaticString(std::string_view /*method*/,
                                                       std::span<const std::string> /*args*/) {
  return std::nullopt;
}

bool JavaClass::CallStatic(std::string_view /*method*/, std::span<const std::string> /*args*/) {
  return false;
}

}  // namespace android
