// Labels, sprites, textures, toggles, input fields, progress bars, panels' alpha and visibility,
// and widgets built from templates.
#include <boost/json.hpp>

#include <unistd.h>

#include <filesystem>

#include "engine/gfx/fonts.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/ui/button.h"
#include "engine/ui/frame.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Color;
using eng::Vec2;
using namespace eng::ui;

// Compares channel by channel. The tolerance of 0.01 is about two and a half steps of an 8-bit
// channel, so rounding from hex colours passes while a wrong colour does not.
bool near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f &&
         std::fabs(a.a - b.a) < 0.01f;
}

// ---- Labels --------------------------------------------------------------------------------

TEST_F(UiTest, InlineColourCodesReachTheLabelsGlyphs) {
  // Without the font there may be no glyphs, and the checks below index into the glyph list, so
  // the test stops here.
  ASSERT_TRUE(Frame::fonts().available()) << "DejaVu Sans is needed for text tests";
  auto* l = Add<Label>("L", {0, 0}, {400, 50});
  l->setText("[BB1300FF]Hi[-] you [c]X[/c]");
  const auto& L = l->layout();
  EXPECT_EQ(l->processedText(), "Hi you X");
  // "Hi you X" has eight characters, two of them spaces. Glyphs 0 and 1 are "Hi", 2 to 4 are "you"
  // and 5 is the "X".
  ASSERT_EQ(L.glyphs.size(), 6u);  // spaces leave no glyph
  Color red{0xBB / 255.0f, 0x13 / 255.0f, 0, 1};
  EXPECT_TRUE(near(L.glyphs[0].color, red));
  EXPECT_TRUE(near(L.glyphs[1].color, red));
  EXPECT_TRUE(near(L.glyphs[2].color, Color::white()));
  EXPECT_FALSE(L.glyphs[2].ignoreTint);
  // The [c] pair marks its glyphs to keep their own colour whatever the label's tint; the plain
  // text before it still takes the tint.
  EXPECT_TRUE(L.glyphs[5].ignoreTint);

  // The switch comes after the text was processed once, so it must make the label process its text
  // again: the codes now come out as plain characters.
  l->setSupportEncoding(false);
  EXPECT_EQ(l->processedText(), "[BB1300FF]Hi[-] you [c]X[/c]");
}

TEST_F(UiTest, LabelOverflowDecidesItsSize) {
  auto* l = Add<Label>("L", {0, 0}, {120, 30});
  l->setFontSize(20);
  l->setOverflow(Label::Overflow::ResizeFreely);
  l->setText("Hi");
  // The width for the short text is the yardstick, so the test depends on no exact font measures.
  float narrow = l->width();
  l->setText("Hello there, islander");
  EXPECT_GT(l->width(), narrow * 3);
  EXPECT_NEAR(l->width(), l->printedSize().x, 1);
  EXPECT_GT(l->height(), 15);

  l->setOverflow(Label::Overflow::ResizeHeight);
  // The width must be set again, because ResizeFreely left it at the size of the last text. From
  // here on the width is fixed and only the height may follow the text.
  l->setWidth(120);
  l->setText("Hi");
  float oneLine = l->height();
  l->setText("Hello there, islander, welcome to the sky");
  EXPECT_FLOAT_EQ(l->width(), 120);
  EXPECT_GT(l->height(), oneLine * 2);

  l->setOverflow(Label::Overflow::ShrinkContent);
  // The long text is still set and the box had grown to hold it, so the box is first made small
  // again. ShrinkContent then has to lower the font size below 20 and leave the box alone.
  l->SetDimensions(120, 30);
  EXPECT_LT(l->layout().fontSize, 20);
  EXPECT_FLOAT_EQ(l->height(), 30);
}

