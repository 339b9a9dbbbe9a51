/*
 * Finds items by title and leads the player to them in the results window, the stock window or the
 * shop. Typed text and titles are both lower-cased before they are compared. The results window
 * hands its text to the controller, which filters the ids of the producer index and passes them
 * back through AddToGrid; each entry then works out its own producer and recipe. The stock and
 * shop fields search id lists of their own, and a search that finds nothing ends in the
 * controller's ShowWindow. The player state has to be loaded before the controller's first Start
 * or search, because the index is copied once.
 */
#include "stock/material_search.h"

#include <boost/json/value.hpp>

#include <sstream>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/build.h"
#include "engine/gfx/text.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "shop/shop_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock_widgets.h"
#include "stock/stock.h"
#include "stock/stock_window.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

std::string lowerTitle(std::string_view sid) { return LowerText(StorageText(sid, "title")); }

// Counts code points, not bytes: one Cyrillic letter takes two bytes in UTF-8 but is still a
// single typed character.
std::size_t characters(std::string_view text) { return eng::gfx::decodeUtf8(text).size(); }

// substr stops at the end of the text, so a title shorter than the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The ids of LIST (as text) whose lower-cased title TEXT finds: the beginning for one character,
// anywhere for more.
template <class List, class Pass>
auto matchTitles(const List& list, const std::string& text, Pass pass) {
  List out;
  // An empty text would match every title, since find("") returns 0. SearchInMaterials and Matches
  // therefore turn it away before they get here.
  const bool one = characters(text) == 1;
  for (const auto& id : list) {
    std::string sid;
    // The lists hold ids as strings or as ints. The title look-up needs text, while the result
    // keeps the list's own element type and order.
    if constexpr (std::is_same_v<std::decay_t<decltype(id)>, std::string>)
      sid = id;
    else
      sid = std::to_string(id);
    const std::string title = lowerTitle(sid);
    const bool found = one ? startsWith(title, text) : title.find(text) != std::string::npos;
    // The title is tested first, so the look-ups that IsActual makes are spent on matching items
    // only.
    if (found && pass(sid)) out.push_back(id);
  }
  return out;
}

// A search field's hint and its button's caption, where the template leaves them empty.
void DressField(eng::ui::InputField* input, eng::GameObject* button) {
  // Texts that are already set stay as they are, so Dress can run after Awake without overwriting
  // anything.
  if (input && input->defaultText.empty()) input->defaultText = Text("flash:1487073213840");
  eng::ui::Label* caption = button ? button->GetComponentInChildren<eng::ui::Label>(true) : nullptr;
  if (caption && caption->text().empty()) caption->setText(Text("flash:1487073420764"));
}

// The pairs keep the order of the JSON object, which is the order in which the requirements
// appear. A null node or one that is no object gives an empty list.
std::vector<std::pair<std::string, std::string>> pairsOf(const json::value* node) {
  std::vector<std::pair<std::string, std::string>> out;
  if (const json::object* o = node ? node->if_object() : nullptr)
    for (const auto& kv : *o) out.emplace_back(std::string(kv.key()), eng::json::asString(kv.value()));
  return out;
}

}  // namespace

std::string LowerText(std::string_view text) {
  std::string out;
  for (char32_t c : eng::gfx::decodeUtf8(text)) {
    // Each range of capitals has its own distance to the small letters: 32 for A-Z, 0x20 for
    // 0x410-0x42F and 0x50 for 0x400-0x40F. So 0x401 becomes 0x451 and 0x410 becomes 0x430.
    // Digits, signs and other scripts pass through unchanged.
    if (c >= U'A' && c <= U'Z') c += 32;
    else if (c >= 0x410 && c <= 0x42F) c += 0x20;
    else if (c >= 0x400 && c <= 0x40F) c += 0x50;
    eng::gfx::appendUtf8(out, c);
  }
  return out;
}

