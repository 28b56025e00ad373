// What the player keeps: file names that never overwrite nor leave the pictures folder, the
// time-lapse's evenly spaced frames ending on the finished picture, the GIF as giflib reads it
// back, and the saved picture against the completion screen's picture region.

#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Keepsakes.h"
#include "app/PictureFiles.h"
#include "app/PictureHistory.h"
#include "app/TimelapseGif.h"
#include "app/TimelapseRecorder.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "desktop/DesktopBackend.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "state/CharacterData.h"
#include "state/PrefKeys.h"
#include "support/FileBytes.h"
#include "support/GameTest.h"
#include "support/SaveGate.h"

namespace {

namespace fs = std::filesystem;
using keepsakes::IndexedFrame;

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("tp-keepsakes-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates a fresh file for `stem` in `dir` and writes `text` to it; the path made.
fs::path Make(const fs::path& dir, const std::string& stem, const std::string& text) {
  fs::path path;
  std::string error;
  const int fd = keepsakes::CreateFreshFile(dir, stem, "png", &path, &error);
  EXPECT_GE(fd, 0) << error;
  if (fd >= 0) {
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  }
  return path;
}

TEST(PictureFiles, NamesAreMadeSafeForAFileName) {
  struct Case {
    const char* name;
    const char* stem;
  };
  const Case cases[] = {
      {"Apple", "Apple"},
      {"Ice Lolly", "Ice Lolly"},
      {"../../etc/passwd", "_._etc_passwd"},
      {"..", "Picture"},
      {"", "Picture"},
      {".hidden", "hidden"},
      {"a/b\\c", "a_b_c"},
      {"tab\there\nnew\x7f", "tab_here_new_"},
      {"Crème brûlée", "Crème brûlée"},
      {"  spaced   out  ", "spaced out"},
      {"dots...", "dots"},
  };
  for (const Case& c : cases) EXPECT_EQ(keepsakes::SafeFileStem(c.name), c.stem) << "name '" << c.name << "'";
  // A long name is cut at a whole UTF-8 character.
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "é";
  const std::string cut = keepsakes::SafeFileStem(longName);
  EXPECT_LE(cut.size(), 80u);
  EXPECT_EQ(cut.size() % 2, 0u) << "cut inside a character";
}

TEST(PictureFiles, ANewPictureNeverOverwritesAnOldOne) {
  const fs::path dir = FreshDir("names");
  const fs::path first = Make(dir, "Apple 2027-01-02", "first");
  const fs::path second = Make(dir, "Apple 2027-01-02", "second");
  const fs::path third = Make(dir, "Apple 2027-01-02", "third");
  EXPECT_EQ(first.filename(), "Apple 2027-01-02.png");
  EXPECT_EQ(second.filename(), "Apple 2027-01-02 (2).png");
  EXPECT_EQ(third.filename(), "Apple 2027-01-02 (3).png");
  EXPECT_EQ(Read(first), "first");
  EXPECT_EQ(Read(second), "second");
  // A link in a picture's place is not followed: its target is left alone.
  const fs::path outside = dir.parent_path() / ("tp-keepsakes-outside-" + std::to_string(getpid()));
  std::ofstream(outside) << "keep me";
  fs::create_symlink(outside, dir / "Linked.png");
  const fs::path beside = Make(dir, "Linked", "new");
  EXPECT_EQ(beside.filename(), "Linked (2).png");
  EXPECT_EQ(Read(outside), "keep me");
  fs::remove(outside);
  fs::remove_all(dir);
}

TEST(PictureFiles, AHostileCharacterNameStaysInsideTheFolder) {
  const fs::path dir = FreshDir("hostile");
  const fs::path folder = fs::canonical(dir);
  for (const char* name : {"../escape", "../../../../tmp/x", "/etc/passwd", "..", "a/../../b", "\x01\x02/..", "~"}) {
    const fs::path made = Make(dir, name, "x");
    ASSERT_FALSE(made.empty()) << name;
    EXPECT_EQ(fs::canonical(made).parent_path(), folder) << "name '" << name << "' made " << made;
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));
  fs::remove_all(dir);
}

TEST(PictureFiles, TheFolderComesFromTheOptionThenXdgThenHome) {
  EXPECT_EQ(keepsakes::PicturesFolder("/chosen"), fs::path("/chosen"));
  const char* xdg = std::getenv("XDG_PICTURES_DIR");
  const std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_PICTURES_DIR", "/pics", 1);
  EXPECT_EQ(keepsakes::PicturesFolder(""), fs::path("/pics/Trace & Paint"));
  unsetenv("XDG_PICTURES_DIR");
  const char* home = std::getenv("HOME");
  if (home && *home == '/') {
    EXPECT_EQ(keepsakes::PicturesFolder(""), fs::path(home) / "Pictures" / "Trace & Paint");
  }
  if (!savedXdg.empty()) setenv("XDG_PICTURES_DIR", savedXdg.c_str(), 1);
}

// A one-pixel frame whose index names the tick it was taken at.
IndexedFrame Tagged(int tick) {
  IndexedFrame f;
  f.width = f.height = 1;
  f.colours = 1;
  f.indices = {static_cast<std::uint8_t>(tick % 256)};
  f.palette[0] = static_cast<std::uint8_t>(tick / 256);
  return f;
}
int TagOf(const IndexedFrame& f) { return f.palette[0] * 256 + f.indices[0]; }

TEST(TimelapseRecorder, KeepsEvenlySpacedFramesAndTheFinishedPictureLast) {
  struct Case {
    int ticks;
    std::uint64_t firstStride;  // the window keeps a frame in twelve from the start
  };
  for (const Case c :
       {Case{10, 1}, {239, 1}, {240, 1}, {241, 1}, {1000, 1}, {4711, 1}, {30000, 1}, {3000, 12}, {40000, 12}}) {
    const int ticks = c.ticks;
    SCOPED_TRACE(::testing::Message() << ticks << " ticks, first stride " << c.firstStride);
    keepsakes::TimelapseRecorder<IndexedFrame> recorder(keepsakes::TimelapseRecorder<IndexedFrame>::kMaxFrames,
                                                        c.firstStride);
    for (int t = 0; t < ticks; ++t)
      if (recorder.Tick()) recorder.Add(Tagged(t % 60000));
    recorder.Finish(Tagged(60000));
    const auto& frames = recorder.frames();
    ASSERT_LE(frames.size(), static_cast<std::size_t>(keepsakes::TimelapseRecorder<IndexedFrame>::kMaxFrames));
    ASSERT_GE(frames.size(), std::min<std::size_t>(static_cast<std::size_t>(ticks) / c.firstStride + 1, 121u));
    EXPECT_EQ(TagOf(frames.back()), 60000);
    EXPECT_EQ(TagOf(frames.front()), 0);
    const int gap = frames.size() > 2 ? TagOf(frames[1]) - TagOf(frames[0]) : 1;
    EXPECT_GE(gap, static_cast<int>(c.firstStride));
    for (std::size_t i = 1; i + 1 < frames.size(); ++i)
      EXPECT_EQ(TagOf(frames[i]) - TagOf(frames[i - 1]), gap) << "frame " << i;
    // The last played frames are not far behind the finished picture.
    if (frames.size() > 2) {
      EXPECT_GT(TagOf(frames[frames.size() - 2]), ticks - 1 - gap);
    }
    // Nothing is kept after the finish.
    EXPECT_FALSE(recorder.Tick());
  }
}

// The gallery's "Save picture" copies the kept painting of a mural, never over an earlier copy,
// and says why when no painting was kept.
TEST(MuralPicture, TheKeptPaintingIsCopiedAndNeverOverwrites) {
  const fs::path dir = FreshDir("mural");
  keepsakes::KeepsakeSettings k;
  k.picturesFolder = dir / "pictures";
  k.paintingsFolder = dir / "paintings";
  keepsakes::Keepsakes keeper(k);
  std::string error;
  EXPECT_FALSE(keeper.SaveMuralPicture(3, "Ocean", &error));
  EXPECT_NE(error.find("not kept"), std::string::npos) << error;

  fs::create_directories(k.paintingsFolder);
  const std::string painting = std::string("\x89PNG painted bytes\0and more", 27);
  std::ofstream(keeper.PaintingOf(3), std::ios::binary) << painting;
  const auto first = keeper.SaveMuralPicture(3, "Ocean", &error);
  ASSERT_TRUE(first) << error;
  const auto second = keeper.SaveMuralPicture(3, "Ocean", &error);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), k.picturesFolder);
  EXPECT_EQ(first->filename().string().rfind("Ocean ", 0), 0u);
  EXPECT_EQ(Read(*first), painting);
  EXPECT_EQ(Read(*second), painting);
  fs::remove_all(dir);
}

