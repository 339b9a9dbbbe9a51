/*
 * Items in the list hand their language code to the window, which remembers the latest one and
 * hides the ticks; the item then shows its own. Nothing is loaded until the choose button is
 * clicked: ChooseLang checks the code, closes the settings panel, opens the waiting window and
 * asks Lang for the table. ReloadScene runs as Lang's callback, so saving and reloading happen
 * only after the table is in.
 */
#include "core/language_window.h"

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "periphery/settings_window.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "ui/wait_to_load_window.h"

namespace sky {

// ---- ChooseLangWindow ----

void ChooseLangWindow::Start() {
  if (eng::ui::Label* label = chooseBttnLabel.get()) label->setText(Lang::localeDictionary()[kChooseButtonKey]);
  // The key carries this window as owner, which is what lets OnDestroy take the handler off again.
  if (eng::ui::Button* button = chooseBttn.get())
    button->onClick.Add(eng::HandlerKey{this, "ChooseLang"}, [this] { ChooseLang(); });
  if (eng::ui::ScrollView* scroll = scrollView.get(); scroll && scroll->enabled())
    StartCoroutine(LayOutAtEndOfFrame(), "LayOutAtEndOfFrame");
}

eng::Routine ChooseLangWindow::LayOutAtEndOfFrame() {
  // The grid places its items before the scroll view is reset, so the reset works on the finished
  // layout.
  co_await eng::EndOfFrame();
  if (eng::ui::Grid* g = grid.get()) g->Reposition();
  if (eng::ui::ScrollView* scroll = scrollView.get()) scroll->ResetPosition();
}

void ChooseLangWindow::OnDestroy() {
  if (eng::ui::Button* button = chooseBttn.get()) button->onClick.RemoveOwner(this);
}

// Hides the caller's tick too, so an item must call this before it shows its own.
void ChooseLangWindow::SetLang(const std::string& code) {
  twoLettersCode = code;
  eng::GameObject* holder = grid ? grid->gameObject() : gameObject();
  for (ChooseLangItem* item : holder->GetComponentsInChildren<ChooseLangItem>(true)) item->ShowTick(false);
}

void ChooseLangWindow::ChooseLang() {
  if (twoLettersCode == Lang::GetCurrLanguage()) return;
  if (!Lang::IsKnownCode(twoLettersCode)) {
    eng::log::error("ChooseLangWindow: '" + eng::log::cut(twoLettersCode) + "' is not a language code");
    return;
  }
  eng::log::info(twoLettersCode);
  // "CurrentLanguage" is written by Lang once the new table is installed, so a language whose
  // bundle cannot be had never becomes the stored choice.
  if (eng::GameObject* holder = settingsWindow.get())
    if (auto* settings = holder->GetComponent<SettingsWindow>()) settings->OpenClosePanel();
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  // The callback captures nothing and ReloadScene is static, so this window need not be alive when
  // the table arrives.
  Lang::PickLanguage([] { ReloadScene(); }, twoLettersCode);
}

void ChooseLangWindow::ReloadScene() {
  // Saved here, once the new table is in: a language that never arrives changes nothing.
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  if (FriendData* friendData = FriendData::instance(); friendData->isFriendIsland()) friendData->ClearFriendData();
  // Both calls come before LoadScene, so the new scene starts without the old bundle list and
  // configuration.
  AssetBundleLoader::ClearLoadedBundlesList();
  App::ResetGameJson();
  std::string scene = eng::Prefs::GetString("LastSceneName");
  if (scene.empty()) scene = "81";
  eng::SceneManager::LoadScene(scene);
}

void ChooseLangWindow::VisitFields(eng::FieldVisitor& v) {
  // Not the base's fields: its "grid" is the item grid here.
  v.Field("settingsWindow", settingsWindow);
  v.Field("chooseBttnLabel", chooseBttnLabel);
  v.Field("chooseBttn", chooseBttn);
  v.Field("grid", grid);
  v.Field("scrollView", scrollView);
  v.Field("twoLettersCode", twoLettersCode);
}

// ---- ChooseLangItem ----

ChooseLangWindow* ChooseLangItem::window() const { return GetComponentInParent<ChooseLangWindow>(); }

void ChooseLangItem::ShowTick(bool on) {
  if (eng::GameObject* t = tick.get()) t->SetActive(on);
}

void ChooseLangItem::Start() {
  started_ = true;
  if (auto* button = GetComponent<eng::ui::Button>())
    button->onClick.Add(eng::HandlerKey{this, "SetLang"}, [this] { SetLang(); });
  // The current language's item registers itself, so pressing the choose button without another
  // pick ends early in ChooseLang. ShowTick comes last because the window's SetLang has just
  // hidden this tick.
  const bool current = langCode == Lang::GetCurrLanguage();
  if (current)
    if (ChooseLangWindow* w = window()) w->SetLang(langCode);
  ShowTick(current);
}

// Before Start has run this does nothing, as Start sets the tick itself; later it puts the tick
// back on the current language.
void ChooseLangItem::OnEnable() {
  if (started_) ShowTick(langCode == Lang::GetCurrLanguage());
}

void ChooseLangItem::OnDestroy() {
  if (auto* button = GetComponent<eng::ui::Button>()) button->onClick.RemoveOwner(this);
}

void ChooseLangItem::SetLang() {
  if (ChooseLangWindow* w = window()) w->SetLang(langCode);
  ShowTick(true);
}

void ChooseLangItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("langCode", langCode);
  v.Field("langFlag", langFlag);
  v.Field("tick", tick);
}

}  // namespace sky
