/*
 * Builds the build shop's window, fills its groups and shows a long item list with a small ring of
 * rows. Awake creates the widgets, and Start fills the groups a frame later. Choosing a tab or
 * category sets activeGroup, and SetGroupActive lays the rows over its beginning; Update then
 * moves single rows from one end to the other as the list scrolls. These share pickedSid, the grid
 * thresholds and the two limits, which have to change together. The tutorial functions lock the
 * controls on opening and release them on closing.
 */
#include "shop/shop_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/asset_bundle_loader.h"
#include "core/locale.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "shop/shop_item.h"
#include "shop/shop_look.h"
#include "shop/shop_widgets.h"
#include "progression/help_manager.h"
#include "progression/helper.h"
#include "stock/material_search.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/tips_controller.h"
#include "ui/small_tweens.h"
#include "ui/interface_manager.h"
#include "ui/lithe_window.h"
#include "ui/tabs.h"
#include "ui/ui_objects_pool.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace ui = eng::ui;

namespace {

constexpr float kAnchorX = 60;  // where the window slides to without a "ShopAnchor" object
constexpr int kShopWindowDepth = 120;
// Indexed by tab number, so the order has to follow the market table behind MarketOfTab: place 4
// is "Decor" because tab 4 has the code "3".
const char* const kTabNames[] = {"Buildings", "Production", "Plants", "Animals", "Decor", "Important", "Resources"};
const char* const kTabArt[] = {"GreenBttnSliced", "YellowBttnSliced", "GreenBttnSliced", "YellowBttnSliced",
                               "GreenBttnSliced", "RedBttnSliced", "YellowBttnSliced"};

}  // namespace

void ShopWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("backgrounds", backgrounds);
  v.Field("tweenPositions", tweenPositions);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("title", title);
  v.Field("mainGrid", mainGrid);
  v.Field("decorCategory", decorCategory);
  v.Field("cellHeight", cellHeight);
}

// A mainGrid that is already set means the window has its layout, and nothing is built. BuildLook
// sets mainGrid itself.
void ShopWindow::Awake() {
  if (!mainGrid) BuildLook();
}

// Only picks the ids; the rows change with the next SetGroupActive. An unknown name leaves
// activeGroup as it was.
void ShopWindow::setActiveGroupIds(const std::string& dict) {
  static const std::pair<const char*, const char*> kDicts[] = {
      {"buildings", "14"}, {"production", "4"}, {"fruitPlants", "15"}, {"animals", "5"},
      {"decor", "3"},      {"important", "7"},  {"resources", "13"}};
  for (auto& [name, market] : kDicts)
    if (dict == name) activeGroup = groups[market];
}

