/*
 * Plays generated sound files through SDL's dummy audio driver and checks what the backend does
 * with the game's audio sources. The fixture writes beep.wav, opens the backend and skips the test
 * if no audio device opens. A test then changes a source's state and runs AudioFrame, which steps
 * the game before the backend looks at the sources. Results are read as whether a source sounds,
 * its voice level, and a start count that adds up over the whole test.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DesktopTestSupport.h"
#include "engine/AudioSource.h"

namespace desktop::testing {
namespace {

// A mono 16-bit PCM WAV file of a quiet tone.
void WriteWav(const std::filesystem::path& path, int samples) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  // A failed ASSERT leaves WriteWav but not its caller, so the test would go on without the file.
  ASSERT_NE(f, nullptr);
  auto u32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const std::uint32_t rate = 22050, bytes = static_cast<std::uint32_t>(samples) * 2u;
  std::fwrite("RIFF", 1, 4, f);
  // Counts what follows this field: 36 bytes of headers (4 + 8 + 16 + 8) and the samples, so the
  // four-second beep gives 176436.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // A square wave whose sign flips every 25 samples: 22050 / 50 = 441 Hz. Negative values keep
  // their two's complement bits through the cast.
  for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
  std::fclose(f);
}

class DesktopAudioTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // Has to be set before Open, because SDL picks its audio driver when its audio system starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card needed
    WriteWav(dir / "beep.wav", 22050 * 4);
    Open(true);
    // A skip in SetUp keeps the test body from running.
    if (!backend.audio().IsOpen()) GTEST_SKIP() << "no audio device, even the dummy one: " << backend.audioError();
  }
  engine::AudioSource& MakeSource(const std::string& clip, bool loop) {
    auto& s = engine::GameObject::Create("source").AddComponent<engine::AudioSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  void AudioFrame() {
    Frame();
    backend.PlayAudio(engine);
  }
};

TEST_F(DesktopAudioTest, SourcesStartRestartPauseAndStopWithTheirState) {
  engine::AudioSource& music = MakeSource("beep", true);
  AudioFrame();
  EXPECT_FALSE(backend.audio().IsSounding(music)) << "not played yet";
  EXPECT_EQ(backend.audio().startCount(), 0u);

  music.Play();
  AudioFrame();
  EXPECT_TRUE(backend.audio().IsSounding(music));
  EXPECT_EQ(backend.audio().startCount(), 1u);
  AudioFrame();
  EXPECT_EQ(backend.audio().startCount(), 1u) << "a playing source is not restarted every frame";

  // The source is already playing, so knowing that it plays is not enough for the backend: it has
  // to notice the new call.
  music.Play();
  AudioFrame();
  EXPECT_EQ(backend.audio().startCount(), 2u) << "a new Play restarts the clip";

  music.Pause();
  AudioFrame();
  EXPECT_FALSE(backend.audio().IsSounding(music));
  music.UnPause();
  AudioFrame();
  EXPECT_TRUE(backend.audio().IsSounding(music));
  EXPECT_EQ(backend.audio().startCount(), 2u) << "unpausing resumes, it does not restart";

  engine.audioPaused = true;
  AudioFrame();
  EXPECT_FALSE(backend.audio().IsSounding(music)) << "the listener's pause holds everything";
  engine.audioPaused = false;
  AudioFrame();
  EXPECT_TRUE(backend.audio().IsSounding(music));

  music.gameObject().SetActive(false);
  AudioFrame();
  EXPECT_FALSE(backend.audio().IsSounding(music)) << "a source that left the scene stops";
}

TEST_F(DesktopAudioTest, TheVoiceLevelIsVolumeTimesMasterVolumeOrSilentWhenMuted) {
  struct Case {
    float volume, master;
    bool mute;
    int level;
  };
  // One source plays through the whole table, so a change of volume must reach a voice that
  // already sounds. Full level is 128: 0.5 * 0.5 * 128 = 32, while 2 * 3 is held at 128 and -1 at
  // 0.
  engine::AudioSource& s = MakeSource("beep", true);
  s.Play();
  for (const Case c : {Case{1.0f, 1.0f, false, 128}, Case{0.5f, 0.5f, false, 32}, Case{1.0f, 0.25f, false, 32},
                       Case{0.8f, 1.0f, true, 0}, Case{2.0f, 3.0f, false, 128}, Case{-1.0f, 1.0f, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.volume << " x " << c.master << (c.mute ? " muted" : ""));
    s.volume = c.volume;
    s.mute = c.mute;
    engine.masterVolume = c.master;
    AudioFrame();
    EXPECT_EQ(backend.audio().LevelOf(s), c.level);
  }
}

TEST_F(DesktopAudioTest, OneShotsPlayOnceAndUnknownOrEscapingClipsPlayNothing) {
  engine::AudioSource& sfx = MakeSource("beep", false);
  sfx.PlayOneShot("beep");
  sfx.PlayOneShot("beep");
  AudioFrame();
  EXPECT_EQ(backend.audio().startCount(), 2u);
  EXPECT_TRUE(sfx.pendingOneShots().empty());
  AudioFrame();
  EXPECT_EQ(backend.audio().startCount(), 2u);

  engine.audioPaused = true;
  sfx.PlayOneShot("beep");
  AudioFrame();
  EXPECT_EQ(backend.audio().startCount(), 2u) << "one-shots under the listener's pause are dropped";
  // The queue is emptied during the pause as well, so nothing plays late when the pause ends.
  EXPECT_TRUE(sfx.pendingOneShots().empty());
  engine.audioPaused = false;

  WriteWav(dir.parent_path() / "outside.wav", 100);
  const std::string escaping = "../" + std::filesystem::path(dir.parent_path() / "outside").filename().string();
  // The last two name sound files that exist, so their silence comes from the path: one climbs out
  // of the folder, the other is absolute.
  for (const std::string& clip : {std::string("no_such_sound"), escaping, (dir / "beep").string()}) {
    SCOPED_TRACE(clip);
    engine::AudioSource& s = MakeSource(clip, false);
    s.Play();
    AudioFrame();
    EXPECT_FALSE(backend.audio().IsSounding(s));
  }
  // Still the two one-shots from the start, so none of the three clips began and then fell silent
  // before its check.
  EXPECT_EQ(backend.audio().startCount(), 2u);
  // This file lies beside the test folder and not in it, so it is removed here.
  std::filesystem::remove(dir.parent_path() / "outside.wav");
}

}  // namespace
}  // namespace desktop::testing
