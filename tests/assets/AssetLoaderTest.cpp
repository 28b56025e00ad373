/*
 * Drives the asset loader with files from a test data folder, with content registered in memory
 * and with folders written on the spot, and checks what a good address yields and how a bad
 * address, bad content or a failing builder ends in a failed handle. The loader's settings are
 * static, so the fixture clears the directory, the builder and the registrations before and after
 * each test, and tests change them freely in between. Failure cases go through one helper that
 * checks both handle and log, then returns the error text for matching.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "assets/AssetLoader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace {

namespace fs = std::filesystem;
using assets::AssetLoader;
using assets::AsyncOperationStatus;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kLoaderData = TP_ASSETS_TEST_DATA;

class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() {
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
    // Has to precede the next line, because it also empties the content directory.
    Reset();
    AssetLoader::SetContentDirectory(kLoaderData);
  }
  ~AssetLoaderTest() override {
    Reset();
    engine::Log::Reset();
  }
  static void Reset() {
    // An empty string means that no directory is set, and a load from file then fails with that
    // reason.
    AssetLoader::SetContentDirectory("");
    AssetLoader::SetTemplateBuilder(nullptr);
    AssetLoader::ClearInMemory();
  }

  // Loads an address that must fail; returns the error after checking it reached the log.
  static std::string LoadFailure(const std::string& address) {
    // There is no wait here: a failed load must already be done when the call returns. The checks
    // are EXPECT_ because gtest's ASSERT_ macros cannot be used in a function that returns a
    // value.
    const auto handle = AssetLoader::LoadAssetAsync(address);
    EXPECT_TRUE(handle->IsDone());
    EXPECT_EQ(handle->Status, AsyncOperationStatus::Failed);
    EXPECT_FALSE(handle->Result);
    EXPECT_FALSE(handle->Asset);
    EXPECT_FALSE(handle->error.empty());
    EXPECT_TRUE(engine::Log::Contains(handle->error)) << handle->error;
    return handle->error;
  }

  // A small asset that loads as it stands: one region of area 0.5 and one outline of two points.
  // Tests spoil one property of it at a time, so the fault reported can come from that change
  // alone.
  static assets::CharacterAsset Triangle(const std::string& name) {
    assets::CharacterAsset a;
    a.name = name;
    assets::RegionAsset r;
    r.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    r.uvs = {{0, 0}, {1, 0}, {0, 1}};
    r.triangles = {0, 1, 2};
    a.regions.push_back(r);
    assets::OutlineAsset o;
    o.points = {{0, 0, 0}, {1, 0, 0}};
    a.outlines.push_back(o);
    return a;
  }
};

TEST_F(AssetLoaderTest, LoadsAFileWithoutABuilderAsAnEmptyRoot) {
  const auto handle = AssetLoader::LoadAssetAsync("Characters/Cat.prefab");
  handle->WaitForCompletion();
  ASSERT_EQ(handle->Status, AsyncOperationStatus::Succeeded) << handle->error;
  ASSERT_TRUE(handle->Asset);
  EXPECT_EQ(handle->Asset->name, "Cat");
  EXPECT_EQ(handle->Asset->regions.size(), 2u);
  ASSERT_TRUE(handle->Result);
  EXPECT_EQ(handle->Result->name, "Cat");

  engine::Engine e;
  // Counts what a new object carries by itself, so the check below holds whatever that number is.
  const std::size_t bare = engine::GameObject::Create("bare").components().size();
  engine::GameObject& root = engine::Instantiate(*handle->Result);
  EXPECT_EQ(root.transform().childCount(), 0);
  EXPECT_EQ(root.components().size(), bare);
}

TEST_F(AssetLoaderTest, BuilderReceivesTheParsedAssetAndMakesTheResult) {
  std::shared_ptr<const assets::CharacterAsset> received;
  auto made = std::make_shared<engine::Template>();
  // The builder refers to this test's locals, and the loader keeps it after the test body ends;
  // the fixture's destructor removes it before another test can load.
  AssetLoader::SetTemplateBuilder([&](std::shared_ptr<const assets::CharacterAsset> asset) {
    received = asset;
    return made;
  });
  const auto handle = AssetLoader::LoadAssetAsync("Murals/Garden.prefab");
  ASSERT_EQ(handle->Status, AsyncOperationStatus::Succeeded) << handle->error;
  ASSERT_TRUE(received);
  // Compares pointers: the builder and the handle must share one asset, not hold equal copies.
  EXPECT_EQ(received, handle->Asset);
  EXPECT_EQ(received->name, "Garden");
  EXPECT_TRUE(received->isMural);
  // The loader records the resolved path, so the expected one is resolved too; a link on the way
  // to the data folder would otherwise fail the test.
  EXPECT_EQ(received->sourceFile, fs::weakly_canonical(kLoaderData + "/Murals/Garden.prefab").string());
  EXPECT_EQ(handle->Result, made);
}

TEST_F(AssetLoaderTest, BuilderFaultsFailTheHandle) {
  AssetLoader::SetTemplateBuilder([](std::shared_ptr<const assets::CharacterAsset>) { return nullptr; });
  EXPECT_EQ(LoadFailure("Murals/Garden.prefab"), "Murals/Garden.prefab: the template builder made no template");
  // The return type is spelled out because a lambda that just throws would be deduced as returning
  // void, which does not fit the builder's signature.
  AssetLoader::SetTemplateBuilder(
      [](std::shared_ptr<const assets::CharacterAsset>) -> std::shared_ptr<const engine::Template> {
        throw std::runtime_error("no pen");
      });
  EXPECT_EQ(LoadFailure("Murals/Garden.prefab"), "Murals/Garden.prefab: the template builder failed (no pen)");
}

TEST_F(AssetLoaderTest, ContentFaultsFailTheHandleNamingTheFile) {
  // Regions are counted from 0, so region 1 is the second one.
  EXPECT_THAT(LoadFailure("Characters/Broken.prefab"),
              HasSubstr("Characters/Broken.prefab: region 1 ('ear') has no triangles"));
  EXPECT_THAT(LoadFailure("Characters/Missing.prefab"), HasSubstr("Characters/Missing.prefab: no such file"));
  // A folder exists but cannot be read as an asset, so it gets a fault of its own, apart from the
  // missing file.
  EXPECT_THAT(LoadFailure("Characters"), HasSubstr("Characters: not a regular file"));
  AssetLoader::SetContentDirectory("");
  EXPECT_EQ(LoadFailure("Characters/Cat.prefab"), "Characters/Cat.prefab: no content directory is set");
}

// The address is a std::string, not a char pointer, so that the case with a NUL inside keeps the
// characters after it.
struct AddressCase {
  const char* label;
  std::string address;
  const char* fault;
};

// gtest finds this by argument lookup and prints the label for a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.label; }

// Inherits the fixture, so each case gets the same clean-up and the failure helper.
class AddressGuardTest : public AssetLoaderTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressGuardTest, RefusesTheAddress) {
  const AddressCase& c = GetParam();
  // Registered content does not get past the guard either.
  AssetLoader::RegisterInMemory(c.address, Triangle("sneaky"));
  EXPECT_THAT(LoadFailure(c.address), HasSubstr(c.fault));
}

// The labels become part of the test names, so they must be unique and made of letters, digits or
// underscores. The NUL case passes its length, 21 characters, the NUL and 4 more making 26, since
// the string would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressGuardTest,
    ::testing::Values(AddressCase{"Empty", "", "the address is empty"},
                      AddressCase{"Absolute", kLoaderData + "/Characters/Cat.prefab", "the address is absolute"},
                      AddressCase{"Root", "/etc/passwd", "the address is absolute"},
                      AddressCase{"Parent", "../data/Characters/Cat.prefab", "the address contains \"..\""},
                      AddressCase{"InnerParent", "Characters/../../data/Characters/Cat.prefab",
                                  "the address contains \"..\""},
                      AddressCase{"Backslash", "Characters\\Cat.prefab", "the address contains a backslash"},
                      AddressCase{"Nul", std::string("Characters/Cat.prefab\0.png", 26), "the address contains a NUL"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(AssetLoaderTest, NulIsEscapedInTheLogLine) {
  // The length 11 is 3 characters, the NUL and 7 more. The handle's error carries the escaped form
  // as well, so the text compared here is the same one the helper looked up in the log.
  EXPECT_EQ(LoadFailure(std::string("Cat\0.prefab", 11)), "Cat\\x00.prefab: the address contains a NUL");
}

TEST_F(AssetLoaderTest, LinksThatLeaveTheContentDirectoryAreRefused) {
  // The outside folder shares the content folder's name as a prefix, so a text comparison of
  // the resolved paths would let it through.
  const fs::path base = fs::path(::testing::TempDir()) / "asset-loader-links";
  // Clears what an interrupted run may have left; creating a link that already exists would throw.
  fs::remove_all(base);
  const fs::path content = base / "content";
  const fs::path outside = base / "contentEvil";
  fs::create_directories(content / "Characters");
  fs::create_directories(outside);
  fs::copy_file(kLoaderData + "/Characters/Cat.prefab", outside / "Cat.prefab");
  fs::copy_file(kLoaderData + "/Characters/Cat.prefab", content / "Characters" / "Inside.prefab");
  fs::create_symlink(outside / "Cat.prefab", content / "Characters" / "Linked.prefab");
  // Here the folder is the link and the file in it is an ordinary one, so looking at the last part
  // of the path alone would miss it.
  fs::create_directory_symlink(outside, content / "Murals");
  fs::create_symlink(content / "Characters" / "Inside.prefab", content / "Characters" / "Alias.prefab");
  AssetLoader::SetContentDirectory(content.string());

  EXPECT_THAT(LoadFailure("Characters/Linked.prefab"), HasSubstr("resolves outside the content directory"));
  EXPECT_THAT(LoadFailure("Murals/Cat.prefab"), HasSubstr("resolves outside the content directory"));
  // This resolves to the content directory itself, which does not count as being inside it.
  EXPECT_THAT(LoadFailure("."), HasSubstr("resolves outside the content directory"));
  // A link that stays inside is an ordinary file.
  EXPECT_EQ(AssetLoader::LoadAssetAsync("Characters/Alias.prefab")->Status, AsyncOperationStatus::Succeeded);
  fs::remove_all(base);
}

TEST_F(AssetLoaderTest, InMemoryRegistrationTakesPrecedenceUntilCleared) {
  AssetLoader::RegisterInMemory("Characters/Cat.prefab", Triangle("Memory Cat"));
  // No file has this name, so it can be loaded just as long as it stays registered.
  AssetLoader::RegisterInMemory("Characters/Nowhere.prefab", Triangle("Nowhere"));
  auto handle = AssetLoader::LoadAssetAsync("Characters/Cat.prefab");
  ASSERT_EQ(handle->Status, AsyncOperationStatus::Succeeded) << handle->error;
  EXPECT_EQ(handle->Asset->name, "Memory Cat");
  // Content from memory has no path, so its address stands in as the source.
  EXPECT_EQ(handle->Asset->sourceFile, "Characters/Cat.prefab");

  // Registered content needs no content directory.
  AssetLoader::SetContentDirectory("");
  EXPECT_EQ(AssetLoader::LoadAssetAsync("Characters/Nowhere.prefab")->Asset->name, "Nowhere");

  AssetLoader::SetContentDirectory(kLoaderData);
  AssetLoader::ClearInMemory();
  // Loading the same address again must now give the file's asset, which shows that the earlier
  // result was not kept.
  handle = AssetLoader::LoadAssetAsync("Characters/Cat.prefab");
  ASSERT_EQ(handle->Status, AsyncOperationStatus::Succeeded) << handle->error;
  EXPECT_EQ(handle->Asset->name, "Cat");
  EXPECT_THAT(LoadFailure("Characters/Nowhere.prefab"), HasSubstr("no such file"));
}

TEST_F(AssetLoaderTest, InMemoryContentIsCheckedLikeAFile) {
  bool built = false;
  AssetLoader::SetTemplateBuilder([&](std::shared_ptr<const assets::CharacterAsset>) {
    built = true;
    return std::make_shared<engine::Template>();
  });
  auto nan = Triangle("Nan");
  // A NaN compares false with everything, so a plain "greater than the limit" test would let it
  // through.
  nan.regions[0].vertices[2].x = std::numeric_limits<float>::quiet_NaN();
  AssetLoader::RegisterInMemory("Characters/Nan.prefab", nan);
  EXPECT_EQ(LoadFailure("Characters/Nan.prefab"),
            "Characters/Nan.prefab (in memory): region 0 vertex 2 x is out of range (nan; limit ±1e6)");
  auto outOfRange = Triangle("Index");
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range; it stands at position
  // 2 of the list, which is the index the message names.
  outOfRange.regions[0].triangles = {0, 1, 3};
  AssetLoader::RegisterInMemory("Characters/Index.prefab", outOfRange);
  EXPECT_THAT(LoadFailure("Characters/Index.prefab"),
              HasSubstr("region 0 triangle index 2 is 3, outside the 3 vertices"));
  // The checks come before the builder, so it never receives content that was refused.
  EXPECT_FALSE(built);
}

// The loader refuses what the importer's --check refuses: a file that reads but cannot be played
// to the end would lock its level (a zero-area region kept the bot painting for 600 s).
TEST_F(AssetLoaderTest, ContentThatCannotBePlayedToTheEndIsRefused) {
  const fs::path content = fs::temp_directory_path() / "tp-assets-unplayable";
  fs::remove_all(content);
  fs::create_directories(content / "Characters");
  AssetLoader::SetContentDirectory(content.string());
  const struct {
    const char* name;
    std::function<void(assets::CharacterAsset&)> breakIt;
    const char* fault;
  } cases[] = {
      {"ZeroArea",
       [](auto& a) {
         // Puts the third corner on the line through the other two: (0,0), (1,0), (2,0) enclose
         // nothing, though the vertices are distinct and the indices valid.
         a.regions[0].vertices[2] = {2, 0, 0};
       },
       "region 0 has no area"},
      {"NoOutlines", [](auto& a) { a.outlines.clear(); }, "has no outlines to trace"},
      {"MarkerInside",
       [](auto& a) {
         // The marker is judged against the picture's extent, so the picture gets a size along
         // with the marker at the origin.
         a.picture.width = 3, a.picture.height = 3;
         a.visibilityMarker = {0, 0, 0};
       },
       "visibilityMarker (0, 0) is inside the picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets::CharacterAsset a = Triangle(c.name);
    c.breakIt(a);
    const std::string file = (content / "Characters" / (std::string(c.name) + ".prefab")).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the load below reads it.
    std::ofstream(file) << assets::WriteCharacterAsset(a);
    const std::string error = LoadFailure(std::string("Characters/") + c.name + ".prefab");
    // For a fault in a file's content the message begins with the full path, not the address.
    EXPECT_THAT(error, StartsWith(file + ": "));
    EXPECT_THAT(error, HasSubstr(c.fault));
  }
  // A mural has nothing to trace by design.
  assets::CharacterAsset mural = Triangle("Mural");
  // The flag is what makes the difference: the same empty outlines fail the NoOutlines case above.
  mural.isMural = true;
  mural.outlines.clear();
  std::ofstream(content / "Characters" / "Mural.prefab") << assets::WriteCharacterAsset(mural);
  EXPECT_EQ(AssetLoader::LoadAssetAsync("Characters/Mural.prefab")->Status, AsyncOperationStatus::Succeeded);
  fs::remove_all(content);
}

}  // namespace