void RegisterMaterialSearchComponents() {
  eng::ComponentTypes::Register<MaterialSearchController>();
  eng::ComponentTypes::Register<MaterialSearchWindow>();
  eng::ComponentTypes::Register<SearchItem>();
  eng::ComponentTypes::Register<SearchInStockModule>();
  eng::ComponentTypes::Register<SearchInShopModule>();
}

// ---- The controller ----

MaterialSearchController* MaterialSearchController::instance() {
  // The controller is found through its object in the window manager, not through a static
  // pointer. The result is null without the manager, the object or the component, so callers test
  // it.
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* go = wm ? wm->GetGoWindow("MaterialSearchController") : nullptr;
  return go ? go->GetComponent<MaterialSearchController>() : nullptr;
}

void MaterialSearchController::VisitFields(eng::FieldVisitor& v) { v.Field("materialSearchWindow", materialSearchWindow); }

void MaterialSearchController::Start() { TakeProducers(); }

void MaterialSearchController::TakeProducers() {
  // Start, StartInit and SearchInMaterials all come here; the first call fills the list and the
  // flag makes the others return. An id that joins the player's index afterwards is not in the
  // list, while IsActual reads the live index.
  if (producersTaken_) return;
  producersTaken_ = true;
  materialsWithProductors.clear();
  if (const UserController* user = UserController::instance())
    for (const auto& [sid, producers] : user->materialsProductors) materialsWithProductors.push_back(sid);
}

void MaterialSearchController::StartInit() {
  TakeProducers();
  if (MaterialSearchWindow* w = materialSearchWindow.get()) w->gameObject()->SetActive(true);
}

// Decides whether an item may appear among the results. It must not be a collection or a currency,
// must have producers in the index, and must itself be visible and enabled.
bool MaterialSearchController::IsActual(const std::string& searchItem) const {
  if (StorageText(searchItem, "type") == "Collection") return false;
  const UserController* user = UserController::instance();
  if (!user) return false;
  auto it = user->materialsProductors.find(searchItem);
  if (it == user->materialsProductors.end()) return false;
  // For a visible and enabled item the first producer settles the answer: a Missionhouse or a
  // hidden producer in that place rejects it, and otherwise the loop returns true before it sees
  // the second. For other items no producer can lead to true.
  for (const std::string& p : it->second) {
    if (StorageText(p, "type") == "Missionhouse") return false;
    if (StorageText(p, "visible") == "0") return false;
    if (Stock::IsCurrency(std::atoi(searchItem.c_str()))) return false;
    if (StorageText(searchItem, "visible") == "1" && StorageText(searchItem, "enabled") == "1") return true;
  }
  return false;
}

// TEXT has to be in lower case already, because only the titles are lowered here. SearchMatches
// does that before it calls the controller.
std::vector<std::string> MaterialSearchController::GetSidsWithFirstChar(const std::string& text) const {
  return matchTitles(materialsWithProductors, text, [this](const std::string& sid) { return IsActual(sid); });
}

std::vector<std::string> MaterialSearchController::GetSidsWithMatch(const std::string& text) const {
  return GetSidsWithFirstChar(text);  // the rule of one character or more is in matchTitles
}

void MaterialSearchController::SearchInMaterials(const std::string& searchedText) {
  TakeProducers();
  const std::vector<std::string> found = searchedText.empty() ? std::vector<std::string>{}
                                         : characters(searchedText) == 1 ? GetSidsWithFirstChar(searchedText)
                                                                         : GetSidsWithMatch(searchedText);
  // An empty text and a text without matches take the same way: the message appears and the help
  // label, which AddToGrid hides after a successful search, is shown again.
  if (found.empty()) {
    ShowWindow();
    if (MaterialSearchWindow* w = materialSearchWindow.get())
      if (w->helpLabel) w->helpLabel->gameObject()->SetActive(true);
    return;
  }
  if (MaterialSearchWindow* w = materialSearchWindow.get()) w->AddToGrid(found);
}

void MaterialSearchController::ShowWindow() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(Text("flash:1382952379893"), Text("flash:1481707767057"), "tip_fur", false, "");
}

