/*
 * Supplies the default for objects without methods and the typed argument readers that simulated
 * methods use, all reporting a mismatch through Arg.
 */
#include "android/JavaObject.h"

#include "android/JavaException.h"

namespace android {

JavaObject::~JavaObject() = default;

std::optional<JavaValue> JavaObject::Call(std::string_view, std::span<const JavaValue>) { return std::nullopt; }

namespace {
// The returned reference points into the caller's argument array and is valid only as long as that
// is.
template <class T>
const T& Arg(std::span<const JavaValue> args, std::size_t index, std::string_view where, const char* kind) {
  // The bounds test comes first so that args[index] is never read past the end. The message counts
  // from one: index 0 is "argument 1".
  if (index >= args.size() || !std::holds_alternative<T>(args[index]))
    throw JavaException(JavaFailure::NoSuchMethod, std::string(where), {},
                        "argument " + std::to_string(index + 1) + " must be " + kind);
  return std::get<T>(args[index]);
}
}  // namespace

const std::string& StringArg(std::span<const JavaValue> args, std::size_t index, std::string_view where) {
  return Arg<std::string>(args, index, where, "a String");
}

int IntArg(std::span<const JavaValue> args, std::size_t index, std::string_view where) {
  return Arg<int>(args, index, where, "an int");
}

JavaObjectRef ObjectArg(std::span<const JavaValue> args, std::size_t index, std::string_view where) {
  // Null may arrive as std::monostate or as an empty handle, and both come out as nullptr; a
  // missing argument still throws.
  if (index < args.size() && std::holds_alternative<std::monostate>(args[index])) return nullptr;
  return Arg<JavaObjectRef>(args, index, where, "an object");
}

}  // namespace android
