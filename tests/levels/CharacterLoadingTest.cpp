// Loading the stored character (or mural) by address, wiring it to the pen, and the catalogue file.

#include <climits>
#include <filesystem>
#include <fstream>

#include "LevelTestSupport.h"

namespace levels_test {
namespace {

// Destroyed objects stay in the scene for a while after they are marked, so marked roots are
// skipped to count only the characters that remain. The mark is tested on the roots alone.
int CharactersInScene() {
  int n = 0;
  for (auto* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (!root->IsMarkedForDestruction()) n += static_cast<int>(root->GetComponentsInChildren<Character>(true).size());
  return n;
}

// Follows one load from the handle to the finished wiring: the asset behind the handle, the
// instance the level keeps, its label and picture, then the links between character and pen. The
// outline gets the pen's line sound and the paint areas get its colour sound.
TEST_F(LevelTest, TheStoredIndexLoadsItsEntryAndWiresThePen) {
  StartLevel();
  ASSERT_TRUE(level->handle);
  EXPECT_EQ(level->handle->Status, assets::AsyncOperationStatus::Succeeded);
  ASSERT_TRUE(level->handle->Asset);
  EXPECT_EQ(level->handle->Asset->name, "C0");  // registered as "Characters/C0.prefab"
  ASSERT_TRUE(level->currentCharacter);
  EXPECT_EQ(level->character, level->handle->Result);
  EXPECT_EQ(level->characterName->text, "Character 0");
  EXPECT_EQ(level->selectedCharacterImg->sprite, level->currentCharacter->_spriteRenderer->sprite);

  // The cast reaches the test's recording outline. It is asserted because the lines below go
  // through the pointer.
  auto* outline = dynamic_cast<RecordingOutline*>(level->currentCharacter->outlines.Get());
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->OutlineFollower.Get(), follower);
  EXPECT_EQ(outline->AudioObj.Get(), pen->LineSfx.Get());
  EXPECT_EQ(level->currentCharacter->paintAreas->pen.Get(), &pen->transform());
  EXPECT_EQ(level->currentCharacter->paintAreas->AudioObj.Get(), pen->ColorSfx.Get());
  EXPECT_TRUE(pen->gameObject().activeSelf());
  EXPECT_EQ(pen->CurrentDrawing(), outline);
  // Exactly one, so an outline that is set up twice during the load fails as well.
  EXPECT_EQ(outline->initialised, 1);
  EXPECT_EQ(CharactersInScene(), 1);
}

TEST_F(LevelTest, AFailedLoadIsLoggedAndLeavesTheLevelWithoutACharacter) {
  // Must come before StartLevel, so that the load finds no asset under the address.
  assets::AssetLoader::ClearInMemory();
  StartLevel();
  EXPECT_TRUE(engine::Log::Contains("Failed to load CharacterData"));
  EXPECT_FALSE(level->currentCharacter);
  EXPECT_EQ(CharactersInScene(), 0);
  // The pen is switched on only by a load that succeeds, as the test above shows.
  EXPECT_FALSE(pen->gameObject().activeSelf());
  EXPECT_EQ(level->characterName->text, "");
}

TEST_F(LevelTest, ASecondLoadDestroysTheFirstCharacterBeforeCreatingItsOwn) {
  StartLevel();
  // Held as a Ref and not a plain pointer, because it is tested again after the object is gone,
  // when it must read as empty.
  engine::Ref<Character> first = level->currentCharacter;
  ASSERT_TRUE(first);
  level->LoadCharacter(4);
  // Both effects are immediate: the old character is marked and the level lets go of it within the
  // call. For the next frames the level has no character, so code that runs then has to cope with
  // an empty currentCharacter.
  EXPECT_TRUE(first->gameObject().IsMarkedForDestruction());
  EXPECT_FALSE(level->currentCharacter);
  // These frames finish both the destruction of the first character and the load of the second.
  Frames(2);
  EXPECT_FALSE(first);
  ASSERT_TRUE(level->currentCharacter);
  EXPECT_EQ(level->handle->Asset->name, "C4");
  EXPECT_EQ(level->characterName->text, "Character 4");
  EXPECT_EQ(CharactersInScene(), 1);
}

TEST_F(LevelTest, AnIndexOutsideTheCatalogueStartsAgainFromTheFirstCharacterAndStoresIt) {
  // Past a shortened catalogue, or negative in a damaged store: character 0 plays, and the
  // stored index says so, so the next step goes on to character 1 instead of 0 again.
  for (const int stored : {25, -3}) {
    SCOPED_TRACE(stored);
    SetInt(PrefKeys::CHARACTER_ID, stored);
    StartLevel();
    ASSERT_TRUE(level->currentCharacter);
    EXPECT_EQ(level->handle->Asset->name, "C0");
    EXPECT_EQ(level->characterName->text, "Character 0");
    // The fallback is -1, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID, -1), 0);
    level->LoadNextCharacterFromPenProgressPanel();
    RunThroughReload();
    EXPECT_EQ(level->handle->Asset->name, "C1");
  }
}

// The stored count may be larger than the number of regions, in which case all of them are
// painted: INT_MAX gives 5.
struct MuralCase {
  int stored;   // "PaintingProgression" of the current mural
  int painted;  // regions coloured at the start
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one LevelTest already has.
class MuralLoadTest : public LevelTest, public ::testing::WithParamInterface<MuralCase> {};

TEST_P(MuralLoadTest, TheMuralSceneLoadsTheStoredMuralAndRestoresItsRegions) {
  constexpr int kRegions = 5;
  // The address is built from the stored mural name: "Garden" becomes "Murals/Garden.prefab".
  assets::AssetLoader::RegisterInMemory("Murals/Garden.prefab", TestAsset("Garden", kRegions));
  prefs::PlayerPrefs::SetString(PrefKeys::MuralName, "Garden");
  SetInt(PrefKeys::CurrentMural, 2);
  SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 2), GetParam().stored);
  // Mural 0 is stored as fully painted while the current mural is 2. Reading the wrong key would
  // colour all five regions and fail the rows that expect 0 and 3.
  SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 0), kRegions);  // another mural's count
  E().RegisterScene("MuralScene", [this](engine::Scene&) { BuildLevelScene(); });
  engine::SceneManager::LoadScene("MuralScene");
  Frames(1);
  engine::Log::SetEnabled(true);
  Frames(2);

  ASSERT_TRUE(level->currentCharacter);
  EXPECT_EQ(level->handle->Asset->name, "Garden");  // the stored character index plays no part
  const auto& areas = level->currentCharacter->paintAreas->PaintAreas;
  ASSERT_EQ(static_cast<int>(areas.size()), kRegions);
  for (int i = 0; i < kRegions; ++i) {
    // Regions are restored from the front of the list. With 3 stored, regions 0 to 2 are red and 3
    // and 4 stay white.
    const engine::Color expected = i < GetParam().painted ? engine::Color{1, 0, 0, 1} : engine::Color::White();
    EXPECT_EQ(areas[static_cast<std::size_t>(i)]->meshRenderer->materialColor, expected) << "region " << i;
  }
  // A mural keeps its name label, picture and outline phase as they were.
  EXPECT_EQ(level->characterName->text, "");
  EXPECT_EQ(level->selectedCharacterImg->sprite, nullptr);
  // An ordinary character gets the follower here. A mural leaves it unset, yet its paint areas are
  // still tied to the pen.
  EXPECT_FALSE(level->currentCharacter->outlines->OutlineFollower);
  EXPECT_EQ(level->currentCharacter->paintAreas->pen.Get(), &pen->transform());
  EXPECT_TRUE(pen->gameObject().activeSelf());

  // A further load in this scene ignores its argument.
  level->LoadCharacter(3);
  Frames(2);
  EXPECT_EQ(level->handle->Asset->name, "Garden");
}