void MaterialSearchController::AddExp(const std::string& s) {
  // Grants goods for nothing: a developer's tool that a release build ignores.
  if (!eng::Build::isDebugBuild()) {
    eng::log::warning("MaterialSearchController: developer command ignored in a release build");
    return;
  }
  std::istringstream in(s);
  std::vector<std::string> parts;
  // Reading with >> splits at any run of white space, so extra blanks between the two parts do no
  // harm.
  for (std::string p; in >> p;) parts.push_back(p);
  if (parts.size() != 2) return;
  // Both commands need a whole number as the second part, so it is checked before they are told
  // apart. "q 12" opens quest 12, and "3 500" adds 500 of item 3, the coins.
  const auto second = eng::json::parseInt64(parts[1]);
  if (!second) return;
  if (parts[0] == "q") {
    QuestManager::instance()->OpenQuest(int(*second));
    return;
  }
  if (const auto first = eng::json::parseInt64(parts[0]))
    if (Stock* stock = Stock::instance()) stock->Add(int(*first), int(*second), false);
}

// ---- The search window ----

void MaterialSearchWindow::VisitFields(eng::FieldVisitor& v) {
  // The base call visits the fields that Window itself declares; the list below names only those
  // of this class.
  Window::VisitFields(v);
  v.Field("materialSearchcontroller", materialSearchcontroller);
  v.Field("searchItem", searchItem);
  v.Field("titleLabel", titleLabel);
  v.Field("helpLabel", helpLabel);
  v.Field("inputField", inputField);
  v.Field("searchButton", searchButton);
  v.Field("closeButton", closeButton);
}

void MaterialSearchWindow::Awake() {
  // The button and the input field's submit both lead to Sub, so either starts the same search.
  BindClick(searchButton, [this] { Sub(); });
  BindClick(closeButton, [this] { CloseWindow(); });
  if (inputField) inputField->onSubmit.Add([this](const std::string&) { Sub(); });
}

void MaterialSearchWindow::Start() {
  if (helpLabel) helpLabel->setText(Text("flash:1487069787442"));
  if (titleLabel) titleLabel->setText(Text("flash:1487073420764"));
}

void MaterialSearchWindow::SearchMatches() {
  // The old entries go first, whatever the new search brings; otherwise the results of two
  // searches would stand in one grid. The controller calls AddToGrid back within
  // SearchInMaterials, so the clearing cannot come later.
  ClearObjects();
  MaterialSearchController* c = materialSearchcontroller.get();
  if (!c) return;
  c->SearchInMaterials(LowerText(inputField ? inputField->value() : ""));
}

void MaterialSearchWindow::AddToGrid(const std::vector<std::string>& materialsList) {
  eng::GameObject* g = grid.get();
  if (!searchItem || !g) return;
  for (const std::string& sid : materialsList) {
    eng::GameObject* go = eng::Instantiate(searchItem, g);
    if (!go) continue;
    go->SetActive(true);
    if (auto* entry = go->GetComponent<SearchItem>()) entry->Init(sid);
    objectsToClear.push_back(go);
  }
  // The layout is left to a coroutine, so it happens once for the whole list and not for each
  // entry.
  StartCoroutine(GridResetPosition(), "GridResetPosition");
  if (helpLabel) helpLabel->gameObject()->SetActive(false);
}

eng::Routine MaterialSearchWindow::GridResetPosition() {
  co_await eng::Wait(0.01);
  // The grid is fetched from its handle after the wait, since the object may have gone in the
  // meantime. The scroll view is reset after Reposition, so it goes by the entries' new places.
  if (eng::GameObject* g = grid.get()) {
    if (auto* gw = g->GetComponent<eng::ui::Grid>()) gw->Reposition();
    if (auto* sv = g->GetComponentInParent<eng::ui::ScrollView>()) sv->ResetPosition();
  }
}

void MaterialSearchWindow::ClearField() {
  if (!inputField) return;
  inputField->setValue("", false);
  inputField->defaultText = Text("flash:1487073213840");
}

