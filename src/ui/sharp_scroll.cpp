/*
 * Decides on release whether a press was a flick that turns a page or a slow drag that snaps.
 * InitializeScroll attaches the listeners and must run before presses can be handled; FindPages
 * then collects the grid's children as pages. A press notes the pointer and starts a coroutine
 * that adds up the holding time, and the release compares both. SharpScrollWrap replaces just the
 * page step, for endless lists that reuse a few page objects.
 */
#include "ui/sharp_scroll.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/events.h"
#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/wrap_content.h"

namespace sky {

void SharpScroll::VisitFields(eng::FieldVisitor& v) { v.Field("grid", grid); }

eng::GameObject* SharpScroll::currentPage() const {
  return curr_item >= 0 && curr_item < static_cast<int>(items.size()) ? items[curr_item].get() : nullptr;
}

float SharpScroll::PointerX() const { return eng::ui::Events::lastTouchPosition().x; }

// Reads scroll, which InitializeScroll therefore sets before asking for the centring component.
eng::ui::CenterOnChild* SharpScroll::centering() const {
  if (auto* s = scroll.get(); s && s->centerOnChild) return s->centerOnChild.get();
  if (auto* g = grid.get()) return g->gameObject()->GetComponent<eng::ui::CenterOnChild>();
  return nullptr;
}

void SharpScroll::InitializeScroll() {
  Index = 0;
  scroll = GetComponent<eng::ui::ScrollView>();
  if (!scroll) throw std::runtime_error("SharpScroll: the scroll view component is missing");
  scroll->dragEffect = eng::ui::DragEffect::None;
  // A repeated call resets Index but must not add the listeners twice, or each flick would be
  // handled twice.
  if (!is_initialized) {
    if (auto* c = centering()) {
      c->onCenter.Add([this](eng::GameObject* child) {
        // Keeps curr_item on the page that was really centred, so the next flick starts from there
        // after a long drag.
        for (std::size_t i = 0; i < items.size(); ++i)
          if (items[i].get() == child) curr_item = static_cast<int>(i);
      });
    }
    scroll->onPressed.Add([this](bool pressed) { onPressHandler(pressed); });
    is_initialized = true;
  }
}

void SharpScroll::FindPages() {
  items.clear();
  curr_item = -1;
  if (auto* g = grid.get()) {
    for (auto* child : g->gameObject()->children()) {
      items.emplace_back(child);
      child->SetActive(true);
    }
  }
  if (!items.empty()) curr_item = 0;
  if (auto* c = centering(); c && currentPage()) c->CenterOn(currentPage());
}

void SharpScroll::onPressHandler(bool pressed) {
  if (pressed) {
    time = 0;
    tempPos = {PointerX(), 0, 0};
    tempPos.y = eng::ui::Events::lastTouchPosition().y;
    if (sampling_) StopCoroutine(sampling_);
    sampling_ = StartCoroutine(sampletime());
    return;
  }
  if (sampling_) StopCoroutine(sampling_);
  sampling_ = {};
  // No time was sampled, so there is no gesture to judge.
  if (time == 0) return;
  auto* c = centering();
  // Held for 0.6 seconds, the view snaps to the nearest page. Held for 0.2 with the pointer going
  // from 300 to 200, the distance is -100 and the next page comes.
  if (time >= 0.5f) {
    if (c) c->Recenter();
    return;
  }
  scroll2next();
  // Runs even when no page was turned, which brings the first or last page back after a pull past
  // the end.
  if (c && currentPage()) c->CenterOn(currentPage());
}

eng::Routine SharpScroll::sampletime() {
  while (true) {
    time += eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
}

void SharpScroll::scroll2next() {
  const float d = DragDistance();
  if (curr_item < 0) return;
  if (d < 0 && curr_item + 1 < static_cast<int>(items.size())) {
    ++curr_item;
    ++Index;
  } else if (d > 0 && curr_item > 0) {
    --curr_item;
    --Index;
  }
}

void SharpScrollWrap::VisitFields(eng::FieldVisitor& v) {
  SharpScroll::VisitFields(v);
  v.Field("wrapContent", wrapContent);
  v.Field("MaxIndex", MaxIndex);
  v.Field("MinIndex", MinIndex);
}

// Two counters move together: curr_item circles through the page objects while Index counts list
// positions up to the limits. With 3 pages, curr_item 2 and Index 5, a leftward flick gives 0 and
// 6, unless MaxIndex is 5.
void SharpScrollWrap::scroll2next() {
  const float d = DragDistance();
  const int n = static_cast<int>(items.size());
  if (n > 0 && curr_item >= 0) {
    // The limits are floats compared for equality, so they must be whole numbers to stop the
    // paging.
    if (d < 0 && static_cast<float>(Index) != MaxIndex) {
      curr_item = curr_item + 1 < n ? curr_item + 1 : 0;
      ++Index;
    } else if (d > 0 && static_cast<float>(Index) != MinIndex) {
      curr_item = curr_item > 0 ? curr_item - 1 : n - 1;
      --Index;
    }
  }
  eng::log::info("Scroll Index = " + std::to_string(Index));
}

}  // namespace sky
