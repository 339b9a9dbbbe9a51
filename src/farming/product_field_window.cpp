#include "farming/product_field_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/sound_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/farm_rules.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
namespace json = boost::json;

namespace {
constexpr int kAnimatedItems = 7;  // the first seven seeds fade and punch in

eng::ui::Label* label(eng::GameObject* parent, const char* name, eng::Vec3 at, float w, float h, int size, int depth) {
  auto* go = eng::GameObject::Create(name, parent);
  go->setLayer(parent->layer());
  go->setLocalPosition(at);
  auto* l = go->AddComponent<eng::ui::Label>();
  l->SetDimensions(w, h);
  l->setFontSize(size);
  l->setDepth(depth);
  l->setColor({0.35f, 0.2f, 0.07f, 1});
  l->setAlignment(eng::ui::Alignment::Center);
  return l;
}
}  // namespace

void ProductFieldWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("buildingTitle", buildingTitle);
  v.Field("buildingDescription", buildingDescription);
  v.Field("recipeTip", recipeTip);
  v.Field("recipeTipTitle", recipeTipTitle);
  v.Field("recipeTipTime", recipeTipTime);
  v.Field("recipeTipNotification", recipeTipNotification);
  v.Field("recipeTipPrice", recipeTipPrice);
  v.Field("background", background);
}

void ProductFieldWindow::Awake() {
  // A tap on the background closes the window, except while the tutorial leads.
  if (eng::GameObject* bg = background.get()) {
    auto* button = bg->GetComponent<eng::ui::Button>();
    if (!button) button = bg->AddComponent<eng::ui::Button>();
    button->onClick.Add([this] {
      if (farm::TutorialRuns()) return;
      StopJumpAndShine();
      CloseWindow();
    });
  }
}

eng::GameObject* ProductFieldWindow::MakeItem(bool pond) {
  eng::GameObject* parent = grid.get() ? grid.get() : gameObject();
  auto* go = eng::GameObject::Create(pond ? "PlantItem" : "PlantTileItem", parent);
  go->setLayer(parent->layer());
  auto* back = go->AddComponent<eng::ui::Sprite>();
  back->setAtlas(kWindowAtlas);
  back->setSpriteName("SlotBg");
  back->SetDimensions(130, 170);
  back->setDepth(10);
  go->AddComponent<eng::ui::WidgetCollider>();
  PlantItem* item = pond ? go->AddComponent<PlantItem>() : go->AddComponent<PlantTileItem>();
  item->restriction = eng::ui::DragDropItem::Restriction::Vertical;
  auto* pic = eng::GameObject::Create("Picture", go);
  pic->setLayer(go->layer());
  pic->setLocalPosition({0, 15, 0});
  item->itemSprite = pic->AddComponent<eng::ui::Sprite>();
  item->itemSprite->setDepth(12);
  item->titleLabel = label(go, "Title", {0, 65, 0}, 120, 30, 18, 13);
  auto* priceGo = eng::GameObject::Create("Price", go);
  priceGo->setLayer(go->layer());
  priceGo->setLocalPosition({0, -60, 0});
  item->priceBlock = priceGo;
  item->priceLabel = label(priceGo, "Label", {0, 0, 0}, 110, 30, 20, 13);
  auto* lock = eng::GameObject::Create("Lock", go);
  lock->setLayer(go->layer());
  lock->setLocalPosition({0, -60, 0});
  item->_lock = lock;
  item->lockLevelLabel = label(lock, "Level", {0, 0, 0}, 110, 30, 20, 13);
  lock->SetActive(false);
  return go;
}

