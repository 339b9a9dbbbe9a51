#pragma once
// The worlds list: the shop opens it for an item sold in the shop of another land, one row
// (WorldItem) per land that sells it, and a tap on a row flies there at once.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class WorldWindow : public Window {
  SKY_COMPONENT(WorldWindow)

 public:
  static constexpr const char* kTemplateName = "WorldWindow";
  static constexpr int kMaxRowsWithoutScroll = 4;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::GameObject* worldItem = nullptr;   // the row template (inactive)
  eng::GameObject* scrollView = nullptr;  // holds the grid; scrolls only with more than 4 rows
  eng::GameObject* closeButton = nullptr;
  int itemsCount = 0;
  std::vector<std::string> worlds;  // taken at the first filling, kept for the scene

  // The scene's worlds list, shown and filled for item SID of shop GROUP (null without a registry).
  static WorldWindow* Open(const std::string& sid, const std::string& group);

  using Window::Initialization;
  void Initialization(const std::string& sid, const std::string& group);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Layout();
  void ClearRows();
};

class WorldItem : public eng::Component {
  SKY_COMPONENT(WorldItem)

 public:
  static constexpr float kIconWidth = 136;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  std::string worldId;

  const boost::json::value* islandData() const;
  void Initialization(const std::string& title, const std::string& worldId);
  void Click();
  bool CanFlyOnIsland() const;
  void GoToSearchNeeded();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace sky