TEST_F(UiTest, LabelDrawsTintedByItsColourAndFinalAlpha) {
  auto* p = AddChild(root->gameObject(), "P");
  p->AddComponent<Panel>()->alpha = 0.5f;
  auto* l = Add<Label>("L", {0, 0}, {200, 40}, 0, p);
  l->setText("Coins");
  l->setColor({1, 0.8f, 0, 0.5f});
  l->setEffectStyle(Label::Effect::Outline);
  // Build fills the draw list directly, so the test needs no frame to run. The outline comes with
  // the label's single text command and adds none of its own.
  Frame::Build(720, 1280);
  const auto& list = Frame::drawList();
  ASSERT_EQ(list.size(), 1u);
  const auto& t = list.text(list.commands()[0]);
  // Only the alpha is multiplied down the tree: 0.5 from the panel times 0.5 from the label gives
  // 0.25, and the outline's alpha ends up the same. Red, green and blue stay the label's own.
  EXPECT_TRUE(near(t.tint, {1, 0.8f, 0, 0.25f}));
  EXPECT_EQ(t.effect.style, eng::gfx::EffectStyle::Outline);
  EXPECT_NEAR(t.effect.color.a, 0.25f, 1e-4f);
  // The box's top-left, in screen pixels.
  EXPECT_NEAR(t.position.x, 360 - 100, 0.01f);
  // The label is centred on the root's origin, which is screen pixel (360, 640), so half of its
  // 200 by 40 size comes off each coordinate.
  EXPECT_NEAR(t.position.y, 640 - 20, 0.01f);
}

// ---- Sprites and textures ------------------------------------------------------------------

class SpriteTest : public UiTest {
 protected:
  // Adds an atlas of two sprites cut from one 64x32 picture: "wide" is 32x16 with no border, for
  // the tests of size, and "box" is 32x32 with a border of 4 on each side, for slicing.
  void SetUp() override {
    UiTest::SetUp();
    eng::gfx::Image img(64, 32, {255, 255, 255, 255});
    auto id = Frame::textures().add("test_atlas.png", img);
    Frame::textures().addAtlas("Test", id, {{"wide", {0, 0, 32, 16}, {}}, {"box", {32, 0, 32, 32}, {4, 4, 4, 4}}});
  }
};

TEST_F(SpriteTest, PixelPerfectFitInBoxAndPlaceholders) {
  auto* s = Add<Sprite>("S", {0, 0}, {10, 10});
  s->setAtlas("Test");
  s->setSpriteName("wide");
  EXPECT_TRUE(s->isValid());
  s->MakePixelPerfect();
  EXPECT_EQ(s->size(), (Vec2{32, 16}));
  // The scale is the smaller of 100 / 32 = 3.125 and 100 / 16 = 6.25, so the width fills the box
  // and the height becomes 16 * 3.125 = 50.
  s->FitInBox({100, 100});
  EXPECT_EQ(s->size(), (Vec2{100, 50}));

  s->setSpriteName("no_such_sprite");
  EXPECT_FALSE(s->isValid());
  s->MakePixelPerfect();  // a placeholder keeps its size
  EXPECT_EQ(s->size(), (Vec2{100, 50}));
  Frame::Build(720, 1280);
  const auto& list = Frame::drawList();
  ASSERT_EQ(list.size(), 1u);
  const auto& cmd = list.sprite(list.commands()[0]);
  ASSERT_TRUE(cmd.sprite.isPlaceholder());
  // The command carries only a placeholder number; the texture store turns it back into the name
  // that was asked for.
  EXPECT_EQ(Frame::textures().placeholderName(cmd.sprite.placeholder), "no_such_sprite");
}

TEST_F(UiTest, APlaceholderGivesWayWhenItsAtlasArrives) {
  auto* s = Add<Sprite>("S", {0, 0}, {10, 10});
  s->setAtlas("Late");
  s->setSpriteName("star");
  EXPECT_FALSE(s->isValid());
  auto id = Frame::textures().add("late.png", eng::gfx::Image(16, 16, {255, 0, 0, 255}));
  Frame::textures().addAtlas("Late", id, {{"star", {0, 0, 16, 16}, {}}});
  // Nothing on the sprite was set again: it finds its atlas by name after the atlas was added, so
  // sprites may be built before their pictures are loaded.
  EXPECT_TRUE(s->isValid());
  EXPECT_EQ(s->nativeSize(), (Vec2{16, 16}));
}

