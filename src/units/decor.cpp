/*
 * Gives decor its saved drawing order, its tap message and its offer of a copy, and removes a
 * Fake. Start also sets duplicatedDecor on decor that did not come from the shop, which keeps
 * CheckForDuplicate from offering a copy of it. CheckForDuplicate either hands the neighbouring
 * position to the confirm panel or switches the interface back on.
 */
#include "units/decor.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/app.h"
#include "engine/json.h"
#include "events/event_island_manager.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky {

Replace* Decor::GetReplace() { return replace(); }

void Decor::Start() {
  if (started_) return;
  started_ = true;
  if (const boost::json::value* entry = StorageEntry()) {
    type = eng::json::getString(*entry, "type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  Replace* rep = GetReplace();
  if (rep && rep->isTile && initializationData.sid) {
    capacity = initializationData.capacity;
    // The shared counter is lifted to the highest saved order, so numbering continues from there.
    // With curLayerTile at -32768 and tiles saved as -32760 and -32765, it ends at -32760
    // whichever loads first. A capacity of 0 leaves it alone.
    if (capacity != 0 && capacity > curLayerTile) curLayerTile = static_cast<std::int16_t>(capacity);
    if (SpriteRenderer* s = sprite()) s->order = capacity;
  }
  if (rep && !rep->fromShop) rep->duplicatedDecor = true;
}

bool Decor::IsEmptySpace(int i, int j) {
  Replace* rep = GetReplace();
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  const Island::GridNode* n = island ? island->Node(i, j) : nullptr;
  if (!n || !n->isWall) return false;
  return std::all_of(n->obj.begin(), n->obj.end(), [](const auto& h) { return !h; });
}

void Decor::Clicked() {
  if (sid != kMessageDecor) return;
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  // While the event island is open the decor says so; otherwise it says the event is over.
  const EventIslandManager* events = EventIslandManager::instance();
  const bool open = events && events->IsActive();
  w->Initialization(window_services::Text(open ? "flash:1382952380330" : "flash:1382952379893"),
                    window_services::Text(open ? "flash:1449506647296" : "flash:1512656532217"), "", false, "");
}

void Decor::CheckForDuplicate() {
  Replace* rep = GetReplace();
  InterfaceManager* im = InterfaceManager::instance();
  if (Replace::confirmPanel && rep && Replace::isDecor(eng::json::asInt(boost::json::value(sid))) && !rep->isTile &&
      !rep->duplicatedDecor) {
    eng::Vec2 next = rep->positionInGrid;
    // The copy lies one footprint away: from (10, 10) with a lengthXwidth of (2, 3), rotation 1
    // gives (12, 10) and any other rotation (10, 7).
    if (rep->rotation() == 1)
      next.x += lengthXwidth().x;
    else
      next.y -= lengthXwidth().y;
    // Once the panel takes the copy, duplicatedDecor stops a second offer for this unit.
    if (Replace::confirmPanel->DuplicateUnitSid(rep, next, sid)) {
      rep->isStart = true;
      rep->duplicatedDecor = true;
      return;
    }
  }
  if (im) im->SwitchOnInterface({});
}

void Fake::Kickaway() {
  Replace* rep = replace();
  Replace::GenerateParticle(2, gameObject(), {}, 5, {});
  // The removal is delayed by 0.8, so gameObject() still exists for DestroyUnit below.
  eng::Destroy(rep ? rep->Root() : gameObject(), 0.8);
  if (UserController* uc = UserController::instance(); uc && rep) {
    // Recorded as a removal too, so the fake does not come back at the next load.
    uc->DestroyUnit(gameObject());
  }
}

}  // namespace sky
