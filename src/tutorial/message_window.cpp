/*
 * Runs the tutorial's talking window, either one speaker's monologue for a quest or a dialogue of
 * one or two bubbles. Both start with their buttons hidden, fill in portraits and texts, grow the
 * backgrounds from nothing, and after a delay call a TurnOn method that releases the input lock
 * and shows the button. Each of the three buttons leads to Click, which hides the window and lets
 * TutorialManager go on. InitializeDialog is a coroutine and must be run as one, since its bubbles
 * appear between waits.
 */
#include "tutorial/message_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "tutorial/tutorial_manager.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// The dialogues' texts: bubble 1 and bubble 2 (empty: the bubble has none).
struct DialogTexts {
  int questId;
  const char* first;
  const char* second;
};

// Looked up by questId in InitializeText. An empty second string marks a dialogue with no second
// bubble and must agree with oneBubble, which decides the sequence.
constexpr DialogTexts kDialogs[] = {
    {0, "flash:1412586827063", ""},
    {90, "flash:1412586846385", "flash:1412587086820"},
    {91, "flash:1412587105954", "flash:1412587116523"},
    {92, "flash:1412587129583", "flash:1412587156479"},
    {93, "flash:1412587175126", "flash:1412587193487"},
    {94, "flash:1412587205855", "flash:1412587221182"},
    {95, "flash:1412587235047", ""},
};

// Dialogues 0 and 95 are the prince's alone, with the tap hint under his bubble.
bool oneBubble(int questId) { return questId == 0 || questId == 95; }

void show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Shown, at scale one, then grown from nothing.
void grow(eng::GameObject* go, float seconds, const eng::Object* owner) {
  if (!go) return;
  go->SetActive(true);
  go->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, seconds).from(eng::Vec3{0, 0, 0}).owner(owner);
}

eng::GameObject* objectOf(eng::Component* c) { return c ? c->gameObject() : nullptr; }

// The sprite NAME at its own size, then at HEIGHT with the width in proportion.
void portrait(eng::ui::Sprite* sprite, const std::string& name, float height) {
  if (!sprite) return;
  sprite->setSpriteName(name);
  sprite->MakePixelPerfect();
  // Read after the name is set, so it is the size of the new picture. A 100 by 200 sprite at
  // height 220 becomes 110 wide; with no known size only the height is set.
  const eng::Vec2 natural = sprite->nativeSize();
  if (natural.x > 0 && natural.y > 0) sprite->SetDimensions(height * natural.x / natural.y, height);
  else sprite->setHeight(height);
}

// Null both when the quest data is not there and when it has no such id, so callers need one
// check.
const boost::json::value* questEntry(int questId) {
  const boost::json::value* quests = App::GetJsonData("quests");
  return quests ? eng::json::find(*quests, std::to_string(questId)) : nullptr;
}

}  // namespace

// The table is static, so the pointer stays valid after the return. The ids are compared as text,
// and one outside "1" to "6" gives null.
const MessageWindow::Portrait* MessageWindow::PortraitOf(const std::string& character) {
  static constexpr Portrait kPortraits[] = {
      {"1", "druid", 192, {-426.23f, -7, 0}, "flash:1382952379733"},
      {"2", "minion", 208, {-417.27f, 0.57f, 0}, "flash:1409671213710"},
      {"3", "dragon", 299, {-424.55f, 45.8f, 0}, "personages:3:name"},
      {"4", "engineer", 213, {-402.7f, 5.3f, 0}, "personages:4:name"},
      {"5", "ranger", 239, {-443.2f, 17.38f, 0}, "personages:5:name"},
      {"6", "evil", 228, {-428.98f, -7.05f, 0}, "personages:6:name"},
  };
  for (const Portrait& p : kPortraits)
    if (character == p.character) return &p;
  return nullptr;
}

MessageWindow* MessageWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->messageWindow() : nullptr;
}

void MessageWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("dialog", dialog);
  v.Field("firstDialog", firstDialog);
  v.Field("secondDialog", secondDialog);
  v.Field("tutorialTapText", tutorialTapText);
  v.Field("firstDialogButton", firstDialogButton);
  v.Field("secondDialogButton", secondDialogButton);
  v.Field("dialogFirstBackground", dialogFirstBackground);
  v.Field("dialogSecondBackground", dialogSecondBackground);
  v.Field("firstSprite", firstSprite);
  v.Field("secondSprite", secondSprite);
  v.Field("firstBack", firstBack);
  v.Field("secondBack", secondBack);
  v.Field("firstTitleLabel", firstTitleLabel);
  v.Field("secondTitleLabel", secondTitleLabel);
  v.Field("firstDialogLabel", firstDialogLabel);
  v.Field("secondDialogLabel", secondDialogLabel);
  v.Field("monolog", monolog);
  v.Field("monologButton", monologButton);
  v.Field("monologBackground", monologBackground);
  v.Field("spriteBacking", spriteBacking);
  v.Field("monologSprite", monologSprite);
  v.Field("monologTitleLabel", monologTitleLabel);
  v.Field("monologLabel", monologLabel);
}

void MessageWindow::Awake() {
  for (eng::GameObject* go : {monologButton, firstDialogButton, secondDialogButton}) {
    if (!go) continue;
    // A button object without a Button gets one here, so that a tap still reaches Click.
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] { Click(); });
  }
}

void MessageWindow::OnShown() { Window::OnShown(); }
void MessageWindow::OnHidden() { Window::OnHidden(); }

// ---- Monologue ----

void MessageWindow::InitializeMonolog(int questId) {
  PlaySound(kOpenSound);
  // Stays hidden until TurnOnMonologBttn, so it can't be pressed before kMonologButtonDelay has
  // passed.
  show(monologButton, false);
  show(monolog, true);
  show(dialog, false);
  InitializeSpriteAndRect(std::to_string(questId));
  const boost::json::value* quest = questEntry(questId);
  // A quest without an entry shows an empty text, which also clears the one left from an earlier
  // monologue.
  if (monologLabel) monologLabel->setText(quest ? Text(eng::json::getString(*quest, "description")) : "");
  for (eng::Component* c : std::initializer_list<eng::Component*>{spriteBacking, monologSprite, monologBackground})
    if (eng::GameObject* go = objectOf(c)) go->setLocalScale({1, 1, 1});
  grow(objectOf(monologBackground), kMonologGrow, this);
  Invoke("TurnOnMonologBttn", kMonologButtonDelay, [this] { TurnOnMonologBttn(); });
}

void MessageWindow::InitializeSpriteAndRect(const std::string& questId) {
  // Text that is no number turns into -1 and is looked up like any other id.
  const boost::json::value* quest = questEntry(eng::json::parseInt64(questId).value_or(-1));
  const Portrait* row = quest ? PortraitOf(eng::json::getString(*quest, "character")) : nullptr;
  if (!row) return;  // the last portrait and name stay
  portrait(monologSprite, row->sprite, row->height);
  if (eng::GameObject* go = objectOf(monologSprite)) go->setLocalPosition(row->position);
  if (monologTitleLabel) monologTitleLabel->setText(Text(row->nameKey));
}

// ---- Dialogue ----

std::string MessageWindow::InitializeText(int window, int questId) {
  for (const DialogTexts& d : kDialogs) {
    if (d.questId != questId) continue;
    // An empty key never reaches Text: window 2 of dialogue 95 gives an empty string, as does a
    // window other than 1 or 2.
    const char* key = window == 1 ? d.first : window == 2 ? d.second : "";
    return *key ? Text(key) : std::string();
  }
  return {};
}

