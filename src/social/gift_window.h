#pragma once
// The window of free gifts between friends, with two faces: the give page, on which the player
// chooses the friends who receive a gift (every friend, the built-in one included, chosen at
// first; a cell's tap flips it), and the get page, which lists the friends who sent gifts and
// takes them. Pages of eight cells; the current page button is tinted and a little larger.
#include <string>

#include "engine/math.h"
#include "social/friend_pages_window.h"

namespace sky {

class GiftWindow : public FriendPagesWindow {
  SKY_COMPONENT(GiftWindow)

 public:
  static constexpr const char* kTemplateName = "GiftWindow";
  static constexpr const char* kGiveTitleKey = "flash:1419330538250";
  static constexpr const char* kGiveButtonKey = "flash:1382952380118";
  static constexpr const char* kGetTitleKey = "flash:1382952379698";
  static constexpr const char* kGetButtonKey = "flash:1382952379737";
  // Where the row of pages stands at each filling.
  static constexpr float kRowY = -128;
  static constexpr eng::Color kCurrentPageColor{183 / 255.f, 163 / 255.f, 123 / 255.f, 1};
  static constexpr float kCurrentPageScale = 0.6f;
  static constexpr float kPageScale = 0.5f;

  eng::GameObject* sendButton = nullptr;
  eng::GameObject* grabButton = nullptr;

  // Fill the window after it has been activated.
  void InitializationGive();
  void InitializationGet();
  // A tapped cell: its friend joins the chosen ones, or leaves them when already chosen.
  void AddRemoveFriend(const std::string& friendId);
  // The give button: a gift to every chosen friend (none chosen too), then the get page when due.
  void SendGifts();
  // The take button.
  void GrabGifts();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  void ShowPageButton(eng::GameObject* button, bool current) override;

 private:
  void ShowFace(bool give);
};

}  // namespace sky
