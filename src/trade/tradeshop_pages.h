#pragma once
// The page strip both market windows share (the other players' orders, the goods to ask for):
// pages side by side in a scroll view, a page's width apart, turned by the arrows or by a drag
// that the centring spring finishes; the page number and the arrows follow the spring's target.
#include <vector>

#include "engine/object.h"

namespace eng::ui {
class CenterOnChild;
}

namespace sky {

struct TradeshopPages {
  float containerStepX = 0;  // the width of a page
  int openPage = 0;
  std::vector<eng::Handle<eng::GameObject>> containersTransform;  // the pages in order
  eng::Handle<eng::GameObject> prevButton;
  eng::Handle<eng::GameObject> nextButton;
  eng::Handle<eng::ui::CenterOnChild> center;
  // False for a strip that keeps its arrows with a single page (the goods' catalogue).
  bool hideArrowsOnSinglePage = true;

  int count() const { return static_cast<int>(containersTransform.size()); }
  // The pages N entries fill, PERPAGE a page: every entry on one, at least one page.
  static int PagesFor(int n, int perPage) { return n > perPage ? (n + perPage - 1) / perPage : 1; }
  void ScrollNextStep();
  void ScrollPrevStep();
  void ScrollTo(int page);
  // X: the target position of the moving strip.
  void UpdatePageNumber(float x);
  // Binds the centring spring's start to UpdatePageNumber (once per strip).
  void Follow(eng::ui::CenterOnChild* centre);
  void ShowArrows(bool prev, bool next);
  // Destroys the pages; they leave the strip at once, so a strip laid out again in the same frame
  // starts its new pages at the first place.
  void DropPages();
};

}  // namespace sky