// A paint texture and a growing stroke changed between recorded states, in place as the game
// changes them: each state replays to exactly what the scene held when it was recorded, and a
// state that changed nothing keeps nothing new.
class PictureHistoryTest : public GameTest {};

TEST_F(PictureHistoryTest, EachStateReplaysToWhatTheSceneHeld) {
  engine::GameObject& root = engine::GameObject::Create("picture");
  engine::GameObject& region = engine::GameObject::Create("region", &root.transform());
  region.transform().SetLocalPosition({2.0f, 1.0f, 0.0f});
  auto& paint = region.AddComponent<engine::MeshRenderer>();
  paint.mesh = std::make_shared<engine::Mesh>();
  paint.mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  paint.mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
  paint.mesh->triangles = {0, 1, 2};
  paint.texture = std::make_shared<engine::Texture2D>(40, 30, engine::Rgba8{255, 255, 255, 255});
  engine::GameObject& line = engine::GameObject::Create("line", &root.transform());
  auto& stroke = line.AddComponent<engine::MeshRenderer>();
  stroke.mesh = std::make_shared<engine::Mesh>();
  stroke.sortingOrder = 5;

  keepsakes::PictureHistory history;
  std::vector<keepsakes::PictureHistory::State> states;
  std::vector<std::vector<engine::Rgba8>> texels;
  std::vector<std::size_t> strokeLengths;
  const auto record = [&] {
    states.push_back(history.Record(desktop::PictureItemsUnder(root)));
    texels.push_back(paint.texture->pixels());
    strokeLengths.push_back(stroke.mesh->vertices.size());
  };
  record();
  for (int step = 0; step < 12; ++step) {
    // A stamp somewhere new, and the stroke a vertex longer (both changed in place).
    for (int y = step; y < step + 4 && y < 30; ++y)
      for (int x = step * 3; x < step * 3 + 5; ++x)
        paint.texture->Set(x, y, {static_cast<std::uint8_t>(step * 20), 10, 200, 255});
    stroke.mesh->vertices.push_back({static_cast<float>(step), 0.0f, 0.0f});
    record();
  }
  const std::size_t before = history.bytes();
  record();  // nothing changed
  EXPECT_EQ(history.bytes(), before);
  // Far below a copy of the texture per state.
  EXPECT_LT(history.bytes(), states.size() * 40u * 30u * sizeof(engine::Rgba8) / 3u);

  keepsakes::PictureHistory::Player player(history);
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "state " << i);
    const auto& items = player.At(states[i]);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].origin.x, 2.0f);
    ASSERT_TRUE(items[0].texture);
    EXPECT_NE(items[0].texture, paint.texture);  // the replay's own copy
    EXPECT_TRUE(items[0].texture->pixels() == texels[i]);
    ASSERT_TRUE(items[1].mesh);
    EXPECT_EQ(items[1].mesh->vertices.size(), strokeLengths[i]);
  }
  // A player may start again from the first state.
  keepsakes::PictureHistory::Player again(history);
  EXPECT_TRUE(again.At(states.front()).front().texture->pixels() == texels.front());
}