// Creates the whole window in code, from back to front by depth: the tabs lie below
// kShopWindowDepth, the list's panel above it and the row contents higher still. It only creates
// and connects objects; items arrive later through SetGroupActive.
void ShopWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  backgrounds = {shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 600, 1180, kShopWindowDepth)->gameObject()};
  // The title plate slides in over the window's top from the right, and out again.
  eng::GameObject* titleAnchor = shop_look::Node("TitleAnchor", root, {-kTitleShownX, 560, 0});
  // The anchor stands at -kTitleShownX, so when OnShown moves the plate to a local x of
  // kTitleShownX the two cancel out and the title is centred on the window.
  eng::GameObject* plate =
      shop_look::Plate("TitlePlate", titleAnchor, {kTitleHiddenX, 0, 0}, "TitleBar", 420, 70, kShopWindowDepth + 2)->gameObject();
  title = plate;
  titleLabel = shop_look::Text("Title", plate, {0, 0, 0}, 400, 32, kShopWindowDepth + 4);
  descriptionLabel = shop_look::Text("Description", root, {0, 500, 0}, 540, 20, kShopWindowDepth + 4);
  closeCollider = shop_look::Button("CloseButton", root, {270, 560, 0}, "RedBttnSliced", 64, 64, kShopWindowDepth + 6,
                                    [this] { HideWindow(); });
  if (ui::Label* x = closeCollider->GetComponentInChildren<ui::Label>()) x->setText("X");
  tweenPositions = {closeCollider.get()};
  // The tabs down the left edge.
  eng::GameObject* tabsRoot = shop_look::Node("Tabs", root, {-360, 390, 0});
  // A tab's place in this list must equal its market's tab number, since SetTab takes the result
  // of DecodeMarket as an index.
  std::vector<ChangeButtonSprite*> made;
  for (int i = 0; i < 7; ++i) {
    ui::Sprite* back = shop_look::Plate(kTabNames[i], tabsRoot, {0, -i * 120.f, 0}, "Tab", 144, 90, kShopWindowDepth - 2);
    eng::GameObject* g = back->gameObject();
    g->AddComponent<ui::WidgetCollider>();
    auto* tab = g->AddComponent<ChangeButtonSprite>();
    tab->backSprite = back;
    tab->groupName = MarketOfTab(i);
    tab->startPosition = g->localPosition();  // a tab made inactive before its first frame stays in place
    tab->containCategories = tab->groupName == "3";  // the decor tab shows its sub-categories first
    // The caption keeps to the part of the tab that shows beside the window, also when the active
    // tab stands 10 to the left (a longer word shrinks to fit).
    ui::Label* caption = shop_look::Text("Caption", g, {6, 0, 0}, 112, 18, kShopWindowDepth);
    caption->setText(kTabNames[i]);
    (void)kTabArt;
    made.push_back(tab);
  }
  // Each tab gets the full list of its siblings, so this has to wait until all seven exist.
  for (ChangeButtonSprite* t : made) t->buttons = made;
  Tabs = made;
  // The list: a clipped, vertically scrolled panel with the ring of rows.
  // The list keeps its own place (-225, 40) inside an anchor at the window's top.
  eng::GameObject* listAnchor = shop_look::Node("ListAnchor", root, {0, 340, 0});
  eng::GameObject* list = shop_look::Node("MainGrid", listAnchor, {-225, 40, 0});
  auto* panel = list->AddComponent<ui::Panel>();
  panel->depth = kShopWindowDepth + 1;
  panel->clipping = ui::Clipping::SoftClip;
  // The list stands at x -225 and the row plates at 225 inside it, so region and rows are centred
  // on the window.
  panel->SetClipRegion(225, -370, 580, 940);
  auto* sv = list->AddComponent<ui::ScrollView>();
  sv->movement = ui::Movement::Vertical;
  sv->restrictWithinPanel = true;
  mainGrid = list;
  // The ring holds kRows rows however long a group is; Update reuses them as the list scrolls.
  auto* ring = list->AddComponent<UIObjectsPool>();
  pool = ring;
  for (int i = 0; i < kRows; ++i) {
    std::string name = "ShopItem" + std::to_string(i);
    // Rows start one cellHeight apart, downwards from 0, the same places SetGroupActive gives
    // them.
    eng::GameObject* row = shop_look::Node(name.c_str(), list, {0, -i * cellHeight, 0});
    ui::Sprite* back = shop_look::Plate("Back", row, {225, 0, 0}, "PictureFrame", 540, 180, kShopWindowDepth + 2);
    row->AddComponent<ui::Widget>()->SetDimensions(540, 180);
    row->AddComponent<ui::WidgetCollider>();
    auto* item = row->AddComponent<ShopItem>();
    item->shopWindow = this;
    item->backSprite = back;
    item->itemSprite = shop_look::Plate("Picture", row, {40, 0, 0}, "PictureFrame", 128, 144, kShopWindowDepth + 4);
    item->nameLabel = shop_look::Text("Name", row, {270, 55, 0}, 300, 24, kShopWindowDepth + 6);
    item->unitsCountLabel = shop_look::Text("Count", row, {430, 55, 0}, 120, 20, kShopWindowDepth + 6);
    item->priceLabel = shop_look::Text("Price", row, {300, -38, 0}, 200, 26, kShopWindowDepth + 6);
    item->priceIcon = shop_look::Plate("PriceIcon", row, {190, -38, 0}, "YellowBttnSliced", 40, 40, kShopWindowDepth + 6);
    item->openLevelLabel = shop_look::Text("Level", row, {270, 10, 0}, 300, 20, kShopWindowDepth + 6, {1, 0.5f, 0.4f, 1});
    ui::Label* openCaption = nullptr;
    // The handler keeps a plain pointer to the item, which sits on the row that also holds this
    // button.
    item->openButton = shop_look::Button("OpenButton", row, {420, -38, 0}, "RedBttnSliced", 150, 56, kShopWindowDepth + 6,
                                         [item] { item->OpenItem(); }, &openCaption);
    openCaption->setText(Locale::e_("flash:1382952379890"));
    item->openPriceLabel = shop_look::Text("OpenPrice", item->openButton.get(), {0, -40, 0}, 140, 18, kShopWindowDepth + 8);
    ui::Label* findCaption = nullptr;
    item->findButton = shop_look::Button("FindButton", row, {400, -38, 0}, "GreenBttnSliced", 170, 56, kShopWindowDepth + 6,
                                         [item] { item->FindItem(); }, &findCaption);
    item->findButtonLabel = findCaption;
    ui::Label* buyCaption = nullptr;
    // Created without a handler, because the control that handles the click does not exist yet; it
    // is connected further down, once buyUi is there.
    eng::GameObject* buy = shop_look::Button("BuyToStock", row, {430, 10, 0}, "GreenBttnSliced", 130, 50, kShopWindowDepth + 6,
                                             nullptr, &buyCaption);
    item->buyToStockButton = buy;
    item->buyToStockLabel = buyCaption;
    item->buyToStockLabelCost = shop_look::Text("Cost", buy, {0, -34, 0}, 120, 16, kShopWindowDepth + 8);
    // The picture's press feedback: it lifts, and an arrow points out of the shop.
    auto* press = row->AddComponent<ShopSpriteTween>();
    press->tweenObject = item->itemSprite->gameObject();
    ui::Label* arrow = shop_look::Text("ArrowSprite", row, {-50, 0, 0}, 60, 40, kShopWindowDepth + 8);
    arrow->setText("<<");
    arrow->gameObject()->SetActive(false);
    press->ArrowSprite = arrow->gameObject();
    item->spriteTween = press;
    // The tooltip buttons on the picture's bottom corners (a tip opens upwards, inside the list): what
    // the item is, and its description.
    eng::GameObject* info = shop_look::Button("InfoButton", row, {95, -60, 0}, "YellowBttnSliced", 44, 44, kShopWindowDepth + 8,
                                              nullptr);
    if (ui::Label* i = info->GetComponentInChildren<ui::Label>()) i->setText("i");
    info->AddComponent<ShopItemTip>()->shopItem = item;
    eng::GameObject* about = shop_look::Button("AboutButton", row, {-15, -60, 0}, "YellowBttnSliced", 44, 44,
                                               kShopWindowDepth + 8, nullptr);
    if (ui::Label* q = about->GetComponentInChildren<ui::Label>()) q->setText("?");
    about->AddComponent<ClickShopTip>()->shopItem = item;
    auto* buyUi = row->AddComponent<ShopItemBuyUI>();
    buyUi->shopItem = item;
    buyUi->BuyButton = buy;
    buyUi->priceIcon = shop_look::Plate("PriceIcon", buy, {-46, -34, 0}, "YellowBttnSliced", 31, 31, kShopWindowDepth + 8);
    if (auto* b = buy->GetComponent<ui::Button>()) b->onClick.Add([buyUi] { buyUi->BuyItem(); });
    // At 556 by 196 the glow stands out 8 units on each side of the 540 by 180 plate, and its
    // depth puts it just behind that plate, so it shows as a rim.
    eng::GameObject* glowObj = shop_look::Plate("Glow", row, {225, 0, 0}, "YellowBttnSliced", 556, 196, kShopWindowDepth + 1)->gameObject();
    glowObj->SetActive(false);
    item->glow = glowObj;
    ring->pooledObjects.emplace_back(row);
  }
  // The decor sub-categories, shown in place of the list.
  eng::GameObject* cats = shop_look::Node("DecorCategory", root, {0, 200, 0});
  // The first button is the golden decor and the second the simple one; each passes its own type
  // list on through ParseCategory.
  for (int i = 0; i < 2; ++i) {
    const auto cat = i == 0 ? ShopCategoryItem::ShopSubCategory::DECOR_GOLDEN : ShopCategoryItem::ShopSubCategory::DECOR_SIMPLE;
    ui::Label* caption = nullptr;
    eng::GameObject* b = shop_look::Button(i == 0 ? "Golden" : "Simple", cats, {0, -i * 220.f, 0}, "YellowBttnSliced",
                                           500, 190, kShopWindowDepth + 2, nullptr, &caption);
    auto* item = b->AddComponent<ShopCategoryItem>();
    item->shopWindow = this;
    item->shopSubCategory = cat;
    item->titleLabel = caption;
    b->GetComponent<ui::Button>()->onClick.Add([item] { item->ParseCategory(); });
  }
  // Hidden until ShowDecorCategories, so that the window starts with the list.
  cats->SetActive(false);
  decorCategory = cats;
  BuildSearchField(root);
}

