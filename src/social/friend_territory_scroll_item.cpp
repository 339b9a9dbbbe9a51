/*
 * Shows whether one territory of the visited friend can be entered and starts the trip there.
 * CheckIfOpen has to run with the friend's territories before a tap can do anything, since isOpen
 * starts false and OnClick relies on it. Pressing shows a tip and switches the camera flags, and
 * releasing switches them back.
 */
#include "social/friend_territory_scroll_item.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/scene.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "ui/tool_tip_manager.h"

namespace sky {

bool FriendTerritoryScrollItem::IsHere() const { return territoryId == eng::SceneManager::ActiveSceneName(); }

void FriendTerritoryScrollItem::Start() {
  if (tick) tick->SetActive(IsHere());
}

void FriendTerritoryScrollItem::CheckIfOpen(const boost::json::value* territories) {
  // The && chain guards get_object, so null or a value of another kind simply means closed.
  isOpen = territories && territories->is_object() && territories->get_object().contains(territoryId);
  for (auto* w : gameObject()->GetComponentsInChildren<eng::ui::Widget>(true)) w->setAlpha(isOpen ? 1.0f : kClosedAlpha);
}

void FriendTerritoryScrollItem::OnPress(bool pressed) {
  App* app = App::instance();
  if (!pressed) {
    if (app) app->EnableDisableCamera(false, false, false);
    return;
  }
  if (ToolTipManager* tips = ToolTipManager::instance()) {
    tips->setShowTime(kTipSeconds);
    // The tip is given the grandparent as its first object, or this item itself when the hierarchy
    // is too shallow.
    eng::GameObject* row = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
    tips->ShowToolTipBySidAutoTitle(row ? row : gameObject(), gameObject(), territoryId, {1, 1}, {-20, 50});
  }
  if (app) app->EnableDisableCamera(true, false, false);
}

void FriendTerritoryScrollItem::OnClick() {
  // The territory the player already stands in is ignored, so a tap there does not reload it.
  if (!isOpen || IsHere()) return;
  SocialNetworking* sn = SocialNetworking::instance();
  const UserController* uc = UserController::instance();
  if (!sn || !uc) return;
  SocialNetworking::NamedArgs h;
  // These names are the ones LoadFriendDataWebRequest and FriendDataAnswer look up; a misspelt one
  // ends in no travel.
  h["friendId"] = uc->friendID;
  h["worldId"] = territoryId;
  // The callback captures nothing and looks the singleton up again, so it does not depend on this
  // item still existing when it runs.
  sn->UpdateStockWebRequest(
      [](const SocialNetworking::NamedArgs& next) {
        if (SocialNetworking* s = SocialNetworking::instance()) s->LoadFriendDataWebRequest(next);
      },
                            h);
}

void FriendTerritoryScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("territoryId", territoryId);
  v.Field("sprite", sprite);
  v.Field("tick", tick);
}

}  // namespace sky
