// The components of the friends code that scenes and templates name.
#include "social/call_friends_window.h"
#include "social/facebook_manager.h"
#include "social/friends_panel.h"
#include "social/gift_manager.h"
#include "social/gift_window.h"
#include "social/freebie_manager.h"
#include "social/viral_friends_gift.h"
#include "social/social_fb_promo.h"
#include "social/friends_manager.h"
#include "social/invites_window.h"
#include "social/rush/rush.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_fly.h"
#include "social/rush/rush_rating.h"
#include "social/rush/rush_window.h"
#include "social/gift_windows.h"
#include "social/sharp_init_friends.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"

namespace sky {

// Enters the component types one by one in the engine's type table, with no condition and no
// result to check. The type is a template argument, so a renamed or removed class stops the build
// here until its line is changed. The reverse is not caught: a new component that nobody adds here
// still compiles, and the gap can only show when a scene or template names it. A new entry needs
// its line here and its header among the includes above.
void RegisterSocialComponents() {
  // Each type stands in the list once. There is no guard against running the function again, and a
  // second call would repeat every registration, so keep it to one call per set-up of the type
  // table.
  eng::ComponentTypes::Register<SocialNetworking>();
  eng::ComponentTypes::Register<SocialFriendsManager>();
  eng::ComponentTypes::Register<FriendsManager>();
  eng::ComponentTypes::Register<UniversalFriendManager>();
  eng::ComponentTypes::Register<SharpInitFriends>();
  eng::ComponentTypes::Register<FacebookManager>();
  eng::ComponentTypes::Register<Rush>();
  eng::ComponentTypes::Register<RushWindow>();
  eng::ComponentTypes::Register<RushRating>();
  eng::ComponentTypes::Register<RushRateItem>();
  eng::ComponentTypes::Register<RushCards>();
  eng::ComponentTypes::Register<SetCardItem>();
  eng::ComponentTypes::Register<RushChooseFriend>();
  eng::ComponentTypes::Register<RushBox>();
  eng::ComponentTypes::Register<RushChooseFly>();
  eng::ComponentTypes::Register<RushFly>();
  eng::ComponentTypes::Register<RushFlyPoint>();
  eng::ComponentTypes::Register<RushItem>();
  eng::ComponentTypes::Register<AdminGiftWindow>();
  eng::ComponentTypes::Register<FBGiftWindow>();
  eng::ComponentTypes::Register<FriendScrollItem>();
  eng::ComponentTypes::Register<FriendItem>();
  eng::ComponentTypes::Register<GiftWindow>();
  eng::ComponentTypes::Register<GiftManager>();
  eng::ComponentTypes::Register<ViralFriendsGift>();
  eng::ComponentTypes::Register<SocialFBPromo>();
  eng::ComponentTypes::Register<ViralFriendsGiftWindow>();
  eng::ComponentTypes::Register<ViralFriendsGiftGrabWindow>();
  eng::ComponentTypes::Register<ViralFriendsGiftItem>();
  eng::ComponentTypes::Register<ViralFriendsGrabItem>();
  eng::ComponentTypes::Register<CallFriendsWindow>();
  eng::ComponentTypes::Register<CallFriendItem>();
  eng::ComponentTypes::Register<FriendWindow>();
  eng::ComponentTypes::Register<RewardForFriendWindow>();
  eng::ComponentTypes::Register<RewardForFriendWindowView>();
  eng::ComponentTypes::Register<InvitesItem>();
  eng::ComponentTypes::Register<InviteItemManager>();
  eng::ComponentTypes::Register<FreebieManager>();
  eng::ComponentTypes::Register<FreebieItem>();
}

}  // namespace sky