desktop::RgbaImage Gradient(int w, int h, int step) {
  desktop::RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = &image.pixels[static_cast<std::size_t>((y * w + x) * 4)];
      const bool painted = x < step * 4;  // a band that grows frame by frame
      // Steps of colour, as flat regions are: fewer than 256 of them.
      p[0] = static_cast<std::uint8_t>(painted ? 230 : (x * 8 / w) * 32);
      p[1] = static_cast<std::uint8_t>(painted ? 80 : (y * 8 / h) * 32);
      p[2] = static_cast<std::uint8_t>(painted ? 40 : 128);
      p[3] = 255;
    }
  return image;
}

// The GIF's frames as giflib decodes them, each drawn over the one before (as a viewer does).
std::vector<desktop::RgbaImage> DecodeGif(const fs::path& path, int* error) {
  GifFileType* gif = DGifOpenFileName(path.c_str(), error);
  if (!gif) return {};
  std::vector<desktop::RgbaImage> out;
  if (DGifSlurp(gif) == GIF_OK) {
    desktop::RgbaImage canvas{gif->SWidth, gif->SHeight,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(gif->SWidth * gif->SHeight * 4))};
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& s = gif->SavedImages[i];
      const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
      for (int y = 0; y < s.ImageDesc.Height; ++y)
        for (int x = 0; x < s.ImageDesc.Width; ++x) {
          const GifColorType c = map->Colors[s.RasterBits[y * s.ImageDesc.Width + x]];
          auto* p =
              &canvas
                   .pixels[static_cast<std::size_t>(((s.ImageDesc.Top + y) * canvas.width + s.ImageDesc.Left + x) * 4)];
          p[0] = c.Red;
          p[1] = c.Green;
          p[2] = c.Blue;
          p[3] = 255;
        }
      out.push_back(canvas);
    }
  }
  DGifCloseFile(gif, error);
  return out;
}