TEST_F(SpriteTest, FillFlipAndSlicesReachTheCommand) {
  auto* s = Add<Sprite>("S", {0, 0}, {40, 40});
  s->setAtlas("Test");
  s->setSpriteName("box");
  s->setType(SpriteType::Filled);
  s->setFillDirection(FillDirection::Radial360);
  s->setFillAmount(1.7f);
  // Amounts above 1 are held at 1 by the setter, so the command never sees 1.7.
  EXPECT_FLOAT_EQ(s->fillAmount(), 1);
  s->setFillAmount(0.3f);
  s->setFlip(Flip::Horizontally);
  Frame::Build(720, 1280);
  // This takes a copy of the command, not a reference into the list, since the list is built anew
  // below.
  auto cmd = Frame::drawList().sprite(Frame::drawList().commands()[0]);
  EXPECT_EQ(cmd.fill, eng::gfx::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(cmd.fillAmount, 0.3f);
  EXPECT_TRUE(cmd.flipX);
  EXPECT_FALSE(cmd.flipY);

  s->setType(SpriteType::Sliced);
  Frame::Build(720, 1280);
  cmd = Frame::drawList().sprite(Frame::drawList().commands()[0]);
  EXPECT_TRUE(cmd.sliced);
  // The border comes from the atlas entry, not from the sprite component.
  EXPECT_EQ(cmd.sprite.border.left, 4);

  // The type goes back to Filled first, because the fill amount matters to that type. At 0 the
  // sprite adds no command at all, rather than one with an empty area.
  s->setType(SpriteType::Filled);
  s->setFillAmount(0);
  Frame::Build(720, 1280);
  EXPECT_TRUE(Frame::drawList().empty());  // nothing to show
}

TEST_F(UiTest, TexturesAreSharedAndFreedByTheLastRelease) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("sky_ui_tex_" + std::to_string(::getpid()));
  auto file = dir / "photo.png";
  ASSERT_TRUE(eng::gfx::savePng(eng::gfx::Image(8, 4, {10, 20, 30, 255}), file));
  auto* a = Add<Texture>("A", {0, 0}, {10, 10});
  auto* b = Add<Texture>("B", {0, 0}, {10, 10});
  ASSERT_TRUE(a->LoadFile(file));
  ASSERT_TRUE(b->LoadFile(file));
  auto id = a->texture();
  // Loading the same file twice gives one texture with a count of 2, not two textures.
  EXPECT_EQ(b->texture(), id);
  EXPECT_EQ(Frame::retainCount(id), 2);
  a->MakePixelPerfect();
  EXPECT_EQ(a->size(), (Vec2{8, 4}));
  a->Release();
  // One holder is left, so the picture must still be there after the first release.
  EXPECT_NE(Frame::textures().image(id), nullptr);
  // The object is destroyed at once and not at the end of a frame, so the next line can already
  // see the count at 0 and the picture gone.
  eng::DestroyImmediate(b->gameObject());  // destroying releases too
  EXPECT_EQ(Frame::textures().image(id), nullptr);
  EXPECT_EQ(Frame::retainCount(id), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(UiTest, AMissingPictureDrawsAPlaceholderNamedAfterItsPath) {
  auto* t = Add<Texture>("T", {0, 0}, {64, 64});
  // Load reports the failure, yet the widget remembers the path and still draws, so a missing
  // picture shows up on screen.
  EXPECT_FALSE(t->Load("BigSprites/not_here"));
  Frame::Build(720, 1280);
  const auto& list = Frame::drawList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Frame::textures().placeholderName(list.sprite(list.commands()[0]).sprite.placeholder),
            "BigSprites/not_here");
}

// ---- Panels --------------------------------------------------------------------------------

TEST_F(UiTest, AlphaFlowsDownThroughPanelsAndWidgets) {
  auto* outer = AddChild(root->gameObject(), "Outer");
  outer->AddComponent<Panel>()->alpha = 0.5f;
  auto* parent = Add("Parent", {0, 0}, {10, 10}, 0, outer);
  parent->setAlpha(0.5f);
  auto* child = Add<Sprite>("Child", {0, 0}, {10, 10}, 0, parent->gameObject());
  // The sprite has no atlas, so it draws as a placeholder, and that is enough for one command. The
  // parent is a plain widget and adds none.
  child->setSpriteName("x");
  child->setAlpha(0.8f);
  // Panel, parent and child multiply: 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(child->finalAlpha(), 0.2f);
  Frame::Build(720, 1280);
  const auto& list = Frame::drawList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list.sprite(list.commands()[0]).color.a, 0.2f, 1e-6f);
  EXPECT_TRUE(child->isVisible());
  // An ancestor at 0 makes the product 0, which counts as not visible although the child's own
  // alpha is still 0.8.
  parent->setAlpha(0);
  EXPECT_FALSE(child->isVisible());
}

