/*
 * Tests the resource index on a small asset folder written to disk for each test.
 * Resources::SetRoot indexes the folder; after that, files are found by their path from the root
 * without the extension, and the loaders read whichever file suits them under that name. Texts
 * added in memory come before the files, and an added root comes behind them. The index is global,
 * so the fixture builds it in SetUp and resets it in TearDown.
 */
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <fstream>

#include "engine/json.h"
#include "engine/resources.h"
#include "support/scratch.h"

namespace {

using eng::Resources;
using sky::test::LogCapture;
using sky::test::TempDir;
namespace fs = std::filesystem;

// The length is given because the bytes contain zeros: built from the bare literal, the string
// would end after 8 of its 16 bytes.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Each file written here stands for one rule of the index: a broken document, two files sharing a
// name, a folder whose name begins like another's, names with extra dots or none, and hidden or
// side files. A new file may change the count in ListsAFolderSorted.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path() / "assets";
    put("dataJSON/game.json", R"({"storage":{"3":{"title":"Coins"}}})");
    put("dataJSON/broken.json", R"({"storage": )");
    put("GameDataSO/Spawner/spawner.json", R"({"spawn":[]})");
    put("GameDataSO/Spawner/extra.txt", "extra");
    put("GameDataSO/Trades/trades.yaml", "trades: []");
    put("GameDataSOther/x.json", "{}");
    put("BigSprites/mlum.png", kPicture);
    put("DefaultSaveData/Save.bytes", std::string("a\0b", 3));
    put("Dup/thing.png", kPicture);
    put("Dup/thing.json", R"({"dup":true})");
    put("Names/a.b.json", "dots");
    put("Names/noext", "plain");
    put(".hidden/secret.json", "hidden");
    put("Names/notes.txt.meta", "meta");
    put("Names/.DS_Store", "junk");
    // Next to the root, reachable only by walking out of it.
    std::ofstream(dir_.path() / "outside.json") << "outside";
    // The files must exist before this call, which builds the index from what it finds in the
    // folder.
    ASSERT_TRUE(Resources::SetRoot(root_));
  }
  void TearDown() override { Resources::Reset(); }

  // Writes in binary mode so that zero bytes and line ends arrive unchanged, and makes the folders
  // on the way. A file put after SetRoot is not promised to be in the index.
  void put(const std::string& rel, const std::string& data) {
    const fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
  }

  TempDir dir_;
  fs::path root_;
};

TEST_F(ResourcesTest, LooksUpByPathWithoutExtension) {
  struct Row {
    const char* path;
    std::optional<std::string> text;
  };
  // Only the last extension is dropped: a.b.json is found as Names/a.b. A row with nullopt means
  // that the name must not be found at all.
  const Row rows[] = {
      {"dataJSON/game", R"({"storage":{"3":{"title":"Coins"}}})"},
      {"GameDataSO/Spawner/spawner", R"({"spawn":[]})"},
      {"GameDataSO/Trades/trades", "trades: []"},
      {"DefaultSaveData/Save", std::string("a\0b", 3)},
      {"Names/a.b", "dots"},
      {"Names/noext", "plain"},
      {"Dup/thing", R"({"dup":true})"},       // text loaders prefer the text file
      {"bigsprites/MLUM", kPicture},          // a name differing only in case
      {"dataJSON/game.json", std::nullopt},   // names carry no extension
      {"dataJSON", std::nullopt},             // folders are not resources
      {"dataJSON/missing", std::nullopt},
      {".hidden/secret", std::nullopt},
      {"Names/notes.txt", std::nullopt},      // editor side files are skipped
      {"Names/.DS_Store", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    // Exists and LoadText have to agree on each name, or a caller that asks first would be misled.
    EXPECT_EQ(Resources::Exists(r.path), r.text.has_value());
    EXPECT_EQ(Resources::LoadText(r.path), r.text);
  }
}

TEST_F(ResourcesTest, OutsideNamesAreNeverJoinedIntoPaths) {
  // Some of these would lead to a real file, such as dataJSON/../dataJSON/game or the full path
  // below the root. They are refused for their form, without regard to where they end up. The
  // length 18 keeps the zero byte and the .png behind it in the name.
  const std::string names[] = {
      "../outside",
      "dataJSON/../../outside",
      "dataJSON/../dataJSON/game",
      "/etc/passwd",
      (root_ / "dataJSON/game").string(),
      "dataJSON\\game",
      std::string("dataJSON/game\0.png", 18),
      "dataJSON//game",
      "./dataJSON/game",
      "",
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    // A new capture for each name, so that a warning about an earlier one cannot satisfy the
    // check.
    LogCapture logs;
    EXPECT_FALSE(Resources::Exists(name));
    EXPECT_FALSE(Resources::LoadText(name));
    EXPECT_FALSE(Resources::FilePath(name));
    EXPECT_TRUE(logs.has(eng::log::Level::Warning, "rejected"));
  }
}

TEST_F(ResourcesTest, FilePathAndBytes) {
  auto png = Resources::FilePath("Dup/thing");  // the picture loader gets the picture
  ASSERT_TRUE(png);
  EXPECT_EQ(png->extension(), ".png");
  EXPECT_TRUE(fs::exists(*png));
  auto bytes = Resources::LoadBytes("BigSprites/mlum");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kPicture);
  EXPECT_FALSE(Resources::FilePath("dataJSON/missing"));
}

