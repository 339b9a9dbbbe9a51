/*
 * Gathers null-tolerant display helpers and short reads of the clock and stock, none of which
 * keeps state of its own.
 */
#include "social/rush/rush_ui.h"

#include "core/unix_time.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "stock/collected_item.h"
#include "stock/stock.h"

namespace sky::rush_ui {

// Ungreying sets full white, so an earlier tint is not restored.
void SetGrey(eng::ui::Widget* w, bool grey) {
  if (!w) return;
  const float shade = grey ? kGreyShade : 1.f;
  w->setColor({shade, shade, shade, w->alpha()});
}

// Judges by the red channel alone: the grey shade 0.5 counts, and so does another tint with red
// below 1.
bool IsGrey(const eng::ui::Widget* w) { return w && w->color().r < 1.f; }

void SetText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void Show(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void ShowWidget(eng::ui::Widget* w, bool shown) {
  if (w) w->gameObject()->SetActive(shown);
}

void FlyReward(int sid, eng::GameObject* place) {
  CollectedItem* icon = CollectedItem::AtElement(sid, place);
  if (!icon) return;
  icon->gameObject()->SetActive(true);
  // The coroutine is started on the icon itself, not on the calling panel.
  icon->StartCoroutine(icon->boom(true, {0, 0, 0}, 2.5f, 1), "boom");
}

int Now() { return static_cast<int>(UnixTime::CurrentTime()); }

int Held(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

}  // namespace sky::rush_ui