// The search field under the list: two letters or more lead the shop to the first entry whose
// title holds them.
void ShopWindow::BuildSearchField(eng::GameObject* root) {
  // The field's panel stands at (-540, -180) of this anchor whenever it is put back.
  eng::GameObject* anchor = shop_look::Node("SearchAnchor", root, {540, -340, 0});
  eng::GameObject* panel = shop_look::Node("SearchPanel", anchor, {-540, -180, 0});
  ui::Sprite* box = shop_look::Plate("Input", panel, {-70, 0, 0}, "PictureFrame", 380, 60, kShopWindowDepth + 2);
  box->gameObject()->AddComponent<ui::WidgetCollider>();
  ui::Label* text = shop_look::Text("Label", box->gameObject(), {0, 0, 0}, 360, 24, kShopWindowDepth + 4, {0.35f, 0.2f, 0.07f, 1});
  text->setEffectStyle(ui::Label::Effect::None);
  auto* input = box->gameObject()->AddComponent<ui::InputField>();
  input->label = text;
  // Has to exist before the button and the submit handler, as both capture it and lead to the same
  // Sub call.
  auto* field = panel->AddComponent<SearchInShopModule>();
  ui::Label* caption = nullptr;
  eng::GameObject* button = shop_look::Button("SearchButton", panel, {190, 0, 0}, "YellowBttnSliced", 120, 60,
                                              kShopWindowDepth + 2, [field] { field->Sub(); }, &caption);
  input->onSubmit.Add([field](const std::string&) { field->Sub(); });
  field->inputField = input;
  field->panel = panel;
  field->searchButton = button;
  // Comes last, after the input, panel and button have been handed over.
  field->Dress();
}

