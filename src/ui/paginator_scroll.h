#pragma once
// Keeps a long row of numbered buttons scrolled so that the selected one shows with four neighbours
// on each side; the arrows show only while there is more to see.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Grid;
class ScrollView;
class CenterOnChild;
}  // namespace eng::ui

namespace sky {

class PaginatorScroll : public eng::Component {
  SKY_COMPONENT(PaginatorScroll)
 public:
  eng::Handle<eng::ui::ScrollView> scroll;
  std::vector<eng::Handle<eng::GameObject>> allButtonsObjects;
  eng::Handle<eng::ui::CenterOnChild> centerOnCh;
  eng::Handle<eng::ui::Grid> grid;
  eng::Handle<eng::GameObject> leftArrow, rightArrow;
  int buttonNumber = 1;
  eng::Handle<eng::GameObject> anchorForGrid;

  void Initialization(const std::vector<eng::GameObject*>& buttons);
  void UpdateButtonScroll(int number);

  // Whether the first open window is the offer-set window (SalesSetsWindow).
  static bool OfferSetWindowFirst();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  void UpdateScroll();
  void FindParts();
};

}  // namespace sky