// The mean difference of the colour channels of two pictures of one size.
double MeanDifference(const desktop::RgbaImage& a, const desktop::RgbaImage& b) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 == 3) continue;
    sum += std::abs(a.pixels[i] - b.pixels[i]);
    ++n;
  }
  return n ? sum / static_cast<double>(n) : 0.0;
}

TEST(TimelapseGif, GiflibReadsBackEveryFrameAndTheLastIsThePicture) {
  const fs::path dir = FreshDir("gif");
  std::vector<IndexedFrame> frames;
  std::vector<desktop::RgbaImage> pictures;
  for (int step = 0; step < 30; ++step) {
    pictures.push_back(Gradient(120, 90, step));
    IndexedFrame f;
    ASSERT_TRUE(keepsakes::Quantise(pictures.back(), f));
    frames.push_back(std::move(f));
  }
  const fs::path path = dir / "t.gif";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::string error;
  ASSERT_TRUE(keepsakes::WriteGif(frames, 24, fd, &error)) << error;
  int gifError = 0;
  const auto decoded = DecodeGif(path, &gifError);
  ASSERT_EQ(decoded.size(), frames.size()) << GifErrorString(gifError);
  // Close on average (giflib's quantiser works on five bits a channel; a frame that kept an
  // earlier frame's band, or lost its own, would be off by far more).
  for (std::size_t i = 0; i < decoded.size(); i += 7) EXPECT_LE(MeanDifference(decoded[i], pictures[i]), 4.0) << i;
  EXPECT_LE(MeanDifference(decoded.back(), pictures.back()), 4.0);
  fs::remove_all(dir);
}

// The first shipped level played to its completion screen by the bot, drawn off-screen at the
// window's size, with the keeper following it.
class KeepsakesPlayTest : public GameTest {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  KeepsakesPlayTest() {
    assets::AssetLoader::SetContentDirectory(TP_CONTENT_DIR);
    scenes::InstallCharacterTemplates();
    std::string error;
    scenes::Config().catalogue = state::ReadCatalogue(std::string(TP_CONTENT_DIR) + "/catalogue.json", &error);
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    dir_ = FreshDir("play");
  }
  ~KeepsakesPlayTest() override {
    backend_.Close();
    scenes::Config().catalogue.clear();
    fs::remove_all(dir_);
  }

