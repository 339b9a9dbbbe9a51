/*
 * Supplies the offer windows with small steps that keep no state: reading goods and prices from
 * the configuration, working out the time left, sizing pictures, binding buttons and showing
 * reward icons. Configuration and managers are looked up anew at each call. A missing manager or
 * entry leads to a neutral result, such as an empty text, 0, false or no action, so a window can
 * still open with incomplete data. Malformed goods and durations are logged rather than passed on.
 */
#include "offers/offer_cards.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/reward_controller.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/no_internet_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::offer_cards {
namespace json = boost::json;

namespace {
// The result points into the loaded configuration and is null when the section or the entry is
// missing, so every caller tests it.
const json::value* storageOf(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

// The member holds a localisation key, not the text itself. An empty key is returned as it is,
// without a lookup.
std::string localisedMember(int sid, const char* member) {
  const json::value* entry = storageOf(sid);
  const std::string key = entry ? eng::json::getString(*entry, member) : "";
  return key.empty() ? key : window_services::Text(key);
}
}  // namespace

// Text must be a number from end to end: "12" and "-3" pass, while "", "12a", " 12" and "+5" do
// not. Numbers stored as floating point are refused even when whole, and so is anything beyond 32
// bits.
std::optional<std::int32_t> Int32Of(const json::value& v) {
  if (v.is_int64() && v.as_int64() >= std::numeric_limits<std::int32_t>::min() &&
      v.as_int64() <= std::numeric_limits<std::int32_t>::max())
    return std::int32_t(v.as_int64());
  // Boost.JSON keeps signed and unsigned integers as separate kinds, so an unsigned value needs
  // its own test, against the upper limit only.
  if (v.is_uint64() && v.as_uint64() <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
    return std::int32_t(v.as_uint64());
  if (v.is_string()) {
    const json::string& s = v.as_string();
    std::int32_t n = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // Both tests are needed: ec reports text without a number and overflow, and ptr reveals
    // characters left over after the number.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

// A missing node or one that is no object gives an empty list without a log line. The result is a
// list rather than a map, which keeps the configuration's order; keys such as "1" and "01" would
// give two entries for item 1.
std::vector<std::pair<int, int>> GoodsOf(const json::value* node, const std::string& who) {
  std::vector<std::pair<int, int>> out;
  if (!node || !node->is_object()) return out;
  for (const auto& [key, value] : node->as_object()) {
    const auto sid = Int32Of(json::value(key));
    const auto count = Int32Of(value);
    // Only the form is checked here; a zero or negative count passes and reaches the caller.
    if (!sid || !count) {
      eng::log::error(who + " lists a good '" + eng::log::cut(key) + "' that is no item id and count; left out");
      continue;
    }
    out.emplace_back(*sid, *count);
  }
  return out;
}

// FN joins the handlers already on the button instead of replacing them, so bind once per object
// and not each time a window is shown.
void Bind(eng::GameObject* go, std::function<void()> fn) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(fn));
}

void SetText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void LayOut(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

std::string StorageTitle(int sid) { return localisedMember(sid, "title"); }
std::string StorageDescription(int sid) { return localisedMember(sid, "description"); }

bool StorageHas(int sid, const char* member) {
  const json::value* entry = storageOf(sid);
  return entry && eng::json::find(*entry, member);
}

int GemPrice(int sid) {
  const json::value* entry = storageOf(sid);
  const json::value* price = entry ? eng::json::find(*entry, "price") : nullptr;
  return price ? eng::json::getInt(*price, "5") : 0;
}

void ShowItemPicture(eng::ui::Sprite* sprite, int sid) {
  if (!sprite) return;
  MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (const SpriteAsset* s = sprites ? sprites->GetSprite(std::to_string(sid)) : nullptr)
    s->ApplyTo(*sprite);
  else
    eng::log::warning("offer card: no picture of item " + std::to_string(sid));
}

namespace {
// Falls back to the widget's present size when the picture reports none, so the proportions still
// have a source.
eng::Vec2 pictureSize(const eng::ui::Sprite& sprite) {
  const eng::Vec2 native = sprite.nativeSize();
  return native.x > 0 && native.y > 0 ? native : sprite.size();
}
}  // namespace

// With LENGTH 80, a picture of 200 by 100 becomes 80 by 40, and one of 100 by 200 becomes 40 by
// 80. A square one takes the second branch and becomes 80 by 80.
void FitLongerSide(eng::ui::Sprite* sprite, float length) {
  if (!sprite) return;
  const eng::Vec2 own = pictureSize(*sprite);
  // The sides are divisors below, so a picture without a size leaves the sprite as it was.
  if (own.x <= 0 || own.y <= 0) return;
  if (own.x < own.y)
    sprite->SetDimensions(length * own.x / own.y, length);
  else
    sprite->SetDimensions(length, length * own.y / own.x);
}

void FitHeight(eng::ui::Sprite* sprite, float height) {
  if (!sprite) return;
  const eng::Vec2 own = pictureSize(*sprite);
  if (own.x <= 0 || own.y <= 0) return;
  sprite->SetDimensions(height * own.x / own.y, height);
}

std::int32_t ActionSecondsLeft(const std::string& id, bool current, const char* who) {
  return SecondsLeft("actions", id, current, who);
}

// Example: a start at 1000000 with "duration" 24 ends at 1086400; at clock 1050000 that leaves
// 36400 seconds. The result goes negative once the offer has ended, so test for zero or less, not
// for zero alone.
std::int32_t SecondsLeft(const std::string& sectionName, const std::string& id, bool current, const char* who) {
  const json::value* section = App::GetJsonData(sectionName);
  const json::value* entry = section ? eng::json::find(*section, id) : nullptr;
  const json::value* duration = entry ? eng::json::find(*entry, "duration") : nullptr;
  // Goes through text so that one parse covers a duration written as a number or as a string. A
  // null counts as missing.
  const std::optional<std::int64_t> hours =
      duration && !duration->is_null() ? eng::json::parseInt64(eng::json::asString(*duration)) : std::nullopt;
  const SalesManager* sales = SalesManager::instance();
  const std::shared_ptr<SalesItem>* record = nullptr;
  if (sales) {
    // The current offers of all sections share one container, so their key combines id and
    // section. An archive belongs to one section and is searched by the plain id.
    if (current)
      record = sales->offers.Find(SalesItem::OfferKey(id, sectionName));
    else if (const SalesRecords* archive = const_cast<SalesManager*>(sales)->ArchiveOf(sectionName))
      record = archive->Find(id);
  }
  // Find may give no entry or an entry holding an empty pointer; both count as no start on record.
  if (!record || !*record || !hours) {
    eng::log::warning(std::string(who) + ": the offer " + eng::log::cut(id) +
                      (!record || !*record ? " has no start on record" : " has no whole \"duration\"") +
                      "; taken as run out");
    return 0;
  }
  const UnixTime* clock = UnixTime::instance();
  // Kept far from overflow: any such duration is past every clock anyway.
  const std::int64_t h = std::clamp<std::int64_t>(*hours, -1'000'000'000, 1'000'000'000);
  const std::int64_t left = (*record)->startTime + h * 3600 - (clock ? clock->GetNowTime() : 0);
  // The longest duration let through is 3.6e12 seconds, which does not fit 32 bits. It is capped
  // at 2147483647 instead of wrapping into a negative, run-out value.
  return std::int32_t(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

bool ShowBigPicture(eng::ui::Texture* texture, const std::string& path, BigPictureSize size, float length) {
  if (!texture) return false;
  // Names from the configuration are only looked up in the built-in index.
  if (!eng::Resources::IsValidPath(path) || !eng::Resources::Exists(path) || !texture->Load(path)) {
    eng::log::warning("offer window: no picture " + eng::log::cut(path));
    texture->Load("");  // shows nothing, not the previous picture nor a placeholder
    return false;
  }
  // Comes before any resizing, so the picture's own size remains for Own, for a LENGTH of zero or
  // less and for a picture without a known size. These cases still return true, since the picture
  // is loaded.
  texture->MakePixelPerfect();
  const eng::Vec2 native = texture->nativeSize();
  if (native.x <= 0 || native.y <= 0 || length <= 0) return true;
  // For a picture of 400 by 200 and LENGTH 100, ByHeight gives 200 by 100 and ByWidth gives 100 by
  // 50.
  if (size == BigPictureSize::ByHeight) texture->SetDimensions(length * native.x / native.y, length);
  if (size == BigPictureSize::ByWidth) texture->SetDimensions(length, length * native.y / native.x);
  return true;
}

void ReleaseBigPicture(eng::ui::Texture* texture) {
  // Forgetting the path too: the widget would load it again when next enabled.
  if (texture) texture->Load("");
}

void BuyOnline(PromoIAPItem* pack) {
  // Checked before the pack is touched, so no purchase starts offline. Without a window manager
  // the tap does nothing.
  if (!NetworkManager::checkInternetQuick()) {
    if (WindowManager* wm = WindowManager::instance())
      if (NoInternetWindow* w = wm->noInternetWindow()) w->gameObject()->SetActive(true);
    return;
  }
  if (pack) pack->BuyIapWithReward();
}

// Empty goods, or goods made up of currencies alone, need no notice, and neither does a call made
// before the user controller exists.
bool NeedsStockWarning(const std::vector<std::pair<int, int>>& goods) {
  const UserController* uc = UserController::instance();
  if (!uc || uc->isTreasureIsland != 1) return false;
  for (const auto& [sid, count] : goods)
    if (!Stock::IsCurrency(sid)) return true;
  return false;
}

void DropAtCamera(const std::map<int, int>& goods) {
  Treasures* treasures = Treasures::instance();
  if (!treasures) return;
  eng::Camera* cam = eng::Camera::main();
  const eng::Vec3 at = cam ? cam->gameObject()->position() : eng::Vec3{};
  treasures->InstantiateBonus(goods, {at.x, at.y + 2, 0}, true);
}

void FlyIcon(eng::GameObject* flyTemplate, int sid, float firstWait) {
  eng::GameObject* parent = eng::FindObject("MainPanel");
  if (!parent) return;
  CollectedItem* icon = CollectedItem::Copy(flyTemplate, sid, parent);
  if (!icon) return;
  // The copy is already a child of the panel, so local zero is the panel's own origin, wherever
  // the template stood.
  icon->gameObject()->setLocalPosition({0, 0, 0});
  // The flight runs as a coroutine of the icon itself, so the caller need not keep or drive it.
  icon->StartCoroutine(icon->boom(true, {}, firstWait, 0), "boom");
}

}  // namespace sky::offer_cards
