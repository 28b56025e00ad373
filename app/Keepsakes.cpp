/*
 * Follows the character being painted and turns it into files: a picture, a time-lapse and, for a
 * mural, a kept painting. AfterFrame() drives it: Follow() resets what is held per picture when
 * the character changes, Record() feeds the history and the recorder, and SaveOnFinish() writes
 * the files once the completion screen is up. Saves asked for at other moments call Follow()
 * themselves, so they work from the same character, frame and history. Functions that can fail
 * return nothing or false and put the reason in `error` when the caller passes one.
 */
#include "app/Keepsakes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "app/PictureFiles.h"
#include "core/Character.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

namespace keepsakes {

namespace {
engine::Color Background() {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->backgroundColor : engine::Color::White();
}
}  // namespace

// The renderer, recorder and saver read settings_, since the parameter has been moved from by
// then; settings_ must therefore stay declared ahead of them in the class.
Keepsakes::Keepsakes(KeepsakeSettings settings)
    : settings_(std::move(settings)),
      renderer_(settings_.artDirs),
      recorder_(Recorder::kMaxFrames, static_cast<std::uint64_t>(settings_.timelapseFirstStride)),
      saver_(settings_.timelapseFrameDone) {}

// Reports on stderr how a save still under way at closing ended. No result at all is told apart
// from a result that carries an error.
Keepsakes::~Keepsakes() {
  if (!saver_.saving()) return;
  const std::optional<TimelapseSaved> saved = saver_.TakeResult();
  if (saved && saved->path)
    std::fprintf(stderr, "tracepaint: time-lapse kept: %s\n", saved->path->c_str());
  else
    std::fprintf(stderr, "tracepaint: time-lapse not saved: %s\n",
                 saved ? saved->error.c_str() : "the game closed while it was being made");
}

bool Keepsakes::LevelFinished() const {
  const UIManager* ui = ServiceManager::CurrentUIManager();
  return ui && ui->CompleteScreen && ui->CompleteScreen->activeInHierarchy();
}

// Cheap to call repeatedly: while the character is the same it returns before touching anything,
// so a recording under way is kept.
void Keepsakes::Follow() {
  LevelManager* level = LevelManager::Current();
  Character* now = level ? level->currentCharacter.Get() : nullptr;
  if (now == playing_.Get()) return;
  playing_ = now;
  recorder_.Reset();
  // A new object, not a cleared one: a time-lapse job of the previous picture may still share the
  // old history.
  history_ = std::make_shared<PictureHistory>();
  savedOnFinish_ = false;
  frame_.reset();
  character_.clear();
  mural_ = -1;
  if (!now) return;
  // Measured once per picture, so the default picture and the time-lapse share one framing.
  frame_ = desktop::PictureRenderer::FrameOf(now->gameObject(), kMaxSide);
  // A mural takes its name from the preferences and skips the catalogue lookup. For a level mural_
  // stays -1, which is how SaveOnFinish() knows there is no painting to keep.
  if (engine::SceneManager::GetActiveScene().name() == kMuralSceneName) {
    mural_ = prefs::PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default);
    character_ = prefs::PlayerPrefs::GetString(PrefKeys::MuralName, "");
    return;
  }
  // The stored character moves on when the level is done: its name is taken as it starts.
  const int id = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
  if (id >= 0 && id < static_cast<int>(level->characterPath.size()))
    character_ = level->characterPath[static_cast<std::size_t>(id)].name.value_or("");
}

std::optional<desktop::RgbaImage> Keepsakes::Render(const desktop::PictureRenderer::Frame& frame, std::string* error) {
  if (!playing_) {
    if (error) *error = "no level is being played";
    return std::nullopt;
  }
  return renderer_.Render(playing_->gameObject(), frame, Background(), error);
}

// The order matters: recording comes before saving, so the finished state is already in the
// time-lapse when SaveOnFinish() writes it.
void Keepsakes::AfterFrame() {
  Follow();
  if (!playing_ || !frame_) return;
  const bool finished = LevelFinished();
  if (settings_.recordTimelapse && !recorder_.finished()) Record(finished);
  if (finished && !savedOnFinish_) SaveOnFinish();
}

void Keepsakes::SaveOnFinish() {
  // Set before the saves, so one that fails is reported once and not tried again on every frame
  // the completion screen stays up.
  savedOnFinish_ = true;
  if (mural_ >= 0 && !settings_.paintingsFolder.empty()) KeepPainting();
  std::string error;
  if (settings_.savePictureOnFinish) {
    if (const auto path = SavePicture(&error))
      std::fprintf(stderr, "tracepaint: picture kept: %s\n", path->c_str());
    else
      std::fprintf(stderr, "tracepaint: picture not kept: %s\n", error.c_str());
  }
  if (settings_.saveTimelapseOnFinish) {
    if (const auto path = SaveTimelapse(&error))
      std::fprintf(stderr, "tracepaint: time-lapse kept: %s (%zu frames)\n", path->c_str(), recorder_.frames().size());
    else
      std::fprintf(stderr, "tracepaint: time-lapse not kept: %s\n", error.c_str());
  }
}

void Keepsakes::Record(bool finished) {
  // The finishing frame bypasses Tick(), so the completed picture is recorded even when the stride
  // would have skipped it.
  if (!finished && !recorder_.Tick()) return;
  PictureHistory::State state = history_->Record(desktop::PictureItemsUnder(playing_->gameObject()));
  if (finished)
    recorder_.Finish(std::move(state));
  else
    recorder_.Add(std::move(state));
}

