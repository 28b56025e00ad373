// The time-lapse saved on a worker thread: the same GIF as one written before the call returns,
// a start that returns while the worker draws, a second start refused while one is saving, a
// cancelled save that leaves nothing under its name, and a scene that goes (or changes its sprites
// in place) while its time-lapse is being drawn, and the finished file moved to a fresh name.
// Built under ThreadSanitizer too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/PictureFiles.h"
#include "app/PictureHistory.h"
#include "app/TimelapseSaver.h"
#include "desktop/PictureItem.h"
#include "desktop/PictureRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "support/FileBytes.h"
#include "support/SaveGate.h"

namespace {

namespace fs = std::filesystem;
using keepsakes::TimelapseSaved;
using keepsakes::TimelapseSaver;
using test_support::Gate;
using test_support::WaitForResult;

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
  return names;
}

// A small picture played in an engine of its own: a paint texture stamped frame by frame and a
// vector sprite (its art in the test's folder) moving over it, recorded state by state.
class TimelapseSaverTest : public ::testing::Test {
 protected:
  static constexpr int kStates = 24;

  TimelapseSaverTest() {
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
    dir_ = fs::temp_directory_path() / ("tp-timelapse-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "mark.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                        "<circle cx='20' cy='20' r='18' fill='#3070e0'/></svg>";
    root_ = &engine::GameObject::Create("picture");
    engine::GameObject& region = engine::GameObject::Create("region", &root_->transform());
    auto& paint = region.AddComponent<engine::MeshRenderer>();
    paint.mesh = std::make_shared<engine::Mesh>();
    paint.mesh->vertices = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}};
    paint.mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    paint.mesh->triangles = {0, 1, 2, 0, 2, 3};
    paint.texture = std::make_shared<engine::Texture2D>(64, 48, engine::Rgba8{250, 250, 245, 255});
    texture_ = paint.texture;
    engine::GameObject& mark = engine::GameObject::Create("mark", &root_->transform());
    sprite_ = &mark.AddComponent<engine::SpriteRenderer>();
    sprite_->sprite = engine::Sprite::Make("mark", {40.0f, 40.0f}, 40.0f);
    sprite_->sortingOrder = 5;
    frame_ = *desktop::PictureRenderer::FrameOf(*root_, 200);
    for (int step = 0; step < kStates; ++step) {
      for (int y = step; y < step + 10 && y < 48; ++y)
        for (int x = step * 2; x < step * 2 + 12 && x < 64; ++x)
          paint.texture->Set(x, y, {static_cast<std::uint8_t>(40 + step * 8), 120, 60, 255});
      mark.transform().SetLocalPosition({-1.5f + 0.12f * static_cast<float>(step), 0.5f, 0.0f});
      states_.push_back(history_->Record(desktop::PictureItemsUnder(*root_)));
    }
  }
  ~TimelapseSaverTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    engine::Log::Reset();
  }

  keepsakes::TimelapseJob Job() const {
    keepsakes::TimelapseJob job;
    job.states = keepsakes::DetachedStates(states_);
    job.history = history_;
    job.frame = frame_;
    job.background = engine::Color::FromRGBA8(240, 236, 228);
    job.artDirs = {dir_.string()};
    job.folder = dir_ / "out";
    job.name = "Apple 2027-01-02";
    return job;
  }
  fs::path Out(const std::string& name) const { return dir_ / "out" / name; }

  engine::Engine engine_;
  fs::path dir_;
  engine::GameObject* root_ = nullptr;
  engine::SpriteRenderer* sprite_ = nullptr;
  std::shared_ptr<engine::Texture2D> texture_;
  desktop::PictureRenderer::Frame frame_;
  std::shared_ptr<keepsakes::PictureHistory> history_ = std::make_shared<keepsakes::PictureHistory>();
  std::vector<keepsakes::PictureHistory::State> states_;
};

TEST_F(TimelapseSaverTest, TheWorkerWritesTheSameGifAsTheCallingThread) {
  const TimelapseSaved here = keepsakes::WriteTimelapse(Job());
  ASSERT_TRUE(here.path) << here.error;
  EXPECT_EQ(*here.path, Out("Apple 2027-01-02.gif"));
  EXPECT_EQ(here.frames, static_cast<std::size_t>(kStates));

  TimelapseSaver saver;
  ASSERT_TRUE(saver.Start(Job()));
  const auto there = WaitForResult([&] { return saver.TakeResult(); });
  ASSERT_TRUE(there) << "the worker never finished";
  ASSERT_TRUE(there->path) << there->error;
  EXPECT_EQ(*there->path, Out("Apple 2027-01-02 (2).gif")) << "the first one is not replaced";
  const std::string bytes = test_support::ReadFileBytes(*here.path);
  EXPECT_GT(bytes.size(), 100u);
  EXPECT_EQ(test_support::ReadFileBytes(*there->path), bytes);
  EXPECT_EQ(FilesIn(dir_ / "out"), (std::set<std::string>{"Apple 2027-01-02.gif", "Apple 2027-01-02 (2).gif"}));
  EXPECT_FALSE(saver.saving());
}