  // What the window keeps, into the test's folder.
  keepsakes::KeepsakeSettings Settings() const {
    keepsakes::KeepsakeSettings k;
    k.artDirs = {TP_ART_DIR, TP_CONTENT_DIR};
    k.picturesFolder = dir_;
    k.timelapseFolder = dir_;
    k.recordTimelapse = true;
    return k;
  }
  // Opens the off-screen backend and lets the bot play the first level to its completion screen,
  // the keeper following each frame, and the screen's entrance settle.
  void PlayFirstLevel(keepsakes::Keepsakes& keeper) {
    desktop::DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.window = false;
    o.audio = false;
    o.artDirs = {TP_ART_DIR, TP_CONTENT_DIR};
    std::string error;
    ASSERT_TRUE(backend_.Open(o, &error)) << error;
    backend_.Attach(E());
    prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 1);
    prefs::PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, 0);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    ASSERT_FALSE(scenes::Config().catalogue.empty()) << "no catalogue in " << TP_CONTENT_DIR;
    AutoplayBot bot(E());
    const auto finished = [] {
      const UIManager* ui = ServiceManager::CurrentUIManager();
      return ui && ui->CompleteScreen && ui->CompleteScreen->activeInHierarchy();
    };
    ASSERT_TRUE(E().RunUntil(
        [&] {
          keeper.AfterFrame();
          bot.BeforeFrame();
          return finished();
        },
        400.0f, kStep));
    // The entrance settles (the picture stays where it is; the screen's own items fade in).
    E().RunSeconds(1.0f, kStep);
    keeper.AfterFrame();
  }

  fs::path dir_;
  desktop::DesktopBackend backend_;
};

TEST_F(KeepsakesPlayTest, ThePictureAndTimelapseMatchTheCompletionScreen) {
  std::string error;
  keepsakes::Keepsakes keeper(Settings());
  ASSERT_NO_FATAL_FAILURE(PlayFirstLevel(keeper));
  ASSERT_TRUE(keeper.recorder().finished());
  // Recording kept states, not pictures: far below a drawn 512 px frame per state.
  EXPECT_LT(keeper.history().bytes(), keeper.recorder().frames().size() * 512u * 512u);
  EXPECT_EQ(keeper.character(), *scenes::Config().catalogue.front().name);

  const auto picture = keeper.SavePicture(&error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->parent_path(), dir_);
  EXPECT_NE(picture->filename().string().find(keeper.character() + " "), std::string::npos);

  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The saved picture against the completion screen's picture region, at the screen's scale,
  // the screen's decorations (stars, praise) and its controls left out of that frame.
  if (const UIManager* ui = ServiceManager::CurrentUIManager(); ui && ui->CompleteCamera && ui->CompleteScreen) {
    for (engine::Transform* child : ui->CompleteCamera->transform().children()) child->gameObject().SetActive(false);
    for (engine::Transform* child : ui->CompleteScreen->transform().children()) child->gameObject().SetActive(false);
  }
  backend_.Draw(E());
  const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) / (2.0f * camera->orthographicSize);
  constexpr int kAnySize = 4096;
  const auto atScreenScale = keeper.RenderNow(pixelsPerUnit, &error, kAnySize);
  ASSERT_TRUE(atScreenScale) << error;
  LevelManager* level = LevelManager::Current();
  ASSERT_TRUE(level && level->currentCharacter);
  const auto frame = desktop::PictureRenderer::FrameOf(level->currentCharacter->gameObject(), kAnySize, pixelsPerUnit);
  ASSERT_TRUE(frame);
  const engine::Vector3 topLeft =
      camera->WorldToScreenPoint(engine::Vector3{frame->world.x, frame->world.y + frame->world.height, 0.0f});
  const int left = static_cast<int>(std::lround(topLeft.x));
  const int top = kHeight - static_cast<int>(std::lround(topLeft.y));
  int compared = 0, close = 0;
  for (int y = 0; y < atScreenScale->height; y += 2)
    for (int x = 0; x < atScreenScale->width; x += 2) {
      const auto shown = backend_.ReadPixel(left + x, top + y);
      if (!shown) continue;
      const auto* p = &atScreenScale->pixels[static_cast<std::size_t>((y * atScreenScale->width + x) * 4)];
      ++compared;
      const int d = std::max({std::abs(p[0] - shown->r), std::abs(p[1] - shown->g), std::abs(p[2] - shown->b)});
      if (d <= 16) ++close;
    }
  ASSERT_GT(compared, 1000);
  if (const char* debug = std::getenv("TP_KEEPSAKES_DEBUG")) {
    backend_.SaveScreenshot(std::string(debug) + "/screen.png");
    const int fd = open((std::string(debug) + "/picture.png").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    desktop::WritePng(*atScreenScale, fd, nullptr);
    std::printf("left %d top %d\n", left, top);
  }
  // Only the line art's edges may fall a pixel apart.
  EXPECT_GE(close, compared * 97 / 100) << close << " of " << compared << " pixels match";

  // The time-lapse: as many frames as were recorded, at most 10 s at 24 a second, ending on the
  // saved picture.
  const auto gif = keeper.SaveTimelapse(&error);
  ASSERT_TRUE(gif) << error;
  int gifError = 0;
  const auto decoded = DecodeGif(*gif, &gifError);
  ASSERT_EQ(decoded.size(), keeper.recorder().frames().size()) << GifErrorString(gifError);
  EXPECT_LE(decoded.size(), 240u);
  EXPECT_GT(decoded.size(), 100u);
  EXPECT_LT(fs::file_size(*gif), 8u << 20);
  const auto saved = keeper.RenderNow(0.0f, &error);
  ASSERT_TRUE(saved) << error;
  ASSERT_EQ(decoded.back().width, saved->width);
  ASSERT_EQ(decoded.back().height, saved->height);
  int off = 0;
  for (std::size_t i = 0; i < saved->pixels.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(decoded.back().pixels[i + c] - saved->pixels[i + c]) > 24) {
        ++off;
        break;
      }
  EXPECT_LE(off, static_cast<int>(saved->pixels.size() / 4 / 100)) << off << " pixels beyond the palette's error";
}

