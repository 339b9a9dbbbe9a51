#include "offers/offer_cards.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/window.h"

namespace sky::offer_cards {
namespace json = boost::json;

namespace {
const json::value* storageOf(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

std::string localisedMember(int sid, const char* member) {
  const json::value* entry = storageOf(sid);
  const std::string key = entry ? eng::json::getString(*entry, member) : "";
  return key.empty() ? key : window_services::Text(key);
}
}  // namespace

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

}  // namespace sky::offer_cards
