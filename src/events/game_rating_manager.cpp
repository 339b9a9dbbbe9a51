#include "events/game_rating_manager.h"

#include <boost/json/value.hpp>

#include "engine/log.h"
#include "periphery/login_notice_window.h"
#include "social/social_networking.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

std::optional<json::value> GameRatingManager::gameRatingSaveData() const { return std::nullopt; }

void GameRatingManager::OpenWindow() {
  const SocialNetworking* social = SocialNetworking::instance();
  if (!social || !social->IsLoggedToFB()) {
    WindowManager* wm = WindowManager::instance();
    if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
      notice->gameObject()->SetActive(true);
      notice->Initialization(false, false);
    }
    return;
  }
  eng::log::error("GameRatingData is null");
}

}  // namespace sky
