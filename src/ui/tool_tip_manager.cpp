/*
 * Shows one tooltip at a time and flips it when it sticks out of its surroundings. The manager
 * creates a tip below a parent, sets its text and places it; the Auto methods then measure the
 * finished box and may build it again through Redo. The tip runs its own life in a coroutine, and
 * a tap or the end of its time leads to DestroyTip, whose event clears the manager's reference.
 * showTime_ holds for one tip: ShowToolTip uses it and sets it back to 20, so a rebuild must
 * restore it first.
 */
#include "ui/tool_tip_manager.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "ui/top_panel.h"
#include "ui/window.h"

namespace sky {

// Whenever i is a multiple of n, the last space seen becomes a line break and reading goes on from
// there. With n = 5, "aaa bbb ccc" breaks at index 3 when i is 5 and at index 7 when i is 10. i
// also counts characters read twice, so n is a rough width. Words longer than n stay whole, and
// the count is in bytes, not letters.
std::string WrapToolTipText(std::string text, int n) {
  if (n == 0) return text;  // no line length: one line
  std::size_t s = 0;
  for (std::size_t p = 0, i = 0; p < text.size(); ++i, ++p) {
    if (text[p] == ' ') s = p;
    if (static_cast<long long>(i) % n == 0 && s >= 1) {
      text[s] = '\n';
      p = s;
      s = 0;
    }
  }
  return text;
}

// Gives the highest widget depth plus one, or 0 without an object or widgets. The flag any lets
// negative depths count: -5 and -3 give -2, where starting from -1 alone would give 0.
int NextFreeDepth(const eng::GameObject* go) {
  if (!go) return 0;
  int best = -1;
  bool any = false;
  for (auto* w : go->GetComponentsInChildren<eng::ui::Widget>(true)) {
    best = any ? std::max(best, w->depth()) : w->depth();
    any = true;
  }
  return any ? best + 1 : 0;
}

// ---- ToolTipWindow ----

void ToolTipWindow::VisitFields(eng::FieldVisitor& v) {
  v.Field("labelText", labelText);
  v.Field("background", background);
  v.Field("lifeTime", lifeTime);
  v.Field("maxCharInLine", maxCharInLine);
}

// Used when the manager has no template. Both pivots are bottom left, so the box grows right and
// up from the tip's origin. No tweens are added, so this tip ends without a fade.
eng::GameObject* ToolTipWindow::CreateDefault(eng::GameObject* parent) {
  auto* go = eng::ui::AddChild(parent, "ToolTip");
  auto* tipw = go->AddComponent<ToolTipWindow>();
  auto* back = eng::ui::AddChild(go, "Background")->AddComponent<eng::ui::Sprite>();
  EnsureWindowArt();
  back->setAtlas(kWindowAtlas);
  back->setSpriteName("TipBack");
  back->setType(eng::ui::SpriteType::Sliced);
  back->setRawPivot(eng::ui::Pivot::BottomLeft);
  auto* labelGo = eng::ui::AddChild(go, "Label");
  labelGo->setLocalPosition({10, 10, 0});
  auto* label = labelGo->AddComponent<eng::ui::Label>();
  label->setRawPivot(eng::ui::Pivot::BottomLeft);
  label->setOverflow(eng::ui::Label::Overflow::ResizeFreely);
  label->setColor(eng::Color::black());
  tipw->labelText = label;
  tipw->background = back;
  return go;
}

void ToolTipWindow::SetText(const std::string& text) {
  if (auto* l = labelText.get()) l->setText(WrapToolTipText(text, maxCharInLine));
  CalculateBounds();
}

// The box covers the printed text plus the label's distance from the origin: 120 by 40 at scale 1
// and position (25, 10) gives 145 by 50. fabs keeps a negative position from shrinking it.
void ToolTipWindow::CalculateBounds() {
  auto* back = background.get();
  auto* label = labelText.get();
  if (!back || !label) return;
  const eng::Vec2 printed = label->printedSize();
  const auto* lg = label->gameObject();
  const float w = printed.x * lg->localScale().x + std::fabs(lg->localPosition().x);
  const float h = printed.y * lg->localScale().y + std::fabs(lg->localPosition().y);
  back->SetDimensions(std::nearbyint(w), std::nearbyint(h));
}

void ToolTipWindow::Start() {
  if (!tweenAlpha) tweenAlpha = gameObject()->GetComponent<eng::ui::TweenAlpha>();
  if (!tweenScale) tweenScale = gameObject()->GetComponent<eng::ui::TweenScale>();
  StartCoroutine(LifeRoutine(), "LifeTime");
}

namespace {
const eng::Pointer* primaryPointer() {
  const auto& ps = eng::Input::pointers();
  return ps.empty() ? nullptr : &ps.front();
}
}  // namespace

// Time running out starts the fade, while a press and a later release destroy the tip at once. The
// routine ends either way, so a tap during the fade does nothing here.
eng::Routine ToolTipWindow::LifeRoutine() {
  bool clicked = false;
  while (true) {
    if (lifeTime <= 0) {
      StartTweens();
      co_return;
    }
    if (const auto* p = primaryPointer()) {
      // A release counts only after a press seen here, so lifting a finger that was down before
      // the routine began does not close the tip.
      if (p->pressedThisFrame) {
        clicked = true;
      } else if (p->releasedThisFrame && clicked) {
        DestroyTip();
        co_return;
      }
    }
    lifeTime -= eng::Time::deltaTime();
    co_await eng::NextFrame();
  }
}

void ToolTipWindow::StartTweens() {
  auto* a = tweenAlpha.get();
  auto* s = tweenScale.get();
  if (!a || !s) {
    DestroyTip();
    return;
  }
  // The fade starts at the alpha where the tween was to end, so from must be copied before to
  // becomes 0.
  a->from = a->to;
  a->to = 0;
  a->SetOnFinished([this] { DestroyTip(); });
  a->ResetToBeginning();
  a->PlayForward();
  s->from = {1, 1, 0};
  s->to = {1.3f, 1.3f, 0};
  s->ResetToBeginning();
  s->PlayForward();
}

void ToolTipWindow::DestroyTip() {
  if (closing_) return;
  // Set before the event, so a listener that calls DestroyTip again returns at once and the event
  // fires only once.
  closing_ = true;
  DestroyEvent.Invoke(this);
  if (!destroyed()) eng::Destroy(gameObject());
}

// ---- ToolTipManager ----

ToolTipManager* ToolTipManager::instance() { return eng::SceneInstance<ToolTipManager>::Get(); }

void ToolTipManager::Awake() { eng::SceneInstance<ToolTipManager>::Set(this); }

void ToolTipManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("ToolTipWindow", ToolTipWindowTemplate);
  v.Field("showTime", showTime_);
}