// filling_ keeps a second Start from launching another fill while the first is still waiting for
// its frame; isInitialize_ does the same once it is done.
void ShopWindow::Start() {
  if (!isInitialize_ && !filling_) {
    filling_ = true;
    StartCoroutine(Fill(), "Fill");
  }
}

eng::Routine ShopWindow::Fill() {
  co_await eng::NextFrame();
  FillGroups();
}

// Reads the storage data and the scene name once; the groups keep this result until it is called
// again. Without storage data they are empty, and the window still counts as initialised.
void ShopWindow::FillGroups() {
  // The check for an existing TweenCorrector keeps a repeated call from adding a second one to the
  // same object.
  for (auto* list : {&tweenPositions, &backgrounds})
    for (eng::GameObject* o : *list)
      if (o && !o->GetComponent<TweenCorrector>()) o->AddComponent<TweenCorrector>()->Initialize();
  // Has to agree with the code "4" whose ids are put into activeGroup below: SetGroupActive takes
  // the ids from activeGroup and only the number from its argument.
  startGroup = 4;
  if (ui::Label* l = titleLabel.get()) l->setText(Locale::e_("flash:1382952379765"));
  if (ui::Label* l = descriptionLabel.get()) l->setText(Locale::e_("flash:1382952379766"));
  moveDown = true;
  if (eng::GameObject* g = mainGrid.get()) {
    gridPositionMinY = g->localPosition().y + cellHeight;
    gridPositionMaxY = g->localPosition().y;
  }
  const boost::json::value* storage = App::GetJsonData("storage");
  UserController* uc = UserController::instance();
  const std::string scene = uc ? uc->loadedLevelName : std::string();
  AssetBundleLoader* bundles = AssetBundleLoader::existing();
  TemplatesManager* templates = TemplatesManager::instance();
  // A template already loaded (built in, or from a bundle) counts as held by the bundles.
  auto hasTemplate = [bundles, templates](const std::string& sid) {
    return (bundles && bundles->ContainsInbundles(sid)) || (templates && templates->ContainsUnit(sid));
  };
  ShopGroups filled = storage ? FillShopGroups(*storage, scene, hasTemplate) : ShopGroups{};
  groups = std::move(filled.groups);
  allItems = std::move(filled.allItems);
  activeGroup = groups["4"];
  SetGroupActive(startGroup);
  // Update does nothing and Highlight keeps waiting until this is set, so it must follow the
  // filling of the groups.
  isInitialize_ = true;
  // Makes the items of the resources tab available to the rows' buy-to-stock buttons.
  ShopItemBuyUI::GetItems(groups["13"]);
}

