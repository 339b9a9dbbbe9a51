#pragma once
// The expedition window of a mission house. For an idle house it offers the room: its duration,
// the materials it takes (bought for gems when short), the rewards it may bring with the picked
// heroes' chances, a stand per hero it needs and the hero cards to put on them; the go button
// lights once the stands are full and every material is there. For a running house it shows the
// time left, the heroes on the way and the certain and possible rewards, and, when the help led the
// player here, a speed-up for one gem.
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class Instance;
class InstanceItem;
class InstanceHero;
class InstanceHeroStand;

class InstanceWindow : public Window {
  SKY_COMPONENT(InstanceWindow)
 public:
  static constexpr const char* kOpenSound = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";
  static constexpr const char* kTapSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kBackPicture = "BigSprites/TreasureBackground";
  static constexpr const char* kFlagPicture = "BigSprites/BlueBack";
  static constexpr const char* kLitButton = "YellowBttn50";
  static constexpr const char* kGreyButton = "GreyBttn50";
  static constexpr const char* kDropArea = "DropArea";
  static constexpr int kSpeedUpGems = 1;

  // Pictures.
  eng::ui::Texture* flagLeft = nullptr;
  eng::ui::Texture* flagRight = nullptr;
  eng::ui::Texture* backSprite = nullptr;
  // Labels.
  eng::ui::Label* output100Label = nullptr;
  eng::ui::Label* maybeLabel = nullptr;
  eng::ui::Label* outsLabel = nullptr;
  eng::ui::Label* requireLabel = nullptr;
  eng::ui::Label* needTimeLabel = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* heroCameLabel = nullptr;
  eng::ui::Label* speedUpLabel = nullptr;
  eng::ui::Label* instanceTitle = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonPriceLabel = nullptr;
  eng::ui::Label* goButtonLabel = nullptr;
  // The go button.
  eng::Handle<eng::GameObject> goButton;
  eng::ui::Sprite* goButtonSprite = nullptr;
  eng::Handle<eng::GameObject> startButtonParticles;
  // The running room's time left, and the buy-missing-materials button.
  std::vector<eng::GameObject*> buttons;
  eng::Handle<eng::GameObject> empty;  // the idle room's layout
  eng::Handle<eng::GameObject> full;   // the running room's layout
  eng::Handle<eng::GameObject> partToSpeed;
  eng::Handle<eng::GameObject> speedButton;
  eng::Handle<eng::GameObject> closeButton;
  std::vector<InstanceHeroStand*> heroStands;
  std::vector<InstanceHero*> Heroes;  // the cards of the template
  eng::Handle<eng::GameObject> requireGrid;
  eng::Handle<eng::GameObject> outsGrid;
  eng::Handle<eng::GameObject> decorHeroesGrid;
  eng::Handle<eng::GameObject> output100Grid;
  eng::Handle<eng::GameObject> maybeGrid;
  eng::Handle<eng::GameObject> bonusContainer;
  eng::Handle<eng::GameObject> instanceItem;  // the item template
  eng::Handle<eng::GameObject> heroTemplate;  // the card template of a running room's heroes
  FontColors greyFont{{0.3f, 0.3f, 0.3f, 1}, {0.85f, 0.85f, 0.85f, 1}};
  FontColors normFont{{0.48f, 0.29f, 0.06f, 1}, {1, 1, 1, 1}};

  int room = 0;
  bool cantClick = false;  // the room's expedition runs
  int time = 0;            // the room's duration in seconds
  int personageLimit = 0;  // the room's "count"
  std::vector<int> personages;  // the picked heroes, in picking order
  std::vector<InstanceItem*> requireItems;
  std::vector<InstanceItem*> outsItems;
  std::vector<eng::GameObject*> outputFullWindList;
  bool notEnough = false;
  int materialsBuyPrice = 0;
  int leftTime = 0;  // seconds left of a running room
  float tickTime = 0;
  bool goBttnActive = false;
  eng::Handle<eng::GameObject> pickedUnit;

  void Initialization(int room, bool cantClick);
  void PickPersonage(InstanceHero* hero, const std::string& standName);
  void RemovePersonage(int personageSid);
  void CheckGoButton();
  void Click() override;
  void Buy();
  void Speed();
  void RefreshTime() override;
  void InitializationForFull();
  void ClearFullInstGrids();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  Instance* house() const;
  InstanceItem* MakeItem(eng::GameObject* grid, int sid, int count, bool isRequire);
  void RefreshChances();
  void ShowLeftTime();
  void TimeIsUp();
  eng::Routine Reposition();
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
