#pragma once
// Where an item comes from: the search window lists every producible item whose title matches
// the typed text, each with its producer and what that producer needs for it; the stock's search
// field highlights the matching goods in the stock window; the shop's search field leads the shop
// to the first matching entry. One typed letter matches titles that begin with it, more letters
// titles that contain them, in lower case.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class InputField;
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class MaterialSearchWindow;
class ShopWindow;

// Lower case of a UTF-8 text (Latin and Cyrillic letters).
std::string LowerText(std::string_view text);

class MaterialSearchController : public eng::Component {
  SKY_COMPONENT(MaterialSearchController)
 public:
  eng::Handle<MaterialSearchWindow> materialSearchWindow;
  std::vector<std::string> materialsWithProductors;

  static MaterialSearchController* instance();

  void StartInit();
  void SearchInMaterials(const std::string& searchedText);
  bool IsActual(const std::string& searchItem) const;
  std::vector<std::string> GetSidsWithFirstChar(const std::string& text) const;
  std::vector<std::string> GetSidsWithMatch(const std::string& text) const;
  // The not-found message.
  void ShowWindow();
  // Developer command "<sid> <count>" adds goods, "q <id>" opens a quest; a debug build only.
  void AddExp(const std::string& s);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  // The producer index of the player state, read at the first frame.
  void TakeProducers();
  bool producersTaken_ = false;
};

class MaterialSearchWindow : public Window {
  SKY_COMPONENT(MaterialSearchWindow)
 public:
  eng::Handle<MaterialSearchController> materialSearchcontroller;
  eng::GameObject* searchItem = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* helpLabel = nullptr;
  eng::ui::InputField* inputField = nullptr;
  eng::GameObject* searchButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  void Sub() { SearchMatches(); }
  void SearchMatches();
  void AddToGrid(const std::vector<std::string>& materialsList);
  void ClearField();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine GridResetPosition();
};

// One result: the item, its producer, and what the producer needs for it.
class SearchItem : public eng::Component {
  SKY_COMPONENT(SearchItem)
 public:
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* itemTitle = nullptr;
  eng::ui::Sprite* prodactorSprite = nullptr;
  eng::ui::Label* prodactorLable = nullptr;
  eng::ui::Label* findButtonLable = nullptr;
  eng::GameObject* recipeTipGrid = nullptr;
  eng::GameObject* needTipGrid = nullptr;
  eng::ui::Label* recipeTipTime = nullptr;
  eng::ui::Label* recipeTitleLable = nullptr;
  eng::GameObject* recipeTipElement = nullptr;
  eng::GameObject* findButton = nullptr;
  std::string sid;

  // The requirement's label: held / needed in colour (the needed count alone for energy, workers
  // and coins).
  static std::string RequirementLabel(const std::string& key, int have, int need);
  // The producer shown for SID: the last visible one of the index ("" when none).
  static std::string Producer(const std::string& sid);
  // The requirements of SID at PRODUCER in their order, and its production time (-1 for none).
  struct Recipe {
    std::vector<std::pair<std::string, std::string>> needs;
    int seconds = -1;
  };
  static Recipe RecipeOf(const std::string& sid, const std::string& producer);

  void Init(const std::string& sid);
  void Search();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void CreatePanel(const std::string& key, const std::string& count);
};

// The stock window's search field.
class SearchInStockModule : public eng::Component {
  SKY_COMPONENT(SearchInStockModule)
 public:
  eng::ui::InputField* inputField = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* searchButton = nullptr;
  std::map<int, int> itemsInStock;

  void Sub();
  void DownPanel();
  void UpPanel() {}
  void ClearField();
  // The ids that TEXT (any case) finds, in the stock's order; empty when none or TEXT is empty.
  std::vector<int> Matches(const std::string& text) const;
  void Search();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReadStock();
  eng::EventToken token_ = 0;
};

// The shop window's search field.
class SearchInShopModule : public eng::Component {
  SKY_COMPONENT(SearchInShopModule)
 public:
  eng::ui::InputField* inputField = nullptr;
  eng::GameObject* panel = nullptr;
  eng::GameObject* searchButton = nullptr;
  // The shop's own list of every entry, taken 0.1 s after the first frame: the shop fills it at its
  // first frame, so the list is read where it lives.
  const std::vector<int>* itemsInShop = nullptr;

  void Sub();
  void DownPanel();
  void UpPanel() {}
  void ClearField();
  // The hint and the button's caption, for a field built in code after its Awake.
  void Dress();
  // The first entry TEXT finds (two letters at least), or 0.
  int FirstMatch(const std::string& text) const;
  void Search();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  eng::Routine TakeShopItems();
  eng::Handle<ShopWindow> shop_;  // the window whose list itemsInShop points into
  bool shopTaken_ = false;
};

void RegisterMaterialSearchComponents();

}  // namespace sky
