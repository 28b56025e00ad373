/*
 * Simulates the toast, intent, Wi-Fi settings and logger classes, plus the activity that starts
 * intents. RegisterServiceClasses puts the classes into the bridge; objects then come from
 * Intent's constructor or Toast.makeText and act through their Call overrides. Showing a toast,
 * starting an activity and logging are passed to the current ServiceHost through Record, and a
 * shown toast also goes to ToastQueue.
 */
#include "android/ServiceClasses.h"

#include <memory>

#include "android/JavaException.h"
#include "android/LambdaJavaClass.h"
#include "android/ToastQueue.h"
#include "services/ServiceHost.h"

namespace android {
namespace {

// Without a current host the entry is dropped silently, so the simulated calls still work when
// nothing is recording.
void Record(std::string_view log, std::string_view op, nlohmann::ordered_json fields) {
  if (services::ServiceHost* host = services::ServiceHost::CurrentOrNull())
    host->Record(log, services::RecordKind::Call, op, std::move(fields));
}

// Handles to one intent may be shared between threads, so action_ is only touched under mutex_
// once the object is built.
class IntentObject final : public JavaObject, public std::enable_shared_from_this<IntentObject> {
 public:
  explicit IntentObject(std::string action) : JavaObject(std::string(kIntentClass)), action_(std::move(action)) {}
  // Returns a copy, since a reference would be read after the lock is released.
  std::string action() const {
    std::lock_guard lock(mutex_);
    return action_;
  }
  std::optional<JavaValue> Call(std::string_view method, std::span<const JavaValue> args) override {
    if (method == "setAction") {
      std::lock_guard lock(mutex_);
      // If StringArg throws, the guard releases the mutex and the old action stays.
      action_ = StringArg(args, 0, "android.content.Intent.setAction");
      // Returns this same object, so calls can be chained. shared_from_this needs the intent to be
      // owned by a shared_ptr already, as MakeIntentClass ensures with make_shared.
      return JavaValue{JavaObjectRef(shared_from_this())};
    }
    // action() takes the non-recursive mutex itself, so it must not be called with the lock held.
    if (method == "getAction") return JavaValue{action()};
    return std::nullopt;
  }

 private:
  mutable std::mutex mutex_;
  std::string action_;
};

class ActivityObject final : public JavaObject {
 public:
  ActivityObject() : JavaObject(std::string(kActivityClass)) {}
  std::optional<JavaValue> Call(std::string_view method, std::span<const JavaValue> args) override {
    if (method != "startActivity") return std::nullopt;
    JavaObjectRef intent = ObjectArg(args, 0, "android.app.Activity.startActivity");
    // dynamic_cast of a null pointer yields null, so a null intent and an object of another class
    // both end in the exception below.
    auto* i = dynamic_cast<IntentObject*>(intent.get());
    if (!i)
      throw JavaException(JavaFailure::Thrown, "android.content.ActivityNotFoundException", "startActivity",
                          "no intent");
    Record("android.intent", "startActivity", {{"action", i->action()}});
    // An empty JavaValue stands for void; std::nullopt would tell the bridge that the method does
    // not exist.
    return JavaValue{};
  }
};

class ToastObject final : public JavaObject {
 public:
  ToastObject(std::string text, int length)
      : JavaObject(std::string(kToastClass)), text_(std::move(text)), length_(length) {}
  std::optional<JavaValue> Call(std::string_view method, std::span<const JavaValue>) override {
    if (method != "show") return std::nullopt;
    // Any length other than kToastLengthLong counts as short.
    const bool isLong = length_ == kToastLengthLong;
    Record("android.toast", "show", {{"text", text_}, {"length", isLong ? "LONG" : "SHORT"}, {"shown", true}});
    ToastQueue::Push({text_, isLong});
    return JavaValue{};
  }

 private:
  std::string text_;
  int length_;
};

std::unique_ptr<JavaClass> MakeToastClass() {
  auto toast = std::make_unique<LambdaJavaClass>();
  toast->SetStaticInt("LENGTH_SHORT", kToastLengthShort).SetStaticInt("LENGTH_LONG", kToastLengthLong);
  toast->SetStaticMethod("makeText", [](std::span<const JavaValue> args) -> JavaValue {
    const JavaObjectRef context = ObjectArg(args, 0, "android.widget.Toast.makeText");
    // ObjectArg lets a null context through, so it is caught here as a Java exception, while a
    // missing or mistyped one has already thrown NoSuchMethod.
    if (!context)
      throw JavaException(JavaFailure::Thrown, "java.lang.NullPointerException", "makeText", "context is null");
    return JavaObjectRef(std::make_shared<ToastObject>(StringArg(args, 1, "android.widget.Toast.makeText"),
                                                       IntArg(args, 2, "android.widget.Toast.makeText")));
  });
  return toast;
}

std::unique_ptr<JavaClass> MakeIntentClass() {
  auto intent = std::make_unique<LambdaJavaClass>();
  intent->SetConstructor([](std::span<const JavaValue> args) -> JavaObjectRef {
    // Intent() without arguments starts with an empty action, which setAction can fill in later.
    return std::make_shared<IntentObject>(args.empty() ? std::string() : StringArg(args, 0, "android.content.Intent"));
  });
  return intent;
}

std::unique_ptr<JavaClass> MakeLoggerClass() {
  auto logger = std::make_unique<LambdaJavaClass>();
  for (const char* method : {"logMessage", "logWarning", "logError"}) {
    // The pointer is captured by value and refers to a string literal, so it stays valid after the
    // loop ends.
    logger->SetStaticVoidMethod(method, [method](std::span<const std::string> args) {
      if (args.size() != 1)
        throw JavaException(JavaFailure::NoSuchMethod, std::string(kLoggerClass), method, "takes one String");
      Record("android.logger", method, {{"text", args[0]}});
    });
  }
  return logger;
}

}  // namespace

// Must run on the main thread, as Register requires. Running it again replaces the four classes
// and destroys the earlier ones.
void RegisterServiceClasses(JavaBridge& bridge) {
  bridge.Register(std::string(kToastClass), MakeToastClass());
  bridge.Register(std::string(kIntentClass), MakeIntentClass());
  auto wifi = std::make_unique<LambdaJavaClass>();
  wifi->SetStaticString("ACTION_PICK_WIFI_NETWORK", std::string(kPickWifiNetworkAction));
  bridge.Register(std::string(kWifiManagerClass), std::move(wifi));
  bridge.Register(std::string(kLoggerClass), MakeLoggerClass());
}

// No activity class is registered above, so the object is created directly rather than through
// NewObject.
JavaObjectRef MakeActivity() { return std::make_shared<ActivityObject>(); }

}  // namespace android