// "Save time-lapse" in the window: the press returns while the worker draws (held there after a
// few frames), a second press meanwhile does nothing, the scene is loaded anew (the next level)
// while the worker still draws, and the GIF it writes is the one written before the call returns.
TEST_F(KeepsakesPlayTest, TheTimelapseIsSavedOnAWorkerWhileTheGameGoesOn) {
  std::string error;
  test_support::Gate gate(5);
  keepsakes::KeepsakeSettings k = Settings();
  k.timelapseFrameDone = gate.Hook();
  keepsakes::Keepsakes keeper(k);
  ASSERT_NO_FATAL_FAILURE(PlayFirstLevel(keeper));
  const auto there = keeper.SaveTimelapse(&error);
  ASSERT_TRUE(there) << error;

  ASSERT_TRUE(keeper.StartTimelapse(&error)) << error;
  ASSERT_TRUE(gate.WaitReached()) << "the worker never drew its fifth frame";
  EXPECT_NE(gate.drawer(), std::this_thread::get_id());
  EXPECT_TRUE(keeper.SavingTimelapse());
  EXPECT_FALSE(keeper.StartTimelapse(&error));
  EXPECT_NE(error.find("still being saved"), std::string::npos) << error;

  const std::size_t recorded = keeper.recorder().frames().size();
  const engine::Ref<LevelManager> before(LevelManager::Current());
  engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  ASSERT_TRUE(E().RunUntil(
      [&] {
        keeper.AfterFrame();
        return !before && LevelManager::Current() && LevelManager::Current()->currentCharacter;
      },
      5.0f, kStep));
  E().RunSeconds(0.5f, kStep);
  keeper.AfterFrame();
  EXPECT_LT(keeper.recorder().frames().size(), recorded) << "the keeper follows the new level";
  EXPECT_TRUE(keeper.SavingTimelapse());

  gate.Open();
  const auto saved = test_support::WaitForResult([&] { return keeper.TakeTimelapseSaved(); });
  ASSERT_TRUE(saved) << "the worker never finished";
  ASSERT_TRUE(saved->path) << saved->error;
  EXPECT_NE(*saved->path, *there);
  EXPECT_EQ(saved->path->parent_path(), dir_);
  EXPECT_EQ(test_support::ReadFileBytes(*saved->path), test_support::ReadFileBytes(*there));
  EXPECT_FALSE(keeper.SavingTimelapse());
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

}  // namespace