TEST_F(UiTest, VisibilityFollowsClipsAndActivity) {
  auto* pgo = AddChild(root->gameObject(), "Clip");
  auto* p = pgo->AddComponent<Panel>();
  p->clipping = Clipping::SoftClip;
  p->SetClipRegion(0, 0, 100, 100);
  // Widgets are centred on their position, so In covers x from 20 to 60 and Out from 180 to 220.
  // In needs only to overlap the clip, not to lie wholly inside it. Moving the clip by 200 swaps
  // the two.
  auto* in = Add("In", {40, 0}, {40, 40}, 0, pgo);
  auto* out = Add("Out", {200, 0}, {40, 40}, 0, pgo);
  EXPECT_TRUE(in->isVisible());
  EXPECT_FALSE(out->isVisible());
  p->clipOffset = {200, 0};  // the clip looks further right now
  EXPECT_FALSE(in->isVisible());
  EXPECT_TRUE(out->isVisible());
  out->gameObject()->SetActive(false);
  EXPECT_FALSE(out->isVisible());
}

// ---- Toggles -------------------------------------------------------------------------------

class ToggleTest : public UiTest {
 protected:
  // Builds three toggles 100 apart and 80 wide, so a tap at a multiple of 100 hits exactly one.
  // All share group 1 and only the first starts on. Each change is recorded as the index with "+"
  // or "-", which also keeps the order across toggles.
  void SetUp() override {
    UiTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      auto* w = AddHit("T" + std::to_string(i), {static_cast<float>(i) * 100, 0}, {80, 80});
      auto* mark = Add("Mark", {0, 0}, {20, 20}, 1, w->gameObject());
      auto* t = w->gameObject()->AddComponent<Toggle>();
      t->group = 1;
      t->activeSprite = mark;
      t->startsActive = i == 0;
      t->onChange += [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
      toggles.push_back(t);
    }
    // The frame lets the toggles start and take their start values before a test touches them.
    RunFrames(1);
  }
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, OneOnPerGroup) {
  EXPECT_TRUE(toggles[0]->value());
  EXPECT_TRUE(changes.empty());  // the start value is not a change
  Tap({100, 0});
  EXPECT_FALSE(toggles[0]->value());
  EXPECT_TRUE(toggles[1]->value());
  // The old toggle reports its switch-off before the new one reports its switch-on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_EQ(Toggle::GetActiveToggle(1), toggles[1]);
  EXPECT_FLOAT_EQ(toggles[1]->activeSprite->alpha(), 1);
  EXPECT_FLOAT_EQ(toggles[0]->activeSprite->alpha(), 0);

  Tap({100, 0});  // the one that is on stays on
  EXPECT_TRUE(toggles[1]->value());
  // Code cannot switch off the last active toggle either, as long as its optionCanBeNone is false.
  toggles[1]->Set(false);
  EXPECT_TRUE(toggles[1]->value());

  toggles[2]->optionCanBeNone = true;
  toggles[2]->Set(true);
  // Toggle 2 first takes over from toggle 1. As it may be switched off, the group is then left
  // with no active toggle and the lookup gives null.
  toggles[2]->Set(false);
  EXPECT_EQ(Toggle::GetActiveToggle(1), nullptr);
}

TEST_F(ToggleTest, GroupsDoNotTouchEachOther) {
  // The group must change before the toggle is set; in group 1, setting it would switch toggle 0
  // off.
  toggles[2]->group = 2;
  toggles[2]->Set(true);
  EXPECT_TRUE(toggles[0]->value());
  EXPECT_TRUE(toggles[2]->value());
  Tap({200, 0});  // a lone toggle of its group stays on
  EXPECT_TRUE(toggles[2]->value());
}

// ---- Input fields --------------------------------------------------------------------------

class InputTest : public UiTest {
 protected:
  // Puts the collider and the field on one object and the label on a child above it. The frame at
  // the end lets the field start, which is when the label gets its default text.
  void SetUp() override {
    UiTest::SetUp();
    auto* w = AddHit("Name", {0, 0}, {300, 50});
    label = Add<Label>("Text", {0, 0}, {300, 50}, 1, w->gameObject());
    input = w->gameObject()->AddComponent<InputField>();
    input->label = label;
    input->defaultText = "Your name";
    input->onChange += [this](const std::string& v) { changes.push_back(v); };
    input->onSubmit += [this](const std::string& v) { submitted.push_back(v); };
    RunFrames(1);
  }
  Label* label = nullptr;
  InputField* input = nullptr;
  std::vector<std::string> changes, submitted;
};

