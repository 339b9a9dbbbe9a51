#pragma once
// The save choice window: the save on this device and the saves the game server keeps for the same
// social-network account, one entry each. OK keeps the chosen one (or fetches it); the X button keeps
// the current save. A save of an application version this one cannot open is greyed out.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class ScrollView;
class ProgressBar;
}  // namespace eng::ui

namespace sky {

class ClickTipOnCollider;
class GameSyncWindow;

class SyncItem : public eng::Component {
  SKY_COMPONENT(SyncItem)

 public:
  static constexpr const char* kCurrent = "current";

  eng::ui::Label* name = nullptr;
  eng::ui::Label* level = nullptr;
  eng::ui::Label* gemsCount = nullptr;
  eng::ui::Label* coinsCount = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::GameObject* shine = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Sprite* buttonBack = nullptr;
  eng::ui::Sprite* back = nullptr;
  ClickTipOnCollider* gemsTip = nullptr;
  ClickTipOnCollider* coinsTip = nullptr;
  ClickTipOnCollider* expTip = nullptr;
  eng::GameObject* button = nullptr;  // the entry's button (its click chooses the entry)
  std::string deviceId;
  bool isValidVersion = false;

  // EXP is accepted and not shown.
  void Initialization(int level, std::int64_t exp, int gemsCount, int coinsCount, const std::string& name,
                      std::int64_t time, const std::string& deviceId, bool validVersion);
  void SetItemValidOrNot();
  void Choose();
  void MakeShine();

  // "2016/4/5" for a Unix time, no leading zeros.
  static std::string DateText(std::int64_t unixTime);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  GameSyncWindow* Owner() const;
};

class GameSyncWindow : public Window {
  SKY_COMPONENT(GameSyncWindow)

 public:
  static constexpr const char* kTemplate = "GameSyncWindow";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* okButton = nullptr;
  eng::GameObject* syncItem = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Sprite* bodySprite = nullptr;
  std::optional<std::string> choosedItemId;  // kept between showings
  eng::GameObject* leftArrow = nullptr;
  eng::GameObject* rightArrow = nullptr;
  int itemsCount = 0;
  // The scroll view around the grid, its bar and the two buttons.
  eng::ui::ScrollView* scrollView = nullptr;
  eng::ui::ProgressBar* scrollBar = nullptr;
  eng::GameObject* okBttn = nullptr;
  eng::GameObject* closeBttn = nullptr;

  // True while the window is shown; the profile push waits meanwhile.
  static bool IsWorking();

  using Window::Initialization;
  // SYNCDATA: the "users" object of the "user"/"link" answer.
  void Initialization(const boost::json::value& syncData) override;
  void Sync();
  void CloseWindowXButtom();
  void CloseWindow() override;
  void UpdateScrollArrows(float value);
  eng::Routine ScrollReposition();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  SyncItem* AddEntry(const std::string& objectName);
};

}  // namespace sky
