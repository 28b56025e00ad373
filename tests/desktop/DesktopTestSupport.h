#pragma once
// Shared pieces of the desktop tests: an engine with an off-screen backend of 200 × 400 pixels
// attached, a temporary folder for art and sounds, and pixel helpers in engine screen positions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/DesktopBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace desktop::testing {

inline std::filesystem::path MakeTempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("tp-desktop-" + tag + "-XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 400;

  void SetUp() override {
    dir = MakeTempDir("case");
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
  }
  void TearDown() override {
    backend.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    engine::Log::Reset();
  }
  // Opens the off-screen backend (art from the temp folder) and attaches the engine.
  void Open(bool audio = false) {
    DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.window = false;
    o.audio = audio;
    o.artDirs = {dir.string()};
    o.soundDir = dir.string();
    std::string error;
    ASSERT_TRUE(backend.Open(o, &error)) << error;
    backend.Attach(engine);
  }
  // The drawn pixel at an engine screen position (origin bottom-left).
  engine::Rgba8 At(int x, int y) {
    auto p = backend.ReadPixel(x, kHeight - 1 - y);
    EXPECT_TRUE(p.has_value()) << "no pixel at " << x << ", " << y;
    return p.value_or(engine::Rgba8{});
  }
  void Frame() {
    engine.Tick(1.0f / 120.0f);
    backend.Draw(engine);
  }

  engine::Engine engine;
  DesktopBackend backend;
  std::filesystem::path dir;
};

// Colour closeness for blended pixels.
MATCHER_P2(IsRgb, expected, tolerance, "") {
  auto near = [&](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  *result_listener << "is (" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ", " << int(arg.a) << ")";
  return near(arg.r, expected.r) && near(arg.g, expected.g) && near(arg.b, expected.b);
}

}  // namespace desktop::testing
