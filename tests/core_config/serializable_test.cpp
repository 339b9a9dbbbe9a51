// Colours, the read helpers for JSON trees, the named maps, and the frame-rate tools.
#include "core/serializable.h"

#include "config_fixture.h"
#include "core/fps.h"
#include "engine/input/pointer.h"
#include "engine/time.h"
#include "engine/ui/label.h"

namespace sky::test {
namespace {

class SmallPartsTest : public ConfigTest {};

TEST_F(SmallPartsTest, HexToColor) {
  struct Case {
    const char* text;
    int r, g, b, a;
  };
  // The prefixes "#", "0x" and both together are skipped. Six digits give full alpha, and a fourth
  // pair sets it: 40 is 0x40. With seven digits the last one is half a pair and is dropped, so
  // "1020304" reads as 10, 20, 30 with alpha 255.
  const Case cases[] = {
      {"#F8E588FF", 0xF8, 0xE5, 0x88, 255}, {"0xF8E588FF", 0xF8, 0xE5, 0x88, 255}, {"F8E588FF", 0xF8, 0xE5, 0x88, 255},
      {"#F8E588", 0xF8, 0xE5, 0x88, 255},   {"e1826dff", 0xE1, 0x82, 0x6D, 255},   {"#10203040", 0x10, 0x20, 0x30, 0x40},
      {"0x#102030", 0x10, 0x20, 0x30, 255}, {"1020304", 0x10, 0x20, 0x30, 255},
  };
  for (const auto& c : cases) {
    const eng::Color got = Colors::HexToColor(c.text);
    EXPECT_EQ(got, eng::Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f)) << c.text;
  }
  // "+1+2+3" has the right length, and a number parser that takes signs would read it as 1, 2, 3;
  // only hex digits count.
  for (const char* bad : {"#F8E5", "zzzzzz", "", "+1+2+3"}) {
    EXPECT_EQ(Colors::HexToColor(bad), eng::Color::white()) << bad;
  }
  EXPECT_TRUE(Logged("is not a hex colour"));
}

TEST_F(SmallPartsTest, PaletteHasTwentyColours) {
  ASSERT_EQ(Colors::colors.size(), 20u);
  EXPECT_STREQ(Colors::colors[0], "FF7B7B96");
  EXPECT_STREQ(Colors::colors[19], "41397F64");
  // White is what a failed conversion returns, so any other colour shows that the entry was read.
  for (const char* c : Colors::colors) EXPECT_NE(Colors::HexToColor(c), eng::Color::white()) << c;
}

TEST_F(SmallPartsTest, JsonReadHelpers) {
  struct Case {
    const char* data;
    int value;
  };
  // Everything that is not a whole number ends as 0: a missing field, null, "2.5" and even data
  // that is an array. A caller cannot tell these from a real 0.
  const Case getInt[] = {{R"({"f":"12"})", 12}, {R"({"f":"x"})", 0}, {R"({})", 0},       {R"({"f":7})", 7},
                         {R"({"f":" 3 "})", 3}, {R"({"f":"2.5"})", 0}, {R"({"f":null})", 0}, {R"([1])", 0}};
  for (const auto& c : getInt) EXPECT_EQ(JsonDataExtended::GetInt(Json(c.data), "f"), c.value) << c.data;

  EXPECT_EQ(JsonDataExtended::GetZeroInt(Json(R"(["41", 2])")), 41);
  EXPECT_EQ(JsonDataExtended::GetZeroInt(Json(R"([])")), 0);
  EXPECT_TRUE(JsonDataExtended::CanGetZero(Json(R"([0])")));
  EXPECT_FALSE(JsonDataExtended::CanGetZero(Json(R"({"0":1})")));
  EXPECT_TRUE(JsonDataExtended::CheckForInt(Json(R"([5])")));
  EXPECT_FALSE(JsonDataExtended::CheckForInt(Json(R"(["five"])")));
  // With a type given, the first element must also pass the check for that type. "5" passes as an
  // int, a string type is refused, and float has no check function.
  EXPECT_TRUE(JsonDataExtended::CanGetZero(Json(R"(["5"])"), typeid(int)));
  EXPECT_FALSE(JsonDataExtended::CanGetZero(Json(R"(["5"])"), typeid(std::string)));
  EXPECT_EQ(JsonDataExtended::GetConcreteCheckFunc(typeid(float)), nullptr);
}

TEST_F(SmallPartsTest, NamedMapsFillFromDataAssetsInOrder) {
  DictInt_Int counts;
  ASSERT_TRUE(FillFromJson(Json(R"({"3":"20","1":4,"2":" 7 "})"), counts));
  // The pairs are read in the order of the data, 3, 1, 2, and not sorted by key.
  std::vector<std::pair<int, int>> seen(counts.begin(), counts.end());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 20}, {1, 4}, {2, 7}}));

  DictInt_DictIntInt craft;
  ASSERT_TRUE(FillFromJson(Json(R"({"1":{"10":"3"},"2":{}})"), craft));
  EXPECT_EQ(*craft.Find(1)->Find(10), 3);

  DictString_ListInt lists;
  ASSERT_TRUE(FillFromJson(Json(R"({"a":[1,"2"]})"), lists));
  EXPECT_EQ(*lists.Find("a"), (std::vector<int>{1, 2}));

  SerializableDictionaryStrStr texts;
  ASSERT_TRUE(FillFromJson(Json(R"({"flash:1":"Hi","n":5})"), texts));
  // The number 5 becomes the text "5" in a map of strings.
  EXPECT_EQ(*texts.Find("n"), "5");

  std::string error;
  EXPECT_FALSE(FillFromJson(Json(R"({"1":1,"x":2})"), counts, &error));
  // A failed fill leaves the map empty: the three earlier pairs are gone, and the good pair 1:1
  // before the bad key is not kept.
  EXPECT_TRUE(counts.empty());
  EXPECT_NE(error.find("\"x\""), std::string::npos);
  EXPECT_FALSE(FillFromJson(Json(R"({"1":[1]})"), counts, &error));
  EXPECT_FALSE(FillFromJson(Json(R"([])"), texts, &error));

  counts[5] = 1;
  counts[6] = 2;
  EXPECT_TRUE(counts.Remove(5));
  // Add refuses a key that is present and keeps its value, so 6 still holds 2.
  EXPECT_FALSE(counts.Add(6, 9));
  EXPECT_EQ(counts[6], 2);
  EXPECT_EQ(counts.Count(), 1u);
}

