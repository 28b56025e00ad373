#include "android/DeviceClasses.h"

#include <string>
#include <utility>

#include "android/JavaException.h"
#include "android/LambdaJavaClass.h"

namespace android {

void RegisterDeviceClasses(JavaBridge& bridge, const DeviceProfile& profile) {
  auto build = std::make_unique<LambdaJavaClass>();
  build->SetStaticString("HARDWARE", profile.hardware);
  bridge.Register(std::string(kBuildClass), std::move(build));

  auto properties = std::make_unique<LambdaJavaClass>();
  properties->SetStaticStringMethod(
      "get", [board = profile.boardPlatform,
              extra = profile.systemProperties](std::span<const std::string> args) -> std::string {
        // Only get(String) is simulated; another arity has no matching overload.
        if (args.size() != 1) {
          throw JavaException(JavaFailure::NoSuchMethod, std::string(kSystemPropertiesClass), "get",
                              "takes 1 argument, " + std::to_string(args.size()) + " given");
        }
        if (args[0] == kBoardPlatformProperty) {
          return board;
        }
        const auto found = extra.find(args[0]);
        return found == extra.end() ? std::string() : found->second;
      });
  bridge.Register(std::string(kSystemPropertiesClass), std::move(properties));
}

std::unique_ptr<JavaBridge> MakeBridgeFor(const DeviceProfile& profile) {
  auto bridge = std::make_unique<JavaBridge>();
  RegisterDeviceClasses(*bridge, profile);
  return bridge;
}

}  // namespace android
