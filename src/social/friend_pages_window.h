#pragma once
// What the paged friends windows share (the call-friends window, the gift window): pages of eight
// friend cells in a row that snaps page by page, the numbered page buttons under it (the first,
// "1", stays in the row as the template of the others), the arrows, and the page a stopped row
// shows. Each window fills the cells and gives its page buttons their look.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class PaginatorScroll;
class SharpScroll;

class FriendPagesWindow : public Window {
  SKY_COMPONENT(FriendPagesWindow)

 public:
  static constexpr int kPerPage = 8;
  static constexpr const char* kArrowSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
  static constexpr const char* kClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  eng::GameObject* friendContainer = nullptr;
  eng::GameObject* friendItem = nullptr;
  eng::GameObject* pageButtonTemplate = nullptr;
  eng::GameObject* pageButtonGrid = nullptr;
  eng::GameObject* center = nullptr;
  eng::GameObject* nextButton = nullptr;
  eng::GameObject* prevButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  SharpScroll* sharpScroll = nullptr;
  int openPage = 0;
  PaginatorScroll* paginatorScr = nullptr;
  eng::GameObject* currentPageButton = nullptr;
  std::vector<eng::GameObject*> allButtons;
  std::vector<eng::GameObject*> containersTransform;
  float containerStepX = 560;
  bool firstTime = true;
  int containersCount = 0;
  std::vector<std::string> friendsIds;
  std::vector<eng::GameObject*> emptyFriends;
  int fullPrefs = 0;

  void ScrollNextStep();
  void ScrollPrevStep();
  void ScrollTo(int page);
  // Told where the row of pages stands; a row drawn past its end still shows the last page.
  void UpdatePageNumber(float x);
  void UpdateButtonColor(int page);
  void InitScroll();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  // A cell of the row: FILL initialises it with entry INDEX.
  using FillCell = std::function<void(eng::GameObject* cell, std::size_t index)>;
  // Rebuilds the pages for COUNT entries (at least one page; the last filled up with empty
  // cells), the row put back at height ROWY, the first page current.
  void BuildPages(std::size_t count, float rowY, const FillCell& fill);
  // The hidden window's lists, emptied (the objects go with ClearObjects).
  void ForgetPages();
  // The look of a page button: the current one or another.
  virtual void ShowPageButton(eng::GameObject* button, bool current) = 0;

 private:
  void HideArrowsWhenSingle();
};

namespace friend_pages {
// Binds FN to the button on GO (one is added when GO has none).
void BindTap(eng::GameObject* go, std::function<void()> fn);
}  // namespace friend_pages

}  // namespace sky
