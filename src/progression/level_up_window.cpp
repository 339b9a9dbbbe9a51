/*
 * Runs the window shown when the player gains a level. Initialization fills it from the reward
 * maps and the "storage" data, hides the animated parts, then starts a coroutine that reveals them
 * step by step. CloseWindow hides the object, which leads to OnHidden, where the routine, the
 * picture and the cloned icons are released and the object destroyed; the bonus offer and the
 * other level-dependent follow-ups come after that. objectsToClear collects the clones made along
 * the way, and extraBonuses carries the share reward from Initialization to the share button.
 */
#include "progression/level_up_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <array>

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "minigames/firework_launcher.h"
#include "offers/sales_manager.h"
#include "periphery/login_notice_window.h"
#include "progression/mbox_manager.h"
#include "quests/daily_quest_manager.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "tutorial/tutorial_manager.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Markets are compared as whole texts, so "100" is in the list while "10" is not.
constexpr std::array<std::string_view, 9> kIconMarkets = {"1", "100", "4", "14", "3", "13", "7", "5", "15"};

// The level a "storage" entry opens at: its "level", else "instance"."level"[0], else
// "devel"."req"[0]."l"; nothing when none can be read (an empty "level" reads as none).
std::optional<int> levelOfEntry(const json::object& entry) {
  // A "level" key decides alone once it is present: {"level": "7"} gives 7, while an empty or
  // unreadable text gives nothing even if "instance" holds a level.
  if (const json::value* level = entry.if_contains("level")) {
    const std::string text = eng::json::asString(*level);
    if (text.empty()) return std::nullopt;
    auto n = eng::json::parseInt64(text);
    if (!n) return std::nullopt;
    return int(*n);
  }
  // Gives null for a missing value, a value that is no array and an empty array alike, so both
  // lookups below need one test.
  auto first = [](const json::value* list) -> const json::value* {
    const json::array* a = list ? list->if_array() : nullptr;
    return a && !a->empty() ? &a->front() : nullptr;
  };
  // Unlike "level", an unreadable number here does not end the search; it falls through to the
  // "devel" requirement.
  if (const json::value* v = first(eng::json::path(entry, {"instance", "level"})))
    if (auto n = eng::json::parseInt64(eng::json::asString(*v))) return int(*n);
  if (const json::value* req = first(eng::json::path(entry, {"devel", "req"})))
    if (const json::value* l = eng::json::find(*req, "l"))
      if (auto n = eng::json::parseInt64(eng::json::asString(*l))) return int(*n);
  return std::nullopt;
}

void setActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Switches the widget component and leaves the object active, so its scale can still be tweened.
void setRenderer(eng::GameObject* go, bool on) {
  if (!go) return;
  if (auto* w = go->GetComponent<eng::ui::Widget>()) w->SetEnabled(on);
}

void repositionGrid(eng::GameObject* go) {
  if (!go) return;
  if (auto* g = go->GetComponent<eng::ui::Grid>()) g->Reposition();
}

// Grows GO from scale 0 to its own scale.
void growIn(eng::GameObject* go, float seconds, eng::Ease ease) {
  // The object's scale at the moment of the call becomes the target, so it must be at its full
  // size by then; called halfway through an earlier growth, it would stop at that smaller size.
  if (!go) return;
  const eng::Vec3 own = go->localScale();
  go->setLocalScale({0, 0, 0});
  eng::ui::TweenScale::Begin(go, seconds, own)->method = ease;
}

// Moves GO from local y FROMY up to where it stands.
void riseIn(eng::GameObject* go, float fromY, float seconds, eng::Ease ease) {
  // The resting place is read from the object at the call, so anything that positions it has to
  // run first. Only y is animated; x and z stay as they are.
  if (!go) return;
  const eng::Vec3 own = go->localPosition();
  go->setLocalPosition({own.x, fromY, own.z});
  eng::ui::TweenPosition::Begin(go, seconds, own)->method = ease;
}

}  // namespace

LevelUpWindow* LevelUpWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->levelWindow() : nullptr;
}

void LevelUpWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("levelLabel", levelLabel);
  v.Field("levelTitleLabel", levelTitleLabel);
  v.Field("rewardGridBack", rewardGridBack);
  v.Field("rewardGridBackDecor", rewardGridBackDecor);
  v.Field("rewardGridLabel", rewardGridLabel);
  v.Field("newItemsLabel", newItemsLabel);
  v.Field("confirmButton", confirmButton);
  v.Field("ShareBttnLabel", ShareBttnLabel);
  v.Field("personagesSprite", personagesSprite);
  v.Field("levelUpItem", levelUpItem);
  v.Field("newOpenItem", newOpenItem);
  v.Field("roundCloseBttn", roundCloseBttn);
  v.Field("closeBttn", closeBttn);
  v.Field("okBttn", okBttn);
  v.Field("scroll", scroll);
  v.Field("rewardGrid", rewardGrid);
  v.Field("ribbon", ribbon);
  v.Field("firstOrder", firstOrder);
  v.Field("secondOrder", secondOrder);
  v.Field("personsSprite", personsSprite);
  v.Field("star", star);
  v.Field("particles", particles);
  v.Field("darkBack", darkBack);
  v.Field("fbBaitPanel", fbBaitPanel);
  v.Field("fbBaitBttn", fbBaitBttn);
  v.Field("ShareRewardGrid", ShareRewardGrid);
}

// Prepares the parts that stay for the window's whole life. The three closing buttons share
// CloseWindow, whose closing_ flag absorbs a second press, and the two icon templates are hidden
// because only their clones are meant to be seen.
void LevelUpWindow::Awake() {
  auto bind = [](eng::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    // An object without a button gets one, so a plain picture in the layout can serve as a button
    // too.
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add(std::move(fn));
  };
  bind(okBttn, [this] { CloseWindow(); });
  bind(roundCloseBttn, [this] { CloseWindow(); });
  bind(closeBttn, [this] { CloseWindow(); });
  bind(fbBaitBttn, [this] { OnShareBttnCkick(); });
  setActive(levelUpItem, false);
  setActive(newOpenItem, false);
}

// Null when the window's object carries no launcher; both callers test for it.
FireworkLauncher* LevelUpWindow::launcher() const { return gameObject()->GetComponent<FireworkLauncher>(); }

bool LevelUpWindow::MarketShowsIcon(std::string_view market) {
  return std::find(kIconMarkets.begin(), kIconMarkets.end(), market) != kIconMarkets.end();
}

// Collects id and market of the entries that open exactly at LEVEL: at level 5 an entry of level 4
// is not listed. Hidden entries, collections and market "0" are left out.
std::vector<std::pair<int, std::string>> LevelUpWindow::NewItemsAt(int level) {
  std::vector<std::pair<int, std::string>> found;
  const json::value* storage = App::GetJsonData("storage");
  const json::object* items = storage ? storage->if_object() : nullptr;
  if (!items) return found;
  AssetBundleLoader* bundles = AssetBundleLoader::instance();
  for (const auto& [key, value] : *items) {
    const json::object* entry = value.if_object();
    if (!entry) continue;
    auto text = [&](std::string_view k) {
      const json::value* v = entry->if_contains(k);
      return v ? eng::json::asString(*v) : std::string();
    };
    if (text("visible") == "0" || text("type") == "Collection" || text("market") == "0") continue;
    // Without the bundle loader nothing passes this test, and the list comes back empty.
    if (!bundles || !bundles->ContainsInbundles(key)) continue;
    auto sid = eng::json::parseInt64(key);
    if (!sid) continue;
    // An entry with no readable level yields an empty optional, which equals no number, so it is
    // skipped without a separate check.
    if (levelOfEntry(*entry) == level) found.emplace_back(int(*sid), text("market"));
  }
  return found;
}

