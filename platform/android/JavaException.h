#pragma once

#include <stdexcept>
#include <string>

namespace android {

// What went wrong on the Java side, mirroring the Java throwables the game could meet.
enum class JavaFailure {
  ClassNotFound,  // ClassNotFoundException
  NoSuchField,    // NoSuchFieldError
  NoSuchMethod,   // NoSuchMethodError, also for a call with the wrong number of arguments
  Thrown,         // an exception raised by the simulated method itself
};

// A failure on the Java side of the bridge. Deliberately unchecked: like the original game,
// some callers let it propagate.
class JavaException : public std::runtime_error {
 public:
  // Builds the message "<Throwable>: <className>[.<member>][: <detail>]".
  JavaException(JavaFailure failure, std::string className, std::string member = {}, const std::string& detail = {});

  // The kind of failure.
  JavaFailure Failure() const noexcept { return failure_; }
  // The Java class involved, e.g. "android.os.Build".
  const std::string& ClassName() const noexcept { return className_; }
  // The field or method involved; empty when the class itself was missing.
  const std::string& Member() const noexcept { return member_; }

 private:
  JavaFailure failure_;
  std::string className_;
  std::string member_;
};

}  // namespace android
