// Importing folders of pages: names that would collide, links planted among the outputs, work
// bounded per shape, and a folder made ready for the game to play.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "importer/Importer.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string, so a missing output fails the comparison rather than throwing.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before an
  // import reads it. An existing file is overwritten.
  std::ofstream(path, std::ios::binary) << text;
}

// A page with one region and one stroke to trace.
std::string Page(const std::string& colour) {
  // The line group is needed even where a test only looks at the colour: a character page with
  // nothing to trace is refused.
  return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color">
    <rect id="r" x="10" y="10" width="80" height="80" fill="{}"/></g>
    <g id="line" fill="none" stroke="black"><rect x="10" y="10" width="80" height="80"/></g></svg>)",
                     colour);
}

// Gives each test a folder named after it, so tests do not see each other's files, and keeps the
// two log streams of the latest run.
class ImportFolderTest : public ::testing::Test {
 protected:
  ImportFolderTest()
      : root_(fs::temp_directory_path() /
              ("tp-import-folder-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    // Clears what an interrupted earlier run may have left; old outputs could otherwise satisfy a
    // check.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~ImportFolderTest() override {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal. An exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(root_, ec);
  }
  importer::ImportSummary Run(const std::vector<std::string>& inputs, const fs::path& out,
                              importer::ImportOptions options = {}) {
    // The options are a copy, so the small picture size does not reach the caller's object. Both
    // logs are emptied first because a test may run the importer twice and must read only the
    // latest messages.
    options.pictureSize = 32;
    out_.str("");
    err_.str("");
    return importer::ImportPaths(inputs, out.string(), options, out_, err_);
  }

  fs::path root_;
  std::ostringstream out_, err_;
};

TEST_F(ImportFolderTest, TwoPagesOfTheSameNameAreNotBothImported) {
  WriteText(root_ / "a" / "cat.svg", Page("red"));
  WriteText(root_ / "b" / "cat.svg", Page("blue"));
  const importer::ImportSummary summary = Run({(root_ / "a").string(), (root_ / "b").string()}, root_ / "out");
  // Outputs are named after the page's file name without its folder, so both pages would write
  // out/cat.prefab. The first keeps the name and the second counts as failed.
  EXPECT_EQ(summary.imported, 1);
  EXPECT_EQ(summary.failed, 1);
  const std::string errors = err_.str();
  EXPECT_NE(errors.find(fmt::format("error: {}: a page named \"cat\" was already imported from {}",
                                    (root_ / "b" / "cat.svg").string(), (root_ / "a" / "cat.svg").string())),
            std::string::npos)
      << errors;
  // The first one's template stays.
  EXPECT_NE(ReadText(root_ / "out" / "cat.prefab").find("#ff0000"), std::string::npos);
  // The error went to the other stream; this one carries the summary alone.
  EXPECT_EQ(out_.str(), "imported 1, failed 1\n");
}

// Pages imported on several workers give the same files, byte for byte, and the same messages in
// the same order as one page at a time: good pages, broken ones, a name whose first page fails
// (its second is imported) and a name whose first page succeeds (its second is refused).
TEST_F(ImportFolderTest, ParallelImportWritesAndSaysExactlyWhatOneWorkerDoes) {
  const char* colours[] = {"red", "#4b9be8", "green", "orange", "purple", "#f2a541", "teal", "navy"};
  for (int i = 0; i < 24; ++i) {
    const std::string name = fmt::format("page{:02}.svg", i);
    WriteText(root_ / "a" / name, i % 7 == 3 ? std::string("<svg><g id=\"color\">") : Page(colours[i % 8]));
  }
  WriteText(root_ / "a" / "dup.svg", "not svg at all");
  WriteText(root_ / "b" / "dup.svg", Page("blue"));
  WriteText(root_ / "b" / "page00.svg", Page("black"));
  const std::vector<std::string> inputs = {(root_ / "a").string(), (root_ / "b").string()};
  importer::ImportOptions options;
  options.readyFolder = true;
  options.pensDir = (root_ / "pens").string();
  WriteText(root_ / "pens" / "pens.json", R"([{"id": 0, "picture": "p0.png", "silhouette": "p0.png"}])");
  WriteText(root_ / "pens" / "p0.png", "p0");
  options.jobs = 1;
  const importer::ImportSummary one = Run(inputs, root_ / "one", options);
  const std::string oneOut = out_.str(), oneErr = err_.str();
  options.jobs = 6;
  const importer::ImportSummary six = Run(inputs, root_ / "six", options);
  EXPECT_EQ(one.imported, six.imported);
  EXPECT_EQ(one.failed, six.failed);
  EXPECT_EQ(one.imported, 22);  // 20 good pages of a, and b's dup; b's page00 is refused
  EXPECT_EQ(oneOut, out_.str());
  std::string sixErr = err_.str();
  // The ready line names the output folder.
  for (std::size_t at = 0; (at = sixErr.find((root_ / "six").string(), at)) != std::string::npos;)
    sixErr.replace(at, (root_ / "six").string().size(), (root_ / "one").string());
  EXPECT_EQ(oneErr, sixErr);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "one"))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root_ / "one"));
  EXPECT_GT(files.size(), 44u);
  for (const fs::path& file : files) {
    ASSERT_TRUE(fs::exists(root_ / "six" / file)) << file;
    EXPECT_TRUE(ReadText(root_ / "one" / file) == ReadText(root_ / "six" / file)) << file << " differs";
  }
  std::size_t sixFiles = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "six")) sixFiles += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(sixFiles, files.size());
}