// Clones the icon template under a grid, fills in id, picture and count, and attaches the click
// tip. Null when the template or the grid is missing. The clone is registered in objectsToClear,
// so callers need not keep the result.
eng::GameObject* LevelUpWindow::AddReward(eng::GameObject* under, int sid, int count, float scale) {
  if (!levelUpItem || !under) return nullptr;
  eng::GameObject* icon = eng::Instantiate(levelUpItem, under);
  // The template was switched off in Awake, so the clone has to be switched on itself.
  icon->SetActive(true);
  icon->setLocalScale({scale, scale, 1});
  if (auto* item = icon->GetComponent<LevelUpItem>()) {
    item->sid = std::to_string(sid);
    if (item->sprite)
      if (MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
        if (const SpriteAsset* s = sprites->GetSprite(std::to_string(sid))) s->ApplyTo(*item->sprite);
    if (item->titleLabel) item->titleLabel->setText(std::to_string(count));
  }
  auto* tip = icon->GetComponent<ClickTipOnCollider>();
  if (!tip) tip = icon->AddComponent<ClickTipOnCollider>();
  tip->Initialization(gameObject(), sid, false, false);
  objectsToClear.push_back(icon);
  return icon;
}

// Fills the window for the user's current level. BONUSES are shown as rewards; SHAREBONUSES are
// the extra for sharing, and an empty map removes the share button.
void LevelUpWindow::Initialization(const std::map<int, int>& bonuses, const std::map<int, int>& shareBonuses) {
  // A call while the window is already showing is ignored together with its bonuses; otherwise a
  // second set of icons would be added to the first.
  if (gameObject()->activeSelf()) return;
  gameObject()->SetActive(true);
  if (levelTitleLabel) levelTitleLabel->setText(Text(kTitleKey));
  if (rewardGridLabel) rewardGridLabel->setText(Text(kRewardsKey));
  if (newItemsLabel) newItemsLabel->setText(Text(kNewItemsKey));
  if (confirmButton) confirmButton->setText(Text(kOkKey));
  spriteForLoad = kPicture;
  if (personagesSprite && !personagesSprite->Load(spriteForLoad))
    eng::log::warning(std::string("LevelUpWindow: no picture ") + kPicture);

  // The new-items list from its start.
  if (scroll) {
    // Position and clip offset go back to 0 together, so that the visible strip lines up with the
    // list again.
    const eng::Vec3 p = scroll->localPosition();
    scroll->setLocalPosition({0, p.y, p.z});
    if (auto* panel = scroll->GetComponent<eng::ui::Panel>()) panel->clipOffset.x = 0;
  }
  UserController* uc = UserController::instance();
  // Without a user controller the level counts as 0, and the new items are then those listed for
  // level 0.
  const int level = uc ? uc->userLevel : 0;
  if (levelLabel) levelLabel->setText(std::to_string(level));

  for (const auto& [sid, count] : bonuses) AddReward(rewardGrid, sid, count, 1);

  newItems = NewItemsAt(level);

  const std::size_t rewards = bonuses.size();
  // The backing grows with the number of rewards: one gives 260, two give 353, and any other
  // number, zero included, gives 455. The decoration follows the same steps.
  const float back = rewards == 1 ? 260 : rewards == 2 ? 353 : 455;
  const float decor = rewards == 1 ? 290 : rewards == 2 ? 413 : 555;
  if (rewardGridBack) rewardGridBack->SetDimensions(back, 120);
  if (rewardGridBackDecor) rewardGridBackDecor->SetDimensions(decor, 120);

  LayOutNewItems(newItems.size());

  MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  for (const auto& [sid, market] : newItems) {
    // An entry of another market stays in newItems but gets no icon.
    if (!MarketShowsIcon(market) || !newOpenItem || !grid) continue;
    eng::GameObject* icon = eng::Instantiate(newOpenItem, grid.get());
    icon->SetActive(true);
    // Registered before the checks below, so an icon left without a picture is cleared with the
    // others.
    objectsToClear.push_back(icon);
    auto* item = icon->GetComponent<LevelUpItem>();
    if (!item) continue;
    item->sid = std::to_string(sid);
    const SpriteAsset* s = sprites ? sprites->GetSprite(std::to_string(sid)) : nullptr;
    if (!s || !item->sprite) {
      eng::log::warning("LevelUpWindow: no picture for new item " + std::to_string(sid));
      continue;
    }
    s->ApplyTo(*item->sprite);
    MaterialSpriteManager::MakeSpritePerfect(item->sprite, 125, 125);
  }

  if (!shareBonuses.empty()) {
    // Kept for OnShareBttnCkick, which pays out this map. The other branch empties it, so no
    // earlier bonus can remain there.
    extraBonuses = shareBonuses;
    setActive(fbBaitBttn, true);
    // This position is also where the button's later rise ends, since riseIn reads it when the
    // animation reaches the button.
    if (okBttn) okBttn->setLocalPosition({kOkXWithShare, 0, 0});
    if (ShareBttnLabel) ShareBttnLabel->setText(Text(kShareKey));
    for (const auto& [sid, count] : shareBonuses) AddReward(ShareRewardGrid, sid, count, 0.45f);
  } else {
    extraBonuses.clear();
    setActive(fbBaitBttn, false);
    if (okBttn) okBttn->setLocalPosition({0, 0, 0});
  }

  repositionGrid(rewardGrid);
  repositionGrid(ShareRewardGrid);
  // Started under a name so that OnHidden can cancel it if the window closes within the 0.2
  // seconds.
  Invoke("ResetGrid", 0.2, [this] { ResetGrid(); });
  // The parts are hidden before the routine starts; in the reverse order this reset could switch
  // off what the routine had just shown.
  ResetSpecEffect();
  StartCoroutine(SpecEffect(), "SpecEffect");
}

// Places the grid by the number N of new items. Up to three fit without scrolling and each count
// has its own start x: one is centred at 0, two start from -56, three from -125. From four on the
// row starts at -152 and the scroll view is enabled.
void LevelUpWindow::LayOutNewItems(std::size_t n) {
  eng::ui::ScrollView* view = scroll ? scroll->GetComponent<eng::ui::ScrollView>() : nullptr;
  if (view) view->ResetPosition();
  repositionGrid(grid.get());
  eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr;
  auto place = [&](float x, eng::ui::Pivot pivot) {
    if (grid) grid->setLocalPosition({x, 9, 0});
    if (g) g->pivot = pivot;
  };
  if (n == 0) {
    // With no new items the caption is blanked rather than hidden, and the grid keeps its place.
    if (newItemsLabel) newItemsLabel->setText("");
  } else if (n == 1) {
    place(0, eng::ui::Pivot::Center);
  } else if (n == 2) {
    place(-56, eng::ui::Pivot::Left);
  } else if (n == 3) {
    place(-125, eng::ui::Pivot::Left);
  } else {
    place(-152, eng::ui::Pivot::Left);
  }
  if (newItemsLabel && n > 0) newItemsLabel->gameObject()->SetActive(true);
  if (view) view->SetEnabled(n > 3);
}

void LevelUpWindow::ResetGrid() {
  if (scroll)
    if (auto* view = scroll->GetComponent<eng::ui::ScrollView>()) view->ResetPosition();
  repositionGrid(grid.get());
}

// Switches the colliders alone, so a close button can be visible without reacting yet. The OK
// button is not covered.
void LevelUpWindow::SwitchCloseButtons(bool on) {
  for (eng::GameObject* b : {roundCloseBttn, closeBttn})
    if (b)
      if (auto* c = b->GetComponent<eng::ui::WidgetCollider>()) c->SetEnabled(on);
}

// Puts the animated parts into their hidden starting state. Initialization uses it before the
// animation and OnHidden after stopping it.
void LevelUpWindow::ResetSpecEffect() {
  setRenderer(star, false);
  if (levelLabel) levelLabel->SetEnabled(false);
  for (eng::GameObject* go : {personsSprite, firstOrder, secondOrder, scroll, fbBaitPanel, okBttn, particles,
                              roundCloseBttn, closeBttn})
    setActive(go, false);
  SwitchCloseButtons(false);
  if (FireworkLauncher* f = launcher()) f->SetEnabled(false);
}

// Reveals the window over about 1.8 seconds. Counted from the start: the star and level at 0.3,
// the characters at 0.5, the rewards at 0.9, the new items at 1.1, the OK button at 1.5, the share
// panel at 1.6, the particles at 1.8. The tweens are not awaited, so neighbouring steps overlap.
eng::Routine LevelUpWindow::SpecEffect() {
  growIn(darkBack, 0.7f, eng::Ease::OutElastic);
  growIn(ribbon, 0.9f, eng::Ease::OutElastic);
  if (levelTitleLabel) growIn(levelTitleLabel->gameObject(), 1.0f, eng::Ease::OutElastic);
  if (FireworkLauncher* f = launcher()) f->SetEnabled(true);
  co_await eng::Wait(0.3);

  setRenderer(star, true);
  growIn(star, 0.9f, eng::Ease::OutElastic);
  if (levelLabel) {
    levelLabel->SetEnabled(true);
    growIn(levelLabel->gameObject(), 1.0f, eng::Ease::OutElastic);
  }
  co_await eng::Wait(0.2);

  setActive(personsSprite, true);
  riseIn(personsSprite, -200, 0.6f, eng::Ease::InOutBack);
  co_await eng::Wait(0.4);

  setActive(firstOrder, true);
  repositionGrid(rewardGrid);
  riseIn(firstOrder, -450, 0.6f, eng::Ease::OutBack);
  if (roundCloseBttn) {
    roundCloseBttn->SetActive(true);
    // growIn takes the current scale as its target, so the full size is set first; a scale left
    // over from an interrupted growth would otherwise become the final one.
    roundCloseBttn->setLocalScale({1, 1, 1});
    growIn(roundCloseBttn, 1.0f, eng::Ease::OutElastic);
  }
  co_await eng::Wait(0.2);

  setActive(secondOrder, true);
  setActive(scroll, true);
  // Comes before the rise, because riseIn takes the list's position at that moment as the place to
  // stop.
  ResetGrid();
  riseIn(secondOrder, -360, 0.5f, eng::Ease::InOutBack);
  riseIn(scroll, -645, 0.5f, eng::Ease::InOutBack);
  co_await eng::Wait(0.4);

  setActive(okBttn, true);
  riseIn(okBttn, -150, 0.5f, eng::Ease::InOutBack);
  co_await eng::Wait(0.1);

  setActive(fbBaitPanel, true);
  repositionGrid(ShareRewardGrid);
  riseIn(fbBaitPanel, -150, 0.5f, eng::Ease::InOutBack);
  co_await eng::Wait(0.2);

  setActive(particles, true);
  setActive(closeBttn, true);
  // The round button has been visible since 0.9 seconds, but both close buttons react only from
  // here on.
  SwitchCloseButtons(true);
  // The list began its 0.5 second rise 0.7 seconds ago, so this reset no longer competes with the
  // tween.
  ResetGrid();
}

// Closes the other open windows, then registers this one and places it on top.
void LevelUpWindow::OnShown() {
  Window::OnShown();
  if (WindowManager* wm = WindowManager::instance()) {
    // A copy, because a window that closes may take itself off openWindows while the loop is
    // running.
    const std::vector<eng::Handle<eng::GameObject>> open = wm->openWindows;
    for (const auto& h : open)
      // A window already hidden but still listed is in the middle of its own close (a reward that
      // pays the experience of this level): closing it again would run its close twice.
      if (eng::GameObject* go = h.get(); go && go->activeSelf() && go->name() != gameObject()->name())
        if (Window* w = go->GetComponent<Window>()) w->CloseWindow();
  }
  AddToOpenWindows();
  PlaySound(kShowSound);
  // Above the windows open now; the new-items list right above the window.
  if (auto* panel = gameObject()->GetComponent<eng::ui::Panel>()) {
    // The depth grows with the number of open windows: with two counted, the window lies at
    // kPanelDepth + 12 and its list at kPanelDepth + 13.
    panel->depth = kPanelDepth + int(OpenWindowCount()) + 10;
    if (scroll)
      if (auto* list = scroll->GetComponent<eng::ui::Panel>()) list->depth = panel->depth + 1;
  }
  HudOff();
}

// Closes once: the flag is set before anything else, so a second press or a nested call returns at
// once. The follow-ups run after the window is off the list, because several of them ask whether
// any window is still open.
void LevelUpWindow::CloseWindow() {
  if (closing_) return;
  closing_ = true;
  PlaySound(kCloseSound);
  UserController* uc = UserController::instance();
  // Tutorial state and level are read before the object is hidden, since OnHidden may run the
  // tutorial's CheckAction. A phase of -1, or no user controller, counts as no tutorial running.
  const bool tutorialDone = !uc || uc->tutorialPhase == -1;
  const int level = uc ? uc->userLevel : 0;
  gameObject()->SetActive(false);  // OnHidden; the object goes at the end of the frame
  RemoveFromOpenWindows();
  // With another window still open, or a tutorial running, the HUD and the camera are left alone
  // here.
  if (NoWindowOpen() && tutorialDone) {
    HudOn();
    SwitchCamera(false);
  }

  // The gem bank offer of bonus levels: the first listed level that is this one.
  const json::value* money = App::GetJsonData("money");
  const json::array* offers = money ? money->if_array() : nullptr;
  // The levels are read from the first element of "money" only; a missing or empty array simply
  // means no offer.
  const json::value* levels = offers && !offers->empty() ? eng::json::find(offers->front(), "level") : nullptr;
  if (levels && levels->is_array())
    for (const json::value& v : levels->get_array()) {
      // A value that is no number gives an empty optional, which differs from every level, so it
      // is passed over.
      if (eng::json::parseInt64(eng::json::asString(v)) != level) continue;
      UnixTime* clock = UnixTime::instance();
      // The start time is stored before the HUD checks for bonus levels. Without a clock 0 is
      // stored.
      eng::Prefs::SetInt(kBonusTimeKey, int(clock ? clock->GetNowTime() : 0));
      if (TopPanel* hud = TopPanel::instance()) hud->CheckBonuseLevels();
      // The bank opens only when nothing else is on screen; the stored time and the HUD check do
      // not depend on that.
      if (NoWindowOpen()) OpenBankSpecial("Gems");
      break;
    }
  if (level == 5)
    if (MBoxManager* chests = MBoxManager::instance()) chests->DelayedStart();
  SalesManager::instance()->OpenPreLastAction();
  DailyQuestManager::instance()->LoadQuests();
  InvokeCloseWindow();
}

// Undoes what showing the window set up. The cleanup sits here rather than in CloseWindow, so it
// also covers a window that is hidden in another way.
void LevelUpWindow::OnHidden() {
  UnloadSprite();
  if (scroll)
    if (auto* view = scroll->GetComponent<eng::ui::ScrollView>()) view->DisableSpring();
  // The routine and the delayed call are stopped before the reset, or a later step could switch
  // parts back on.
  StopCoroutine("SpecEffect");
  CancelInvoke("ResetGrid");
  ResetSpecEffect();
  ClearObjects();
  UserController* uc = UserController::instance();
  const bool tutorialRuns = uc && uc->tutorialPhase != -1;
  // A running tutorial is told to check its action now that the window is gone; the HUD then stays
  // as it is, and otherwise it comes back on.
  if (tutorialRuns)
    if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->CheckAction();
  RemoveFromOpenWindows();
  if (!tutorialRuns) HudOn();
  if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(this);
  eng::Destroy(gameObject());
}

void LevelUpWindow::UnloadSprite() {
  if (personagesSprite) personagesSprite->Release();
  spriteForLoad.clear();
}

// Ends in one of three ways: offline it shows the no-internet window, logged in it shares, pays
// the bonus and closes, and logged out it opens the login notice while this window stays open.
void LevelUpWindow::OnShareBttnCkick() {
  PlaySound(kCloseSound);
  if (!NetworkManager::checkInternetQuick()) {
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* offline = wm->noInternetWindow()) offline->gameObject()->SetActive(true);
    return;
  }
  SocialNetworking* sn = SocialNetworking::instance();
  if (sn && sn->IsLoggedToFB()) {
    if (SocialFriendsManager* friends = SocialFriendsManager::instance())
      friends->ShareSelf(Text(kShareMessageKey), SocialNetworking::PLAY_MARKET(), "");
    // The icons fly on the HUD's own routine, so they outlive this window.
    if (TopPanel* hud = TopPanel::instance(); hud && ShareBttnLabel)
      hud->StartCoroutine(Treasures::InstantiateBonus(extraBonuses, ShareBttnLabel->gameObject(), true));
    // The bonus goes into the stock here and does not depend on the flying icons, which need the
    // HUD and the label.
    if (Stock* stock = Stock::instance()) stock->AddAll(extraBonuses);
    CloseWindow();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr;
  if (!notice) return;
  notice->gameObject()->SetActive(true);
  notice->Initialization(false, false);
  auto* mine = gameObject()->GetComponent<eng::ui::Panel>();
  // Taking the larger value lifts the notice when it lies too low and never lowers one that is
  // already higher.
  if (auto* panel = notice->gameObject()->GetComponent<eng::ui::Panel>(); panel && mine)
    panel->depth = std::max(panel->depth, kPanelDepth + int(OpenWindowCount()) + 11);
}

// Shows the description of item SID over its icon; without a tip manager or an icon nothing
// happens.
void LevelUpWindow::ShowTipIfPressed(eng::GameObject* item, const std::string& sid) {
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips || !item) return;
  tips->setShowTime(60);
  tips->ShowToolTipBySidAutoDescription(gameObject(), item, sid, {1, 1}, {0, 150});
  // Only a tip that hangs under this very icon is moved to the window; one with another parent
  // stays where it is.
  if (ToolTipWindow* tip = tips->TipRef(); tip && tip->gameObject()->parent() == item)
    tip->gameObject()->SetParent(gameObject(), true);
}

}  // namespace sky