void MaterialSearchWindow::OnShown() {
  if (inputField) inputField->defaultText = Text("flash:1487073213840");
  SwitchCamera(true);
  // The window grows from nothing to full size in half a second, so a close within that time can
  // find it partly scaled.
  eng::Tweens::ScaleTo(gameObject(), {1, 1, 1}, 0.5f).from(eng::Vec3{0, 0, 0}).owner(this);
  HudOff();
  PlaySound(kOpenSound);
  AddToOpenWindows();
  if (helpLabel) helpLabel->gameObject()->SetActive(true);
}

void MaterialSearchWindow::OnHidden() {
  eng::Vec3 s = gameObject()->localScale();
  if (s.x < 1) gameObject()->setLocalScale({1, s.y, s.z});
  ClearField();
  ClearObjects();
  // This window must leave the list of open windows before NoWindowOpen is asked, or it would
  // count itself and the base OnHidden would not run.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
  // Undoes the HudOff of OnShown, even when other windows are still open.
  if (InterfaceManager* hud = InterfaceManager::instance()) hud->SwitchInterface(true);
}

// ---- A result entry ----

void SearchItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("itemTitle", itemTitle);
  v.Field("prodactorSprite", prodactorSprite);
  v.Field("prodactorLable", prodactorLable);
  v.Field("findButtonLable", findButtonLable);
  v.Field("recipeTipGrid", recipeTipGrid);
  v.Field("needTipGrid", needTipGrid);
  v.Field("recipeTipTime", recipeTipTime);
  v.Field("recipeTitleLable", recipeTitleLable);
  v.Field("recipeTipElement", recipeTipElement);
  v.Field("findButton", findButton);
}

void SearchItem::Awake() { BindClick(findButton, [this] { Search(); }); }

void SearchItem::Start() {
  if (findButtonLable) findButtonLable->setText(Text("flash:1405687705056"));
  if (recipeTitleLable) recipeTitleLable->setText(Text("flash:1402650129068"));
}

std::string SearchItem::RequirementLabel(const std::string& key, int have, int need) {
  // The first colour marks a shortage. For key "7", 3 held of 5 gives "[BB1300FF]3[5F3704FF]/5",
  // where the second colour code ends the marking before the slash; 5 held of 3 gives
  // "[5F3704FF]5/3".
  const bool shortOf = have < need;
  std::string out = shortOf ? "[BB1300FF]" : "[5F3704FF]";
  // These are the ids of energy, workers and coins. Their held count shows only through the
  // colour: 100 coins held of 50 needed gives "[5F3704FF]50".
  if (key == "2" || key == "164" || key == "3") return out + std::to_string(need);
  return out + std::to_string(have) + (shortOf ? "[5F3704FF]/" : "/") + std::to_string(need);
}

std::string SearchItem::Producer(const std::string& sid) {
  const UserController* user = UserController::instance();
  if (!user) return "";
  auto it = user->materialsProductors.find(sid);
  if (it == user->materialsProductors.end()) return "";
  std::string found;
  // The loop has no break, so a later visible producer replaces an earlier one: visible A, hidden
  // B and visible C give C.
  for (const std::string& p : it->second)
    if (StorageText(p, "visible") == "1") found = p;
  return found;
}

