/*
 * Plays a quest's cutscene as phrases in speech bubbles, moving on with each tap. Initialization
 * reads the phrases into dialogueOrderList, ShowDialogue puts the current one into a bubble, and
 * LeafDialogue steps on or closes the window after the last. curDialogueOrder counts phrases,
 * while indexForClear counts the bubbles used since they were last cleared. Bubbles get their
 * picture paths from the window through GetCharacterSprite, and OnHidden releases the pictures.
 */
#include "quests/dialogue_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "stock/stock_widgets.h"

namespace sky {
using namespace window_services;

namespace {

namespace json = boost::json;

constexpr const char* kHeadFolder = "BigSprites/";

}  // namespace

// ---- A bubble ----

const std::vector<DialogueItem::Speaker>& DialogueItem::Speakers() {
  // Each row holds the personage id, head picture, bubble backing, name key, and the picture's
  // position and size. The name key cannot be worked out from the id: "10" uses personages:15 and
  // "11" uses personages:14. An empty key, as for "9", leaves the name blank.
  static const std::vector<Speaker> speakers = {
      {"1", "HeadZozuda", "SpeechBubbleMainBacking3", "personages:1:name", {-0.77f, 23.5f}, {160, 171}},
      {"2", "MinionIco", "SpeechBubbleMainBacking2", "personages:2:name", {6, 27}, {179, 180}},
      {"3", "HeadDragon", "SpeechBubbleMainBacking2", "personages:3:name", {2.6f, 69.2f}, {170, 272}},
      {"4", "EngineerIco", "SpeechBubbleMainBacking", "personages:4:name", {7.8f, 29.2f}, {175, 186}},
      {"5", "HeadPriscilla", "SpeechBubbleMainBacking2", "personages:5:name", {14.8f, 59.1f}, {241, 242}},
      {"6", "HeadHastur", "SpeechBubbleMainBacking2", "personages:6:name", {-3, 21.22f}, {166, 205}},
      {"7", "KingIco", "SpeechBubbleMainBacking2", "personages:7:name", {1.5f, 26.1f}, {142, 179}},
      {"9", "kitsune", "SpeechBubbleMainBacking2", "", {110, 45.9f}, {239, 217}},
      {"10", "HeadPrince2", "SpeechBubbleMainBacking2", "personages:15:name", {-5.5f, 25.3f}, {137, 175}},
      {"11", "HeadPrincess2", "SpeechBubbleMainBacking3", "personages:14:name", {-0.5f, 32.7f}, {150, 191}},
  };
  return speakers;
}

// Returns null for an unknown id; a found pointer stays valid, as the table is static and
// constant.
const DialogueItem::Speaker* DialogueItem::SpeakerOf(const std::string& personage) {
  for (const Speaker& s : Speakers())
    if (personage == s.personage) return &s;
  return nullptr;
}

void DialogueItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("charackterSprite", charackterSprite);
  v.Field("backSprite", backSprite);
  v.Field("dialogueText", dialogueText);
  v.Field("charackterNameText", charackterNameText);
  v.Field("maxBackHeight", maxBackHeight);
  v.Field("dialogueWindow", dialogueWindow);
}

void DialogueItem::Awake() {
  // Remembers the text's place in the layout; Initialization puts it back there for each phrase.
  if (dialogueText) startTextPos = dialogueText->gameObject()->localPosition();
}

// Pops the bubble in from zero scale. For an unknown speaker only the text changes; picture,
// backing and name stay as they were.
void DialogueItem::Initialization(const std::string& text, const std::string& charackterName) {
  eng::Tweens::ScaleTo(gameObject(), {1, 1, 1}, Window::kPopInSeconds).from(eng::Vec3{0, 0, 0}).owner(this);
  if (dialogueText) {
    dialogueText->gameObject()->setLocalPosition(startTextPos);
    dialogueText->setText(text);
  }
  if (const Speaker* s = SpeakerOf(charackterName))
    GetPerfectSize({s->position.x, s->position.y, 0}, s->size, s->head, s->backing, s->nameKey);
}

void DialogueItem::GetPerfectSize(eng::Vec3 spritePos, eng::Vec2 spriteSize, const std::string& head,
                                  const std::string& backing, const std::string& nameKey) {
  if (charackterNameText) charackterNameText->setText(nameKey.empty() ? std::string() : Text(nameKey));
  if (charackterSprite) {
    const std::string picture = dialogueWindow ? dialogueWindow->GetCharacterSprite(head) : std::string();
    // An empty path means the picture was not found, so the previous speaker's picture is dropped
    // instead of staying on.
    if (picture.empty())
      charackterSprite->Release();
    else
      charackterSprite->Load(picture);
    charackterSprite->SetDimensions(spriteSize.x, spriteSize.y);
    charackterSprite->gameObject()->setLocalPosition(spritePos);
  }
  if (backSprite) backSprite->setSpriteName(backing);
  if (!dialogueText) return;
  // A long phrase keeps the bubble's height and shrinks its text instead.
  dialogueText->setOverflow(eng::ui::Label::Overflow::ResizeHeight);
  // Measured after the switch to ResizeHeight, because a reused bubble may still be shrinking an
  // earlier phrase. With maxBackHeight 120, a text 150 high is shrunk into 120 and one 90 high is
  // left alone; zero or less turns the limit off.
  if (maxBackHeight > 0 && dialogueText->height() > float(maxBackHeight)) {
    dialogueText->setOverflow(eng::ui::Label::Overflow::ShrinkContent);
    dialogueText->setHeight(float(maxBackHeight));
  }
}