void ProductFieldWindow::Initialization() {
  tipWithTitle = true;
  if (gameObject()->localScale().x < 0.99f) gameObject()->setLocalScale({1, 1, 1});
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  Unit* unit = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  pickedUnit = unit;
  ClearObjects();
  prodItems.clear();
  itemsCount = 0;
  if (!unit) {
    eng::log::error("ProductFieldWindow: no picked unit");
    return;
  }
  const json::value* entry = unit->StorageEntry();
  if (buildingTitle) buildingTitle->setText(farm::TextOf(entry, "title"));
  if (buildingDescription) buildingDescription->setText(farm::TextOf(entry, "description"));
  const json::value* devel = entry ? eng::json::find(*entry, "devel") : nullptr;
  const json::value* open = devel ? eng::json::find(*devel, "open") : nullptr;
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  const bool pond = !picked->GetComponentInChildren<FieldTile>();
  // Groups are an object keyed by position ("1", "2", ...) or by unlock level, or an array.
  std::vector<std::pair<int, const json::value*>> groups;
  if (const json::object* o = open ? open->if_object() : nullptr) {
    int i = 0;
    for (const auto& [key, group] : *o) {
      const json::value* r = req ? (req->is_array() ? (i < static_cast<int>(req->as_array().size()) ? &req->as_array()[i] : nullptr)
                                                    : eng::json::find(*req, std::to_string(i + 1)))
                                 : nullptr;
      const int level = r ? farm::IntOf(r, "l") : eng::json::parseInt64(std::string_view(key.data(), key.size())).value_or(0);
      groups.emplace_back(level, &group);
      ++i;
    }
  } else if (const json::array* a = open ? open->if_array() : nullptr) {
    for (std::size_t i = 0; i < a->size(); ++i) {
      const json::value* r = req && req->is_array() && i < req->as_array().size() ? &req->as_array()[i] : nullptr;
      groups.emplace_back(r ? farm::IntOf(r, "l") : 0, &(*a)[i]);
    }
  }
  for (auto& [level, group] : groups) {
    const json::object* seeds = group->if_object();
    if (!seeds) continue;
    for (const auto& [seedKey, value] : *seeds) {
      const std::string seed(seedKey);
      if (farm::TextOf(farm::Storage(seed), "visible") == "0") continue;
      eng::GameObject* go = MakeItem(pond);
      PlantItem* item = go->GetComponent<PlantItem>();
      if (itemsCount < kAnimatedItems) {
        const float delay = itemsCount * 0.1f + 0.1f;
        eng::Tweens::PunchPosition(go, {0, 0.05f, 0}, 1).delay(delay).ease(eng::Ease::OutElastic).owner(this);
        eng::Tweens::PunchScale(go, {0, 0.3f, 0}, 1).delay(delay).ease(eng::Ease::OutElastic).owner(this);
      }
      prodItems.emplace_back(item);
      objectsToClear.push_back(go);
      ++itemsCount;
      item->Initialization(seed, eng::json::asInt(value), level);
    }
  }
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  InvokeOpenWindow();
  if (recipeTip) recipeTip->SetActive(false);
}

void ProductFieldWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySingle("2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2");
  AddToOpenWindows();
}

void ProductFieldWindow::OnHidden() {
  InvokeCloseWindow();
  Window::OnHidden();
  ClearObjects();
  prodItems.clear();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
}

void ProductFieldWindow::CloseWindow() { Window::CloseWindow(); }

std::string ProductFieldWindow::PriceLine(int held, int amount) {
  return (held < amount ? "[BB1300FF]" : "[5F3704FF]") + std::to_string(amount);
}

void ProductFieldWindow::ShowTip(const std::string& fId, PlantItem* item, int unlockLevel) {
  moveTip = true;
  eng::GameObject* tip = recipeTip.get();
  if (!tip || !item) return;
  const json::value* entry = farm::Storage(fId);
  if (recipeTipTitle) recipeTipTitle->setText(tipWithTitle ? farm::TextOf(entry, "title") : "");
  if (unlockLevel != 0) {
    if (recipeTipTime) recipeTipTime->setText("");
    if (recipeTipPrice) recipeTipPrice->setText("");
    if (recipeTipNotification) recipeTipNotification->setText(Locale::e_("flash:1452868205947", {std::to_string(unlockLevel)}));
  } else {
    if (recipeTipNotification) recipeTipNotification->setText("");
    if (recipeTipTime) recipeTipTime->setText(TimeConverter::timeToCuts(farm::IntOf(entry, "duration")));
    std::string lines;
    Stock* stock = Stock::instance();
    for (auto& [id, n] : farm::PairsOf(entry, "price")) {
      if (!lines.empty()) lines += "  ";
      lines += PriceLine(stock ? stock->GetMaterialCount(id) : 0, n) + " " + Locale::e_("storage:" + std::to_string(id) + ":title");
    }
    if (recipeTipPrice) recipeTipPrice->setText(lines);
  }
  const eng::Vec3 at = item->gameObject()->position();
  tip->setPosition({at.x, at.y + 150, at.z});
  tip->SetActive(true);
}

void ProductFieldWindow::HideTip() {
  moveTip = false;
  if (recipeTip) recipeTip->SetActive(false);
}

void ProductFieldWindow::StartJumpAndShine() {
  if (Unit* u = pickedUnit.get()) eng::Tweens::PunchScale(u->gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
}

void ProductFieldWindow::Upgrade() {
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm ? wm->GetWindow("ConstructWindow") : nullptr;
  if (!construct) return;
  const App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* unit = picked ? picked->GetComponent<Unit>() : nullptr;
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* devel =
      unit && storage ? eng::json::path(*storage, {unit->GetSid(), "devel"}) : nullptr;
  construct->gameObject()->SetActive(true);
  if (devel) construct->Initialization(*devel);
}

}  // namespace sky