SearchItem::Recipe SearchItem::RecipeOf(const std::string& sid, const std::string& producer) {
  Recipe r;
  const json::value* e = StorageEntry(producer);
  if (!e) return r;
  // The producer's type decides where the recipe is kept: in the producer's own entry, in the
  // entry of a plant that a Field opens, or in the crafting table for the types not named here.
  const std::string type = eng::json::getString(*e, "type");
  if (type == "Animal" || type == "Fplant") {
    // Both keys must be present; with one missing the recipe stays empty, with no needs and a time
    // of -1.
    if (eng::json::find(*e, "require") && eng::json::find(*e, "duration")) {
      r.needs = pairsOf(eng::json::find(*e, "require"));
      r.seconds = eng::json::getInt(*e, "duration");
    }
  } else if (type == "Resource") {
    // The time stays at -1 here, so Init leaves the time label alone.
    r.needs = pairsOf(eng::json::find(*e, "require"));
  } else if (type == "Field") {
    std::string plant;
    // The keys of the objects in devel.open are ids of plants. The plant wanted is one whose
    // "outs" holds SID; if several do, the last one counts.
    if (const json::value* open = eng::json::path(*e, {"devel", "open"}); open && open->is_array())
      for (const json::value& entry : open->get_array())
        if (const json::object* o = entry.if_object())
          for (const auto& kv : *o) {
            const json::value* pe = StorageEntry(kv.key());
            const json::value* outs = pe ? eng::json::find(*pe, "outs") : nullptr;
            if (outs && eng::json::find(*outs, sid)) plant = std::string(kv.key());
          }
    if (const json::value* pe = plant.empty() ? nullptr : StorageEntry(plant)) {
      r.seconds = eng::json::getInt(*pe, "duration");
      // What a Field needs is the price of the plant, not a requirement of the Field itself.
      r.needs = pairsOf(eng::json::find(*pe, "price"));
    }
  } else {
    std::string recipe;
    const json::value* crafting = App::GetJsonData("crafting");
    // devel.craft is an array of arrays of recipe ids, and the recipe wanted is one whose "out" is
    // SID.
    if (const json::value* craft = eng::json::path(*e, {"devel", "craft"}); craft && craft->is_array() && crafting)
      for (const json::value& entry : craft->get_array()) {
        if (!entry.is_array()) continue;
        for (const json::value& id : entry.get_array()) {
          const std::string rid = eng::json::asString(id);
          const json::value* rec = eng::json::find(*crafting, rid);
          if (rec && eng::json::getString(*rec, "out") == sid) {
            recipe = rid;
            // Leaves the inner array only. With [[1, 2], [3]] where 1 and 3 both make SID, recipe
            // 2 is skipped, but 3 is still read and replaces 1.
            break;
          }
        }
      }
    if (const json::value* rec = recipe.empty() || !crafting ? nullptr : eng::json::find(*crafting, recipe)) {
      // The time is taken only when the recipe has one, so that a missing time stays -1 and is not
      // shown as a number.
      if (eng::json::find(*rec, "time")) r.seconds = eng::json::getInt(*rec, "time");
      r.needs = pairsOf(eng::json::find(*rec, "items"));
    }
  }
  return r;
}

void SearchItem::Init(const std::string& newSid) {
  // Kept for Search, which runs when the player presses the find button.
  sid = newSid;
  ShowItemPicture(itemSprite, sid, 125, 125);
  if (itemTitle) itemTitle->setText(StorageText(sid, "title"));
  const std::string producer = Producer(sid);
  // Without a visible producer the entry still shows the item's picture and title, but nothing is
  // put into the producer and recipe parts.
  if (producer.empty()) {
    eng::log::error("SearchItem: no visible producer of " + eng::log::cut(sid));
  } else {
    ShowItemPicture(prodactorSprite, producer, 135, 135);
    if (prodactorLable) prodactorLable->setText(StorageText(producer, "title"));
    // Clears the recipe grid before CreatePanel fills it, so the new icons do not join any that
    // are there already.
    if (recipeTipGrid)
      for (eng::GameObject* c : recipeTipGrid->children()) eng::Destroy(c);
    const Recipe recipe = RecipeOf(sid, producer);
    if (recipe.seconds >= 0 && recipeTipTime) {
      const std::string time = TimeConverter::timeToCuts(recipe.seconds);
      // A time of 0 gets this far, unlike -1. If the converter gives no text for it, the label and
      // its parent are left as they are.
      if (!time.empty()) {
        recipeTipTime->setText(time);
        if (eng::GameObject* p = recipeTipTime->gameObject()->parent()) p->SetActive(true);
      }
    }
    for (const auto& [key, count] : recipe.needs) CreatePanel(key, count);
  }
  // Both grids are laid out once all panels exist, because CreatePanel moves some of them from the
  // first grid to the second.
  for (eng::GameObject* g : {recipeTipGrid, needTipGrid})
    if (auto* gw = g ? g->GetComponent<eng::ui::Grid>() : nullptr) gw->Reposition();
}

