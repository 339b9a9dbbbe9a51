/*
 * Fills and runs the two windows of the pets: one shows a pet's joy with buttons to feed it or
 * play, the other shows how many uses a toy or food has left. The unit opens its window and passes
 * the values through Init; the pet also passes two callbacks, which the buttons run after closing
 * the window. The windows keep no pointer to the unit, and look up pictures and joy counts by id.
 */
#include "workers/pet_windows.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "ui/interface_manager.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/pet.h"

namespace sky {

using namespace window_services;

namespace {

// The two pet sizes are handed over as width then height, the reverse of their order here.
constexpr float kPetPictureHigh = 155, kPetPictureWide = 124, kItemPicture = 110;

const boost::json::value* storageEntry(const std::string& sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

// Shows the good SID's picture in SLOT; true when there is one.
bool showPicture(eng::ui::Sprite* slot, const std::string& sid) {
  if (!slot) return false;
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  const SpriteAsset* asset = m ? m->GetSprite(std::string_view(sid)) : nullptr;
  // Without an asset the slot keeps the picture it had, and the false result makes the callers
  // skip the sizing.
  if (asset) asset->ApplyTo(*slot);
  return asset != nullptr;
}

void setShown(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// ---- PetWindow ----

PetWindow* PetWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<PetWindow>(kTemplateName) : nullptr;
}

void PetWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("petSprite", petSprite);
  v.Field("progressBarSprite", progressBarSprite);
  v.Field("titleLabel", titleLabel);
  v.Field("feedLabel", feedLabel);
  v.Field("playLabel", playLabel);
  v.Field("progressBarLabel", progressBarLabel);
  v.Field("countLabel", countLabel);
  v.Field("playDescriptionLabel", playDescriptionLabel);
  v.Field("feedDescriptionLabel", feedDescriptionLabel);
  v.Field("feedShine", feedShine);
  v.Field("playShine", playShine);
  v.Field("constHappiness", constHappiness);
  v.Field("feedButton", feedButton);
  v.Field("playButton", playButton);
  v.Field("helpButton", helpButton);
  v.Field("closeButton", closeButton);
}

void PetWindow::Awake() {
  production_ui::OnButton(feedButton, [this] { FeedClick(); });
  production_ui::OnButton(playButton, [this] { PlayClick(); });
  production_ui::OnButton(helpButton, [this] { HelpClick(); });
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void PetWindow::Start() {
  production_ui::SetText(progressBarLabel, Text("flash:1477924219006"));
  production_ui::SetText(playDescriptionLabel, Text("flash:1505920399856"));
  production_ui::SetText(feedDescriptionLabel, Text("flash:1505920357802"));
}

void PetWindow::Init(int progressBarValue, int sid, const std::string& toySid, const std::string& foodSid,
                     std::function<void()> onPlay, std::function<void()> onFeed) {
  petSid = sid;
  OnPlayButtonClick = std::move(onPlay);
  OnFeedButtonClick = std::move(onFeed);
  // A good whose count is "15" gives "+15"; one with no storage entry gives a bare "+".
  const auto plus = [](const std::string& item) {
    const boost::json::value* e = storageEntry(item);
    return "+" + (e ? eng::json::getString(*e, "count") : std::string());
  };
  production_ui::SetText(feedLabel, plus(foodSid));
  production_ui::SetText(playLabel, plus(toySid));
  if (showPicture(petSprite, std::to_string(sid)))
    MaterialSpriteManager::MakeSpritePerfectBigger(petSprite, kPetPictureWide, kPetPictureHigh);
  // No pet is passed, so the bar is set whichever unit is picked.
  UpdateProgressBar(progressBarValue, nullptr);
  const boost::json::value* entry = storageEntry(std::to_string(sid));
  // The title in storage is a text key, looked up here. Without an entry the label is emptied, so
  // nothing of an earlier pet remains.
  production_ui::SetText(titleLabel, entry ? Text(eng::json::getString(*entry, "title")) : std::string());
  CheckButtonShine();
}

void PetWindow::UpdateProgressBar(int happiness, const Pet* curPet) {
  // A call that names its pet is ignored while a different pet is picked, so one pet's change does
  // not overwrite another's bar. If no pet is picked, the update goes through.
  if (curPet) {
    const App* app = App::instance();
    eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
    const Pet* pickedPet = picked ? picked->GetComponentInChildren<Pet>() : nullptr;
    if (pickedPet && pickedPet != curPet) return;
  }
  // Negative joy shows as 0. A joy of 40 fills 0.4 of the bar and reads "40/100"; the text is not
  // capped above 100.
  const int joy = happiness < 0 ? 0 : happiness;
  if (progressBarSprite) progressBarSprite->setFillAmount(float(joy) / 100.f);
  production_ui::SetText(countLabel, std::to_string(joy) + "/100");
}

void PetWindow::CheckButtonShine() {
  // Both are put out first, as a shine from an earlier opening would otherwise stay. If both
  // quests are open, 502 wins and the feed shine alone is lit.
  setShown(feedShine, false);
  setShown(playShine, false);
  const QuestManager* q = QuestManager::instance();
  if (!q) return;
  if (q->openQuests.ContainsKey("502"))
    setShown(feedShine, true);
  else if (q->openQuests.ContainsKey("506"))
    setShown(playShine, true);
}

void PetWindow::FeedClick() {
  // The callback is copied so that it survives whatever closing does to the member. It runs after
  // the close because it may open another window, the stock for example.
  const std::function<void()> run = OnFeedButtonClick;
  CloseWindow();
  if (run) run();
}

void PetWindow::PlayClick() {
  const std::function<void()> run = OnPlayButtonClick;
  CloseWindow();
  if (run) run();
}

void PetWindow::HelpClick() {
  WindowManager* wm = WindowManager::instance();
  if (TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr) {
    help->gameObject()->SetActive(true);
    help->Init("petHelp");
  }
  // The window closes even when there is no help window to show.
  CloseWindow();
}

void PetWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void PetWindow::OnHidden() {
  // A scale under 1 means the window was hidden before it reached full size. The tween is stopped
  // first, or it could go on changing the scale after the reset.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
}

// ---- PetToyFoodWindow ----

PetToyFoodWindow* PetToyFoodWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<PetToyFoodWindow>(kTemplateName) : nullptr;
}

void PetToyFoodWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("okButtonLabel", okButtonLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("leftCountLabel", leftCountLabel);
  v.Field("foodToySprite", foodToySprite);
  v.Field("foodToyTargetSprite", foodToyTargetSprite);
  v.Field("okButton", okButton);
}

void PetToyFoodWindow::Awake() { production_ui::OnButton(okButton, [this] { CloseWindow(); }); }

void PetToyFoodWindow::Start() { production_ui::SetText(okButtonLabel, Text("flash:1382952380242")); }

void PetToyFoodWindow::Init(const std::string& title, const std::string& description, int leftCount,
                            const std::string& itemSid, const std::string& petSid) {
  // Text is applied to the title alone, because the description arrives already looked up.
  production_ui::SetText(titleLabel, Text(title));
  production_ui::SetText(descriptionLabel, description);
  production_ui::SetText(leftCountLabel, std::to_string(leftCount));
  if (showPicture(foodToySprite, itemSid)) MakeCuteSprite(foodToySprite);
  if (showPicture(foodToyTargetSprite, petSid)) MakeCuteSprite(foodToyTargetSprite);
}

void PetToyFoodWindow::MakeCuteSprite(eng::ui::Sprite* spritForCute) {
  MaterialSpriteManager::MakeSpritePerfect(spritForCute, kItemPicture, kItemPicture);
}

void PetToyFoodWindow::OnShown() {
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void PetToyFoodWindow::OnHidden() {
  Window::OnHidden();
  if (Unit* picked = Unit::Picked()) picked->MoveFromUnit();
  RemoveFromOpenWindows();
  // Undoes the SwitchOffInterface call made by PetToyFood::OpenWindow.
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

}  // namespace sky
