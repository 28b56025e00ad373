#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "android/JavaClass.h"

namespace android {

// The registry of simulated Java classes, looked up by fully qualified name
// ("android.os.Build"). New Android facilities join by registering a JavaClass.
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
  std::string CallStaticString(std::string_view className, std::string_view method,
                               std::span<const std::string> args);
  // Same, with the arguments written inline: CallStaticString(cls, "get", {"ro.hardware"}).
  std::string CallStaticString(std::string_view className, std::string_view method,
                               std::initializer_list<std::string> args);
  // Calls a static void method; throws JavaException for an unknown class or method.
  void CallStatic(std::string_view className, std::string_view method,
                  std::span<const std::string> args);
  // Same, with the arguments written inline.
  void CallStatic(std::string_view className, std::string_view method,
                  std::initializer_list<std::string> args);

 private:
  JavaClass& RequireClass(std::string_view className);

  std::map<std::string, std::unique_ptr<JavaClass>, std::less<>> classes_;
};

}  // namespace android