TEST_F(InputTest, ATapSelectsTypingFillsAndReturnSubmits) {
  EXPECT_EQ(label->text(), "Your name");
  InputField::Type("ignored");  // nothing is selected yet
  EXPECT_TRUE(changes.empty());
  Tap({0, 0});
  EXPECT_TRUE(input->isSelected());
  EXPECT_EQ(InputField::selection(), input);
  // The control character is dropped and the rest of the same call is kept.
  InputField::Type("Jo\x01");
  InputField::Type("é");
  EXPECT_EQ(input->value(), "Joé");
  EXPECT_EQ(label->text(), "Joé");
  // Backspace takes a whole character: "é" is two bytes in UTF-8, and both must go.
  InputField::Backspace();
  EXPECT_EQ(input->value(), "Jo");
  InputField::Type("\n");
  EXPECT_EQ(submitted, (std::vector<std::string>{"Jo"}));
  EXPECT_FALSE(input->isSelected());
  // There is one entry for each call that altered the value, not for each character. The ignored
  // text and the return add none.
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Joé", "Jo"}));
}

TEST_F(InputTest, CharacterLimitCountsCharacters) {
  input->characterLimit = 3;
  input->setValue("héllo");
  // Three characters, though four bytes; a limit counted in bytes would have cut the "l".
  EXPECT_EQ(input->value(), "hél");
  input->Select();
  InputField::Type("x");
  EXPECT_EQ(input->value(), "hél");
}

TEST_F(InputTest, ValidationTable) {
  struct Case {
    Validation v;
    const char* typed;
    const char* expected;
  } cases[] = {
      {Validation::None, "a b\tc", "a bc"},
      {Validation::Integer, "-12-3.4x", "-1234"},
      {Validation::Float, "-1.2.5", "-1.25"},
      {Validation::Alphanumeric, "ab_1 C!", "ab1C"},
      {Validation::Username, "Sky_Man 7", "sky_man7"},
      {Validation::Name, "  jOHN  smith", "John Smith"},
  };
  for (const auto& c : cases) {
    // The rule is set before the value, because setValue filters the text it is given. In the
    // table, a minus counts only at the start and a Float keeps only its first dot, so "-1.2.5"
    // gives "-1.25". Name drops extra blanks and fixes the case of each word.
    input->validation = c.v;
    input->setValue(c.typed);
    EXPECT_EQ(input->value(), c.expected) << c.typed;
  }
}

TEST_F(InputTest, TypedBracketsShowAsTyped) {
  input->setValue("[ff0000]red");
  // The field turns colour codes off on its label, so what the player types cannot recolour it or
  // vanish.
  EXPECT_FALSE(label->supportEncoding());
  EXPECT_EQ(label->processedText(), "[ff0000]red");
  input->setValue("");
  EXPECT_EQ(label->text(), "Your name");
}

// ---- Progress bars -------------------------------------------------------------------------

