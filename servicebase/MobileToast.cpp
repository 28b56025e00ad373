/*
 * Shows a toast through the Java bridge: find the class and activity, build the toast, then show
 * it. Each early exit or exception leaves a record with the service host and a line in the engine
 * log.
 */
#include "servicebase/MobileToast.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <variant>

#include "android/Android.h"
#include "android/ServiceClasses.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "servicebase/ThreadDispatcher.h"
#include "services/ServiceHost.h"

namespace {

// Without a current host the record is skipped; the error log line is written separately by the
// caller.
void RecordNotShown(std::string_view message, bool isLong, const char* reason) {
  if (services::ServiceHost* host = services::ServiceHost::CurrentOrNull())
    host->Record("android.toast", services::RecordKind::Call, "show",
                 {{"text", message}, {"length", isLong ? "LONG" : "SHORT"}, {"shown", false}, {"reason", reason}});
}

// The engine log belongs to the main thread; from another thread the line is handed over.
void ErrorLine(std::string line) {
  if (engine::MainThread::IsCurrent()) {
    engine::Log::Error(line);
    return;
  }
  // The lambda owns the text, since it runs after this call has returned.
  ThreadDispatcher::Enqueue([line = std::move(line)] { engine::Log::Error(line); });
}

}  // namespace

void MobileToast::Show(std::string_view message, bool isLong) {
  try {
    android::JavaBridge& bridge = android::Android::Bridge();
    if (!bridge.HasClass(android::kToastClass))
      throw std::runtime_error("ClassNotFoundException: android.widget.Toast");
    const android::JavaObjectRef activity = bridge.CurrentActivity();
    if (!activity) {
      RecordNotShown(message, isLong, "no activity");
      ErrorLine("MobileToast: no current activity; toast \"" + std::string(message) + "\" not shown");
      return;
    }
    const int length = bridge.GetStaticIntField(android::kToastClass, isLong ? "LENGTH_LONG" : "LENGTH_SHORT");
    const android::JavaValue toast =
        bridge.CallStaticMethod(android::kToastClass, "makeText", {activity, std::string(message), length});
    // makeText only builds the toast; this call displays it. If the result holds no object
    // reference, std::get throws and the handler below logs it.
    bridge.CallMethod(std::get<android::JavaObjectRef>(toast), "show");
  } catch (const std::exception& e) {
    RecordNotShown(message, isLong, "error");
    ErrorLine(std::string("MobileToast: ") + e.what());
  } catch (...) {
    RecordNotShown(message, isLong, "error");
    ErrorLine("MobileToast: unknown exception");
  }
}
