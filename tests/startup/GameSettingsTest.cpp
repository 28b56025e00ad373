// The settings file: defaults when absent, every key read, and each kind of fault reported with
// the file's name while the defaults of what was wrong are kept.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/GameConfig.h"
#include "scenes/IntroScene.h"
#include "startup/GameSettings.h"

namespace {

namespace fs = std::filesystem;
using startup::GameSettings;

class GameSettingsTest : public ::testing::Test {
 protected:
  // The test's name and the run's seed go into the directory name, which keeps tests from sharing
  // files. Names of parameterized tests contain a slash, so the path may have more than one new
  // level and needs create_directories.
  GameSettingsTest()
      : dir_(fs::temp_directory_path() /
             ("tp-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_);
  }
  ~GameSettingsTest() override { fs::remove_all(dir_); }

  // Each call overwrites the same settings.json, so a test that needs two files at once must name
  // the other itself. Binary mode keeps the bytes as given, and the temporary stream is closed at
  // the end of its statement, before the path is handed to the loader.
  fs::path Write(const std::string& text) {
    const fs::path file = dir_ / "settings.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Errors are appended and never cleared here, so a test that loads several times clears the list
  // before each load.
  GameSettings Load(const fs::path& file) {
    return startup::LoadGameSettings(file, [&](const std::string& e) { errors.push_back(e); });
  }

  fs::path dir_;
  // One entry for each call of the loader's error callback, in order.
  std::vector<std::string> errors;
};

TEST_F(GameSettingsTest, AMissingFileMeansTheDefaultsWithoutComplaint) {
  // The directory is made for this test and nothing writes absent.json into it.
  const GameSettings s = Load(dir_ / "absent.json");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.checkAddress, "https://www.google.com/generate_204");
  EXPECT_EQ(s.storeWebAddress, "https://play.google.com");
  EXPECT_EQ(s.feedbackAddress, "feedback@larchway.example");
  EXPECT_EQ(s.privacyPolicyAddress, "https://larchway.example/privacy");
  EXPECT_EQ(s.remoteConfig, "off");
}

TEST_F(GameSettingsTest, TheRemoteConfigurationSourceIsOffAFileOrAWebAddress) {
  for (const char* ok : {"off", "file:remote.json", "https://config.example/rc.json"}) {
    errors.clear();
    // The value is pasted between the quotes as it is, which works because none of these strings
    // needs JSON escaping. It must come back whole, with its file: prefix or scheme.
    EXPECT_EQ(Load(Write(std::string(R"({"remoteConfig": ")") + ok + "\"}")).remoteConfig, ok);
    EXPECT_TRUE(errors.empty()) << ok;
  }
  // An unknown word, a file prefix with no path, a scheme other than http or https, and an address
  // with a space. Each gives one error and falls back to off.
  for (const char* bad : {"on", "file:", "ftp://config.example/rc.json", "https://config.example/a b"}) {
    errors.clear();
    EXPECT_EQ(Load(Write(std::string(R"({"remoteConfig": ")") + bad + "\"}")).remoteConfig, "off");
    ASSERT_EQ(errors.size(), 1u) << bad;
    EXPECT_NE(errors[0].find("\"remoteConfig\" must be off, file:PATH or an http or https address"), std::string::npos)
        << errors[0];
  }
}

TEST_F(GameSettingsTest, EveryKeyIsReadAndReachesTheBuildersConfiguration) {
  // Plain http, a numeric host and a port are all accepted in an address. The behaviour file is a
  // path, so unlike an address it may contain a space.
  const GameSettings s = Load(Write(R"({"checkAddress": "http://127.0.0.1:8080/ping",
      "storeWebAddress": "https://store.example", "feedbackAddress": "help@studio.example",
      "privacyPolicyAddress": "https://studio.example/privacy", "serviceBehaviour": "slow services.json"})"));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(s.serviceBehaviour, "slow services.json");
  scenes::GameConfig config;
  // Loading and applying are separate steps: the loader fills only the settings, and this call
  // carries the addresses over to the configuration.
  scenes::ApplyGameSettings(s, config);
  EXPECT_EQ(config.checkAddress, "http://127.0.0.1:8080/ping");
  EXPECT_EQ(config.storeWebAddress, "https://store.example");
  EXPECT_EQ(config.feedbackAddress, "help@studio.example");
  EXPECT_EQ(config.privacyPolicyAddress, "https://studio.example/privacy");
}

struct FaultCase {
  const char* name;
  const char* text;
  const char* fault;          // expected in the error line
  // The default when the whole document is refused or this key is itself at fault, otherwise the
  // address given in the text.
  const char* storeExpected;  // storeWebAddress after loading: the others keep working
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Without it a failure would print the struct's raw bytes instead of the case name.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class GameSettingsFaultTest : public GameSettingsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GameSettingsFaultTest, TheFaultIsNamedWithTheFileAndItsDefaultKept) {
  const FaultCase& c = GetParam();
  const fs::path file = Write(c.text);
  const GameSettings s = Load(file);
  const GameSettings defaults;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
  // Both addresses are expected at their defaults in every case, so a new case must not give
  // either of them a valid value.
  EXPECT_EQ(s.checkAddress, defaults.checkAddress);
  EXPECT_EQ(s.feedbackAddress, defaults.feedbackAddress);
  EXPECT_EQ(s.storeWebAddress, c.storeExpected);
}

// The first three cases refuse the whole document, so even a good store address in it is lost. The
// others spoil a single key. In the raw strings \n stays a backslash and a letter, and becomes a
// line break only when the JSON is parsed. The names become part of the test names, so they must
// be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, GameSettingsFaultTest,
    ::testing::Values(
        FaultCase{"NotJson", R"({"storeWebAddress": "https://s.example",)", "not valid JSON",
                  "https://play.google.com"},
        FaultCase{"Empty", "", "not valid JSON", "https://play.google.com"},
        FaultCase{"NotAnObject", R"(["https://s.example"])", "expected a JSON object, found array",
                  "https://play.google.com"},
        FaultCase{"WrongType", R"({"checkAddress": 204, "storeWebAddress": "https://s.example"})",
                  "\"checkAddress\" must be a string, found number", "https://s.example"},
        FaultCase{"NullValue", R"({"feedbackAddress": null, "storeWebAddress": "https://s.example"})",
                  "\"feedbackAddress\" must be a string, found null", "https://s.example"},
        FaultCase{"NotWeb", R"({"checkAddress": "file:///etc/passwd", "storeWebAddress": "https://s.example"})",
                  "\"checkAddress\" must be an http or https address", "https://s.example"},
        FaultCase{"SpaceInAddress", R"({"storeWebAddress": "https://s.example/a b"})",
                  "\"storeWebAddress\" must be an http or https address", "https://play.google.com"},
        FaultCase{"MailWithQuery",
                  R"({"feedbackAddress": "a@b.example?cc=x@y.example", "storeWebAddress": "https://s.example"})",
                  "\"feedbackAddress\" must be an e-mail address", "https://s.example"},
        FaultCase{"BehaviourPathWithControl",
                  R"({"serviceBehaviour": "a\nb.json", "storeWebAddress": "https://s.example"})",
                  "\"serviceBehaviour\" must be a file path", "https://s.example"},
        FaultCase{"UnknownKey", R"({"checkAdress": "https://c.example", "storeWebAddress": "https://s.example"})",
                  "unknown key \"checkAdress\"", "https://s.example"}),
    [](const auto& p) { return std::string(p.param.name); });

// A settings path that names no regular file (a FIFO would block the start for ever, a device
// would grow without end), or a file beyond the size cap: one error naming the file, the defaults.
TEST_F(GameSettingsTest, OnlyASmallRegularFileIsRead) {
  const fs::path fifo = dir_ / "settings.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Well-formed JSON of just over 2 MiB, so the expected message has to come from the size and not
  // from the syntax.
  const fs::path big = Write(R"({"storeWebAddress": ")" + std::string(2 * 1024 * 1024, 'a') + "\"}");
  const struct {
    fs::path file;
    const char* fault;
  } cases[] = {{fifo, "is not a regular file"}, {"/dev/zero", "is not a regular file"}, {big, "is larger than"}};
  for (const auto& c : cases) {
    errors.clear();
    const GameSettings s = Load(c.file);
    ASSERT_EQ(errors.size(), 1u) << c.file;
    EXPECT_NE(errors[0].find(c.file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    // The big file does set this key, so the default here shows that none of its content was used.
    EXPECT_EQ(s.storeWebAddress, GameSettings{}.storeWebAddress);
  }
}

TEST_F(GameSettingsTest, AHugeNumberOrADeepValueIsRefusedAsNotJson) {
  // 1e400 is beyond the largest double, about 1.8e308. The second text has balanced brackets, so
  // only its depth of 100000 arrays is wrong; a parser that recursed for each level could run out
  // of stack.
  for (const std::string& text : {std::string(R"({"checkAddress": 1e400})"),
                                  R"({"checkAddress": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
    errors.clear();
    Load(Write(text));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
  }
}

// Outside text in an error line is escaped and capped: it can neither cut the line (a NUL), forge
// a second one (a newline) nor flood the log (a megabyte).
TEST_F(GameSettingsTest, ErrorLinesEscapeControlBytesAndCapWhatTheyEcho) {
  // 1 MiB of digits, which can stand as a string, a key or a number in the cases below.
  const std::string huge(1 << 20, '7');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"NulInValue", R"({"storeWebAddress": "https://s.example\u0000/x"})"},
      {"NewlineInValue", R"({"checkAddress": "https://c.example\nsettings forged: line"})"},
      {"NewlineInKey", R"({"check\nAddress": "https://c.example"})"},
      {"EscapeInKey", R"({"\u001b[2Jkey": "https://c.example"})"},
      {"HugeValue", R"({"storeWebAddress": "ftp://)" + huge + R"("})"},
      {"HugeKey", R"({")" + huge + R"(": "https://c.example"})"},
      {"HugeNumber", R"({"checkAddress": 1)" + huge + "}"},
      {"HugeNotJson", "{\"checkAddress\": \x01" + huge},
  };
  // Most cases carry their control characters as JSON escapes, so these appear only after parsing;
  // the last has a raw 0x01 byte in the file itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    const GameSettings s = Load(Write(c.text));
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    // The limit covers the whole line, including the file's path and the message around the echoed
    // text.
    EXPECT_LT(line.size(), 600u);
    for (const char ch : line) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
      // wrongly count as control bytes.
      ASSERT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
          << "raw control byte in: " << line.substr(0, 200);
    }
    EXPECT_EQ(s.storeWebAddress, GameSettings{}.storeWebAddress);
  }
}

}  // namespace