// One fixed name per mural, such as mural-3.png for number 3, so painting a mural again replaces
// its earlier painting.
std::filesystem::path Keepsakes::PaintingOf(int mural) const {
  return settings_.paintingsFolder / ("mural-" + std::to_string(mural) + ".png");
}

// Written beside and moved into place, so the gallery never finds half a painting.
void Keepsakes::KeepPainting() {
  std::string error;
  const std::optional<desktop::RgbaImage> image = RenderNow(0.0f, &error);
  // The result is not checked here: if the folder cannot be made, creating the file in it fails
  // and that error is printed.
  std::error_code ec;
  std::filesystem::create_directories(settings_.paintingsFolder, ec);
  const std::filesystem::path target = PaintingOf(mural_);
  std::filesystem::path part;
  // Without an image no file is created, and the message below carries the rendering error.
  const int fd = image ? CreateFreshFile(settings_.paintingsFolder, target.stem().string(), "part", &part, &error) : -1;
  if (fd < 0 || !desktop::WritePng(*image, fd, &error)) {
    std::fprintf(stderr, "tracepaint: the mural's painting is not kept: %s\n", error.c_str());
    std::filesystem::remove(part, ec);
    return;
  }
  std::filesystem::rename(part, target, ec);
  if (ec) std::fprintf(stderr, "tracepaint: the mural's painting is not kept: %s\n", ec.message().c_str());
}

// Copies the stored PNG byte for byte without rendering, so the mural need not be on screen.
std::optional<std::filesystem::path> Keepsakes::SaveMuralPicture(int mural, const std::string& title,
                                                                 std::string* error) {
  const std::filesystem::path kept = PaintingOf(mural);
  std::ifstream in(kept, std::ios::binary);
  if (settings_.paintingsFolder.empty() || !in) {
    if (error) *error = "this painting was not kept (it was finished before paintings were kept)";
    return std::nullopt;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::path path;
  const int fd = CreateFreshFile(settings_.picturesFolder, title + " " + TodayText(), "png", &path, error);
  if (fd < 0) return std::nullopt;
  bool ok = true;
  // write() may take fewer bytes than asked: if 65536 of 100000 go out first, the next call sends
  // the remaining 34464 from that offset. A result of zero or less ends the loop as a failure.
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // close() stands first so the descriptor is closed after a failed write too; a failing close
  // also counts as a failed save.
  ok = close(fd) == 0 && ok;
  if (!ok) {
    if (error) *error = std::string("cannot write the picture: ") + std::strerror(errno);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return std::nullopt;
  }
  return path;
}

// A positive pixelsPerUnit measures a new frame limited by maxSide; zero or less uses the frame
// stored by Follow(), and maxSide then has no effect.
std::optional<desktop::RgbaImage> Keepsakes::RenderNow(float pixelsPerUnit, std::string* error, int maxSide) {
  Follow();
  if (!playing_) {
    if (error) *error = "no level is being played";
    return std::nullopt;
  }
  const auto frame =
      pixelsPerUnit > 0.0f ? desktop::PictureRenderer::FrameOf(playing_->gameObject(), maxSide, pixelsPerUnit) : frame_;
  if (!frame) {
    if (error) *error = "the level has nothing to draw";
    return std::nullopt;
  }
  return Render(*frame, error);
}

std::optional<std::filesystem::path> Keepsakes::SavePicture(std::string* error) {
  const std::optional<desktop::RgbaImage> image = RenderNow(0.0f, error);
  if (!image) return std::nullopt;
  std::filesystem::path path;
  const int fd = CreateFreshFile(settings_.picturesFolder, character_ + " " + TodayText(), "png", &path, error);
  if (fd < 0) return std::nullopt;
  if (!desktop::WritePng(*image, fd, error)) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // no half-written picture is left
    return std::nullopt;
  }
  return path;
}

// Gathers what a save needs into one job, used both by the save that waits and by the one handed
// to saver_.
std::optional<TimelapseJob> Keepsakes::TimelapseJobNow(std::string* error) {
  if (!settings_.recordTimelapse) {
    if (error) *error = "the time-lapse is not recorded";
    return std::nullopt;
  }
  Follow();
  if (recorder_.frames().empty() || !frame_) {
    if (error) *error = "no frames were recorded";
    return std::nullopt;
  }
  TimelapseJob job;
  job.states = DetachedStates(recorder_.frames());
  // A level still being played goes on recording: the save takes a copy of that.
  job.history = recorder_.finished() ? history_ : std::make_shared<const PictureHistory>(*history_);
  job.frame = *frame_;
  job.background = Background();
  job.artDirs = settings_.artDirs;
  job.folder = settings_.timelapseFolder;
  job.name = character_ + " " + TodayText();
  return job;
}

// Writes within the call, so the caller waits until the time-lapse is done or has failed.
std::optional<std::filesystem::path> Keepsakes::SaveTimelapse(std::string* error) {
  std::optional<TimelapseJob> job = TimelapseJobNow(error);
  if (!job) return std::nullopt;
  TimelapseSaved saved = WriteTimelapse(*job);
  if (!saved.path && error) *error = saved.error;
  return saved.path;
}

bool Keepsakes::StartTimelapse(std::string* error) {
  // Checked before the job is built, so a refused request does not copy the history.
  if (saver_.saving()) {
    if (error) *error = "a time-lapse is still being saved";
    return false;
  }
  std::optional<TimelapseJob> job = TimelapseJobNow(error);
  return job && saver_.Start(std::move(*job));
}

}  // namespace keepsakes
