#pragma once
// The entries of the top panel's quest and offer strips.
#include <boost/json/fwd.hpp>

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "progression/helper.h"

#include "quests/quest_kinds.h"

namespace eng::ui {
class Label;
class Sprite;
class TweenRotation;
}  // namespace eng::ui

namespace sky {

// One open quest on the top panel's quest strip: its character (or a target quest's picture), the
// preview of its first mission and the widgets of its kind. A tap opens the quest window, or the
// target quest window for a target quest.
class QuestScrollItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(QuestScrollItem)

 public:
  static constexpr const char* kStripClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr float kPreviewSize = 45;
  static constexpr float kTargetPictureHeight = 94;
  static constexpr float kTargetPictureX = -1.2f, kTargetPictureY = 15.1f;

  QuestScrollItem();
  ~QuestScrollItem() override;

  // The quest's id, kept even when its kind could not be made (the panel matches items by it).
  std::string QuestId;
  // The kind object; null when the quest's "type" is none of the four.
  std::unique_ptr<Quest> quest;
  eng::ui::Sprite* characterSprite = nullptr;
  eng::ui::Sprite* previewSprite = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Sprite* narrativeDecorSprite = nullptr;
  eng::ui::Sprite* targetDecorSprite = nullptr;
  eng::ui::Sprite* timerDecorSprite = nullptr;
  eng::GameObject* newSprite = nullptr;
  const boost::json::value* questData = nullptr;
  const boost::json::value* missionData = nullptr;
  // The exclamation mark of a quest opened during play.
  eng::GameObject* currentNewSprite = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::GameObject* timerIco = nullptr;

  // Makes the quest's kind and shows its widgets. A type outside the four is logged and leaves the
  // item bare; nothing is thrown.
  virtual void Initialize(const std::string& questId);
  void ActivateNewIcon();
  // Names the item for the strip's sort ("+" target, "-1" timer, "0" narrative; a usual quest keeps
  // the panel's name).
  void UpdateObjectName();
  void SetNewSprite();
  bool IsTarget() const;

  void OnPress(bool pressed) override;
  void OnClick() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void SetPreviewSprite();
  void SetTargetPicture();
};

// One offer (or the bank's bonus period) on the top panel's offer strip: a picture of its goods on a
// backing, and its countdown or a fixed text. It counts its time down once a second, asks for a
// new evaluation of the offers when the time is up and goes; a tap opens the offer's window.
class SaleScrollItem : public eng::Component, public ISortable, public eng::ui::PointerHandler {
  SKY_COMPONENT(SaleScrollItem)

 public:
  static constexpr const char* kBankAction = "bankAction";
  static constexpr const char* kLabelKey = "flash:1382952379793";
  static constexpr const char* kClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr int kCountdownBelow = 172800;  // an action shows its countdown under 48 hours
  static constexpr float kGoodsSide = 55;

  eng::GameObject* shine = nullptr;
  std::string sid;
  std::string materialSid;
  eng::ui::Sprite* back = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* label = nullptr;
  std::string actType;
  std::string uniqueOrPromo;
  bool needShowTime = false;
  int leftTime = 0;     // seconds
  int timeForBank = 0;  // seconds, given by the top panel before the first frame
  bool timeToString = false;
  eng::ui::TweenRotation* tween = nullptr;  // turns the backing of an action with days to run
  eng::ui::Sprite* saleIco = nullptr;
  eng::ui::Sprite* actionSprite = nullptr;

  virtual void Initialize(const std::string& sid, const std::string& type);
  // The bank entry's remaining time.
  void SetNewBankTime(int seconds);
  int remainingTime() const { return leftTime; }

  void OnClick() override;
  void OnPress(bool isDown) override;
  void MakeShine();
  void Rotate();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  void SetupBank();
  void SetupOffer();
  void FitGoods(const std::string& sid);
  void ShowTimeCentred();
  void UseStarPlate();
  void DropRotation();
  eng::Routine Tick();
  eng::Routine StopShine();
};

}  // namespace sky