eng::ui::ScrollView* ShopWindow::scroll() const {
  return mainGrid ? mainGrid->GetComponent<ui::ScrollView>() : nullptr;
}

// Gives the rows in the pool's sorted order, not in creation order; the two differ after
// scrolling. Objects without a ShopItem are left out.
std::vector<ShopItem*> ShopWindow::Rows() const {
  std::vector<ShopItem*> out;
  if (UIObjectsPool* p = pool.get())
    for (eng::GameObject* g : p->GetSortedList())
      if (ShopItem* item = g ? g->GetComponent<ShopItem>() : nullptr) out.push_back(item);
  return out;
}

void ShopWindow::SetTab(int ind) {
  // Also catches kNoTab, which is far past the last tab, so an unknown market leaves the tabs
  // unchanged.
  if (ind < 0 || ind >= static_cast<int>(Tabs.size()) || !Tabs[ind]) return;
  for (ChangeButtonSprite* t : Tabs)
    if (t && t != Tabs[ind]) t->MakeUnactive();
  Tabs[ind]->MakeActive();
}

// Lays the rows over the first items of activeGroup, which the caller must have set before. GROUP
// does not choose the ids; it is passed to the rows and remembered for those that Update fills
// later.
void ShopWindow::SetGroupActive(int group) {
  // A hidden list means that a category panel is shown in its place, so the list is brought back
  // first.
  if (mainGrid && !mainGrid->activeSelf()) SwitchGrids(true);
  needGlow = false;
  UIObjectsPool* p = pool.get();
  if (!p) return;
  p->SetExtremeObjects();
  sidMarketGroup = group;
  const int rows = static_cast<int>(p->pooledObjects.size());
  // Holds the activeGroup index of the lowest row. With six rows it starts at 5, and the top row
  // is always at pickedSid - rows + 1, here 0.
  pickedSid = rows - 1;
  // Must come before the thresholds below, which are taken from the list's position after the
  // reset.
  ResetScroll();
  if (eng::GameObject* g = mainGrid.get()) {
    gridPositionMinY = g->localPosition().y + cellHeight;
    gridPositionMaxY = g->localPosition().y;
    prevPosY = g->localPosition().y;
  }
  // A group that fits on the rows is held inside the panel from the start. A longer one is let
  // loose, and Update holds it again when an end is reached.
  if (ui::ScrollView* sv = scroll()) sv->restrictWithinPanel = static_cast<int>(activeGroup.size()) <= rows;
  int i = 0;
  for (eng::GameObject* row : p->GetSortedList()) {
    row->setLocalPosition({0, -i * cellHeight, 0});
    // Rows past the end of a short list are hidden, so they show no stale item.
    const bool used = i < static_cast<int>(activeGroup.size());
    row->SetActive(used);
    if (used)
      if (ShopItem* item = row->GetComponent<ShopItem>()) item->UpdateItem(activeGroup[i], group);
    ++i;
  }
  // The two free places around the ring: maxLimitY is the one just below the last row, minLimitY
  // the one just above the first. The figure of 190 keeps the spacing even only while cellHeight
  // is 190 as well.
  maxLimitY = -rows * cellHeight;
  minLimitY = 190;
}

