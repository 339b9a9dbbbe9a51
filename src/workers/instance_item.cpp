/*
 * Turns one material or reward into a label, a colour, a price or a chance, with the arithmetic
 * kept in instance_rules apart from the widgets. Initialization has to come first, since it sets
 * the sid and the count the other methods work from, and it tells the window when a material is
 * short. For rewards, RefreshChance and CheckChance100 are given the picked heroes. For materials,
 * GetPrice and Buy read the stock at each call, so the price follows what is held at that moment.
 */
#include "workers/instance_item.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/helper.h"
#include "stock/stock.h"
#include "ui/tool_tip_manager.h"
#include "workers/instance_window.h"

namespace sky {
namespace json = boost::json;

namespace {

const json::value* itemEntry(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

// The first of the item's "price" values (a list or an object), 0 when it has none.
int unitPrice(int sid) {
  const json::value* entry = itemEntry(sid);
  const json::value* p = entry ? eng::json::find(*entry, "price") : nullptr;
  if (!p) return 0;
  if (const json::array* a = p->if_array(); a && !a->empty()) return eng::json::asInt(a->front());
  // Boost keeps the members of a parsed object in the order they were read, so the first one
  // written in the configuration gives the price.
  if (const json::object* o = p->if_object(); o && !o->empty()) return eng::json::asInt(o->begin()->value());
  return 0;
}

void setFont(eng::ui::Label* label, const FontColors& font) {
  if (!label) return;
  label->setEffectColor(font.outlineColor);
  label->setColor(font.fontColor);
}

int held(int sid) {
  const Stock* s = Stock::instance();
  return s ? s->GetMaterialCount(sid) : 0;
}

}  // namespace

// ---- The rules ----

int instance_rules::MaterialPrice(int sid, int requireCount, int heldCount, int price) {
  if (sid == Stock::FANTASY) {
    if (heldCount > requireCount) return 0;
    // A started block counts as a whole one: 120 needed and 50 held leaves 70, which is 2 blocks
    // and 4 gems. Dividing by 50.0 matters, as an integer division would round down before ceil
    // sees the value.
    return 2 * static_cast<int>(std::ceil((requireCount - heldCount) / 50.0));
  }
  // At a price of 3, needing 10 and holding 4 costs 3 * 6 = 18. A held count of zero or below is
  // charged as the full count, so a negative stock does not raise the price.
  if (heldCount > 0) return heldCount >= requireCount ? 0 : price * (requireCount - heldCount);
  return requireCount * price;
}

float instance_rules::Chance(int sid, const std::vector<int>& heroes) {
  const json::value* entry = itemEntry(sid);
  const json::value* list = entry ? eng::json::find(*entry, "personages") : nullptr;
  float chance = 0;
  if (!list || !list->is_object()) return chance;
  for (int hero : heroes) {
    // A hero the item does not list adds nothing.
    if (const json::value* c = eng::json::find(*list, std::to_string(hero))) chance += eng::json::asInt(*c);
    // Capping inside the loop differs from capping the total only if an entry is negative: 60, 70
    // and -20 end at 80 here, not at 100.
    chance = std::min(chance, 100.f);
  }
  return chance;
}

// A chance of 0 still shows a tenth of the bar, and 100 leaves a tenth of it unfilled.
float instance_rules::ChanceFill(float chance) {
  if (chance <= 15) return (chance + 10) / 100;
  if (chance >= 80) return (chance - 10) / 100;
  return chance / 100;
}

eng::Color instance_rules::ChanceColour(float chance) {
  // Channels are given out of 255; the fixed alpha of 170 leaves the bar one third transparent.
  auto rgba = [](int r, int g, int b) { return eng::Color{r / 255.f, g / 255.f, b / 255.f, 170 / 255.f}; };
  if (chance < 35) return rgba(240, 50, 10);
  // 70 to 75 falls between the bands: it keeps the middle one.
  if (chance < 75) return rgba(240, 150, 10);
  return rgba(60, 180, 20);
}

// ---- The item ----

using namespace production_ui;

void InstanceItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("require", require);
  v.Field("outs", outs);
  v.Field("helpBttn", helpBttn);
  v.Field("materialSprite", materialSprite);
  v.Field("chanceSprite", chanceSprite);
  v.Field("requireLabel", requireLabel);
  v.Field("outsLabel", outsLabel);
}

void InstanceItem::Awake() { OnButton(helpBttn.get(), [this] { HelpButtonClick(); }); }

void InstanceItem::Initialization(int sid_, int count, bool isRequire) {
  sid = sid_;
  chanceToGet = 0;
  if (isRequire) {
    requireCount = count;
    SetShown(require.get(), true);
    SetShown(outs.get(), false);
    ShowHeld();
    const Stock* s = Stock::instance();
    // Without a stock each material counts as short.
    const bool enough = s && s->CheckMaterial(sid, count);
    // The flag is only raised here and never lowered, so a single short material marks the window
    // whatever the items after it hold.
    if (!enough)
      if (InstanceWindow* w = gameObject()->GetComponentInParent<InstanceWindow>()) w->notEnough = true;
    setFont(requireLabel, enough ? whiteFont : redFont);
    SetShown(helpBttn.get(), !enough);
  } else {
    SetShown(require.get(), false);
    SetShown(outs.get(), true);
    outsCount = count;
    SetText(outsLabel, std::to_string(count));
  }
  ShowItem(materialSprite, std::to_string(sid), 60, 60);
}

// Energy and coins show just the needed count, such as 120; other materials show held and needed,
// such as 4/10.
void InstanceItem::ShowHeld() {
  if (sid == Stock::FANTASY || sid == Stock::COINS)
    SetText(requireLabel, std::to_string(requireCount));
  else
    SetText(requireLabel, std::to_string(held(sid)) + "/" + std::to_string(requireCount));
}

bool InstanceItem::CheckChance100(const std::vector<int>& personages) const {
  // An exact comparison works on this float because the sum is built from whole numbers and capped
  // at exactly 100.
  return instance_rules::Chance(sid, personages) == 100;
}

void InstanceItem::RefreshChance(const std::vector<int>& personages) {
  // Stored before the sprite test, so the chance is up to date even for an item without a bar.
  chanceToGet = instance_rules::Chance(sid, personages);
  if (!chanceSprite) return;
  chanceSprite->setFillAmount(instance_rules::ChanceFill(chanceToGet));
  chanceSprite->setColor(instance_rules::ChanceColour(chanceToGet));
}

int InstanceItem::GetPrice() const { return instance_rules::MaterialPrice(sid, requireCount, held(sid), unitPrice(sid)); }

void InstanceItem::Buy() {
  Stock* s = Stock::instance();
  if (!s) return;
  // Taken before the stock is topped up, since afterwards nothing is missing and the price would
  // be 0. Nothing is charged here: the price goes only to the statistics.
  const int price = GetPrice();
  const int before = s->GetMaterialCount(sid);
  // Needing 10 and holding 4 adds 6; a stock already at or above the count adds nothing, but the
  // line is still refreshed below.
  const int added = before < requireCount ? requireCount - before : 0;
  if (added > 0) s->Add(sid, added);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Object, price, {std::to_string(sid), "buy", "5"}, added, true);
  ShowHeld();
  setFont(requireLabel, whiteFont);
  SetShown(helpBttn.get(), false);
}

void InstanceItem::HelpButtonClick() { Helper::ItemDoubleHelp(std::to_string(sid)); }

// Acts on the press alone, and shows nothing without a tip manager or a window above this item.
void InstanceItem::OnPress(bool pressed) {
  if (!pressed) return;
  ToolTipManager* tips = ToolTipManager::instance();
  InstanceWindow* w = gameObject()->GetComponentInParent<InstanceWindow>();
  if (!tips || !w) return;
  tips->setShowTime(60);
  // Energy, coins, experience and gems say what they are by their picture alone.
  const bool plain = sid >= 2 && sid <= 5;
  tips->ShowToolTipBySidAuto(w->gameObject(), gameObject(), std::to_string(sid), {1, 1}, {0, 50}, !plain,
                             plain ? 0 : 20, false);
}

}  // namespace sky
