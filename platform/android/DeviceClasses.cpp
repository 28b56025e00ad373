/*
 * Builds the Java classes through which the game asks about its device, with answers taken from
 * one profile. Each class is filled first and then handed to the bridge under its Java name. The
 * handlers capture copies of the profile's values, so a changed profile shows only after the
 * classes are registered again.
 */
#include "android/DeviceClasses.h"

#include <cstdint>
#include <string>
#include <utility>

#include "android/JavaException.h"
#include "android/LambdaJavaClass.h"
#include "fmt/format.h"

namespace android {

std::string AdvertisingIdOf(const DeviceProfile& profile) {
  // A stable id per device, shaped like the real one (a UUID), so runs on one profile repeat.
  std::uint64_t a = 0xCBF29CE484222325ull, b = 0x84222325CBF29CE4ull;
  // Two running hashes over the same bytes: a is 64-bit FNV-1a, b uses another multiplier and an
  // added constant so that the two halves differ. Unsigned overflow wraps, which the mixing relies
  // on.
  for (unsigned char c : profile.name) {
    a = (a ^ c) * 0x100000001B3ull;
    b = (b ^ c) * 0x1000193ull + 0x9E3779B97F4A7C15ull;
  }
  // The literal 4 marks a version 4 UUID. Masking b's top 16 bits to 14 and setting the highest
  // bit keeps the fourth group between 8000 and bfff, the standard variant. The widths pad with
  // zeros, so the length is fixed at 36 characters.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                     0x8000 | ((b >> 48) & 0x3FFF), b & 0xFFFFFFFFFFFFull);
}

void RegisterDeviceClasses(JavaBridge& bridge, const DeviceProfile& profile) {
  auto build = std::make_unique<LambdaJavaClass>();
  build->SetStaticString("HARDWARE", profile.hardware);
  bridge.Register(std::string(kBuildClass), std::move(build));

  auto properties = std::make_unique<LambdaJavaClass>();
  properties->SetStaticStringMethod(
      "get",
      [board = profile.boardPlatform,
       extra = profile.systemProperties](std::span<const std::string> args) -> std::string {
        // Only get(String) is simulated; another arity has no matching overload.
        if (args.size() != 1) {
          throw JavaException(JavaFailure::NoSuchMethod, std::string(kSystemPropertiesClass), "get",
                              "takes 1 argument, " + std::to_string(args.size()) + " given");
        }
        // Checked before the map, so an entry of the same name in systemProperties is never
        // reached.
        if (args[0] == kBoardPlatformProperty) {
          return board;
        }
        const auto found = extra.find(args[0]);
        return found == extra.end() ? std::string() : found->second;
      });
  bridge.Register(std::string(kSystemPropertiesClass), std::move(properties));

  auto deviceInfo = std::make_unique<LambdaJavaClass>();
  deviceInfo->SetStaticMethod("getAdvertisingId",
                              [id = AdvertisingIdOf(profile)](std::span<const JavaValue> args) -> JavaValue {
                                // The id does not depend on the activity, but a null one still
                                // throws as a Java method would.
                                if (!ObjectArg(args, 0, "com.larchway.utils.DeviceInfo.getAdvertisingId"))
                                  throw JavaException(JavaFailure::Thrown, "java.lang.NullPointerException",
                                                      "getAdvertisingId", "activity is null");
                                return id;
                              });
  bridge.Register(std::string(kDeviceInfoClass), std::move(deviceInfo));
}

// The service classes are not registered here, so a caller that needs them must add them.
std::unique_ptr<JavaBridge> MakeBridgeFor(const DeviceProfile& profile) {
  auto bridge = std::make_unique<JavaBridge>();
  RegisterDeviceClasses(*bridge, profile);
  return bridge;
}

}  // namespace android