// Turns the list's movement into row changes. A growing y means that the content moves up and
// later items come into view. At most one row is moved per call, so a fast scroll is caught up
// with over several frames.
void ShopWindow::Update() {
  eng::GameObject* list = mainGrid.get();
  UIObjectsPool* p = pool.get();
  if (!list || !p || !isInitialize_) return;
  const float y = list->localPosition().y;
  const int rows = static_cast<int>(p->pooledObjects.size());
  const int last = static_cast<int>(activeGroup.size()) - 1;
  // Short groups never get here: with 3 items and six rows, last is 2 while pickedSid stays at 5.
  // The branch for the other direction is closed to them too, as pickedSid equals rows - 1.
  if (y > prevPosY && pickedSid < last) {
    // The first frame after a change of direction only records the new direction; rows move from
    // the next one on.
    if (!moveDown) {
      moveDown = true;
    } else if (y > gridPositionMaxY + 2 * cellHeight) {
      // pickedSid and both thresholds advance by one step together. With a cellHeight of 190 and
      // the list starting at 40, the first row moves once y passes 420, the next once it passes
      // 610.
      ++pickedSid;
      if (ui::ScrollView* sv = scroll()) sv->restrictWithinPanel = pickedSid == last;
      gridPositionMaxY += cellHeight;
      gridPositionMinY += cellHeight;
      // The row from the top end goes to the free place at the bottom, and the place it left
      // becomes the new free place above. Its old position must be read before it is moved.
      eng::GameObject* row = p->GetPooledObjects(true);
      const float former = row->localPosition().y;
      row->setLocalPosition({0, maxLimitY, 0});
      row->SetActive(true);
      if (ShopItem* item = row->GetComponent<ShopItem>()) item->UpdateItem(activeGroup[pickedSid], sidMarketGroup);
      minLimitY = former;
      maxLimitY -= 190;
    }
  } else if (y < prevPosY && pickedSid != rows - 1) {
    if (moveDown) {
      moveDown = false;
    } else if (y < gridPositionMinY) {
      --pickedSid;
      // Back at the first item the panel holds the list again; until then it may move freely.
      if (ui::ScrollView* sv = scroll()) sv->restrictWithinPanel = pickedSid == rows - 1;
      gridPositionMaxY -= cellHeight;
      gridPositionMinY -= cellHeight;
      // The mirror image of the step above: the bottom row fills the free place on top, and its
      // former place becomes the free one below.
      eng::GameObject* row = p->GetPooledObjects(false);
      const float former = row->localPosition().y;
      row->setLocalPosition({0, minLimitY, 0});
      row->SetActive(true);
      // The item for the row that is now on top. With six rows, pickedSid going from 6 to 5 gives
      // index 0.
      const int index = pickedSid - rows + 1;
      if (ShopItem* item = row->GetComponent<ShopItem>(); item && index >= 0)
        item->UpdateItem(activeGroup[index], sidMarketGroup);
      maxLimitY = former;
      minLimitY += 190;
    }
  }
  // Stored on each pass, also when no row moved, so the direction is always judged against the
  // previous frame.
  prevPosY = y;
}

void ShopWindow::HighlightItem(int id, int tab) { StartCoroutine(Highlight(id, tab), "Highlight"); }

// Puts one item at the top of its tab's list. It waits for the groups, so it may be requested
// before the window has been filled, and activeGroup is read only after the tab has been set.
eng::Routine ShopWindow::Highlight(int id, int tab) {
  while (!isInitialize_) co_await eng::NextFrame();
  for (ChangeButtonSprite* t : Tabs)
    if (t) t->MakeUnactive();
  SetTab(tab);
  std::vector<int> copy = activeGroup;
  auto at = std::find(copy.begin(), copy.end(), id);
  // Remembers where the item stood so that OnShown can put it back. In the list 7, 8, 9 with id 9
  // the index is 2 and the shown order becomes 9, 7, 8. An id that is not in the list gives -1 and
  // is still placed first.
  needGlowItemIndex = at == copy.end() ? -1 : static_cast<int>(at - copy.begin());
  if (at != copy.end()) copy.erase(at);
  copy.insert(copy.begin(), id);
  activeGroup = copy;
  // A groupName that is not a number counts as group 0.
  SetGroupActive(Locale::AsInteger(groupName).value_or(0));
  // Has to follow SetGroupActive, which clears this flag.
  needGlow = true;
}