void ToolTipManager::HideToolTip() {
  if (auto* t = tip.get()) {
    t->DestroyTip();
  }
  tip.reset();
}

void ToolTipManager::destroyHandler(ToolTipWindow* sender) {
  // Only the tooltip being shown clears the reference: an older one can finish its destruction
  // after its successor is up.
  if (tip.get() == sender || !tip) tip.reset();
}

void ToolTipManager::Shuffle(std::vector<std::string>& list) {
  std::mt19937 g{std::random_device{}()};
  // Fisher-Yates from the back: with four entries, slot 3 swaps with one of 0 to 3, then slot 2
  // with one of 0 to 2, then slot 1.
  for (std::size_t n = list.size(); n >= 2; --n) {
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::swap(list[pick(g)], list[n - 1]);
  }
}

void ToolTipManager::ShowToolTip(eng::GameObject* parent, eng::Vec3 position, const std::string& text,
                                 eng::Vec2 parSize, eng::Vec2 offset, bool flipSide, bool flipTop,
                                 int maxCharInLine) {
  // A tip already on this parent stays with its old text, and showTime_ is not used up. Redo
  // therefore removes the tip before it comes here.
  if (auto* t = tip.get(); t && t->gameObject()->parent() == parent) return;
  HideToolTip();
  eng::GameObject* go = nullptr;
  try {
    if (!parent) throw std::runtime_error("no parent");
    go = ToolTipWindowTemplate ? eng::ui::AddChild(parent, ToolTipWindowTemplate.get())
                               : ToolTipWindow::CreateDefault(parent);
    auto* t = go->GetComponent<ToolTipWindow>();
    if (!t) throw std::runtime_error("the tooltip template has no ToolTipWindow");
    tip = t;
    t->lifeTime = showTime_;
    showTime_ = 20;
    // The manager may go first when the scene is torn down with a tip showing.
    t->DestroyEvent.Add([h = eng::Handle<ToolTipManager>(this)](ToolTipWindow* sender) {
      if (h) h->destroyHandler(sender);
    });
    // -1 keeps the line length the tip came with. Another value must be in place before SetText
    // wraps the text.
    if (maxCharInLine != -1) t->maxCharInLine = maxCharInLine;
    auto* back = t->background.get();
    auto* label = t->labelText.get();
    if (!label) throw std::runtime_error("the tooltip has no label");
    if (back) {
      // With 9 as the highest depth below parent, the background goes to 10 + 50 = 60. The label
      // is counted from the background's object afterwards, so it ends above it.
      back->setDepth(NextFreeDepth(parent) + 50);
      label->setDepth(NextFreeDepth(back->gameObject()) + 50);
      using eng::ui::Flip;
      back->setFlip(flipSide && flipTop ? Flip::Both
                    : flipSide          ? Flip::Horizontally
                    : flipTop           ? Flip::Vertically
                                        : Flip::Nothing);
    } else {
      label->setDepth(NextFreeDepth(parent) + 50);
    }
    // The label takes its place before the text sizes the box around it: moved after, it ran out
    // of the box's right edge.
    auto* lg = label->gameObject();
    eng::Vec3 lp = lg->localPosition();
    lp.x += 15;
    if (flipTop) lp.y *= 1.5f;
    lg->setLocalPosition(lp);
    t->SetText(text);
    // Read after SetText, which sizes the box. Flipped to the side, the box reaches 80 past the
    // anchor: parSize.x 100, offset.x 0.5 and width 200 give 50 - 200 + 80 = -70, a span from -70
    // to 130.
    const float bw = back ? back->width() : 0, bh = back ? back->height() : 0;
    float x = parSize.x * offset.x;
    if (flipSide) x = x - bw + 80;
    float y = parSize.y * offset.y;
    if (flipTop) y = y - bh;
    go->setLocalPosition({position.x + x, position.y + y, position.z});
  } catch (const std::exception& e) {
    // DestroyImmediate does not go through DestroyTip and its event, so tip is cleared here.
    // Callers notice the failure only by finding tip empty, as Measure does.
    if (go) eng::DestroyImmediate(go);
    tip.reset();
    eng::log::error(std::string("ToolTipManager.ShowToolTip: ") + e.what());
  }
}