TEST_F(ImportFolderTest, LinksPlantedAtOutputNamesAreReplacedNeverFollowed) {
  WriteText(root_ / "pages" / "cat.svg", Page("red"));
  const fs::path out = root_ / "out";
  fs::create_directories(out);
  const fs::path outside = root_ / "outside";
  // The links below all point here, so a write through any of them would change this text.
  WriteText(outside / "victim", "precious");
  // At the final names and at the temporary name the importer used to write through.
  for (const char* name : {"cat.prefab", "cat.png", "cat.prefab.partial", "cat.png.partial"}) {
    fs::create_symlink(outside / "victim", out / name);
  }
  const importer::ImportSummary summary = Run({(root_ / "pages").string()}, out);
  EXPECT_EQ(summary.imported, 1) << err_.str();
  EXPECT_EQ(ReadText(outside / "victim"), "precious");
  // symlink_status looks at the entry itself. Plain status would follow a surviving link to the
  // victim and report a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "cat.prefab")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "cat.png")));
  // No temporary file is left behind.
  for (const auto& e : fs::directory_iterator(out)) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
  }
}

// One filled shape of random points crosses itself everywhere; tessellating it used to take
// minutes. It is refused at once with the reason, and the other pages still import.
TEST_F(ImportFolderTest, AShapeThatCrossesItselfEverywhereIsRefusedAndTheRestImport) {
  // A fixed seed repeats the same scribble from run to run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coordinate(0.0, 100.0);
  std::string points;
  for (int i = 0; i < 4000; ++i) points += fmt::format("{:.1f},{:.1f} ", coordinate(rng), coordinate(rng));
  WriteText(
      root_ / "pages" / "a-scribble.svg",
      fmt::format(
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color"><polygon id="knot" points="{}" fill="red"/></g>
    <g id="line" fill="none" stroke="black"><path d="M 0 0 L 100 100"/></g></svg>)",
          points));
  // In name order this page follows the scribble, so its import shows that the run goes on after a
  // refusal.
  WriteText(root_ / "pages" / "b-cat.svg", Page("red"));
  const importer::ImportSummary summary = Run({(root_ / "pages").string()}, root_ / "out");
  EXPECT_EQ(summary.imported, 1);
  EXPECT_EQ(summary.failed, 1);
  EXPECT_NE(err_.str().find("<polygon id=\"knot\"> (line 1): the filled outline crosses itself more than 2000 times"),
            std::string::npos)
      << err_.str().substr(0, 2000);
}