// Spring and momentum are stopped first; otherwise the scroll view could carry the list away from
// the place set here. The position is the one BuildLook gave the list.
void ShopWindow::ResetScroll() {
  eng::GameObject* list = mainGrid.get();
  if (!list) return;
  if (ui::ScrollView* sv = scroll()) {
    sv->DisableSpring();
    sv->setCurrentMomentum({0, 0});
  }
  list->setLocalPosition({-225, 40, 0});
  if (ui::Panel* panel = list->GetComponent<ui::Panel>()) panel->clipOffset = {0, 10};
}

// Swaps the list and the current category panel. Going back to the list also forgets the panel, so
// a later call with false shows none unless activeCategory is set again.
void ShopWindow::SwitchGrids(bool enableMainGrid) {
  if (enableMainGrid) {
    if (mainGrid) mainGrid->SetActive(true);
    if (activeCategory) activeCategory->SetActive(false);
    activeCategory = {};
  } else {
    if (mainGrid) mainGrid->SetActive(false);
    if (activeCategory) activeCategory->SetActive(true);
  }
}

void ShopWindow::ShowDecorCategories() {
  // Has to be set before the switch, which shows whatever panel is stored here.
  activeCategory = decorCategory;
  SwitchGrids(false);
}

// Does nothing while another window is open. It reopens on the tab of the group shown last: 4
// decodes to tab 1.
void ShopWindow::ShowWindow() {
  if (!NoWindowOpen()) return;
  gameObject()->SetActive(true);
  SetTab(DecodeMarket(std::to_string(sidMarketGroup)));
  if (UserController::TutorialRuns()) ShopTutorialWindowOpen();
}

// Places the window off to the right and slides it in, after putting right whatever was left over
// from a highlight.
void ShopWindow::OnShown() {
  AddToOpenWindows();
  gameObject()->setLocalPosition({1850, 1, 0});
  float anchorX = kAnchorX;
  if (eng::GameObject* anchor = eng::FindObject("ShopAnchor")) anchorX = anchor->localPosition().x;
  if (needUpdate) {
    ResetScroll();
    needUpdate = false;
  }
  // Undoes the move to the front made by Highlight: 9, 7, 8 with index 2 becomes 7, 8, 9 again.
  // The index is limited to the list's size in case the list has become shorter, then set to -1 so
  // that this happens once.
  if (needGlowItemIndex != -1 && !activeGroup.empty()) {
    const int first = activeGroup.front();
    activeGroup.erase(activeGroup.begin());
    activeGroup.insert(activeGroup.begin() + std::min<std::size_t>(needGlowItemIndex, activeGroup.size()), first);
    SetGroupActive(Locale::AsInteger(groupName).value_or(0));
    needGlowItemIndex = -1;
  }
  PlaySound(kOpenSound);
  if (closeCollider) closeCollider->SetActive(true);
  if (App* app = App::instance()) app->EnableDisableCamera(true, true, false);
  HudOff();
  if (eng::GameObject* t = title.get()) {
    eng::Tweens::Stop(t);
    eng::Tweens::MoveTo(t, {kTitleShownX, t->localPosition().y, t->localPosition().z}, 1, eng::Space::Local).owner(this);
  }
  // The handle lets the callback find out that the window is gone by the time the slide ends.
  eng::Handle<ShopWindow> self(this);
  eng::Tweens::MoveTo(gameObject(), {anchorX, 1, 0}, 0.5f, eng::Space::Local).ease(eng::Ease::Linear).owner(this).onComplete([self] {
    if (ShopWindow* s = self.get()) s->TweenFinish();
  });
}

void ShopWindow::TweenFinish() {
  Helper::TweenPunchScale(backgrounds, 0.08f);
  Helper::TweenPunchPosition(tweenPositions, -0.1f);
}