INSTANTIATE_TEST_SUITE_P(Counts, MuralLoadTest,
                         ::testing::Values(MuralCase{0, 0}, MuralCase{3, 3}, MuralCase{INT_MAX, 5}));

// The stored name has no asset registered for it, so the load fails and the log must say which
// mural was wanted.
TEST_F(LevelTest, AMissingMuralIsLoggedWithItsName) {
  prefs::PlayerPrefs::SetString(PrefKeys::MuralName, "Nowhere");
  E().RegisterScene("MuralScene", [this](engine::Scene&) { BuildLevelScene(); });
  engine::SceneManager::LoadScene("MuralScene");
  Frames(1);
  engine::Log::SetEnabled(true);
  Frames(2);
  EXPECT_FALSE(level->currentCharacter);
  EXPECT_TRUE(engine::Log::Contains("Nowhere"));
}

// ---- The catalogue file --------------------------------------------------------------------

class CatalogueFileTest : public GameTest {
 protected:
  CatalogueFileTest() {
    // The test's own name is part of the folder name, so tests of this fixture that run at the
    // same time do not share files or delete each other's.
    dir = std::filesystem::temp_directory_path() /
          ("tp-catalogue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  ~CatalogueFileTest() override { std::filesystem::remove_all(dir); }

  // Returns the path as a string so that a test can look for the same text in an error message.
  // The stream is a temporary, so the file is closed before the path is handed back.
  std::string Write(const std::string& name, const std::string& text) const {
    const auto path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path dir;
};

// The text is compared exactly, so indent, member order and the missing final line break are all
// part of the format. An unset path is written as null and not left out, which matters because the
// reader refuses an entry without the member. An empty list is "[]" with no line break inside.
TEST_F(CatalogueFileTest, SerialisesEntriesInOrderWithTwoSpaceIndentAndNullForUnset) {
  const std::vector<CharacterData> entries{{"Characters/Cat", "Cat"}, {std::nullopt, "Nameless"}};
  EXPECT_EQ(CharacterJsonFile::Serialise(entries),
            "[\n"
            "  {\n"
            "    \"CharacterPath\": \"Characters/Cat\",\n"
            "    \"name\": \"Cat\"\n"
            "  },\n"
            "  {\n"
            "    \"CharacterPath\": null,\n"
            "    \"name\": \"Nameless\"\n"
            "  }\n"
            "]");
  EXPECT_EQ(CharacterJsonFile::Serialise({}), "[]");
}

TEST_F(CatalogueFileTest, TheAuthoringComponentWritesTheFileOnItsFirstFrameAndItReadsBack) {
  // The old text is not JSON, so anything left of it after the write would make the read below
  // fail.
  std::ofstream(dir / "CharacterData.json") << "old content that must be replaced";
  auto& file = engine::GameObject::Create("Export").AddComponent<CharacterJsonFile>();
  // The folder and the data are set after the component is added but before the first frame, which
  // is when it writes.
  file.streamingAssetsPath = dir.string();
  // Covers what a round trip could lose: an unset name, letters outside ASCII and quotes that need
  // escaping.
  file.data = {{"Characters/Cat", "Cat"}, {"Characters/Dog", std::nullopt}, {"Characters/Émile", "Émile \"le\" chat"}};
  Frames(1);

  std::string error;
  const auto back = ReadCatalogue((dir / "CharacterData.json").string(), &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(back.size(), file.data.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].CharacterPath, file.data[i].CharacterPath) << i;
    EXPECT_EQ(back[i].name, file.data[i].name) << i;
  }
}

// Entries are counted from zero, so the 7 after a good first entry is "entry 1". Member names are
// case-sensitive, and an unknown one is a fault even when the right one is there too, as with
// "Name" beside "name".
TEST_F(CatalogueFileTest, ReadingAFaultyFileNamesTheFileAndTheFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"[{\"CharacterPath\": \"a\", \"name\": ", "not valid JSON"},
      {"{\"CharacterPath\": \"a\", \"name\": \"b\"}", "must be a JSON array"},
      {"[{\"CharacterPath\": \"a\", \"name\": \"b\"}, 7]", "entry 1 must be an object"},
      {"[{\"CharacterPath\": 3, \"name\": \"b\"}]", "\"CharacterPath\" must be a string or null"},
      {"[{\"CharacterPath\": \"a\"}]", "entry 0 has no \"name\""},
      {"[{\"CharacterPath\": \"a\", \"Name\": \"b\", \"name\": \"b\"}]", "unknown member \"Name\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a file name of its own, so finding the path in the message proves that it
    // names the file just read.
    const std::string path = Write("bad" + std::to_string(n++) + ".json", c.text);
    std::string error;
    // One bad entry discards the whole catalogue: the third case has a valid first entry and still
    // returns nothing.
    EXPECT_TRUE(ReadCatalogue(path, &error).empty()) << c.text;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  std::string error;
  // The folder exists but this file is never written, so opening it is what fails.
  const std::string missing = (dir / "absent.json").string();
  EXPECT_TRUE(ReadCatalogue(missing, &error).empty());
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace levels_test