TEST_F(ResourcesTest, LoadJsonParsesAndLogsBadDocuments) {
  auto game = Resources::LoadJson("dataJSON/game");
  ASSERT_TRUE(game);
  EXPECT_EQ(eng::json::asString(*eng::json::path(*game, {"storage", "3", "title"})), "Coins");

  LogCapture logs;
  // Both failures return nothing, but the log tells them apart: a document that does not parse is
  // an error, a missing one a warning.
  EXPECT_FALSE(Resources::LoadJson("dataJSON/broken"));
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "dataJSON/broken"));
  EXPECT_FALSE(Resources::LoadJson("dataJSON/missing"));
  EXPECT_TRUE(logs.has(eng::log::Level::Warning, "dataJSON/missing"));
}

TEST_F(ResourcesTest, ListsAFolderSorted) {
  const std::vector<std::string> spawner = {"GameDataSO/Spawner/extra", "GameDataSO/Spawner/spawner"};
  EXPECT_EQ(Resources::List("GameDataSO/Spawner"), spawner);
  EXPECT_EQ(Resources::List("GameDataSO/Spawner/"), spawner);
  // Listing goes down into subfolders and returns full resource names without extensions, ready to
  // be passed to a loader. GameDataSOther is left out although its name begins the same way.
  EXPECT_EQ(Resources::List("GameDataSO"),
            (std::vector<std::string>{"GameDataSO/Spawner/extra", "GameDataSO/Spawner/spawner",
                                      "GameDataSO/Trades/trades"}));
  EXPECT_TRUE(Resources::List("GameData").empty());  // a prefix of a name is not a folder
  EXPECT_TRUE(Resources::List("../").empty());
  // SetUp writes 15 files. The hidden one, the .meta file and .DS_Store are skipped, which leaves
  // 12, and the two Dup/thing files share one name, which gives 11.
  EXPECT_EQ(Resources::List("").size(), 11u);
}

TEST_F(ResourcesTest, AddedTextsTakePrecedenceUntilReset) {
  // This name also exists as a file, so the test sees the added text hide it. The next name has no
  // file behind it, which is why FilePath finds nothing there.
  Resources::AddText("dataJSON/game", R"({"test":1})");
  Resources::AddText("Islands/IslandsSO/Test", "island");
  EXPECT_EQ(Resources::LoadText("dataJSON/game"), R"({"test":1})");
  EXPECT_FALSE(Resources::FilePath("Islands/IslandsSO/Test"));
  EXPECT_EQ(Resources::List("Islands"), std::vector<std::string>{"Islands/IslandsSO/Test"});

  ASSERT_TRUE(Resources::SetRoot(root_));  // a new index keeps the added texts
  EXPECT_TRUE(Resources::Exists("Islands/IslandsSO/Test"));

  // Reset drops the index together with the added texts, so dataJSON/game is not found as a file
  // either.
  Resources::Reset();
  EXPECT_FALSE(Resources::Exists("Islands/IslandsSO/Test"));
  EXPECT_FALSE(Resources::Exists("dataJSON/game"));
}

// The rendered pictures are a second folder beside the assets: found as resources, after the
// root's own files of the same path, and gone with the next SetRoot.
TEST_F(ResourcesTest, AnAddedRootJoinsTheIndexBehindTheRoot) {
  const fs::path art = dir_.path() / "art";
  fs::create_directories(art / "BigSprites");
  std::ofstream(art / "Materials.png", std::ios::binary) << kPicture;
  std::ofstream(art / "Materials.json") << R"({"image": "Materials.png"})";
  std::ofstream(art / "BigSprites/mlum.png", std::ios::binary) << kPicture;
  ASSERT_TRUE(Resources::AddRoot(art));
  // Materials exists as a picture and as a text. FilePath picks the picture and LoadText the text,
  // just as within the main root.
  EXPECT_EQ(Resources::FilePath("Materials"), art / "Materials.png");
  EXPECT_EQ(Resources::LoadText("Materials"), R"({"image": "Materials.png"})");
  EXPECT_EQ(Resources::FilePath("BigSprites/mlum"), root_ / "BigSprites/mlum.png") << "the root's own file first";
  EXPECT_EQ(Resources::LoadText("dataJSON/game"), R"({"storage":{"3":{"title":"Coins"}}})");
  EXPECT_TRUE(Resources::Exists("GameDataSO/Spawner/spawner"));

  LogCapture logs;
  EXPECT_FALSE(Resources::AddRoot(dir_.path() / "nope"));
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "nope"));
  EXPECT_TRUE(Resources::Exists("Materials")) << "a folder that cannot be read changes nothing";

  ASSERT_TRUE(Resources::SetRoot(root_));
  // Added roots have to be added again after SetRoot, whereas added texts outlive it.
  EXPECT_FALSE(Resources::Exists("Materials"));
}

TEST_F(ResourcesTest, MissingRootGivesAnEmptyIndex) {
  LogCapture logs;
  // SetUp has already indexed a good root. A failed SetRoot does not fall back on it but leaves
  // the index empty, unlike a failed AddRoot, which changes nothing.
  EXPECT_FALSE(Resources::SetRoot(dir_.path() / "nope"));
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "nope"));
  EXPECT_FALSE(Resources::Exists("dataJSON/game"));
  EXPECT_TRUE(Resources::List("").empty());
}

}  // namespace