// Camera, HUD and tabs are switched back at once, while the window itself is disabled only after
// its slide of 1.5 seconds. The title moves out over the same time.
void ShopWindow::HideWindow() {
  PlaySound(kCloseSound);
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  HudOn();
  for (ChangeButtonSprite* t : Tabs)
    if (t) t->MakeUnactive();
  eng::Handle<ShopWindow> self(this);
  eng::Tweens::MoveTo(gameObject(), {1850, 1, 0}, 1.5f, eng::Space::Local).ease(eng::Ease::Linear).owner(this).onComplete([self] {
    if (ShopWindow* s = self.get()) s->Disable();
  });
  if (eng::GameObject* t = title.get())
    eng::Tweens::MoveTo(t, {kTitleHiddenX, t->localPosition().y, t->localPosition().z}, 1.5f, eng::Space::Local).owner(this);
}

void ShopWindow::OnHidden() {
  needGlow = false;
  ClearObjects();
  RemoveFromOpenWindows();
  if (UserController::TutorialRuns()) ShopTutorialWindowClose();
}

// Leaves the player one thing to do: take out the top row. Each lock set here has its release in
// ShopTutorialWindowClose, so a new one must be added in both places.
void ShopWindow::ShopTutorialWindowOpen() {
  // Set before the highlight, because Highlight turns groupName into the group number. Tab 2 in
  // the next call is the tab of this same code.
  groupName = "15";
  HighlightItem(160, 2);
  for (ChangeButtonSprite* t : Tabs)
    if (auto* c = t ? t->GetComponent<ui::WidgetCollider>() : nullptr) c->SetEnabled(false);
  if (auto* c = closeCollider ? closeCollider->GetComponent<ui::WidgetCollider>() : nullptr) c->SetEnabled(false);
  if (ui::ScrollView* sv = scroll()) sv->SetEnabled(false);
  // Only the top row (the field) can be taken out.
  const std::vector<ShopItem*> rows = Rows();
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (auto* c = rows[i]->GetComponent<ui::WidgetCollider>()) c->SetEnabled(false);
  // Once the field stands on top, a finger shows how to drag it out.
  Invoke("Invoked", kTutorialFingerDelay, [this] { Invoked(); });
}

// The rows are fetched afresh, since the delay leaves time for the highlight to lay them out
// again.
void ShopWindow::Invoked() {
  const std::vector<ShopItem*> rows = Rows();
  if (rows.empty() || !rows.front()) return;
  const TipsController* root = TipsController::Root();
  HelpManager* help = HelpManager::Instance();
  // An earlier finger is released before the shared slot in HelpManager is given the new one.
  if (FingerSlideTipController* old = help->fingerSlideTip.get()) old->UnHandle();
  auto* finger = rows.front()->gameObject()->AddComponent<FingerSlideTipController>();
  help->fingerSlideTip = finger;
  finger->Initialize(rows.front()->gameObject(), root ? root->FingerUITemplate : std::string(), {0, 0, 0},
                     kTutorialFingerTo, {1, 1, 1}, {0.8f, 0.8f, 1});
  if (Tip* tip = finger->tip()) tip->gameObject()->setLocalPosition(kTutorialFingerAt);
  finger->Handle(nullptr, "");
  // Locks the lower rows again, in the order the ring has now; the first row stays free.
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (auto* c = rows[i]->GetComponent<ui::WidgetCollider>()) c->SetEnabled(false);
}

// Releases tabs, close button, scrolling and all rows, the top one included, so the next opening
// starts unlocked.
void ShopWindow::ShopTutorialWindowClose() {
  for (ChangeButtonSprite* t : Tabs)
    if (auto* c = t ? t->GetComponent<ui::WidgetCollider>() : nullptr) c->SetEnabled(true);
  if (auto* c = closeCollider ? closeCollider->GetComponent<ui::WidgetCollider>() : nullptr) c->SetEnabled(true);
  if (ui::ScrollView* sv = scroll()) sv->SetEnabled(true);
  // The window may close before the delay is over; without this the finger would still appear
  // afterwards.
  CancelInvoke("Invoked");
  HelpManager* help = HelpManager::Instance();
  if (FingerSlideTipController* finger = help->fingerSlideTip.get()) finger->UnHandle();
  help->fingerSlideTip = {};
  for (ShopItem* row : Rows())
    if (auto* c = row->GetComponent<ui::WidgetCollider>()) c->SetEnabled(true);
}

}  // namespace sky