void SearchItem::CreatePanel(const std::string& key, const std::string& count) {
  if (!recipeTipElement || !recipeTipGrid) return;
  eng::GameObject* icon = eng::Instantiate(recipeTipElement, recipeTipGrid);
  if (!icon) return;
  icon->SetActive(true);
  icon->setName("2");
  // The icon's own size is the box, so the picture keeps the size given by the template.
  if (auto* s = icon->GetComponent<eng::ui::Sprite>()) ShowItemPicture(s, key, s->width(), s->height());
  Stock* stock = Stock::instance();
  const int id = std::atoi(key.c_str());
  int have = stock ? stock->GetMaterialCount(id) : 0;
  // Energy and workers move to the second grid, whose parent is switched on only when such a need
  // exists. Without that grid they stay among the other needs.
  if ((key == "2" || key == "164") && needTipGrid) {
    icon->setName(key == "2" ? "0" : "1");
    icon->SetParent(needTipGrid, false);
    if (eng::GameObject* p = needTipGrid->parent()) p->SetActive(true);
  }
  // The workers held are the free ones in the player state, not the count in the stock. That
  // figure is also written to the stock, so that both agree.
  if (key == "164") {
    const UserController* user = UserController::instance();
    have = user ? int(user->freeFurry.size()) : 0;
    if (stock) stock->SetStockValue(Stock::FURRY, have);
  }
  // A count that is no number becomes 0, which any stock satisfies.
  const int need = int(eng::json::parseInt64(count).value_or(0));
  if (auto* label = icon->GetComponentInChildren<eng::ui::Label>(true)) label->setText(RequirementLabel(key, have, need));
}

void SearchItem::Search() {
  // The results window closes before the help leads the player elsewhere; every link of the chain
  // may be absent, and the help still runs.
  if (WindowManager* wm = WindowManager::instance())
    if (eng::GameObject* c = wm->GetGoWindow("MaterialSearchController"))
      if (auto* ctrl = c->GetComponent<MaterialSearchController>())
        if (MaterialSearchWindow* w = ctrl->materialSearchWindow.get()) w->CloseWindow();
  Helper::ItemDoubleHelp(sid);
  QuestManager::instance()->CheckAction("craft", "help", "2282", 4.0);
}

// ---- The stock's search field ----

void SearchInStockModule::VisitFields(eng::FieldVisitor& v) {
  v.Field("inputField", inputField);
  v.Field("panel", panel);
  v.Field("searchButton", searchButton);
}

void SearchInStockModule::Awake() {
  DressField(inputField, searchButton);
  BindClick(searchButton, [this] { Sub(); });
  if (inputField) inputField->onSubmit.Add([this](const std::string&) { Sub(); });
}

void SearchInStockModule::ReadStock() {
  // A snapshot without currencies and collections, so those can never be found by this field. If
  // there is no stock, the last snapshot stays.
  if (const Stock* stock = Stock::instance()) itemsInStock = stock->GetFilterStock(true, true);
}

void SearchInStockModule::OnEnable() {
  // Reads once at the start, then again at each stock update while the field is enabled, so a
  // search never needs to query the stock itself.
  ReadStock();
  token_ = Stock::OnUpdate().Add([this] { ReadStock(); });
}

void SearchInStockModule::OnDisable() {
  ClearField();
  DownPanel();
  // The callback holds this object's pointer and the event is static, so the subscription must not
  // outlive the enabled time.
  Stock::OnUpdate().Remove(token_);
  token_ = 0;
}

void SearchInStockModule::Sub() {
  DownPanel();
  Search();
}

