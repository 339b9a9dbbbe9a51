#pragma once
// Pets and their toys and foods. A pet strolls around its cell and has a joy of 0 to 100 (its
// capacity): fed or sent to play from its window, it jumps beside one of its foods or toys on the
// island, uses it and walks back; at 100 its bubble holds a roll of its treasure, and a tap pays it
// and starts the joy again. The toys and foods register themselves with the pets while they stand on
// the island, and vanish when their uses are spent.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace sky {

class Island;
class PetToyFood;
class Replace;
class SpriteRenderer;
class Walk;

class Pet : public Unit {
  SKY_COMPONENT(Pet)
 public:
  // The toys and foods standing on the island, in the order they started (for the whole run).
  static std::vector<eng::Handle<PetToyFood>>& toysAndFoodsOnMap();
  static void RegisterToyFoodOnMap(PetToyFood* item);
  static void UnRegisterToyFoodOnMap(PetToyFood* item);

  std::string treasure;        // "treausre": the roll of the reward at full joy
  std::string a_coolTreasure;  // "shake"
  std::string a_failTreasure;
  int a_defaultTime = 0;  // seconds added to the collect time (set on the template)
  int a_borderJoy = 0;
  int maxCapacity = 100;
  int a_unitJoy = 0;
  int a_startJoy = 0;  // "start": the joy of a pet just bought
  int productTime = 0, startTime = 0, finishTime = 0;
  const boost::json::value* data = nullptr;
  eng::Handle<eng::Animator> animator;
  eng::Handle<Walk> thisWalk;
  eng::Handle<Replace> thisReplase;
  eng::Handle<SpriteRenderer> spriteRender;
  eng::Handle<eng::Collider> collider;
  std::vector<std::string> myFoods, myToys;
  eng::Handle<PetToyFood> searchedToyOrFood;
  bool isBusy = false;
  float playAnimationTime = 0;  // seconds of play (set on the template); 0 plays 4 s

  static constexpr double kUseSeconds = 4;

  void FillMyPettoyfoods();
  void CheckJoyCapacity();
  void SetJoy(int joy);
  // The reward bubble, unless one already hangs under the pet.
  void Product();
  void OnFeedButtonClick() { SearchFood(); }
  void OnPlayButtonClick() { SearchToy(); }
  void SearchFood();
  void SearchToy();
  // The stock window on the first of TARSIDS held, else the item search for the first.
  static void GoToStockOrShop(const std::vector<std::string>& tarSids);

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void AfterPurchase() override;
  using Unit::Product;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  // The last item of the registry that is one of SIDS with a use left (bought ones first).
  PetToyFood* Search(const std::vector<std::string>& sids) const;
  void Use(bool food);
  // Busy with the item chosen, the use reported (EVENT "feed" or "play"); none when it is gone.
  eng::Handle<PetToyFood> BeginUse(const char* event);
  eng::Routine GoToEatFood();
  eng::Routine GoToPlayToy();
  // Stands the pet on the cell below the item, on the item's island; gives the cell it left.
  eng::Vec2 StepToItem(PetToyFood& item);
  void WalkBack(eng::Vec2 cell);
  // The cell below the item, or when that one is built on the nearest free cell around it.
  static eng::Vec2 CellToUse(const PetToyFood& item);
  void SetCollider(bool on);
  void Trigger(const char* name);
  bool started_ = false;
};

class PetToyFood : public Unit {
  SKY_COMPONENT(PetToyFood)
 public:
  enum class ToyFoodType { TOY = 0, FOOD = 1 };
  enum class BuyedOrCrafted { BUYED = 0, CRAFTED = 1 };

  ToyFoodType toyFoodType = ToyFoodType::TOY;
  BuyedOrCrafted buyedOrCrafted = BuyedOrCrafted::BUYED;  // set on the template
  eng::Handle<eng::Animator> animator;
  const boost::json::value* data = nullptr;
  int joyCount = 0;  // "count": joy a use adds
  std::vector<std::string> myPets;
  eng::Handle<Replace> thisReplase;
  bool isBusy = false;

  static constexpr double kNotBusyAfter = 1, kDestroyAfter = 1, kGoneAfter = 0.8;

  void PlayOrEat();
  void EndPlayOrEat();
  void NotBusy();
  void DestroyPetToyFood();
  void RegisterMe() { Pet::RegisterToyFoodOnMap(this); }
  void UnRegisterMe() { Pet::UnRegisterToyFoodOnMap(this); }

  ToyFoodType GetToyFoodType() const { return toyFoodType; }
  BuyedOrCrafted GetByedCraftedType() const { return buyedOrCrafted; }
  int GetJoyCount() const { return joyCount; }
  bool ItsMine(const std::string& petSid) const;
  eng::Vec2 GetPositionToGo() const;
  Island* GetIslandToGo() const;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  void AfterPurchase() override;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool started_ = false;
};

}  // namespace sky
