// The window templates and the HUD are written by the scripts of tools/window_templates/. Every script is
// run again into a scratch folder and must write the very files that are committed: a template edited by
// hand would be lost at its script's next run, so the edit belongs in the script.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/scratch.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(SKY_SOURCE_DIR) / "tools" / "window_templates";
const fs::path kWindows = fs::path(SKY_SOURCE_DIR) / "assets" / "Windows";
const fs::path kHudFolder = fs::path(SKY_SOURCE_DIR) / "assets" / "Hud";

// Templates that no script writes: they are edited by hand.
const std::set<std::string> kHandWrittenWindows = {
    "ActionUniversalWindow.json",
    "ChangeableWindow.json",
    "ConstructWindow.json",
    "DailyQuestWindow.json",
    "GameSyncWindow.json",
    "HoldWindow.json",
    "MaterialSearchController.json",
    "MegaFieldWindow.json",
    "ModificationWindow.json",
    "NeedUpdateFromMarketWindow.json",
    "NoInternetWindow.json",
    "OpenZoneWindow.json",
    "ProductFieldWindow.json",
    "QuitWindow.json",
    "ShopWindow.json",
    "SimpleWindow.json",
    "SingleWindow.json",
    "StockSellWindow.json",
    "StockWindow.json",
    "StorehouseWindow.json",
    "TerritoryHelpWindow.json",
    "TravelLoadWindow.json",
    "TravelWindow.json",
    "TreasureFlightWindow.json",
    "UniqueShopWindow.json",
    "WaitToLoadWindow.json",
    "WarningDeleteWindow.json",
    "ZooWindowController.json",
};
// The HUD's own templates beside HUD.json, likewise by hand.
const std::set<std::string> kHandWrittenHud = {"ArrowQuest.json", "FingerSlideUI.json", "HardSpendElement.json",
                                               "HelpArrow.json",  "QuestTip.json",      "RubiesLoss.json"};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ShellQuoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a command; its exit status and everything it printed.
std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "could not start: " + command};
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) output += buf.data();
  return {pclose(pipe), output};
}

// Every script run once into a scratch folder, and a copy of the HUD patched by all that patch it.
class WindowTemplates : public ::testing::Test {
 protected:
  struct Written {
    std::string script;
    fs::path file;
  };

  static void SetUpTestSuite() {
    scratch_ = std::make_unique<TempDir>();
    hud_ = scratch_->path() / "HUD.json";
    fs::copy_file(kHudFolder / "HUD.json", hud_);
    // Each script writes into a folder of its own name, so that two writing one template show.
    const fs::path windows = scratch_->path() / "Windows";
    std::tie(status_, output_) = RunCommand("python3 " + ShellQuoted(kScripts / "write_all.py") + " --apart " +
                                            ShellQuoted(windows) + " " + ShellQuoted(hud_));
    if (!fs::is_directory(windows)) return;
    for (const auto& folder : fs::directory_iterator(windows))
      for (const auto& e : fs::directory_iterator(folder.path())) {
        const std::string file = e.path().filename().string();
        const std::string script = folder.path().filename().string() + ".py";
        if (!written_.emplace(file, Written{script, e.path()}).second) twice_.push_back(file);
      }
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  static std::unique_ptr<TempDir> scratch_;
  static fs::path hud_;
  static std::map<std::string, Written> written_;  // by template
  static int status_;
  static std::string output_;
  static std::vector<std::string> twice_;
};

std::unique_ptr<TempDir> WindowTemplates::scratch_;
fs::path WindowTemplates::hud_;
std::map<std::string, WindowTemplates::Written> WindowTemplates::written_;
int WindowTemplates::status_ = 0;
std::string WindowTemplates::output_;
std::vector<std::string> WindowTemplates::twice_;

TEST_F(WindowTemplates, EveryScriptRunsAndWritesTheCommittedTemplates) {
  EXPECT_EQ(status_, 0) << output_;
  for (const std::string& file : twice_) ADD_FAILURE() << file << " is written by two scripts";
  ASSERT_FALSE(written_.empty());
  for (const auto& [file, w] : written_) {
    ASSERT_TRUE(fs::exists(kWindows / file)) << w.script << " writes " << file << ", which is not committed";
    EXPECT_TRUE(FileText(w.file) == FileText(kWindows / file))
        << file << " differs from what its script writes: put the change into tools/window_templates/" << w.script
        << " and run python3 tools/window_templates/write_all.py assets/Windows assets/Hud/HUD.json";
  }
}

TEST_F(WindowTemplates, TheHudIsLeftAsItIsByEveryScriptThatPatchesIt) {
  EXPECT_TRUE(FileText(hud_) == FileText(kHudFolder / "HUD.json"))
      << "assets/Hud/HUD.json differs from what its scripts make of it: put the change into the script of the object "
         "changed and run python3 tools/window_templates/write_all.py assets/Windows assets/Hud/HUD.json";
}

TEST_F(WindowTemplates, EveryCommittedTemplateIsAScriptsOrListedAsHandWritten) {
  for (const auto& e : fs::directory_iterator(kWindows)) {
    const std::string file = e.path().filename().string();
    if (written_.count(file)) {
      EXPECT_FALSE(kHandWrittenWindows.count(file))
          << file << " is listed as hand-written but " << written_.at(file).script << " writes it";
    } else {
      EXPECT_TRUE(kHandWrittenWindows.count(file)) << file << " has no script: write one or list it as hand-written";
    }
  }
  for (const std::string& file : kHandWrittenWindows)
    EXPECT_TRUE(fs::exists(kWindows / file)) << file << " is listed as hand-written but is not committed";
  for (const auto& e : fs::directory_iterator(kHudFolder)) {
    const std::string file = e.path().filename().string();
    if (file == "HUD.json") continue;
    EXPECT_TRUE(kHandWrittenHud.count(file)) << "assets/Hud/" << file << " is not listed";
  }
  for (const std::string& file : kHandWrittenHud)
    EXPECT_TRUE(fs::exists(kHudFolder / file)) << "assets/Hud/" << file << " is listed but is not committed";
}

}  // namespace
}  // namespace sky::test
