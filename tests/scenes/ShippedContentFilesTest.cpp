// Reading a content folder's pens.json and murals.json: numbers out of range are faults named
// with the file and the entry, and the built-in lists stay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "scenes/GameConfig.h"
#include "scenes/ShippedContent.h"

namespace {

namespace fs = std::filesystem;

class ShippedContentFilesTest : public ::testing::Test {
 protected:
  ShippedContentFilesTest()
      : dir_(fs::temp_directory_path() /
             ("tp-shipped-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("catalogue.json", R"([{"CharacterPath": "Characters/A", "name": "A"}])");
    fs::create_directories(dir_ / "Characters");
    Write("Characters/A.prefab", "{}");  // only its presence is checked at load
    engine::Log::ClearCaptured();
  }
  ~ShippedContentFilesTest() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  fs::path dir_;
};

TEST_F(ShippedContentFilesTest, NumbersOutOfRangeAreNamedAndTheBuiltInListsKept) {
  const struct {
    const char* file;
    std::string text;
    const char* fault;
  } cases[] = {
      {"pens.json", R"([{"id": 1e10, "picture": "p", "silhouette": "s"}])", "entry 0: \"id\""},
      {"pens.json", R"([{"id": 0, "picture": "p", "silhouette": "s"}, {"id": -3, "picture": "p", "silhouette": "s"}])",
       "entry 1: \"id\""},
      {"pens.json", R"([{"id": 2.5, "picture": "p", "silhouette": "s"}])", "entry 0: \"id\""},
      {"pens.json", R"([{"id": 18446744073709551615, "picture": "p", "silhouette": "s"}])", "entry 0: \"id\""},
      {"murals.json", R"([{"number": 1e300, "name": "M"}])", "entry 0: \"number\""},
      {"murals.json", R"([{"number": 0, "name": "M", "level": -1e12}])", "entry 0: \"level\""},
      {"murals.json", R"([{"number": 0, "name": "M", "level": "ten"}])", "entry 0: \"level\""},
      // Nesting this deep once overflowed the stack while the fault was being quoted.
      {"murals.json",
       R"([{"number": 0, "name": "M", "level": )" + std::string(100000, '[') + std::string(100000, ']') + "}]",
       "nested deeper than 64"},
      {"pens.json", R"([{"id": )" + std::string(100000, '[') + "}]", "nested deeper than 64"},
      // What a mural opens by, its number and its name are checked too, and a key given twice.
      {"murals.json", R"([{"number": 0, "name": "M", "opens": "banana"}])", "entry 0: \"opens\" is \"banana\""},
      {"murals.json", R"([{"number": 0, "name": "M"}, {"number": 0, "name": "N"}])",
       "entry 1: \"number\" 0 is already mural \"M\"'s"},
      {"murals.json", R"([{"number": 0, "name": "../.."}])", "entry 0: \"name\" \"../..\" is not a plain name"},
      {"murals.json", R"([{"number": 0, "name": "M", "number": 1}])", "the key \"number\" appears twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove(dir_ / "pens.json");
    fs::remove(dir_ / "murals.json");
    Write(c.file, c.text);
    engine::Log::ClearCaptured();
    scenes::GameConfig config;
    const scenes::GameConfig defaults;
    std::string error;
    ASSERT_TRUE(scenes::LoadShippedContent(dir_.string(), config, &error)) << error;
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    const std::string& line = engine::Log::Captured()[0];
    EXPECT_NE(line.find(c.file), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    ASSERT_EQ(config.pens.size(), defaults.pens.size());
    for (std::size_t i = 0; i < config.pens.size(); ++i) EXPECT_EQ(config.pens[i].id, defaults.pens[i].id);
    EXPECT_EQ(config.murals.size(), defaults.murals.size());
  }
}

TEST_F(ShippedContentFilesTest, WholeNumbersInRangeAreRead) {
  // 7.0 is written as a fraction but has a whole value, so it is accepted as 7, unlike the 2.5
  // above.
  Write(
      "pens.json",
      R"([{"id": 0, "picture": "a.png", "silhouette": "b.png"}, {"id": 7.0, "picture": "c", "silhouette": "d", "unlock": "ads"}])");
  Write("murals.json", R"([{"number": 0, "name": "M", "level": 10}])");
  scenes::GameConfig config;
  std::string error;
  ASSERT_TRUE(scenes::LoadShippedContent(dir_.string(), config, &error)) << error;
  EXPECT_TRUE(engine::Log::Captured().empty());
  ASSERT_EQ(config.pens.size(), 2u);
  EXPECT_EQ(config.pens[1].id, 7);
  EXPECT_TRUE(config.pens[1].unlockableByAd);
  ASSERT_EQ(config.murals.size(), 1u);
  EXPECT_EQ(config.murals[0].level, 10);
}

// A number past double range in the catalogue is an error naming the file, not an exception
// that ends the program.
TEST_F(ShippedContentFilesTest, ACatalogueNumberPastDoubleRangeIsAnError) {
  // The largest double is about 1.8e308, so the parser cannot represent 1e999 even though the text
  // is well-formed JSON.
  Write("catalogue.json", R"([{"CharacterPath": "Characters/A", "name": 1e999}])");
  scenes::GameConfig config;
  std::string error;
  EXPECT_FALSE(scenes::LoadShippedContent(dir_.string(), config, &error));
  EXPECT_NE(error.find("catalogue.json: not valid JSON"), std::string::npos) << error;
}

// A folder that cannot be played is refused at load with what to do about it: the source folder
// (a catalogue naming templates that are not there) names the first missing one; an import made
// without --ready (templates, no catalogue) says how to make a playable folder.
TEST_F(ShippedContentFilesTest, AFolderThatCannotBePlayedIsRefusedWithWhatIsMissing) {
  const struct {
    const char* catalogue;  // nullptr: none written
    const char* fault;
  } cases[] = {
      {R"([{"CharacterPath": "Characters/A", "name": "A"}, {"CharacterPath": "Characters/B", "name": "B"},
           {"CharacterPath": "Characters/C", "name": "C"}])",
       "entry 1 names the template"},
      {nullptr, "import with --ready to make a playable folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove(dir_ / "catalogue.json");
    if (c.catalogue) Write("catalogue.json", c.catalogue);
    scenes::GameConfig config;
    std::string error;
    EXPECT_FALSE(scenes::LoadShippedContent(dir_.string(), config, &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find("catalogue.json"), std::string::npos) << error;
    if (c.catalogue) {
      EXPECT_NE(error.find("Characters/B.prefab"), std::string::npos) << error;
    }
  }
}

}  // namespace