void DialogueItem::UnloadSprites() {
  if (charackterSprite) charackterSprite->Release();
}

// ---- The window ----

void DialogueWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("dialogueItems", dialogueItems);
  v.Field("helpLabel", helpLabel);
}

void DialogueWindow::Awake() {
  // The whole window is the control: a tap anywhere steps on.
  BindClick(gameObject(), [this] { LeafDialogue(); });
}

void DialogueWindow::Start() {
  if (helpLabel) helpLabel->setText(Text(kHelpKey));
}

void DialogueWindow::Initialization(const std::string& questID) {
  charackterSprites.clear();
  const json::value* cutscenes = App::GetJsonData("cutscene");
  const json::value* entry = cutscenes ? eng::json::find(*cutscenes, questID) : nullptr;
  if (!entry) return;
  dialogueOrderList.clear();
  Reset();
  if (const json::value* replicas = eng::json::find(*entry, "replicas"))
    LoadDataFromJson(*replicas);
  // An entry without phrases closes the window at once, as there would be nothing to tap through.
  if (dialogueOrderList.empty()) {
    eng::log::error("DialogueWindow: the cutscene of quest " + eng::log::cut(questID) + " has no replicas");
    EndDialogue();
    return;
  }
  ShowDialogue();
}

void DialogueWindow::LoadDataFromJson(const json::value& replicas) {
  if (!replicas.is_object()) return;
  // Phrases play in the order the JSON object holds them, which Boost.JSON keeps as inserted; the
  // keys are not used for sorting.
  for (const auto& [key, replica] : replicas.get_object()) {
    CurDialogue d;
    d.dialogueText = eng::json::getString(replica, "phrase");
    d.needClear = eng::json::getString(replica, "isClear") == "1";
    d.charackterName = eng::json::getString(replica, "personage");
    dialogueOrderList.push_back(std::move(d));
  }
}

void DialogueWindow::Reset() {
  dialogueOrderList.clear();
  indexForClear = 0;
  curDialogueOrder = 0;
  DeactivateDialogueItems();
}

void DialogueWindow::DeactivateDialogueItems() {
  for (DialogueItem* item : dialogueItems)
    if (item) {
      item->gameObject()->SetActive(false);
      // Undoes a partial scale that an interrupted pop-in may have left.
      item->gameObject()->setLocalScale({1, 1, 1});
    }
}

void DialogueWindow::ShowDialogue() {
  if (curDialogueOrder < 0 || curDialogueOrder >= int(dialogueOrderList.size())) return;
  const CurDialogue& r = dialogueOrderList[std::size_t(curDialogueOrder)];
  // At most two bubbles show together. Without "isClear", phrases one and two fill slots 0 and 1;
  // the third finds indexForClear at 2, clears both and starts again at slot 0.
  if (r.needClear || indexForClear > 1) {
    indexForClear = 0;
    DeactivateDialogueItems();
  }
  if (indexForClear < int(dialogueItems.size()))
    if (DialogueItem* slot = dialogueItems[std::size_t(indexForClear)]) {
      slot->gameObject()->SetActive(true);
      slot->Initialization(r.dialogueText, r.charackterName);
    }
  ++indexForClear;
}

void DialogueWindow::LeafDialogue() {
  // Of three phrases the last has index 2, and a tap there closes the window; an empty list closes
  // on the first tap.
  if (curDialogueOrder + 1 >= int(dialogueOrderList.size())) {
    Reset();
    CloseWindow();
    return;
  }
  ++curDialogueOrder;
  ShowDialogue();
}

void DialogueWindow::EndDialogue() {
  Reset();
  CloseWindow();
}

std::string DialogueWindow::GetCharacterSprite(const std::string& spriteName) {
  // Only paths that exist are remembered, so a missing picture is looked up and logged at each
  // request and comes back as an empty string.
  if (!charackterSprites.contains(spriteName)) {
    const std::string path = kHeadFolder + spriteName;
    if (eng::Resources::Exists(path)) charackterSprites[spriteName] = path;
  }
  const auto it = charackterSprites.find(spriteName);
  if (it == charackterSprites.end()) {
    eng::log::error("No Sprites in Dictionary");
    return {};
  }
  return it->second;
}

void DialogueWindow::CloseWindow() { Window::CloseWindow(); }

void DialogueWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  SwitchCamera(true);
  AddToOpenWindows();
}

void DialogueWindow::OnHidden() {
  gameObject()->setLocalScale({1, 1, 1});
  for (DialogueItem* item : dialogueItems)
    if (item) item->UnloadSprites();
  charackterSprites.clear();
  // Must come before the check below, so that this window no longer counts as open; the base
  // OnHidden runs only when no other window remains.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
}

}  // namespace sky