TEST_F(TimelapseSaverTest, StartReturnsWhileTheWorkerDrawsAndASecondStartDoesNothing) {
  Gate gate(3);
  TimelapseSaver saver(gate.Hook());
  ASSERT_TRUE(saver.Start(Job()));
  // Start has returned while the worker is held inside the drawing.
  ASSERT_TRUE(gate.WaitReached()) << "the worker never drew its third frame";
  EXPECT_NE(gate.drawer(), std::this_thread::get_id());
  EXPECT_TRUE(saver.saving());
  EXPECT_FALSE(saver.TakeResult());
  EXPECT_FALSE(saver.Start(Job())) << "a second save while one is saving";
  EXPECT_TRUE(FilesIn(dir_ / "out").empty()) << "nothing is written before the frames are drawn";

  gate.Open();
  const auto saved = WaitForResult([&] { return saver.TakeResult(); });
  ASSERT_TRUE(saved) << "the worker never finished";
  ASSERT_TRUE(saved->path) << saved->error;
  EXPECT_EQ(FilesIn(dir_ / "out"), std::set<std::string>{"Apple 2027-01-02.gif"});
  EXPECT_FALSE(saver.saving());
  // Once taken, the next save may start.
  EXPECT_TRUE(saver.Start(Job()));
  ASSERT_TRUE(WaitForResult([&] { return saver.TakeResult(); }));
  EXPECT_EQ(FilesIn(dir_ / "out").size(), 2u);
}

// Stopped between two frames, by Cancel or by the saver going (the window closing): joined, and
// nothing left in the folder, neither the GIF nor its part.
TEST_F(TimelapseSaverTest, ACancelledSaveLeavesNothingBehind) {
  for (const bool byDestruction : {false, true}) {
    SCOPED_TRACE(byDestruction ? "the saver goes" : "Cancel");
    for (const std::size_t at : {std::size_t{2}, static_cast<std::size_t>(kStates)}) {
      SCOPED_TRACE(::testing::Message() << "held after frame " << at);
      Gate gate(at);
      auto saver = std::make_unique<TimelapseSaver>(gate.Hook());
      ASSERT_TRUE(saver->Start(Job()));
      ASSERT_TRUE(gate.WaitReached());
      if (byDestruction) {
        saver.reset();
      } else {
        saver->Cancel();
        EXPECT_FALSE(saver->saving());
        EXPECT_FALSE(saver->TakeResult());
      }
      EXPECT_TRUE(FilesIn(dir_ / "out").empty());
    }
  }
}

// The scene's objects destroyed and its sprite changed in place while the worker draws: the GIF
// is the one the recording made before, drawn from the job's own copies.
TEST_F(TimelapseSaverTest, TheSceneMayGoWhileItsTimelapseIsDrawn) {
  const TimelapseSaved before = keepsakes::WriteTimelapse(Job());
  ASSERT_TRUE(before.path) << before.error;
  Gate gate(2);
  TimelapseSaver saver(gate.Hook());
  ASSERT_TRUE(saver.Start(Job()));
  ASSERT_TRUE(gate.WaitReached());
  sprite_->sprite->texture = "no such art";
  sprite_->sprite->pixelSize = {5.0f, 5.0f};
  texture_->Set(0, 0, {0, 0, 0, 255});
  engine::Destroy(*root_);
  engine_.Tick(1.0f / 120.0f);
  states_.clear();
  texture_.reset();
  gate.Open();
  const auto saved = WaitForResult([&] { return saver.TakeResult(); });
  ASSERT_TRUE(saved) << "the worker never finished";
  ASSERT_TRUE(saved->path) << saved->error;
  EXPECT_EQ(test_support::ReadFileBytes(*saved->path), test_support::ReadFileBytes(*before.path));
}

// A finished file moves to the first free name; a file already there and a link planted in the
// next name's place are left as they were (the link not followed).
TEST(MoveToFreshName, TakesTheFirstFreeNameAndReplacesNothing) {
  const fs::path dir = fs::temp_directory_path() / ("tp-move-fresh-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  std::ofstream(dir / "out" / "Apple.gif") << "kept";
  const fs::path target = dir / "outside.gif";
  fs::create_symlink(target, dir / "out" / "Apple (2).gif");
  std::ofstream(dir / "part") << "new";
  fs::path moved;
  std::string error;
  ASSERT_TRUE(keepsakes::MoveToFreshName(dir / "part", dir / "out", "Apple", "gif", &moved, &error)) << error;
  EXPECT_EQ(moved, dir / "out" / "Apple (3).gif");
  EXPECT_EQ(test_support::ReadFileBytes(moved), "new");
  EXPECT_EQ(test_support::ReadFileBytes(dir / "out" / "Apple.gif"), "kept");
  EXPECT_TRUE(fs::is_symlink(dir / "out" / "Apple (2).gif"));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(dir / "part"));
  // Nothing to move: the reason, and nothing made.
  EXPECT_FALSE(keepsakes::MoveToFreshName(dir / "part", dir / "out", "Pear", "gif", &moved, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "out" / "Pear.gif"));
  fs::remove_all(dir);
}

}  // namespace
