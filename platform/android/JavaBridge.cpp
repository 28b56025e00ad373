/*
 * Looks up simulated Java classes by name, passes calls on to them and turns their "not present"
 * answers into JavaException. A static call goes through RequireClass, which throws ClassNotFound,
 * then to the class's own virtual method; an empty optional, a false or a null handle coming back
 * becomes NoSuchField or NoSuchMethod. CallMethod bypasses the registry, because the object itself
 * carries its methods. The class map has no lock and relies on being filled before other threads
 * use it, while the current activity has a mutex of its own.
 */
#include "android/JavaBridge.h"

#include <stdexcept>
#include <utility>

#include "android/JavaException.h"
#include "engine/MainThread.h"

namespace android {

// Both arguments are checked before the map is touched, so a rejected registration leaves the
// registry as it was.
void JavaBridge::Register(std::string className, std::unique_ptr<JavaClass> javaClass) {
  TP_MAIN_THREAD_ONLY("JavaBridge::Register");
  if (className.empty()) {
    throw std::invalid_argument("cannot register a Java class without a name");
  }
  if (!javaClass) {
    throw std::invalid_argument("cannot register Java class '" + className + "': class is null");
  }
  // With insert_or_assign the later registration wins and the earlier class is destroyed here;
  // emplace would keep the old one and drop the new.
  classes_.insert_or_assign(std::move(className), std::move(javaClass));
}

// The map's std::less<> comparator lets find compare a string_view directly, without building a
// std::string for each lookup.
JavaClass* JavaBridge::FindClass(std::string_view className) {
  const auto found = classes_.find(className);
  return found == classes_.end() ? nullptr : found->second.get();
}

std::vector<std::string> JavaBridge::ClassNames() const {
  std::vector<std::string> names;
  names.reserve(classes_.size());
  for (const auto& entry : classes_) {
    names.push_back(entry.first);
  }
  return names;
}

// Shared first step of the static calls and NewObject, so an unknown class is reported the same
// way from each of them.
JavaClass& JavaBridge::RequireClass(std::string_view className) {
  JavaClass* const found = FindClass(className);
  if (found == nullptr) {
    throw JavaException(JavaFailure::ClassNotFound, std::string(className));
  }
  return *found;
}

std::string JavaBridge::GetStaticStringField(std::string_view className, std::string_view field) {
  std::optional<std::string> value = RequireClass(className).GetStaticString(field);
  // Only std::nullopt means the field is missing; a field holding an empty string is returned
  // normally.
  if (!value) {
    throw JavaException(JavaFailure::NoSuchField, std::string(className), std::string(field),
                        "no static String field of that name");
  }
  return *std::move(value);
}

std::string JavaBridge::CallStaticString(std::string_view className, std::string_view method,
                                         std::span<const std::string> args) {
  std::optional<std::string> result = RequireClass(className).CallStaticString(method, args);
  if (!result) {
    throw JavaException(JavaFailure::NoSuchMethod, std::string(className), std::string(method),
                        "no static String method of that name");
  }
  return *std::move(result);
}

std::string JavaBridge::CallStaticString(std::string_view className, std::string_view method,
                                         std::initializer_list<std::string> args) {
  // The list's backing array outlives this call, so the span stays valid throughout; a method body
  // that wants an argument later must copy it.
  return CallStaticString(className, method, std::span<const std::string>(args.begin(), args.size()));
}

void JavaBridge::CallStatic(std::string_view className, std::string_view method, std::span<const std::string> args) {
  if (!RequireClass(className).CallStatic(method, args)) {
    throw JavaException(JavaFailure::NoSuchMethod, std::string(className), std::string(method),
                        "no static void method of that name");
  }
}

void JavaBridge::CallStatic(std::string_view className, std::string_view method,
                            std::initializer_list<std::string> args) {
  CallStatic(className, method, std::span<const std::string>(args.begin(), args.size()));
}

int JavaBridge::GetStaticIntField(std::string_view className, std::string_view field) {
  std::optional<int> value = RequireClass(className).GetStaticInt(field);
  if (!value) {
    throw JavaException(JavaFailure::NoSuchField, std::string(className), std::string(field),
                        "no static int field of that name");
  }
  return *value;
}

JavaValue JavaBridge::CallStaticMethod(std::string_view className, std::string_view method,
                                       std::initializer_list<JavaValue> args) {
  std::optional<JavaValue> result =
      RequireClass(className).CallStaticMethod(method, std::span<const JavaValue>(args.begin(), args.size()));
  if (!result) {
    throw JavaException(JavaFailure::NoSuchMethod, std::string(className), std::string(method),
                        "no static method of that name");
  }
  return *std::move(result);
}

JavaObjectRef JavaBridge::NewObject(std::string_view className, std::initializer_list<JavaValue> args) {
  JavaObjectRef object = RequireClass(className).NewObject(std::span<const JavaValue>(args.begin(), args.size()));
  if (!object) {
    // "<init>" is the JVM's name for a constructor. A constructor body that returns null is
    // reported the same way as a missing one.
    throw JavaException(JavaFailure::NoSuchMethod, std::string(className), "<init>", "no such constructor");
  }
  return object;
}

JavaValue JavaBridge::CallMethod(const JavaObjectRef& object, std::string_view method,
                                 std::initializer_list<JavaValue> args) {
  // This test must come before object->Call, which would dereference the null handle. The
  // exception class goes in the className slot, so the message for "show" reads
  // "java.lang.RuntimeException: java.lang.NullPointerException.show: method called on a null
  // object".
  if (!object) {
    throw JavaException(JavaFailure::Thrown, "java.lang.NullPointerException", std::string(method),
                        "method called on a null object");
  }
  std::optional<JavaValue> result = object->Call(method, std::span<const JavaValue>(args.begin(), args.size()));
  // A void method returns an optional holding std::monostate, which counts as present; only an
  // empty optional means there is no such method.
  if (!result) {
    throw JavaException(JavaFailure::NoSuchMethod, object->ClassName(), std::string(method), "no method of that name");
  }
  return *std::move(result);
}

JavaObjectRef JavaBridge::CurrentActivity() const {
  // The handle is copied under the lock, so the caller's copy keeps the activity alive even if
  // another thread replaces it right afterwards.
  std::lock_guard lock(activityMutex_);
  return activity_;
}

void JavaBridge::SetCurrentActivity(JavaObjectRef activity) {
  std::lock_guard lock(activityMutex_);
  activity_ = std::move(activity);
}

}  // namespace android
