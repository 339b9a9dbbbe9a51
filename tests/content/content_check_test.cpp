// The content check: the built-in content meets every rule, and each rule fails on its broken case
// (broken/<rule>/: the files that break it, as merge patches over the built-in files).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/scenes.h"
#include "content_rules.h"
#include "engine/templates.h"
#include "support/engine_fixture.h"
#include "units/unit.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = SKY_SOURCE_DIR;
const fs::path kBroken = kSources / "tests/content/broken";
const fs::path kSounds = fs::path(SKY_BINARY_DIR) / "art/Sounds";

std::string Listed(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += "\n  " + f.where + ": " + f.what;
  return out;
}

class ContentCheck : public EngineTest, public ::testing::WithParamInterface<ContentRule> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app::RegisterScenes();  // every component type of the game
  }
  std::vector<Finding> Run(const fs::path& overlay = {}) const {
    const ContentFiles files(kSources / "assets", overlay);
    return GetParam().run(ContentSource{files, kSources, kSounds});
  }
};

TEST_P(ContentCheck, TheBuiltInContentMeetsTheRule) {
  const std::vector<Finding> findings = Run();
  EXPECT_TRUE(findings.empty()) << GetParam().name << " fails on " << GetParam().fails << ":" << Listed(findings);
}

// What each broken case must be found to break.
struct BrokenCase {
  const char* rule;
  const char* where;  // a part of the finding's place
  const char* what;   // a part of its text
};
const BrokenCase kBrokenCases[] = {
    {"value-types", "storage/200/devel/req/2/t", "a text of a whole number"},
    {"text-keys", "bundles/lang/ru.json", "\"crafting:1000:title\""},
    {"item-texts", "crafting/1001", "\"title\""},
    {"achievements", "dataJSON/achivements.json", "999"},
    {"template-types", "Hud/HelpArrow.json", "\"PointerTip\""},
    {"template-references", "Windows/ConstructWindow.json", "\"@Buttons/Build\""},
    {"template-paths", "Scenes/1310.json", "\"Templates/BonusCloud\""},
    {"fixed-templates", "Scenes/112.json", "\"bonusItem\""},
    {"unit-templates", "Worlds/112.json", "2601"},
    {"unit-kinds", "Feeder", "offers"},
    {"json-keys", "bundles/lang/en.json: flash:1382952379767", "named twice"},
    {"sound-clips", "Scenes/Unheard.json", "\"no_such_theme\", which has no rendered sound"},
    {"unplayed-clips", "Scenes/Stray.json", "\"stray_clip\""},
    {"code-ids", "src/workers/instance", "the quest \"36\""},
    {"code-ids", "src/workers/instance_sample", "the item \"163\""},  // a case of a switch on the sid
};

TEST_P(ContentCheck, FailsOnItsBrokenCase) {
  const ContentRule& rule = GetParam();
  std::vector<const BrokenCase*> cases;
  for (const BrokenCase& b : kBrokenCases)
    if (std::string_view(b.rule) == rule.name) cases.push_back(&b);
  ASSERT_FALSE(cases.empty()) << "every rule has a broken case";
  ASSERT_TRUE(fs::is_directory(kBroken / rule.name));
  const std::vector<Finding> findings = Run(kBroken / rule.name);
  for (const BrokenCase* c : cases) {
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.where.find(c->where) != std::string::npos && f.what.find(c->what) != std::string::npos;
    });
    EXPECT_TRUE(found) << rule.name << " does not find " << c->where << " (" << c->what << "):" << Listed(findings);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, ContentCheck, ::testing::ValuesIn(ContentRules()),
                         [](const ::testing::TestParamInfo<ContentRule>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

class UnitKindTable : public EngineTest {};

// A kind the game can build is in the table, so the check knows whether it must be offered.
TEST_F(UnitKindTable, NamesEveryUnitComponentTheGameRegisters) {
  app::RegisterScenes();
  for (const std::string& name : eng::ComponentTypes::Names()) {
    const std::unique_ptr<eng::Component> c = eng::ComponentTypes::Create(name);
    if (!dynamic_cast<Unit*>(c.get())) continue;
    const bool listed = std::any_of(UnitKinds().begin(), UnitKinds().end(),
                                    [&](const UnitKind& k) { return name == k.component; });
    EXPECT_TRUE(listed) << name << " is a unit kind the content check does not know";
  }
}

}  // namespace
}  // namespace sky::test
