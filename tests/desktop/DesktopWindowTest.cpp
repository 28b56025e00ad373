/*
 * Opens a real window and checks its size, its drawn pixels, a screenshot and the request to
 * close. The test first makes sure there is an X display, starting a private one if DISPLAY is
 * unset or empty, and then forks. The child runs CheckWindow and reports back only through its
 * exit status, which the parent turns into a test result. The private server belongs to the parent
 * and stays up until the child has been waited for.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DesktopTestSupport.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"

extern char** environ;

namespace desktop::testing {
namespace {

// A private X server for the length of a test, when the machine has none and Xvfb is installed.
class PrivateDisplay {
 public:
  // Tries display numbers 93 to 98 and keeps the first server that comes up. If none does, name_
  // stays empty, and that is how the caller learns of the failure.
  PrivateDisplay() {
    for (int n = 93; n < 99 && pid_ <= 0; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      // An existing socket file means the number is taken, perhaps by someone else's server.
      if (std::filesystem::exists(socket)) continue;
      // posix_spawnp wants pointers to writable characters, so each argument lives in a named
      // string that outlasts the call.
      std::string program = "Xvfb", display = ":" + std::to_string(n), screen = "-screen", index = "0",
                  size = "720x1280x24", reset = "-nolisten", tcp = "tcp";
      std::vector<char*> argv{program.data(), display.data(), screen.data(), index.data(),
                              size.data(),    reset.data(),   tcp.data(),    nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
      // Waits up to 300 × 10 ms = 3 seconds for the socket, the sign that clients can connect.
      for (int i = 0; i < 300 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (std::filesystem::exists(socket)) {
        // Setting pid_ ends the outer loop and tells the destructor that there is a server to
        // stop.
        pid_ = pid;
        name_ = display;
      } else {
        kill(pid, SIGTERM);
        // Collects the stopped process so that it does not stay behind as a zombie while the next
        // number is tried.
        waitpid(pid, nullptr, 0);
      }
    }
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would hold the same pid, and both destructors would signal it.
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The window's checks; run in a child process (see below).
void CheckWindow() {
  engine::Engine engine;
  engine::Log::SetConsole(nullptr);
  DesktopBackend backend;
  DesktopOptions o;
  o.audio = false;
  o.vsync = false;
  std::string error;
  // A failed ASSERT only returns from CheckWindow; the child then finds it through HasFailure.
  ASSERT_TRUE(backend.Open(o, &error)) << error;
  ASSERT_TRUE(backend.HasWindow());
  backend.Attach(engine);
  EXPECT_EQ(engine.screenWidth, backend.pixelWidth());
  EXPECT_EQ(engine.screenHeight, backend.pixelHeight());
  EXPECT_GE(backend.pixelWidth(), 540);
  // Multiplying crosswise avoids rounding: 540 × 16 and 960 × 9 are both 8640.
  EXPECT_EQ(backend.pixelWidth() * 16, backend.pixelHeight() * 9) << "portrait 9:16";

  auto& camera = engine::GameObject::Create("camera").AddComponent<engine::Camera>();
  camera.backgroundColor = engine::Color::FromRGBA8(10, 200, 30);
  // A painted quad from world (-2, -1) to (2, 1), its texture red on the left, blue on the right:
  // texture coordinates must land on the same texels whatever renderer the window got.
  auto& region = engine::GameObject::Create("region").AddComponent<engine::MeshRenderer>();
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Two triangles that share the diagonal from vertex 0 to vertex 2.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  region.mesh = mesh;
  region.texture = std::make_shared<engine::Texture2D>(2, 1);
  region.texture->Set(0, 0, {255, 0, 0, 255});
  region.texture->Set(1, 0, {0, 0, 255, 255});
  // Here Tick draws through this callback, so one Tick must give exactly one frame. The fixture's
  // Frame calls Draw itself instead.
  engine.draw = [&] { backend.Draw(engine); };
  bool quit = false;
  backend.PumpEvents(engine, &quit);
  engine.Tick(1.0f / 120.0f);
  EXPECT_EQ(backend.timings().frames(), 1u);
  EXPECT_THAT(backend.ReadPixel(backend.pixelWidth() / 2, 5).value_or(engine::Rgba8{}),
              IsRgb((engine::Rgba8{10, 200, 30, 255}), 0));
  // The view is ten world units high, so a tenth of the height is one unit. At 540 × 960 that is
  // 96 pixels, and the quad reaches from x = 270 - 192 = 78 to 462.
  const int unit = backend.pixelHeight() / 10, cx = backend.pixelWidth() / 2, cy = backend.pixelHeight() / 2;
  EXPECT_THAT(backend.ReadPixel(cx - 2 * unit + 3, cy).value_or(engine::Rgba8{}),
              IsRgb((engine::Rgba8{255, 0, 0, 255}), 0))
      << "left edge";
  // Three pixels to either side of the middle the colours must still be pure, so the two texels
  // may not blend into each other there.
  EXPECT_THAT(backend.ReadPixel(cx - 3, cy).value_or(engine::Rgba8{}), IsRgb((engine::Rgba8{255, 0, 0, 255}), 0));
  EXPECT_THAT(backend.ReadPixel(cx + 3, cy).value_or(engine::Rgba8{}), IsRgb((engine::Rgba8{0, 0, 255, 255}), 0));
  EXPECT_THAT(backend.ReadPixel(cx + 2 * unit - 3, cy).value_or(engine::Rgba8{}),
              IsRgb((engine::Rgba8{0, 0, 255, 255}), 0))
      << "right edge";
  const auto shot = MakeTempDir("window") / "shot.png";
  EXPECT_TRUE(backend.SaveScreenshot(shot.string(), &error)) << error;
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
  std::filesystem::remove_all(shot.parent_path());

  SDL_Event e{};
  e.type = SDL_QUIT;
  // This event takes the way of a real one, through SDL's queue and PumpEvents, which must pass
  // the quit on.
  SDL_PushEvent(&e);
  backend.PumpEvents(engine, &quit);
  EXPECT_TRUE(quit);
  // The callback refers to the local backend, so it is dropped before that closes.
  engine.draw = nullptr;
  backend.Close();
}

TEST(DesktopWindowTest, AWindowDrawsTheFrameAtItsPixelSizeAndClosesOnRequest) {
  // Declared outside the if, so that the server lives until the end of the test.
  std::unique_ptr<PrivateDisplay> own;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    own = std::make_unique<PrivateDisplay>();
    if (own->name().empty())
      GTEST_SKIP() << "no DISPLAY and no Xvfb could be started: the window cannot be tested here";
  }
  // The window runs in a child process: the X, D-Bus and GL client libraries keep allocations
  // past their unloading, which the leak checker would otherwise charge to this suite.
  std::fflush(stdout);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (own) setenv("DISPLAY", own->name().c_str(), 1);
    // A driver forced through the environment, such as a dummy one, would keep SDL from opening a
    // real window.
    unsetenv("SDL_VIDEODRIVER");
    CheckWindow();
    std::fflush(stdout);
    // _exit runs no destructors or exit handlers, so the child neither stops the parent's X server
    // nor goes on with the remaining tests. It does not flush stdio either, hence the fflush
    // before it.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit code means something only after a normal exit; a child killed by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status)) << "the window check crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the window checks failed (their messages are above)";
}

}  // namespace
}  // namespace desktop::testing