namespace {
// Throws for an unknown item, so callers of ItemTitle, ItemDescription and ItemText must be ready
// to catch.
const boost::json::value& storageItem(const std::string& sid) {
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* e = storage ? eng::json::find(*storage, sid) : nullptr;
  if (!e || !e->is_object()) throw std::runtime_error("no item " + eng::log::cut(sid) + " in \"storage\"");
  return *e;
}
}  // namespace

std::string ToolTipManager::ItemTitle(const std::string& sid) { return eng::json::getString(storageItem(sid), "title"); }
std::string ToolTipManager::ItemDescription(const std::string& sid) {
  return eng::json::getString(storageItem(sid), "description");
}

// An "mtype" other than "4" gives title and description. For "4" the titles of the item's
// collection follow in random order, without members that are missing or have "visible" at "0".
std::string ToolTipManager::ItemText(const std::string& sid) {
  const auto& e = storageItem(sid);
  std::string text = eng::json::getString(e, "title") + "\n";
  const auto* mtype = eng::json::find(e, "mtype");
  if (!mtype || eng::json::asString(*mtype) != "4") return text + eng::json::getString(e, "description");
  const auto* collection = eng::json::find(e, "collection");
  if (!collection) return text;
  std::vector<std::string> titles;
  const boost::json::value* index = App::GetJsonData("collectionIndex");
  const boost::json::value* members = index ? eng::json::find(*index, eng::json::asString(*collection)) : nullptr;
  const boost::json::value* storage = App::GetJsonData("storage");
  if (members && members->is_array() && storage) {
    for (const auto& m : members->as_array()) {
      const auto* me = eng::json::find(*storage, eng::json::asString(m));
      if (!me || !me->is_object()) continue;
      const auto* vis = eng::json::find(*me, "visible");
      if (vis && eng::json::asString(*vis) == "0") continue;
      titles.push_back(eng::json::getString(*me, "title"));
    }
  }
  Shuffle(titles);
  text += Lang::localeDictionary()["flash:1383041279569"];
  for (std::size_t i = 0; i < titles.size(); ++i) {
    text += titles[i];
    if (i + 1 < titles.size()) text += ", ";
    // The limit covers the whole text and is tested after a title goes in: at 95 bytes a title of
    // 12 is still added, then the loop stops.
    if (text.size() > 100) break;
  }
  return text;
}