TEST_F(ImportFolderTest, AReadyFolderHasTheCatalogueInImportOrderAndTheShippedPens) {
  // Written before a-cat but expected after it in the catalogue, which shows that the order comes
  // from the names and not from when the files were made.
  WriteText(root_ / "pages" / "b_fox.svg", Page("orange"));
  WriteText(root_ / "pages" / "a-cat.svg", Page("red"));
  WriteText(root_ / "pages" / "c-broken.svg", "not a page");
  const fs::path pens = root_ / "pens";
  // The two pens share one silhouette, so three pictures serve both, and the second pen leaves out
  // "unlock" to show that the entry is optional.
  WriteText(
      pens / "pens.json",
      R"([{"id": 0, "picture": "p0.png", "silhouette": "p0_mask.png", "unlock": "free"}, {"id": 1, "picture": "p1.png", "silhouette": "p0_mask.png"}])");
  // Each picture holds its own file name as its content. That is enough to recognise the right
  // copy later without real image data.
  for (const char* picture : {"p0.png", "p0_mask.png", "p1.png"}) WriteText(pens / picture, picture);
  importer::ImportOptions options;
  options.readyFolder = true;
  options.pensDir = pens.string();
  const fs::path out = root_ / "game";
  const importer::ImportSummary summary = Run({(root_ / "pages").string()}, out, options);
  EXPECT_EQ(summary.imported, 2);
  EXPECT_EQ(summary.failed, 1);

  const nlohmann::json catalogue = nlohmann::json::parse(ReadText(out / "catalogue.json"));
  // The broken page has no entry. The path keeps the file name as it is, while the shown name
  // turns the hyphen or underscore into a space.
  EXPECT_EQ(catalogue, nlohmann::json::parse(R"([{"CharacterPath": "Characters/a-cat", "name": "a cat"},
                                                 {"CharacterPath": "Characters/b_fox", "name": "b fox"}])"));
  EXPECT_TRUE(fs::is_regular_file(out / "Characters" / "a-cat.prefab"));
  EXPECT_TRUE(fs::is_regular_file(out / "Characters" / "b_fox.png"));
  EXPECT_EQ(ReadText(out / "pens.json"), ReadText(pens / "pens.json"));
  for (const char* picture : {"p0.png", "p0_mask.png", "p1.png"}) EXPECT_EQ(ReadText(out / picture), picture);
  // The folder is announced as ready although one page failed, since the others were imported.
  EXPECT_NE(err_.str().find("is ready to play: tracepaint --content " + out.string()), std::string::npos) << err_.str();

  // Pens that name files outside their folder are not copied.
  WriteText(pens / "pens.json", R"([{"id": 0, "picture": "../secret", "silhouette": "p0_mask.png"}])");
  // This page imported well above, so the single failure comes from the pens: "../secret" would
  // lead out of their folder.
  EXPECT_EQ(Run({(root_ / "pages" / "a-cat.svg").string()}, out, options).failed, 1);
  EXPECT_NE(err_.str().find("a pen's \"picture\" is not the name of a file beside it"), std::string::npos)
      << err_.str();
}

}  // namespace

namespace {

// A folder import ends with one line per page that needs attention: the refused with their
// reason, the ones with thin regions and with shapes left out; a page imported as drawn is not
// listed, and the closing line adds them up.
TEST_F(ImportFolderTest, TheClosingTableListsOnlyThePagesThatNeedAttention) {
  WriteText(root_ / "in" / "a-good.svg", Page("red"));
  WriteText(root_ / "in" / "b-broken.svg", "<svg");
  WriteText(root_ / "in" / "c-thin.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color">
    <rect id="r" x="10" y="10" width="80" height="60" fill="red"/>
    <rect id="sliver" x="10" y="80" width="80" height="1" fill="blue"/></g>
    <g id="line" fill="none" stroke="black"><rect x="10" y="10" width="80" height="60"/></g></svg>)");
  WriteText(root_ / "in" / "d-stray.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color">
    <rect id="r" x="10" y="10" width="80" height="80" fill="red"/><path d="M 5,5 L 5,5 z" fill="black"/></g>
    <g id="line" fill="none" stroke="black"><rect x="10" y="10" width="80" height="80"/></g></svg>)");
  const importer::ImportSummary summary = Run({(root_ / "in").string()}, root_ / "out");
  ASSERT_EQ(summary.pages.size(), 4u);
  std::ostringstream table;
  importer::WriteAttentionTable(summary.pages, table);
  std::vector<std::string> lines;
  std::istringstream read(table.str());
  for (std::string line; std::getline(read, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u) << table.str();  // title, header, three pages, the count
  EXPECT_EQ(table.str().find("a-good.svg"), std::string::npos) << table.str();
  const struct {
    std::size_t line;
    const char* page;
    const char* words;
  } rows[] = {{2, "b-broken.svg", "refused    not XML"},
              {3, "c-thin.svg", "imported   1 region too thin to paint, drawn in its own colour"},
              {4, "d-stray.svg", "imported   1 shape enclosing no area left out"}};
  for (const auto& row : rows) {
    EXPECT_NE(lines[row.line].find(row.page), std::string::npos) << lines[row.line];
    EXPECT_NE(lines[row.line].find(row.words), std::string::npos) << lines[row.line];
  }
  EXPECT_EQ(lines[5], "summary: 3 imported, 1 refused, 1 thin region, 1 shape left out");

  // Nothing to see: a single line says so.
  std::ostringstream clean;
  importer::WriteAttentionTable({summary.pages[0]}, clean);
  EXPECT_EQ(clean.str(), "summary: every page imported as drawn (1 page)\n");
}

}  // namespace