void SearchInStockModule::DownPanel() {
  if (panel) panel->setLocalPosition({-800, -259, 0});
}

void SearchInStockModule::ClearField() {
  if (inputField) inputField->setValue("", false);
}

std::vector<int> SearchInStockModule::Matches(const std::string& text) const {
  const std::string lower = LowerText(text);
  if (lower.empty()) return {};
  std::vector<int> ids;
  // The map is ordered by id, so the matches come out in ascending ids. No further filter is
  // needed, as ReadStock has already applied it.
  for (const auto& [sid, count] : itemsInStock) ids.push_back(sid);
  return matchTitles(ids, lower, [](const std::string&) { return true; });
}

void SearchInStockModule::Search() {
  const std::vector<int> ids = Matches(inputField ? inputField->value() : "");
  if (ids.empty()) {
    if (MaterialSearchController* c = MaterialSearchController::instance())
      c->ShowWindow();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  // All matches go to the stock window in one call, unlike the shop's field, which follows only
  // the first.
  if (auto* w = wm ? wm->GetTyped<StockWindow>("StockWindow") : nullptr) w->Highlight(ids, true);
}

// ---- The shop's search field ----

void SearchInShopModule::VisitFields(eng::FieldVisitor& v) {
  v.Field("inputField", inputField);
  v.Field("panel", panel);
  v.Field("searchButton", searchButton);
}

void SearchInShopModule::Awake() {
  DressField(inputField, searchButton);
  BindClick(searchButton, [this] { Sub(); });
  if (inputField) inputField->onSubmit.Add([this](const std::string&) { Sub(); });
}

void SearchInShopModule::Dress() { DressField(inputField, searchButton); }

void SearchInShopModule::Start() { StartCoroutine(TakeShopItems(), "TakeShopItems"); }

eng::Routine SearchInShopModule::TakeShopItems() {
  co_await eng::Wait(0.1);
  WindowManager* wm = WindowManager::instance();
  if (ShopWindow* shop = wm ? wm->shopWindow() : nullptr) {
    // itemsInShop points into the shop window, so the window is also held by a handle that turns
    // empty when the window is destroyed. shopTaken_ tells that case from a handle that was never
    // set.
    shop_ = shop;
    shopTaken_ = true;
    itemsInShop = &shop->GetAllItems();
  }
}

void SearchInShopModule::OnDisable() {
  ClearField();
  DownPanel();
}

void SearchInShopModule::Sub() {
  DownPanel();
  Search();
}

void SearchInShopModule::DownPanel() {
  if (panel) panel->setLocalPosition({-540, -180, 0});
}

void SearchInShopModule::ClearField() {
  if (inputField) inputField->setValue("", false);
}

int SearchInShopModule::FirstMatch(const std::string& text) const {
  const std::string lower = LowerText(text);
  // Once the list came from the shop, it is read only while that window lives. A list set directly
  // on the public field, with shopTaken_ still false, is used without this check.
  if (characters(lower) < 2 || !itemsInShop || (shopTaken_ && !shop_)) return 0;
  // The shop's order decides: the first title that contains the text wins, even if a later one
  // begins with it. 0 means nothing was found.
  for (int id : *itemsInShop)
    if (lowerTitle(std::to_string(id)).find(lower) != std::string::npos) return id;
  return 0;
}

void SearchInShopModule::Search() {
  const UserController* user = UserController::instance();
  // During the tutorial, when the phase is not -1, the search does nothing and shows no message
  // either.
  if (user && user->tutorialPhase != -1) return;
  const int id = FirstMatch(inputField ? inputField->value() : "");
  if (id == 0) {
    if (MaterialSearchController* c = MaterialSearchController::instance()) c->ShowWindow();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
  if (shop) {
    shop->gameObject()->SetActive(true);
    // The scroll goes back to its start before GoToShop moves to the entry; the other way round
    // the reset would undo that move.
    shop->ResetScroll();
  }
  Helper::GoToShop(shop, std::to_string(id));
}

}  // namespace sky