TEST_F(SpriteTest, ProgressBarClampsStepsAndDrivesItsForeground) {
  auto* bg = Add("Bg", {0, 0}, {200, 20});
  auto* fill = Add<Sprite>("Fill", {-100, 0}, {200, 20}, 1, bg->gameObject());
  // With its pivot on the left and x at -100, the fill is anchored to the left edge of the 200
  // wide background, so it shrinks towards that edge and not towards its middle.
  fill->setRawPivot(Pivot::Left);
  auto* bar = bg->gameObject()->AddComponent<ProgressBar>();
  bar->foregroundWidget = fill;
  bar->backgroundWidget = bg;
  std::vector<float> seen;
  bar->onChange += [&](float v) { seen.push_back(v); };

  bar->setValue(1.5f);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  // 1.5 is clamped to 1 before it is compared with the old value, so there is no change to report.
  EXPECT_TRUE(seen.empty());  // it was full already
  bar->setValue(-0.2f);
  EXPECT_FLOAT_EQ(bar->value(), 0);
  bar->setValue(0.25f);
  // A quarter of the full 200.
  EXPECT_FLOAT_EQ(fill->width(), 50);
  EXPECT_EQ(seen, (std::vector<float>{0, 0.25f}));

  fill->setType(SpriteType::Filled);
  fill->setFillDirection(FillDirection::Horizontal);
  bar->setValue(0.75f);
  // A Filled foreground is driven through its fill amount instead of its width.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);

  bar->numberOfSteps = 5;
  bar->setValue(0.3f);
  // Five steps include both ends: 0, 0.25, 0.5, 0.75 and 1. The value 0.3 goes to the nearest,
  // 0.25.
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

// ---- Templates -----------------------------------------------------------------------------

TEST_F(UiTest, AWindowFromATemplateWithReferences) {
  auto node = boost::json::parse(R"({
    "name": "Window",
    "components": [{"type": "UIPanel", "depth": 7, "alpha": 0.5}],
    "children": [
      {"name": "Bg", "components": [{"type": "UISprite", "atlas": "Ui", "sprite": "frame", "width": 400,
        "height": 300, "depth": 1, "spriteType": 1, "color": "FF8000FF"}]},
      {"name": "Title", "position": [0, 120, 0], "components": [{"type": "UILabel", "text": "[ffd700]Shop[-]",
        "fontSize": 32, "overflow": 2, "pivot": 1, "effectStyle": 2}]},
      {"name": "Close", "position": [180, 130, 0], "components": [
        {"type": "UIWidget", "width": 40, "height": 40},
        {"type": "UIButton", "tweenTarget": "@Bg", "pressedSprite": "frame_down"}]}
    ]})");
  // Enum fields come as numbers in the template: spriteType 1 reads as Sliced, overflow 2 as
  // ResizeFreely and pivot 1 as Top, so the order of those enums is part of the template format.
  auto* win = eng::Instantiate(node, root->gameObject());
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->GetComponent<Panel>()->depth, 7);
  auto* bg = win->Find("Bg")->GetComponent<Sprite>();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->spriteName(), "frame");
  EXPECT_EQ(bg->type(), SpriteType::Sliced);
  EXPECT_EQ(bg->size(), (Vec2{400, 300}));
  EXPECT_TRUE(near(bg->color(), {1, 128 / 255.0f, 0, 1}));
  auto* title = win->Find("Title")->GetComponent<Label>();
  EXPECT_EQ(title->overflow(), Label::Overflow::ResizeFreely);
  EXPECT_EQ(title->pivot(), Pivot::Top);
  EXPECT_GT(title->width(), 40);
  auto* close = win->Find("Close")->GetComponent<Button>();
  // The "@Bg" reference is found by name among the window's objects and resolves to the sprite
  // there.
  EXPECT_EQ(close->tweenTarget.get(), bg);
  EXPECT_NE(win->Find("Close")->GetComponent<WidgetCollider>(), nullptr);  // a button brings its collider

  // Pressing the close button changes the background's look.
  Down({180, 130});
  EXPECT_EQ(bg->spriteName(), "frame_down");
  // The release must bring back the sprite name from before the press, as the template names only
  // the pressed one.
  Up({180, 130});
  EXPECT_EQ(bg->spriteName(), "frame");

  // A copy keeps fields and references inside the copy.
  auto* copy = eng::Instantiate(win, root->gameObject());
  EXPECT_EQ(copy->Find("Title")->GetComponent<Label>()->text(), "[ffd700]Shop[-]");
  // The copied button must point to the copy's own background; a reference carried over as it was
  // would change the first window's look when the second is pressed.
  EXPECT_EQ(copy->Find("Close")->GetComponent<Button>()->tweenTarget.get(),
            copy->Find("Bg")->GetComponent<Sprite>());
}

TEST_F(UiTest, BadTemplateValuesAreKeptInRange) {
  auto node = boost::json::parse(R"({"name": "W", "components": [
      {"type": "UISprite", "width": -5, "fillAmount": 7, "fillDirection": 99},
      {"type": "UIProgressBar", "value": 3}]})");
  auto* go = eng::Instantiate(node, root->gameObject());
  auto* s = go->GetComponent<Sprite>();
  // A negative width becomes 0, a fill amount of 7 becomes 1, and the unknown fill direction 99
  // reads as Radial360. The object is still built.
  EXPECT_FLOAT_EQ(s->width(), 0);
  EXPECT_FLOAT_EQ(s->fillAmount(), 1);
  EXPECT_EQ(s->fillDirection(), FillDirection::Radial360);
  EXPECT_FLOAT_EQ(go->GetComponent<ProgressBar>()->value(), 1);
}

}  // namespace
}  // namespace sky::test