void ToolTipManager::ShowToolTipBySid(eng::GameObject* parent, eng::Vec3 position, const std::string& sid,
                                      eng::Vec2 parSize, eng::Vec2 offset, bool flip) {
  std::string text;
  try {
    text = ItemText(sid);
  } catch (const std::exception& e) {
    eng::log::error("ToolTipManager.ShowToolTipBySid: sid = " + eng::log::cut(sid) + ". " + e.what());
    return;
  }
  ShowToolTip(parent, position, text, parSize, offset, flip, false, -1);
}

// Compares the box with globalParent's rectangle. If that starts at x = -400 and ends at y = 300,
// a box from -420 sets left and a top edge at 310 sets top. The right and bottom edges are not
// tested. False means nothing could be measured.
bool ToolTipManager::Measure(eng::GameObject* globalParent, bool& left, bool& top) const {
  left = top = false;
  auto* t = tip.get();
  if (!globalParent || !t || !t->background) return false;
  auto* w = globalParent->GetComponent<eng::ui::Widget>();
  if (!w) return false;
  const eng::Rect r = w->localRect();
  const eng::Rect b = eng::ui::CalculateRelativeBounds(globalParent, t->background->gameObject());
  left = b.x < r.x;
  top = b.y + b.height > r.y + r.height;
  return true;
}

void ToolTipManager::Redo(eng::GameObject* parent, const std::string& text, eng::Vec2 parSize, eng::Vec2 offset,
                          bool flipSide, bool flipTop, int maxCharInLine) {
  if (auto* t = tip.get()) {
    t->DestroyTip();
    // Takes the old widgets away at once, so NextFreeDepth does not count them for the new tip.
    eng::DestroyImmediate(t->gameObject());
  }
  tip.reset();
  ShowToolTip(parent, text, parSize, offset, flipSide, flipTop, maxCharInLine);
}

void ToolTipManager::ShowToolTipBySidAuto(eng::GameObject* globalParent, eng::GameObject* parent,
                                          const std::string& sid, eng::Vec2 parSize, eng::Vec2 offset,
                                          bool needDescription, int maxCharInLine, bool needFliptop) {
  try {
    std::string text = ItemTitle(sid);
    if (needDescription) text += "\n" + ItemDescription(sid);
    // Saved because the first ShowToolTip sets showTime_ back to 20: with 5 set, the rebuilt tip
    // gets 5 too.
    const float keep = showTime_;
    ShowToolTip(parent, text, parSize, offset, true, false, maxCharInLine);
    bool left = false, top = false;
    if (!Measure(globalParent, left, top)) return;
    showTime_ = keep;
    if (!needFliptop) {
      if (left) Redo(parent, text, parSize, offset, false, false, maxCharInLine);
    } else if (left || top) {
      // The first try was flipped to the left. It stays so unless it crossed the left edge, and
      // hangs below only if it crossed the top.
      Redo(parent, text, parSize, offset, !left, top, maxCharInLine);
    }
    // keep was restored even if no rebuild followed, and would otherwise pass to the next tip.
    showTime_ = 20;
  } catch (const std::exception& e) {
    eng::log::error("ToolTipManager.ShowToolTipBySid: sid = " + eng::log::cut(sid) + ". " + e.what());
  }
}