TEST_F(SmallPartsTest, ShowFpsText) {
  // The frame time is 1000 / 50 = 20.0 ms.
  EXPECT_EQ(ShowFPS::FormatText(50, 720), "20.0ms 50.00FPS 720");
  // A rate of 0 gives a huge but finite time; the text must not start with "inf".
  EXPECT_EQ(ShowFPS::FormatText(0, 720).substr(0, 11), "100000000.0");

  // A fixed step of 0.02 s is 50 frames a second, which makes the text below exact on any machine.
  eng::Engine::SetFrameStepOverride(0.02);
  auto* label = eng::GameObject::Create("FpsLabel");
  auto* text = label->AddComponent<eng::ui::Label>();
  // Switched off here so that the check after one frame shows ShowFPS turning it on.
  label->SetActive(false);
  auto* show = eng::GameObject::Create("Fps")->AddComponent<ShowFPS>();
  show->label = text;
  RunFrames(1);
  EXPECT_TRUE(label->activeSelf());
  RunSeconds(1.0);
  EXPECT_EQ(text->text(), "20.0ms 50.00FPS 720");
  // The override belongs to the engine, not to this test's objects, so it is taken back.
  eng::Engine::SetFrameStepOverride(0);
}

TEST_F(SmallPartsTest, FpsControlFollowsTheFinger) {
  auto* control = eng::GameObject::Create("Fps")->AddComponent<FPSControl>();
  control->minFPS = 20;
  control->maxFPS = 60;
  control->timeToWait = 2;
  eng::Application::setTargetFrameRate(20);
  // One frame after each event lets the control see it before the next check.
  auto touch = [](eng::PointerPhase phase) {
    eng::Input::Push({0, phase, {10, 10}});
    RunFrames(1);
  };
  touch(eng::PointerPhase::Down);
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  touch(eng::PointerPhase::Up);
  // One second is less than the wait of 2, so the high rate holds.
  RunSeconds(1);
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  touch(eng::PointerPhase::Down);  // a touch before the wait ends keeps the rate up
  // Three seconds is longer than the wait, but the finger is down, and the wait counts from its
  // lifting.
  RunSeconds(3);
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  touch(eng::PointerPhase::Up);
  // Now 2.5 seconds have passed since the finger was lifted, so the rate falls to minFPS.
  RunSeconds(2.5);
  EXPECT_EQ(eng::Application::targetFrameRate(), 20);
}

}  // namespace
}  // namespace sky::test
