/*
 * Builds the exception that carries a Java-side failure, composing its message once, at
 * construction, from the failure kind, class, member and detail.
 */
#include "android/JavaException.h"

#include <string_view>
#include <utility>

namespace android {
namespace {

std::string_view ThrowableName(JavaFailure failure) {
  switch (failure) {
    case JavaFailure::ClassNotFound:
      return "java.lang.ClassNotFoundException";
    case JavaFailure::NoSuchField:
      return "java.lang.NoSuchFieldError";
    case JavaFailure::NoSuchMethod:
      return "java.lang.NoSuchMethodError";
    case JavaFailure::Thrown:
      return "java.lang.RuntimeException";
  }
  // Reached only by a value outside the four enumerators.
  return "java.lang.Throwable";
}

// A missing field FOO gives "java.lang.NoSuchFieldError: android.os.Build.FOO: no static String
// field of that name"; an empty member or detail drops its separator too.
std::string Describe(JavaFailure failure, const std::string& className, const std::string& member,
                     const std::string& detail) {
  std::string message(ThrowableName(failure));
  message += ": ";
  message += className;
  if (!member.empty()) {
    message += '.';
    message += member;
  }
  if (!detail.empty()) {
    message += ": ";
    message += detail;
  }
  return message;
}

}  // namespace

// The base class is initialised first, so Describe reads className and member before they are
// moved from.
JavaException::JavaException(JavaFailure failure, std::string className, std::string member, const std::string& detail)
    : std::runtime_error(Describe(failure, className, member, detail)),
      failure_(failure),
      className_(std::move(className)),
      member_(std::move(member)) {}

}  // namespace android
