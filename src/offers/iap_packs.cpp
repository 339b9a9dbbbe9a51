/*
 * Turns pack names such as "Coins10" into store product ids such as "10_coins" and builds the
 * purchase records, configuration paths and price texts around them. An offer item becomes an
 * IapItem, and an OrderData made from that finds the store's product by the derived id to fill in
 * cost and currency. The only state kept here is the constant pack tables; products are read from
 * the platform store at each lookup. After a purchase, the view bridge stores the server time and
 * has Treasures drop the icons.
 */
#include "offers/iap_packs.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/store.h"
#include "stock/treasures.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

std::vector<IapType> table(std::initializer_list<const char*> names) {
  std::vector<IapType> out;
  for (const char* n : names) out.emplace_back(n);
  return out;
}

// Digits are joined wherever they stand, so it serves names and ids alike: "Actions10" and
// "10_actions" both give "10".
std::string digitsOf(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string lettersOf(std::string_view s) {
  std::string out;
  for (char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
  return out;
}

// Takes x and y from the main camera but sets z to 0, so the drop does not inherit the camera's
// depth.
eng::Vec3 aboveCamera() {
  eng::Camera* cam = eng::Camera::main();
  const eng::Vec3 at = cam ? cam->gameObject()->position() : eng::Vec3{};
  return {at.x, at.y + 2, 0};
}

// The preference is an int, so the clock's value is narrowed; 0 is stored when there is no clock.
void storeVipTime() {
  const UnixTime* clock = UnixTime::instance();
  eng::Prefs::SetInt(IapRewardViewBridge::kVipKey, clock ? static_cast<int>(clock->GetNowTime()) : 0);
}

}  // namespace

// to_chars without a format gives the fewest digits that read back as the same float: 4.99f prints
// "4.99", where the same value widened to double would show its binary error. 32 characters hold
// any float written this way. No terminating zero is written, so the length comes from r.ptr.
std::string ShortestFloatText(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// ---- pack names ----

std::string IapType::GetIapName(std::string_view name) {
  // A name with "_" counts as a finished product id. Passing it through lets the conversion run
  // twice without harm: "Coins10" gives "10_coins", which then stays "10_coins".
  if (name.find('_') != std::string_view::npos) return std::string(name);
  std::string letters = lettersOf(name);
  for (char& c : letters) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return digitsOf(name) + "_" + letters;
}

// Keeps the capitals, unlike GetIapName, because GetTypeOfIap compares the kind exactly. A ready
// id such as "35_bigsale" comes back whole and so matches none of the kinds there.
std::string IapType::GetIapTypeName() const {
  return _iapName.find('_') != std::string::npos ? _iapName : lettersOf(_iapName);
}

const std::vector<IapType>& IapCoinsTypes::All() {
  static const std::vector<IapType> t{Coins2, Coins3, Coins5, Coins10, Coins20, Coins50, Coins100};
  return t;
}
const std::vector<IapType>& IapGemsTypes::All() {
  static const std::vector<IapType> t{Gems3, Gems5, Gems10, Gems20, Gems50, Gems100};
  return t;
}
const std::vector<IapType>& IapActionsTypes::All() {
  static const auto t = table({"Actions1", "Actions2", "Actions3", "Actions5", "Actions10", "Actions15", "Actions20"});
  return t;
}
const std::vector<IapType>& IapBigSalesTypes::All() {
  static const auto t = table({"BigSale2", "BigSale3", "BigSale5", "BigSale8", "BigSale10", "BigSale15", "BigSale20",
                               "BigSale35", "BigSale50", "BigSale70", "BigSale100"});
  return t;
}

// Compares the whole digit text, so "1" finds Actions1 but not Actions10, and "01" finds nothing.
std::optional<IapType> IapActionsTypes::OfTier(std::string_view tier) {
  for (const IapType& t : All())
    if (digitsOf(t.Name()) == tier) return t;
  return std::nullopt;
}

// ---- records ----

std::string IapItem::ToString() const {
  return "CurType: " + _curType.Name() + "\nPath: " + _path + "\nActionId: " + _actionId +
         "\nActionSubId: " + _actionSubId + "\nBonus: " + (_bonus ? _bonus->SidPath : std::string());
}

// Maps the pack's kind to the type word that IapFactory::GetPath understands: Gems10 becomes
// "Reals" and BigSale35 becomes "Bigsales". Changing a word here means changing it there too. An
// unknown kind gives an empty type.
std::string OrderData::GetTypeOfIap(const IapItem& item) {
  const std::string name = item._curType.GetIapTypeName();
  if (name == "Coins") return "Coins";
  if (name == "Gems") return "Reals";
  if (name == "Actions") return "Promo";
  if (name == "BigSale") return "Bigsales";
  return {};
}

// Leaves id empty for the caller to fill.
OrderData::OrderData(const IapItem& item) {
  type = GetTypeOfIap(item);
  pos = item._actionId;
  subpos = item._actionSubId;
  GetProductStoreInfo(item);
  bonus = item._bonus ? 1 : 0;
  marketId = item._curType.IapName();
}

// When the store does not list the product, cost and currency keep their earlier values, which are
// 0 and "" when called from the constructor.
void OrderData::GetProductStoreInfo(const IapItem& item) {
  if (auto p = IapProductStoreExtension::GetProductStoreItem(item)) {
    cost = p->PriceDoubleText;
    currency = p->PriceCurrencyCode;
  }
}

std::string OrderData::ToString() const {
  std::ostringstream o;
  o << "{id:" << id << ", marketId:" << marketId << ", type:" << type << ", pos:" << pos << ", subpos:" << subpos
    << ", bonus:" << bonus << ", cost:" << cost << ", currency:" << currency << "}";
  return o.str();
}

// ---- configuration paths ----

std::string IapFactory::GetBigSalePath(const std::string& sid, const std::string& subSid) {
  // A big sale holds several items, so its path needs both ids; an empty one would leave a gap, as
  // in "bigsale/7/items//items".
  if (subSid.empty()) {
    eng::log::error("IapFactory: Empty subSid for bigsale");
    return {};
  }
  return "bigsale/" + sid + "/items/" + subSid + "/items";
}

// Only "Bigsales" uses subSid; the other types ignore it. An unknown type is logged and gives an
// empty path, which callers have to expect.
std::string IapFactory::GetPath(const std::string& type, const std::string& sid, const std::string& subSid) {
  if (type == "Coins" || type == "Reals") return GetRealsPath(sid);
  if (type == "Promo") return GetActionSalePath(sid);
  if (type == "Bigsales") return GetBigSalePath(sid, subSid);
  eng::log::error("IapFactory: Incorrect actionType '" + eng::log::cut(type) + "'");
  return {};
}

std::string IapFactory::GetSidPath(const std::string& type, const std::string& sid) {
  if (type == "Coins" || type == "Reals") return GetRealsSidPath(sid);
  if (type == "Promo") return GetActionSaleSidPath(sid);
  eng::log::error("IapFactory: Incorrect actionType '" + eng::log::cut(type) + "'");
  return {};
}

// ---- extensions ----

IapItem IapExtensions::CreateIapItem(const IIapItem& item) {
  // _bonus stays unset, so an OrderData built from the result records bonus 0 unless the caller
  // adds one first.
  IapItem out;
  out._curType = item.GetIapType();
  out._path = item.GetPath();
  out._actionId = item.GetSid();
  // The sub id is optional: the cast succeeds only for items that also implement IIapSubItem, and
  // the others keep an empty _actionSubId.
  if (const auto* sub = dynamic_cast<const IIapSubItem*>(&item)) out._actionSubId = sub->GetSubSid();
  return out;
}

std::vector<std::string> IapExtensions::GetStaticTypes() {
  std::vector<std::string> out;
  // The list holds pointers because a braced list of the vectors themselves would copy every
  // table.
  for (const auto* t : {&IapCoinsTypes::All(), &IapGemsTypes::All(), &IapActionsTypes::All(), &IapBigSalesTypes::All()})
    for (const IapType& p : *t) out.push_back(p.IapName());
  return out;
}

// Example: "com.a.b.10_coins" has three dots, so it is cut to "10_coins" and then, after the last
// "_", to "coins". An id with neither three dots nor "_" is returned unchanged.
std::string IapExtensions::GetTypeForStatistics(std::string_view productId) {
  std::string_view id = productId;
  if (std::count(id.begin(), id.end(), '.') >= 3) id = id.substr(id.rfind('.') + 1);
  if (const std::size_t u = id.rfind('_'); u != std::string_view::npos) id = id.substr(u + 1);
  return std::string(id);
}

// ---- store products ----

IapProductStoreItem::IapProductStoreItem(const eng::platform::Product& product) {
  Price = product.price;
  PriceCurrencyCode = product.currencyCode;
  ProductId = product.id;
  PriceAmountMicros = product.priceMicros;
  // Has to come last: it builds its texts from the currency code and the micros set above.
  FormatPriceText();
}

void IapProductStoreItem::FormatPriceText() {
  // The store counts in millionths: 4990000 with "USD" becomes 4.99 and then "4.99 USD".
  const float amount = static_cast<float>(PriceAmountMicros) / 1000000.0f;
  PriceWithFormat = ShortestFloatText(amount) + " " + PriceCurrencyCode;
  GetPriceDoubleText();
}

void IapProductStoreItem::GetPriceDoubleText() {
  const float amount = static_cast<float>(PriceAmountMicros) / 1000000.0f;
  // Two decimals, a half to the even neighbour.
  PriceDoubleText = std::nearbyint(static_cast<double>(amount) * 100.0) / 100.0;
}

// Returns a copy, so the result does not depend on the store's list staying as it is. An empty
// list simply finds nothing.
std::optional<IapProductStoreItem> IapProductStoreExtension::Find(std::string_view productId) {
  const eng::platform::Purchases& store = eng::Platform::Store();
  for (const eng::platform::Product& p : store.Products())
    if (p.id == productId) return IapProductStoreItem(p);
  return std::nullopt;
}

std::optional<IapProductStoreItem> IapProductStoreExtension::GetProductStoreItem(const IapItem& item) {
  return Find(item._curType.IapName());
}

// Shows the store's own price when the product is listed, otherwise a price guessed from the id:
// "5_gems" gives "4.99$".
std::string IapProductStoreExtension::GetCostPrice(const std::string& productId) {
  if (auto p = Find(productId)) return p->PriceWithFormat;
  return GetDefaultName(productId);
}

std::string IapProductStoreExtension::GetDefaultName(const std::string& productId) {
  const std::string digits = digitsOf(productId);
  long long n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return ShortestFloatText(static_cast<float>(n) - 0.01f) + "$";
}

// ---- what the player sees ----

void IapRewardViewBridge::OnAfterClickBuyBtn() {
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
}

void IapRewardViewBridge::AfterRewardComplete(const std::map<int, int>& reward) {
  storeVipTime();
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(reward, aboveCamera(), true);
}

int IapRewardViewBridge::DropSize(int amount) {
  if (amount < 5) return 1;
  if (amount < 10) return 2;
  if (amount < 20) return 3;
  if (amount < 50) return 4;
  if (amount < 100) return 5;
  return 6;
}

void IapRewardViewBridge::ShowDropReward(const std::string& productId) {
  // Other packs, such as actions and big sales, leave here before the time is stored, so this call
  // does not touch "vip" for them.
  if (productId.find("coins") == std::string::npos && productId.find("gems") == std::string::npos) return;
  storeVipTime();
  int amount = 0;
  const std::size_t cut = productId.find('_');
  // Reads only the part before "_": "50_coins" gives amount 50, hence drop size 5 of item 3, and
  // "10_gems" gives size 3 of item 5. If the id does not start with a number, amount stays 0 and
  // the smallest size is dropped.
  std::from_chars(productId.data(), productId.data() + (cut == std::string::npos ? productId.size() : cut), amount);
  const int sid = productId.find("_coins") != std::string::npos ? 3 : 5;
  if (Treasures* t = Treasures::instance()) t->BankWindowDrop(DropSize(amount), sid, aboveCamera());
}

}  // namespace sky
