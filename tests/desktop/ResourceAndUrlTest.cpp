/*
 * Checks how resource names become files and how addresses reach the system's opener. Names are
 * looked up in a list of folders and may not lead out of them. Addresses are only recorded in an
 * off-screen run; otherwise they are checked and given to a separate program. The tests use
 * temporary folders and a small shell script in place of a browser.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "DesktopTestSupport.h"
#include "desktop/ResourcePath.h"
#include "desktop/UrlOpener.h"
#include "engine/Application.h"

namespace desktop::testing {
namespace {

TEST(ResourcePathTest, NamesStayInsideTheirFolder) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Dots within a name are fine, as in a.b/c.png, but a .. step is refused even after a harmless
  // start: Characters/../../x goes down one folder and up two.
  for (const Case c : {Case{"star_on", true}, Case{"Characters/House", true}, Case{"a.b/c.png", true}, Case{"", false},
                       Case{"/etc/passwd", false}, Case{"../secret", false}, Case{"Characters/../../x", false},
                       Case{"..", false}, Case{"a\\b", false}}) {
    EXPECT_EQ(IsSafeResourceName(c.name), c.safe) << c.name;
  }
}

TEST(ResourcePathTest, FindsTheFirstFolderWithTheNameOrAnExtensionOfIt) {
  const auto first = MakeTempDir("first"), second = MakeTempDir("second");
  // star is in both folders, so its lookup has to choose; moon is only in the second, which shows
  // that the search goes on past the first.
  std::ofstream(second / "star.svg") << "<svg/>";
  std::ofstream(first / "star.png") << "png";
  std::ofstream(second / "moon.png") << "png";
  std::ofstream(second / "sun.svg") << "<svg/>";
  const std::vector<std::string> dirs{first.string(), second.string()};
  const std::string_view ext[] = {".png", ".svg"};
  EXPECT_EQ(FindResource(dirs, "star", ext), first / "star.png");
  EXPECT_EQ(FindResource(dirs, "moon", ext), second / "moon.png");
  // A name that already carries its extension is found as it stands.
  EXPECT_EQ(FindResource(dirs, "sun.svg", ext), second / "sun.svg");
  EXPECT_EQ(FindResource(dirs, "comet", ext), std::nullopt);
  // Both folders share a parent, so this path does lead from the first one to the existing
  // moon.png. Only a check of the name can make the result empty.
  EXPECT_EQ(FindResource(dirs, "../" + second.filename().string() + "/moon", ext), std::nullopt);
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(second);
}

// A run without a window (the headless bot taking screenshots) records the addresses the game
// opens and starts no program: only a person at a window has a browser to see them.
TEST_F(OffscreenTest, AnOffScreenRunRecordsAddressesAndOpensNothing) {
  Open();
  // Without a window, Open leaves the handler unset, so OpenURL has nothing to call and the list
  // is its only trace.
  EXPECT_FALSE(engine.app().openUrlHandler);
  engine::Application::OpenURL("https://play.example/store/apps/details?id=x");
  ASSERT_EQ(engine.app().openedUrls.size(), 1u);
  EXPECT_EQ(engine.app().openedUrls[0], "https://play.example/store/apps/details?id=x");
}

TEST(UrlOpenerTest, OnlyWebAndMailAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The scheme matches in either case, as HTTP shows. A good scheme is not enough by itself, since
  // a line break later in the address is refused too.
  for (const Case c : {Case{"https://play.example/store/apps/details?id=x", true}, Case{"HTTP://a.example", true},
                       Case{"mailto:help@example.com?subject=Hi&body=x", true}, Case{"file:///etc/passwd", false},
                       Case{"--help", false}, Case{"javascript:alert(1)", false}, Case{"https://a.example/\nx", false},
                       Case{"", false}}) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
  }
}

TEST(UrlOpenerTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  const auto dir = MakeTempDir("url");
  const auto script = dir / "opener";
  const auto out = dir / "argument";
  {
    // The script writes its argument count and first argument to tmp, then renames that to the
    // final name, so the loop below cannot read a half-written file. The block closes the stream
    // before the script is run, as Linux refuses to execute a file that is open for writing.
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << (dir / "tmp").string() << "' && mv '"
      << (dir / "tmp").string() << "' '" << out.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // A shell would run the $(touch ...) part and create the file pwned, and would split the text at
  // & and ;.
  const std::string url = "https://a.example/?q=1&x=$(touch " + (dir / "pwned").string() + ");echo 'it' \"works\"";
  std::string error;
  ASSERT_TRUE(OpenUrlWithSystem(url, &error, script.string())) << error;
  // The opener runs on its own and may finish after the call returns, so this waits up to 500 × 10
  // ms = 5 seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 1 is the argument count: the address came as one piece with quotes and spaces unchanged.
  EXPECT_EQ(seen, "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

  EXPECT_FALSE(OpenUrlWithSystem("file:///etc/passwd", &error, script.string()));
  EXPECT_THAT(error, ::testing::HasSubstr("refused"));
  // A program that cannot be started is reported by the call itself, with a different message from
  // a refused address.
  EXPECT_FALSE(OpenUrlWithSystem("https://a.example", &error, (dir / "no-such-opener").string()));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot start"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desktop::testing