void ToolTipManager::ShowToolTipMessage(eng::GameObject* globalParent, eng::GameObject* parent,
                                        const std::string& message, eng::Vec2 parSize, eng::Vec2 offset) {
  const float keep = showTime_;
  ShowToolTip(parent, message, parSize, offset, true, false, -1);
  bool left = false, top = false;
  if (Measure(globalParent, left, top) && left) {
    showTime_ = keep;
    Redo(parent, message, parSize, offset, false, false, -1);
  }
}

void ToolTipManager::ShowToolTipBySidAutoTitle(eng::GameObject* globalParent, eng::GameObject* parent,
                                               const std::string& sid, eng::Vec2 parSize, eng::Vec2 offset) {
  try {
    const std::string text = "  " + ItemTitle(sid) + " ";
    ShowToolTipMessage(globalParent, parent, text, parSize, offset);
  } catch (const std::exception& e) {
    eng::log::error("ToolTipManager.ShowToolTipBySid: sid = " + eng::log::cut(sid) + ". " + e.what());
  }
}

void ToolTipManager::ShowToolTipBySidAutoDescription(eng::GameObject* globalParent, eng::GameObject* parent,
                                                     const std::string& sid, eng::Vec2 parSize, eng::Vec2 offset) {
  try {
    const std::string text = ItemDescription(sid);
    // Returning before ShowToolTip leaves a tip already on display untouched.
    if (text.empty()) return;
    const float keep = showTime_;
    ShowToolTip(parent, text, parSize, offset, true, false, 18);
    bool left = false, top = false;
    if (Measure(globalParent, left, top) && (left || top)) {
      showTime_ = keep;
      Redo(parent, text, parSize, offset, !left, top, 18);
    }
  } catch (const std::exception& e) {
    eng::log::error("ToolTipManager.ShowToolTipBySid: sid = " + eng::log::cut(sid) + ". " + e.what());
  }
}

void ToolTipManager::ShowToolTipBySidAutoDescriptionWithAutoDisplacement(eng::GameObject* globalParent,
                                                                         eng::GameObject* parent,
                                                                         const std::string& sid,
                                                                         eng::Vec2 parSize, eng::Vec2 offset) {
  try {
    const std::string text = ItemDescription(sid);
    const float keep = showTime_;
    // This unflipped tip serves to measure the box and is then replaced even if no flip is needed.
    // Without a camera or globalParent it stays as it is.
    ShowToolTip(parent, text, parSize, offset, false, false, 18);
    eng::Camera* cam = TopPanel::instance() ? TopPanel::instance()->camera : nullptr;
    if (!cam) {
      for (auto* c : eng::Camera::allCameras())
        if (c->isUI) cam = c;
    }
    auto* t = tip.get();
    if (!cam || !t || !t->background || !globalParent) return;
    const int halfW = static_cast<int>(cam->screenWidth()) / 2;
    const int halfH = static_cast<int>(cam->screenHeight()) / 2;
    const eng::Rect b = eng::ui::CalculateRelativeBounds(globalParent, t->background->gameObject());
    showTime_ = keep;
    // The limits are half the screen from globalParent's origin, less a margin of 20. At 1280 by
    // 720, a right edge at 630 gives 650 > 640 and flips the side; a top edge at 335 gives 355,
    // not above 360, and does not flip.
    Redo(parent, text, parSize, offset, b.x + b.width + 20 > halfW, b.y + b.height + 20 > halfH, 18);
  } catch (const std::exception& e) {
    eng::log::error("ToolTipManager.ShowToolTipBySid: sid = " + eng::log::cut(sid) + ". " + e.what());
  }
}

}  // namespace sky
