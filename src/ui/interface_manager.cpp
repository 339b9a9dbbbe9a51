/*
 * Slides the HUD groups off the screen and back by playing each object's position tween between
 * two recorded places. Awake and Start build the groups, and 0.2 seconds after Start
 * InitFriendBtnPos records the places. Until then a switch only sets isHide and raises its event,
 * and InitFriendBtnPos applies a pending switch off. The friends panel, its button and the
 * additional panel have places of their own, which depend on friendPanelOn. SwitchInterface stands
 * apart from this and moves no group.
 */
#include "ui/interface_manager.h"

#include "core/app.h"
#include "engine/engine.h"
#include "engine/singleton.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

using eng::ui::TweenPosition;

// Plays T forward from its beginning between A and B.
void play(TweenPosition* t, eng::Vec3 a, eng::Vec3 b) {
  // An object without a position tween is passed in as null and stays where it is.
  if (!t) return;
  t->from = a;
  t->to = b;
  t->setTweenFactor(0);
  t->Play(true);
}

}  // namespace

Group::Group(std::string name, const std::vector<eng::GameObject*>& objs) : Name(std::move(name)) {
  for (eng::GameObject* g : objs) objects.emplace_back(g);
}

// The place in view is read from where the object stands now, so this must run before anything has
// been slid away. An object without a tween gets the same place for both, and one that is gone
// gets no entry.
void Group::Refresh() {
  Shown.clear();
  Hiden.clear();
  for (auto& h : objects) {
    eng::GameObject* g = h.get();
    if (!g) continue;
    auto* t = g->GetComponent<TweenPosition>();
    Hiden.push_back(t ? t->to : g->localPosition());
    Shown.push_back(g->localPosition());
  }
}

InterfaceManager* InterfaceManager::instance() { return eng::SceneInstance<InterfaceManager>::Get(); }

eng::Event<bool>& InterfaceManager::OnInterfaceSwitch() {
  static eng::Event<bool> e;
  // The flag keeps the reset from being registered again on each call. The lambda needs no capture
  // because the event is static.
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

void InterfaceManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("CoinsGroup", CoinsGroup);
  v.Field("TopCentrGroup", TopCentrGroup);
  v.Field("ExpGroup", ExpGroup);
  v.Field("BottomGroup", BottomGroup);
  v.Field("friendBtn", friendBtn);
  v.Field("friendPanel", friendPanel);
  v.Field("additionalPanel", additionalPanel);
}

void InterfaceManager::Awake() { BuildGroups(); }

// Runs from both Awake and Start. Each run replaces the groups whole, so recorded places and
// isHide flags start afresh; it must not run after InitFriendBtnPos, or the places would be lost.
void InterfaceManager::BuildGroups() {
  coinsGroup = Group("coins", CoinsGroup);
  topCentrGroup = Group("furry", TopCentrGroup);
  expGroup = Group("exp", ExpGroup);
  friendBtnGroup = Group("friend", {friendBtn});
  friendPanelGroup = Group("friendPanel", {friendPanel});
  notFriendPanelGroup = Group("notFriend", {additionalPanel});
  bottomGroup = Group("bottom", BottomGroup);
  // These pointers lead to the manager's own members. Assigning new values to those members, as
  // above, keeps the pointers good.
  groups = {{&coinsGroup, true},      {&topCentrGroup, true},       {&expGroup, true},     {&friendBtnGroup, true},
            {&friendPanelGroup, true}, {&notFriendPanelGroup, true}, {&bottomGroup, true}};
  // The tweens are looked up again on each build, so objects wired in after Awake get theirs too.
  // A null here makes the matching play call do nothing.
  friendBtnTween = friendBtn ? friendBtn->GetComponent<TweenPosition>() : nullptr;
  friendPanelTween = friendPanel ? friendPanel->GetComponent<TweenPosition>() : nullptr;
  notFriendTween = additionalPanel ? additionalPanel->GetComponent<TweenPosition>() : nullptr;
}

void InterfaceManager::Start() {
  // Objects wired in code after the component was added join the groups here.
  BuildGroups();
  Invoke("InitFriendBtnPos", 0.2, [this] { InitFriendBtnPos(); });
  // In a friend's world the flag starts as on, so the SwitchFriendPanel call at the end of
  // InitFriendBtnPos takes the closing branch and leaves it off.
  if (App::InFriendWorld()) friendPanelOn = true;
  isHide = false;
}

void InterfaceManager::InitFriendBtnPos() {
  if (friendBtn) {
    const eng::Vec3 p = friendBtn->localPosition();
    // With the button at x = 100, its place off the screen is 100 - 859 = -759, and the open
    // friends panel stands at 100 + 190 = 290. The button's hide and show places are equal, so
    // opening or closing the panel does not shift it.
    _disablePosFriendBtn = {p.x - LeftOffset, p.y, 0};
    _hidePosFriendBtn = _showPosFriendBtn = {p.x, p.y, 0};
  }
  // Read before the panel is moved further down, so the closed place is the one the scene gave it.
  if (friendPanel) _hidePosFriendPanel = friendPanel->localPosition();
  _showPosFriendPanel = _showPosFriendBtn + eng::Vec3{RightOffset, 0, 0};
  if (notFriendTween) {
    _hideNotFriendBttn = notFriendTween->to;
    _showNotFriendBttn = additionalPanel->localPosition();
  }
  // Has to come before any HideGroup call, which takes its start and end from these records.
  for (auto& [g, on] : groups) g->Refresh();
  if (additionalPanel && friendPanel)
    friendPanel->setLocalPosition({additionalPanel->localPosition().x - LeftOffset, friendPanel->localPosition().y, 0});
  positionsReady_ = true;
  // A switch off asked for before the places were known takes effect now: the last switch wins.
  if (isHide)
    for (auto& [g, on] : groups)
      if (on && !g->isHide) HideGroup(*g);
  if (App::InFriendWorld()) SwitchFriendPanel();
}

