#pragma once
// The fair's windows: the form choice (FairWindow, one locked row a form), the window that pays a
// form's materials and starts it (FairOpenWindow, shown over the choice), and the progress of a
// running fair (FairWindowProgress: its kicks against the form's need, the friends who kicked, the
// buy button for the missing kicks and, once they are there, the finish button). What "boost" and
// "storage" buy or pay is applied only when the server accepted them.
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollBar;
class ScrollView;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Fair;

// One form of the choice window: its picture, name and lock.
class FairItem : public eng::Component {
  SKY_COMPONENT(FairItem)
 public:
  static constexpr float kPictureSide = 213;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::Handle<eng::GameObject> _lock;
  std::string sid;
  int level = 0;
  bool isLocked = false;

  // PREWIEV is accepted and not used: the picture is the form's "v".
  void Initialization(const std::string& sid, int level, bool isLocked, const std::string& prewiev);
  // The open window for this form, titled by the row's name.
  void ChangeStage();
  // The same, titled "Вид " (level + 1) "/" (forms) as a locked row is.
  void ChangeSprite();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void OpenForm(const std::string& title);
};

class FairWindow : public Window {
  SKY_COMPONENT(FairWindow)
 public:
  static constexpr const char* kTemplateName = "FairWindow";
  static constexpr const char* kDescriptionKey = "flash:1417016386225";

  eng::Handle<eng::GameObject> changeableItem;  // the template of one form row
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;

  using Window::Initialization;
  void Initialization() override;
  void Click() override {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class FairOpenWindow : public Window {
  SKY_COMPONENT(FairOpenWindow)
 public:
  static constexpr const char* kTemplateName = "FairOpenWindow";
  static constexpr const char* kStartKey = "flash:1416990243382";
  static constexpr const char* kDescriptionKey = "flash:1416993045091";
  static constexpr const char* kShortTitleKey = "flash:1382952380330";
  static constexpr const char* kShortMessageKey = "flash:1449658476215";
  static constexpr int kRowsWithoutScroll = 4;
  // Raised by a press of the inactive start button; the material rows punch their buy buttons.
  static eng::Event<>& InactiveButtonClick();

  eng::Handle<eng::GameObject> actionButton;
  eng::ui::Sprite* actionButtonSprite = nullptr;
  eng::ui::Label* actionButtonLabel = nullptr;
  bool enoughToProduct = false;
  eng::ui::Label* unitTitleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::Handle<eng::GameObject> leftArrow, rightArrow, closeButton;
  eng::Handle<eng::ui::ScrollBar> scrollBar;
  int count = 0;
  std::map<int, int> need;
  bool upgradeBttnActive = false;
  std::string paramsString;

  using Window::Initialization;
  // REQUIRE: the form's materials (item id -> count); WAITTIME is accepted and not used.
  void Initialization(const boost::json::value& require, int waitTime, const std::string& title,
                      const std::string& paramsString);
  void Click() override;
  void CheckButtonColor();
  void UpdateScrollArrows(float value);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::EventToken stockToken_ = 0;
};

class FairWindowProgress : public Window {
  SKY_COMPONENT(FairWindowProgress)
 public:
  static constexpr const char* kTemplateName = "FairWindowProgress";
  static constexpr const char* kButtonSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kInviteKey = "flash:1382952379977";
  static constexpr const char* kVisitorsKey = "flash:1417002969061";
  static constexpr const char* kNobodyKey = "flash:1417020589452";
  static constexpr const char* kKicksKey = "flash:1382952380308";
  static constexpr const char* kOfKey = "flash:1382952379993";
  static constexpr const char* kFinishKey = "flash:1382952379806";
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr const char* kRequestTitleKey = "flash:1450275521594";
  static constexpr const char* kRequestMessageKey = "flash:1450275544577";
  static constexpr const char* kBuiltInFriend = "1";
  static constexpr int kGuestsWithoutScroll = 8;
  static constexpr int kGemsSid = 5;

  eng::Handle<eng::GameObject> floorsFriendTemplate;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* fairTypeLabel = nullptr;
  eng::ui::Label* visitorsLabel = nullptr;
  eng::ui::Label* visitorsDescriptionLabel = nullptr;
  eng::ui::Label* needCountLabel = nullptr;
  eng::Handle<eng::GameObject> buyButton;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonCountLabel = nullptr;
  eng::Handle<eng::GameObject> buildButton;
  eng::ui::Label* buildButtonLabel = nullptr;
  eng::Handle<eng::GameObject> inviteButton;
  eng::ui::Label* inviteButtonLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<eng::ui::ScrollView> scrollView;

  boost::json::value unitData = boost::json::object();  // "storage".<sid> of the fair
  int kicks = 0;
  int needKicks = 0;
  int kicksLeft = 0;
  int buyPrice = 0;
  std::vector<std::string> guests;
  eng::Handle<Fair> unit;
  boost::json::value data = boost::json::object();  // the fair's record in the own profile
  std::string fbRequestTitle;
  std::string fbRequestMessage;
  // The fields of the last message sent, as the server got them.
  RequestFields request;

  using Window::Initialization;
  void Initialization(const std::string& unitSid);
  void BuyKicks();
  void FinishFair();
  void OpenCallWindow();
  eng::Routine RepositionGrid();

  // Whether the list may scroll (more than eight guests).
  bool scrolls() const { return scrolls_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void Send(RequestFields fields, const char* routine, server_messages::Completion done);
  void ShowCount(int shown);
  void ShowFinish();
  bool sending_ = false;
  bool scrolls_ = false;
};

}  // namespace sky
