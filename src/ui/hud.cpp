#include "ui/hud.h"

#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/templates.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "ui/button_manager.h"
#include "ui/hud_strip_items.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_hooks.h"

namespace sky {

namespace {

using eng::GameObject;
using eng::Vec3;
namespace ui = eng::ui;

constexpr int kDepth = 20;  // below the windows

GameObject* node(const char* name, GameObject* parent, Vec3 pos) {
  GameObject* g = ui::AddChild(parent, name);
  g->setLocalPosition(pos);
  return g;
}

ui::Sprite* sprite(const char* name, GameObject* parent, Vec3 pos, const char* art, float w, float h, int depth) {
  GameObject* g = node(name, parent, pos);
  auto* s = g->AddComponent<ui::Sprite>();
  s->setAtlas(kWindowAtlas);
  s->setSpriteName(art);
  s->setType(ui::SpriteType::Sliced);
  s->SetDimensions(w, h);
  s->setDepth(kDepth + depth);
  return s;
}

ui::Label* label(const char* name, GameObject* parent, Vec3 pos, float w, int size, const std::string& text,
                 eng::Color color = {1, 1, 1, 1}) {
  GameObject* g = node(name, parent, pos);
  auto* l = g->AddComponent<ui::Label>();
  l->SetDimensions(w, float(size) * 1.6f);
  l->setFontSize(size);
  l->setAlignment(ui::Alignment::Center);
  l->setColor(color);
  l->setEffectStyle(ui::Label::Effect::Outline);
  l->setEffectColor({0.25f, 0.15f, 0.05f, 1});
  l->setDepth(kDepth + 10);
  l->setText(text);
  return l;
}

// A slide for the HUD groups: the object's out-of-view place is the tween's end value.
void slide(GameObject* g, Vec3 outOfView, float duration = 0.4f) {
  auto* t = g->AddComponent<ui::TweenPosition>();
  t->from = g->localPosition();
  t->to = outOfView;
  t->duration = duration;
  t->method = eng::Ease::OutCubic;
  t->SetEnabled(false);
}

// A clickable button named NAME (its name picks its action) with a caption.
GameObject* button(const char* name, GameObject* parent, Vec3 pos, const char* art, float w, float h,
                   const std::string& caption, ui::Label** captionOut = nullptr, bool byName = true) {
  ui::Sprite* s = sprite(name, parent, pos, art, w, h, 2);
  GameObject* g = s->gameObject();
  g->AddComponent<ui::WidgetCollider>();
  g->AddComponent<ui::Button>();
  if (byName) g->AddComponent<ButtonManager>();
  ui::Label* l = label("Label", g, {0, 0, 0}, w - 8, 20, caption);
  if (captionOut) *captionOut = l;
  return g;
}

// One counter: an icon plate with a value label, and a bar when asked.
struct Counter {
  GameObject* root = nullptr;
  GameObject* icon = nullptr;
  ui::Label* value = nullptr;
  ui::Sprite* bar = nullptr;
};

Counter counter(const char* name, GameObject* parent, Vec3 pos, const char* iconArt, const char* iconText,
                bool withBar, float width = 200) {
  Counter c;
  c.root = node(name, parent, pos);
  sprite("Back", c.root, {0, 0, 0}, "GreyBttnSliced", width, 48, 0);
  if (withBar) {
    c.bar = sprite("Bar", c.root, {0, 0, 0}, "GreenBttnSliced", width - 8, 40, 1);
    c.bar->setType(ui::SpriteType::Filled);
    c.bar->setFillDirection(ui::FillDirection::Horizontal);
  }
  ui::Sprite* icon = sprite("Icon", c.root, {-width / 2, 0, 0}, iconArt, 60, 60, 3);
  c.icon = icon->gameObject();
  label("IconText", c.icon, {0, 0, 0}, 56, 20, iconText);
  c.value = label("Value", c.root, {12, 0, 0}, width - 40, 24, "0");
  return c;
}

GameObject* stripEntryTemplate(const char* name, GameObject* parent, bool quest) {
  GameObject* g = node(name, parent, {0, 0, 0});
  ui::Sprite* s = sprite("Back", g, {0, 0, 0}, quest ? "PictureFrame" : "YellowBttnSliced", 96, 96, 4);
  s->gameObject()->AddComponent<ui::WidgetCollider>();
  ui::Label* l = label("Label", g, {0, 0, 0}, 90, 20, "");
  l->setColor({0.35f, 0.2f, 0.07f, 1});
  l->setEffectStyle(ui::Label::Effect::None);
  if (quest) {
    auto* item = g->AddComponent<QuestScrollItem>();
    item->label = l;
    ui::Sprite* mark = sprite("New", g, {36, 36, 0}, "RedBttnSliced", 28, 28, 6);
    mark->gameObject()->SetActive(false);
    item->newIcon = mark->gameObject();
  } else {
    g->AddComponent<SaleScrollItem>()->label = l;
  }
  g->SetActive(false);
  return g;
}

// A clipped vertical scroll strip with a grid; returns the grid. CLIP is the clip rectangle in the
// strip's own space (centre and size), which the top panel sets again at its set-up.
ui::Grid* strip(const char* name, GameObject* parent, Vec3 pos, eng::Rect clip, int depth) {
  GameObject* g = node(name, parent, pos);
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = depth;
  panel->clipping = ui::Clipping::SoftClip;
  panel->SetClipRegion(clip.x, clip.y, clip.width, clip.height);
  auto* sv = g->AddComponent<ui::ScrollView>();
  sv->movement = ui::Movement::Vertical;
  GameObject* gridGo = node("Grid", g, {clip.x, clip.y + clip.height / 2 - 60, 0});
  auto* grid = gridGo->AddComponent<ui::Grid>();
  grid->arrangement = ui::Arrangement::Vertical;
  grid->pivot = ui::Pivot::Center;
  grid->cellWidth = 110;
  grid->cellHeight = 110;
  return grid;
}

}  // namespace

void RegisterHudComponents() {
  eng::ComponentTypes::Register<TopPanel>();
  eng::ComponentTypes::Register<InterfaceManager>();
  eng::ComponentTypes::Register<ButtonManager>();
  eng::ComponentTypes::Register<RewardButton>();
  eng::ComponentTypes::Register<QuestScrollItem>();
  eng::ComponentTypes::Register<SaleScrollItem>();
  WindowHooks::get().kostulUpdate = [] {
    if (TopPanel* p = TopPanel::instance()) p->KostulUpdate();
  };
}

TopPanel* BuildHud(GameObject* uiRoot) {
  EnsureWindowArt();
  GameObject* hud = eng::InstantiateResource(kHudTemplate, uiRoot);
  TopPanel* top = hud ? hud->GetComponent<TopPanel>() : nullptr;
  if (!top) {
    eng::log::error("HUD: the template " + std::string(kHudTemplate) + " carries no top panel");
    if (hud) eng::Destroy(hud);
    return nullptr;
  }
  hud->setName("HUD");
  hud->setLocalPosition({0, 0, 0});
  // The template is held inactive, so the panel wakes with the camera of the root it joined.
  if (auto* root = uiRoot->GetComponent<ui::Root>()) top->camera = root->uiCamera();
  hud->SetActive(true);
  return top;
}

TopPanel* BuildHudObjects(GameObject* uiRoot) {
  EnsureWindowArt();
  GameObject* hud = node("HUD", uiRoot, {0, 0, 0});
  hud->SetActive(false);  // wired first, woken once whole
  auto* top = hud->AddComponent<TopPanel>();
  if (auto* root = uiRoot->GetComponent<ui::Root>()) top->camera = root->uiCamera();

  // Left top: level and experience, with the quest strip below.
  GameObject* expGo = node("ExpGroup", hud, {-225, 595, 0});
  Counter expC = counter("Exp", expGo, {20, 0, 0}, "YellowBttnSliced", "", true, 220);
  top->exp = expC.icon;
  top->expLabel = expC.value;
  top->expProgressBar = expC.bar;
  top->userLevel = label("Level", expC.icon, {0, 0, 0}, 56, 24, "1");
  slide(expGo, {-225, 900, 0});

  ui::Grid* quests = strip("QuestStrip", hud, {110, 200, 0}, {-410, 72, 324, 412}, kDepth + 2);
  top->questsGrid = quests;
  top->questScrollItemTemplate = stripEntryTemplate("QuestEntry", hud, true);
  GameObject* questGroup = quests->gameObject()->parent();
  slide(questGroup, {-190, 200, 0});

  // Centre top: workers, with the achievement popup in its place.
  GameObject* furryGo = node("TopCentrGroup", hud, {15, 595, 0});
  Counter furryC = counter("FurryBar", furryGo, {0, 0, 0}, "GreenBttnSliced", "W", false, 150);
  // The popup takes the workers counter's place while it shows.
  slide(furryC.root, {0, 120, 0}, 0.5f);
  furryC.root->AddComponent<ui::WidgetCollider>();
  furryC.root->AddComponent<ui::Button>();
  furryC.root->AddComponent<ButtonManager>();
  top->furryLabel = furryC.value;
  GameObject* popup = node("AchievementPopup", furryGo, {0, 120, 0});
  sprite("Back", popup, {0, 0, 0}, "TitleBar", 260, 56, 5);
  top->getAchievementLabel = label("Label", popup, {0, 0, 0}, 250, 20, "");
  slide(popup, {0, 0, 0}, 0.5f);
  popup->SetActive(false);
  top->getAchievementPanel = popup;
  slide(furryGo, {15, 900, 0});

  // Right top: energy, coins and gems, with the offer strip below.
  GameObject* coinsGo = node("CoinsGroup", hud, {0, 0, 0});
  GameObject* coinsRow = node("Currencies", coinsGo, {235, 595, 0});
  Counter honey = counter("HoneyBar", coinsRow, {0, 0, 0}, "GreenBttnSliced", "E", true, 190);
  honey.root->AddComponent<ui::WidgetCollider>();
  honey.root->AddComponent<ui::Button>();
  honey.root->AddComponent<ButtonManager>();
  top->efir = honey.icon;
  top->honeyLabel = honey.value;
  top->honeyProgressBar = honey.bar;
  auto* flash = honey.value->gameObject()->AddComponent<ui::TweenColor>();
  flash->from = {1, 0.9f, 0.3f, 1};
  flash->to = {1, 1, 1, 1};
  flash->duration = 0.6f;
  flash->SetEnabled(false);
  Counter coinsC = counter("Coins", coinsRow, {-460, -66, 0}, "YellowBttnSliced", "$", false, 200);
  top->coins = coinsC.icon;
  top->coinsLabel = coinsC.value;
  Counter gems = counter("Gems", coinsRow, {-220, -66, 0}, "RedBttnSliced", "G", false, 170);
  top->rubies = gems.icon;
  top->gemsLabel = gems.value;
  for (Counter* c : {&coinsC, &gems}) {
    c->root->AddComponent<ui::WidgetCollider>();
    c->root->AddComponent<ui::Button>();
    c->root->AddComponent<ButtonManager>();
  }
  top->bankCoinsBonusMark = sprite("BonusMark", coinsC.root, {90, 22, 0}, "RedBttnSliced", 26, 26, 6)->gameObject();
  top->bankGemsBonusMark = sprite("BonusMark", gems.root, {75, 22, 0}, "RedBttnSliced", 26, 26, 6)->gameObject();
  top->bankCoinsBonusMark->SetActive(false);
  top->bankGemsBonusMark->SetActive(false);
  slide(coinsRow, {235, 900, 0});

  ui::Grid* sales = strip("OfferStrip", coinsGo, {-71, 300, 0}, {371, 11, 390, 396}, kDepth + 2);
  top->salesGrid = sales;
  top->saleScrollItemTemplate = stripEntryTemplate("OfferEntry", hud, false);
  slide(sales->gameObject()->parent(), {229, 300, 0});

  // The reward button, shared by the timed reward, chests and rating.
  GameObject* reward = node("RewardButton", coinsGo, {300, 0, 0});
  auto* rewardIcon = sprite("Icon", reward, {0, 0, 0}, "YellowBttnSliced", 90, 90, 3);
  reward->AddComponent<ui::WidgetCollider>();
  rewardIcon->gameObject()->AddComponent<ui::WidgetCollider>();
  reward->AddComponent<ui::Button>();
  auto* rb = reward->AddComponent<RewardButton>();
  rb->icon = rewardIcon;
  rb->timerLabel = label("Timer", reward, {0, -56, 0}, 120, 18, "");
  rb->rewardLabel = label("Caption", reward, {0, 56, 0}, 140, 18, "");
  rb->shine = sprite("Shine", reward, {0, 0, 0}, "GreenBttnSliced", 104, 104, 2)->gameObject();
  rb->shine->SetActive(false);
  reward->SetActive(false);
  top->rewardButton = rb;
  slide(reward, {560, 0, 0});

  // Achievements and collections counters, the stock button's badge.
  // Bottom row of buttons.
  GameObject* bottom = node("BottomGroup", hud, {0, -585, 0});
  ui::Label* cap = nullptr;
  button("ButtonShowWindow", bottom, {-270, 0, 0}, "GreenBttnSliced", 130, 90, "", &cap);
  top->shopLabel = cap;
  button("MapButton", bottom, {-135, 0, 0}, "YellowBttnSliced", 130, 90, "", &cap);
  top->mapLabel = cap;
  GameObject* stockBtn = button("ButtonOpenStockUpgrade", bottom, {0, 0, 0}, "YellowBttnSliced", 130, 90, "", &cap);
  stockBtn->GetComponent<ButtonManager>()->needTween = false;
  top->stockLabel = cap;
  top->stock = stockBtn;
  top->islandStock = stockBtn;
  top->stockShine = sprite("Shine", stockBtn, {0, 0, 0}, "GreenBttnSliced", 140, 100, 1)->gameObject();
  top->stockShine->SetActive(false);
  top->roundForStock = sprite("Badge", stockBtn, {55, 40, 0}, "RedBttnSliced", 34, 34, 6)->gameObject();
  top->labelForStock = label("Count", top->roundForStock, {0, 0, 0}, 32, 18, "");
  top->roundForStock->SetActive(false);
  GameObject* ach = button("ButtonOpenAchivementsWindow", bottom, {135, 0, 0}, "YellowBttnSliced", 130, 90, "", &cap);
  top->rewardsLabel = cap;
  top->achCountObj = sprite("Badge", ach, {55, 40, 0}, "RedBttnSliced", 34, 34, 6)->gameObject();
  top->achLabel = label("Count", top->achCountObj, {0, 0, 0}, 32, 18, "0");
  GameObject* coll = button("ButtonOpenCollectionWindow", bottom, {270, 0, 0}, "YellowBttnSliced", 130, 90, "", &cap);
  top->collectionsLabel = cap;
  top->collCountObj = sprite("Badge", coll, {55, 40, 0}, "RedBttnSliced", 34, 34, 6)->gameObject();
  label("Count", top->collCountObj, {0, 0, 0}, 32, 18, "0");
  top->collCountObj->SetActive(false);
  top->bottomButtons = {bottom};
  slide(bottom, {0, -900, 0});

  // Settings and event buttons on the right edge.
  GameObject* settings = button("SettingsButton", hud, {310, -470, 0}, "GreyBttnSliced", 80, 80, "...");
  top->settingsButtonHome = settings;
  auto* settingsSlide = settings->AddComponent<ui::TweenPosition>();
  settingsSlide->from = settings->localPosition();
  settingsSlide->to = settings->localPosition();
  settingsSlide->SetEnabled(false);
  top->showEventButton = button("EventButton", hud, {310, -370, 0}, "RedBttnSliced", 80, 80, "!", nullptr, false);
  top->showEventButton->GetComponent<ui::Button>()->onClick.Add([top] { top->EventButtonPress(); });
  top->showEventButton->SetActive(false);

  // Friends: the button, the panel it opens and the panel that stands in its place while closed.
  GameObject* friendBtn = button("SwitchFriendPanel", hud, {-310, -470, 0}, "GreenBttnSliced", 80, 80, "", &cap);
  top->friendsLabel = cap;
  slide(friendBtn, friendBtn->localPosition(), 0.4f);
  GameObject* notFriend = node("AddFriendsPanel", hud, {-60, -470, 0});
  sprite("Back", notFriend, {0, 0, 0}, "WindowBg", 380, 90, 1);
  top->addMeLabel = label("Label", notFriend, {0, 0, 0}, 360, 22, "");
  top->addMeLabel->setColor({0.35f, 0.2f, 0.07f, 1});
  top->addMeLabel->setEffectStyle(ui::Label::Effect::None);
  slide(notFriend, {-60, -900, 0});
  GameObject* friendPanelGo = node("FriendsPanel", hud, {-60, -470, 0});
  sprite("Back", friendPanelGo, {0, 0, 0}, "WindowBg", 380, 90, 1);
  slide(friendPanelGo, friendPanelGo->localPosition());
  top->friendPanel = friendPanelGo;

  // Stop-work button (moved with the friends panel), hold and home buttons of treasure islands.
  top->stopButton = button("StopButton", hud, {310, -309, 0}, "RedBttnSliced", 80, 60, "", nullptr, false);
  top->stopButton->SetActive(false);
  top->holdButton = button("HoldButton", hud, {-310, -370, 0}, "GreyBttnSliced", 80, 80, "", &cap, false);
  top->holdLabel = cap;
  top->holdButton->SetActive(false);
  top->homeButton = button("HomeButton", hud, {-310, -270, 0}, "GreenBttnSliced", 80, 80, "", &cap, false);
  top->homeButtonLabel = cap;
  sprite("Glow", top->homeButton, {0, 0, 0}, "YellowBttnSliced", 96, 96, 1)->gameObject()->SetActive(false);
  top->homeButton->SetActive(false);
  GameObject* travel = node("TravelStock", hud, {0, -480, 0});
  top->travelStockLabel = label("Label", travel, {0, 0, 0}, 200, 20, "");
  travel->SetActive(false);

  // The choose-a-worker tip.
  top->chooseFurryTip = node("ChooseFurryTip", hud, {0, 300, 0});
  sprite("Back", top->chooseFurryTip, {0, 0, 0}, "WindowBg", 420, 70, 5);
  label("Label", top->chooseFurryTip, {0, 0, 0}, 400, 22, "")->setColor({0.35f, 0.2f, 0.07f, 1});
  top->chooseFurryTip->SetActive(false);

  // The groups of the scene's HUD switch.
  InterfaceManager* im = hud->AddComponent<InterfaceManager>();
  im->CoinsGroup = {coinsRow, sales->gameObject()->parent(), reward};
  im->TopCentrGroup = {furryGo};
  im->ExpGroup = {expGo, questGroup};
  im->BottomGroup = {bottom};
  im->friendBtn = friendBtn;
  im->friendPanel = friendPanelGo;
  im->additionalPanel = notFriend;

  hud->SetActive(true);
  return top;
}

}  // namespace sky