// A group already hidden is skipped, so a second call restarts no tween, yet the event is raised
// on each call, even before the places are known.
void InterfaceManager::SwitchOffInterface(const std::vector<std::string>&) {
  isHide = true;
  if (positionsReady_)
    for (auto& [g, on] : groups)
      if (on && !g->isHide) HideGroup(*g);
  switchOffEvent(this);
}

// Called before the places are known, it cancels an earlier switch off: InitFriendBtnPos then
// finds isHide false and hides nothing.
void InterfaceManager::SwitchOnInterface(const std::vector<std::string>&) {
  isHide = false;
  if (positionsReady_)
    for (auto& [g, on] : groups)
      if (on && g->isHide) ShowGroup(*g);
  switchOnEvent(this);
}

void InterfaceManager::HideGroup(Group& g) {
  g.isHide = true;
  for (std::size_t i = 0; i < g.objects.size(); ++i) {
    eng::GameObject* o = g.objects[i].get();
    auto* t = o ? o->GetComponent<TweenPosition>() : nullptr;
    if (!t) continue;
    // The friends panel and its button start from where friendPanelOn says they stand. A closed
    // panel gets the same start and end, so it stays put.
    if (g.Name == "friendPanel")
      play(t, friendPanelOn ? _showPosFriendPanel : _hidePosFriendPanel, _hidePosFriendPanel);
    else if (g.Name == "friend")
      play(t, friendPanelOn ? _showPosFriendBtn : _hidePosFriendBtn, _disablePosFriendBtn);
    else if (i < g.Shown.size())
      play(t, g.Shown[i], g.Hiden[i]);
  }
}

void InterfaceManager::ShowGroup(Group& g) {
  g.isHide = false;
  for (std::size_t i = 0; i < g.objects.size(); ++i) {
    eng::GameObject* o = g.objects[i].get();
    auto* t = o ? o->GetComponent<TweenPosition>() : nullptr;
    if (!t) continue;
    if (g.Name == "notFriend") {
      // While the friends panel is open the additional panel stays out of view; CloseFriendPanel
      // brings it back.
      if (!friendPanelOn) play(t, _hideNotFriendBttn, _showNotFriendBttn);
    } else if (g.Name == "friendPanel") {
      play(t, _hidePosFriendPanel, friendPanelOn ? _showPosFriendPanel : _hidePosFriendPanel);
    } else if (g.Name == "friend") {
      play(t, _disablePosFriendBtn, friendPanelOn ? _showPosFriendBtn : _hidePosFriendBtn);
    } else if (i < g.Shown.size()) {
      play(t, g.Hiden[i], g.Shown[i]);
    }
  }
}

void InterfaceManager::SwitchFriendPanel() {
  if (friendPanelOn)
    CloseFriendPanel();
  else
    OpenFriendPanel();
  // The branch above needs the old state, while the stop button below follows the new one: y =
  // -185 in 0.4 seconds when the panel opens, y = -309 in 2 seconds when it closes.
  friendPanelOn = !friendPanelOn;
  TopPanel* top = TopPanel::instance();
  if (eng::GameObject* stop = top ? top->stopButton : nullptr) {
    const eng::Vec3 p = stop->localPosition();
    // Ends a move still running from an earlier switch, so that two tweens do not pull the button
    // to different heights.
    eng::Tweens::Stop(stop);
    eng::Tweens::MoveTo(stop, {p.x, friendPanelOn ? -185.0f : -309.0f, p.z}, friendPanelOn ? 0.4f : 2.0f,
                        eng::Space::Local)
        .owner(stop);
  }
}

void InterfaceManager::OpenFriendPanel() {
  play(friendPanelTween, _hidePosFriendPanel, _showPosFriendPanel);
  play(friendBtnTween, _hidePosFriendBtn, _showPosFriendBtn);
  if (notFriendTween) {
    // The additional panel leaves in 0.2 seconds and returns in 0.5. The duration stays on the
    // tween, so a later HideGroup or ShowGroup runs with the last one set.
    notFriendTween->duration = 0.2f;
    play(notFriendTween, _showNotFriendBttn, _hideNotFriendBttn);
  }
}

void InterfaceManager::CloseFriendPanel() {
  play(friendPanelTween, _showPosFriendPanel, _hidePosFriendPanel);
  play(friendBtnTween, _showPosFriendBtn, _hidePosFriendBtn);
  if (notFriendTween) {
    notFriendTween->duration = 0.5f;
    play(notFriendTween, _hideNotFriendBttn, _showNotFriendBttn);
  }
}

void InterfaceManager::SwitchInterface(bool isVisible) {
  // Without a window manager only the flag is skipped; the listeners are still told.
  if (WindowManager* wm = WindowManager::instance()) wm->blockCloudWinOpen = !isVisible;
  if (!OnInterfaceSwitch().Empty()) OnInterfaceSwitch()(isVisible);
}

}  // namespace sky