eng::Routine MessageWindow::InitializeDialog(int questId) {
  PlaySound(kOpenSound);
  if (eng::GameObject* go = gameObject(); go && go->localScale() != eng::Vec3{1, 1, 1}) go->setLocalScale({1, 1, 1});
  // Dialogue 0 puts the prince in the first bubble and the others but 95 the princess; 95 changes
  // neither portrait nor name here. The scale of -1 mirrors the picture.
  if (questId == 0) {
    portrait(firstSprite, "HeadPrince2", 220);
    if (eng::GameObject* go = objectOf(firstSprite)) {
      go->setLocalScale({-1, 1, 1});
      go->setLocalPosition({-6.8f, 51.28f, 0});
    }
    if (firstTitleLabel) firstTitleLabel->setText(Text(kPrinceNameKey));
  } else if (questId != 95) {
    portrait(firstSprite, "HeadPrincess2", 230);
    if (eng::GameObject* go = objectOf(firstSprite)) {
      go->setLocalScale({-1, 1, 1});
      go->setLocalPosition({-0.9f, 55.46f, 0});
    }
    if (firstTitleLabel) firstTitleLabel->setText(Text(kPrincessNameKey));
  }
  show(firstDialogButton, false);
  show(secondDialogButton, false);
  show(monolog, false);
  show(dialog, true);
  show(firstDialog, true);
  show(secondDialog, false);
  // A single bubble has its text before it grows; with two, the first text is set only after the
  // first wait.
  if (oneBubble(questId)) {
    show(tutorialTapText, true);
    if (auto* hint = tutorialTapText ? tutorialTapText->GetComponentInChildren<eng::ui::Label>() : nullptr)
      hint->setText(Text(kTapHintKey));
    if (firstDialogLabel) firstDialogLabel->setText(InitializeText(1, questId));
  }
  show(objectOf(dialogFirstBackground), false);
  grow(firstBack, kDialogGrow, this);
  // The steps are spaced by kDialogGrow: first back at once, first bubble after one wait, second
  // back after two, second bubble after three. A single bubble needs only this first wait.
  co_await eng::Wait(kDialogGrow);
  if (oneBubble(questId)) {
    grow(objectOf(dialogFirstBackground), kDialogGrow, this);
    Invoke("TurnOnFirstBttn", kDialogButtonDelay, [this] { TurnOnFirstBttn(); });
    // Leaves secondDialog hidden and its button off.
    co_return;
  }
  if (firstDialogLabel) firstDialogLabel->setText(InitializeText(1, questId));
  show(firstDialogButton, false);
  grow(objectOf(dialogFirstBackground), kDialogGrow, this);
  co_await eng::Wait(kDialogGrow);
  show(secondDialog, true);
  show(objectOf(dialogSecondBackground), false);
  grow(secondBack, kDialogGrow, this);
  co_await eng::Wait(kDialogGrow);
  if (secondDialogLabel) secondDialogLabel->setText(InitializeText(2, questId));
  if (secondTitleLabel) secondTitleLabel->setText(Text(kPrinceNameKey));
  grow(objectOf(dialogSecondBackground), kDialogGrow, this);
  // The button's delay counts from the start of the second bubble's growth, and the coroutine ends
  // without waiting for it.
  Invoke("TurnOnSecondBttn", kDialogButtonDelay, [this] { TurnOnSecondBttn(); });
}

// ---- Buttons ----

namespace {
// Passes only false: this class releases the input lock and does not set it. Without a
// TutorialManager the buttons still appear.
void handInputBack() {
  if (TutorialManager* tm = TutorialManager::instance()) tm->DisableGUI(false);
}
}  // namespace

void MessageWindow::TurnOnMonologBttn() {
  handInputBack();
  show(monologButton, true);
}

void MessageWindow::TurnOnFirstBttn() {
  handInputBack();
  show(firstDialogButton, true);
}

void MessageWindow::TurnOnSecondBttn() {
  handInputBack();
  show(secondDialogButton, true);
}

void MessageWindow::Click() {
  PlaySound(kCloseSound);
  // Hidden before CheckAction: if that call opens this window again, hiding it afterwards would
  // close the new message.
  if (gameObject()) gameObject()->SetActive(false);
  if (TutorialManager* tm = TutorialManager::instance()) tm->CheckAction();
}

}  // namespace sky
