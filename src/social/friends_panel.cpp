/*
 * Shows the friends in a scrolling strip of reused cells, and a friend as a cell of the gift
 * window. Build makes the ring of cells and measures how far a cell may slide out; the friends
 * table then reaches UpdateFriendPanel, which sorts it into neighbors and fills the cells from the
 * start. After that Update runs Recycle, which carries cells from one end of the ring to the other
 * as the strip moves. pickedSid ties ring and list together: it is the index in neighbors that the
 * ring's last cell stands for, and InitScroll and Recycle have to keep it so.
 */
#include "social/friends_panel.h"
#include "social/invites_window.h"

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/friend_photo.h"
#include "social/friends_manager.h"
#include "social/gift_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "tutorial/arrow_ui_tip.h"
#include "ui/interface_manager.h"
#include "ui/lithe_window.h"
#include "ui/no_internet_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/ui_objects_pool.h"
#include "ui/window_manager.h"
#include "world/travel_load_window.h"

namespace sky {

namespace {

void showCellPart(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void holdCamera(bool off) {
  if (App* app = App::instance()) app->EnableDisableCamera(off, false, false);
}

// The default avatar of the network on PHOTO.
void showDefaultAvatar(eng::ui::Texture* photo) {
  if (const UniversalFriendManager* pictures = UniversalFriendManager::instance())
    pictures->SetPhoto(photo, UniversalFriendManager::stateIcon::DEFAULTFBICON,
                       UniversalFriendManager::additionalState::NONE);
}

}  // namespace

// ---- order ----

int NeighborSort::Compare(const NeighborData& a, const NeighborData& b) {
  // Tested before the level, so the built-in friend leads even at level 1 against 40.
  if (a.Id() == SocialFriendsManager::kDefaultFriendKey) return -1;
  if (b.Id() == SocialFriendsManager::kDefaultFriendKey) return 1;
  if (a.Data().level > b.Data().level) return -1;
  if (a.Data().level < b.Data().level) return 1;
  // Equal levels give 0, and the stable sort then keeps the order of the friends table.
  return 0;
}

// ---- a cell ----

void FriendScrollItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("levelLabel", levelLabel);
  v.Field("freeBackSprite", freeBackSprite);
  v.Field("disabledObjectsIfFree", disabledObjectsIfFree);
  v.Field("tracks", tracks);
}

void FriendScrollItem::Awake() {
  // A new cell is an add-friend cell until a friend fills it.
  if (isFree) ShowFilled(false);
}

// Swaps the two looks of a cell. Blanking also hides the visited mark, but filling leaves it
// alone, because it depends on the friend; Initialization sets it after this call.
void FriendScrollItem::ShowFilled(bool filled) {
  for (eng::GameObject* go : disabledObjectsIfFree) showCellPart(go, filled);
  showCellPart(freeBackSprite, !filled);
  if (!filled) showCellPart(tracks, false);
}

void FriendScrollItem::Initialization(const std::string& key, const FacebookFriendData& data) {
  id = key;
  isFree = false;
  name = data.aka;
  fbId = data.socKey;
  level = data.level;
  if (levelLabel) levelLabel->setText(std::to_string(level));
  photoLink = data.photoLink;
  if (photoLink.empty()) showDefaultAvatar(photo);
  // A reused cell may still be loading its former friend's photo. That routine is stopped first,
  // or it could finish late and put the wrong face on this friend.
  StopCoroutine(photo_);
  photo_ = StartCoroutine(PhotoRoutine(), "PhotoRoutine");
  ShowFilled(true);
  const FriendsManager* visits = FriendsManager::instance();
  showCellPart(tracks, visits && visits->CheckVisitToday(id));
}

eng::Routine FriendScrollItem::PhotoRoutine() {
  if (id == SocialFriendsManager::kDefaultFriendKey) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (photo && sprites && !sprites->zozudaPhoto.empty()) photo->Load(sprites->zozudaPhoto);
    co_return;
  }
  co_await FriendPhoto::ShowInCell(photo, photoLink);
}

// Turns the cell back into an add-friend cell: isFree makes a click share instead of visit, and
// the emptied name keeps OnPress from showing a tip.
void FriendScrollItem::ResetToBlank() {
  isFree = true;
  id.clear();
  fbId.clear();
  name.clear();
  level = 0;
  if (levelLabel) levelLabel->setText("");
  photoLink.clear();
  StopCoroutine(photo_);
  photo_ = {};
  ShowFilled(false);
}

void FriendScrollItem::Highlight(bool on) {
  IsHighlight = on;
  if (photo) photo->setColor(on ? eng::Color{1, 0, 0, 1} : eng::Color::white());
}

void FriendScrollItem::OnPress(bool pressed) {
  if (pressed) {
    holdCamera(true);
    // A release within 0.2 seconds cancels the tip. The name is read when the time is up, not at
    // the press, so a cell refilled meanwhile shows its new friend.
    Invoke("ShowName", kNameDelay, [this] {
      ToolTipManager* tips = ToolTipManager::instance();
      if (tips && !name.empty()) tips->ShowToolTip(gameObject(), "   " + name, {1, 1}, {-20, 50}, false, false, 0);
    });
    return;
  }
  CancelInvoke("ShowName");
  holdCamera(false);
}

// The connection is tested before the login, so a player who is both offline and logged out gets
// the no-internet window alone. Without a window manager the answer is still false, just with no
// window.
bool CanAskFriends() {
  WindowManager* wm = WindowManager::instance();
  if (!NetworkManager::checkInternetQuick()) {
    if (NoInternetWindow* w = wm ? wm->noInternetWindow() : nullptr) w->gameObject()->SetActive(true);
    return false;
  }
  const SocialNetworking* sn = SocialNetworking::instance();
  if (sn && sn->IsLoggedToFB()) return true;
  if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, false);
  }
  return false;
}

void FriendScrollItem::OnClick() {
  if (isFree) {
    if (!CanAskFriends()) return;
    if (SocialFriendsManager* friends = SocialFriendsManager::instance())
      friends->ShareSelf(Locale::e_(kShareKey), SocialNetworking::PLAY_MARKET(), "");
    return;
  }
  VisitFriendHome(id);
}

void VisitFriendHome(const std::string& key) {
  const UserController* uc = UserController::instance();
  // Without a user controller the present island is unknown, and the visit goes ahead.
  if (uc && uc->friendID == key) return;  // already here
  SocialNetworking* sn = SocialNetworking::instance();
  if (!sn) return;
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  SocialNetworking::NamedArgs h;
  h["friendId"] = key;
  h["friendUId"] = friends ? friends->GetUIdKeyByFK(key) : std::string();
  h["worldId"] = std::string(InvitesItem::kHomeWorld);
  sn->LoadFriendDataWebRequest(h);
}

// ---- the strip ----

int FriendsPanel::RingSize(float backgroundWidth) { return (static_cast<int>(backgroundWidth) - 130) / 100 + 2; }

void FriendsPanel::VisitFields(eng::FieldVisitor& v) {
  v.Field("ScrollView", ScrollView);
  v.Field("HelpArrow", HelpArrow);
  v.Field("panelCollider", panelCollider);
  v.Field("background", background);
  v.Field("friendGrid", friendGrid);
  v.Field("pool", pool);
}

void FriendsPanel::Start() { Invoke("Build", kBuildDelay, [this] { Build(); }); }

void FriendsPanel::Build() {
  if (!pool || !friendGrid || !background) {
    eng::log::error("FriendsPanel: the strip's template lacks its pool, grid or background; no cells");
    return;
  }
  if (ScrollView) ScrollView->SetEnabled(false);
  // A background 930 wide gives (930 - 130) / 100 + 2 = 10 cells; the remainder is dropped, so
  // 1029 gives 10 too. The floor of 1 also protects the divisions by ring below.
  const int ring = std::max(1, RingSize(background->width()));
  pool->pooledAmount = ring;
  pool->CreatePool(friendGrid->gameObject());
  int k = 0;
  for (const auto& cell : pool->pooledObjects) {
    if (eng::GameObject* go = cell.get()) {
      go->SetActive(true);
      go->setLocalPosition({kCellStep * static_cast<float>(k), 0, 0});
    }
    ++k;
  }
  pool->SetExtremeObjects();
  neighbors.clear();
  pickedSid = ring - 1;
  // The collider's left and right edges are brought into the strip's own space, and the limits lie
  // one cell's share of the width beyond them. With edges at -400 and 400 and 10 cells that share
  // is 80, so the limits are -480 and 480.
  if (panelCollider) {
    const eng::Rect r = panelCollider->localRect();
    const eng::GameObject* go = panelCollider->gameObject();
    const float a = eng::ui::InverseTransformPoint(gameObject(), eng::ui::TransformPoint(go, {r.x, r.y})).x;
    const float b =
        eng::ui::InverseTransformPoint(gameObject(), eng::ui::TransformPoint(go, {r.x + r.width, r.y})).x;
    minLimitX = a - (b - a) / static_cast<float>(ring);
    maxLimitX = b + (b - a) / static_cast<float>(ring);
  }
  SocialFriendsManager* friends = SocialFriendsManager::instance();
  if (!friends) return;
  if (!friends->IsNeighborsLoaded()) {
    friendsManager_ = friends;
    loadedToken_ = friends->OnNeighborsLoaded.Add([this] { FillFromManager(); });
  } else {
    // Built after the friends came: fill now rather than wait for the manager's next refresh.
    FillFromManager();
  }
}

void FriendsPanel::FillFromManager() {
  if (const SocialFriendsManager* friends = SocialFriendsManager::instance())
    UpdateFriendPanel(friends->GetAllFriends());
}

bool FriendsPanel::Built() const { return pool && pool->First(); }

std::vector<FriendScrollItem*> FriendsPanel::Cells() const {
  std::vector<FriendScrollItem*> out;
  if (!pool) return out;
  for (eng::GameObject* go : pool->GetSortedList())
    if (FriendScrollItem* cell = CellOf(go)) out.push_back(cell);
  return out;
}

FriendScrollItem* FriendsPanel::CellOf(eng::GameObject* go) { return go ? go->GetComponent<FriendScrollItem>() : nullptr; }

// Puts strip, clip and ring back to the start together, because Recycle works from the strip's
// place, the cells' places and pickedSid at once.
void FriendsPanel::InitScroll() {
  if (eng::GameObject* strip = ScrollView ? ScrollView->gameObject() : nullptr) {
    strip->setLocalPosition({0, 0, 0});
    if (auto* panel = strip->GetComponent<eng::ui::Panel>()) panel->clipOffset = {0, 0};
    // The spring needs the same target, or it would pull the strip towards its old one.
    if (auto* spring = strip->GetComponent<eng::ui::SpringPanel>()) {
      spring->target = {0, 0, 0};
      spring->SetEnabled(true);
    }
  }
  if (pool) {
    pool->SetExtremeObjects();
    pickedSid = static_cast<int>(pool->pooledObjects.size()) - 1;
    // The ring back in its first order, a step apart.
    int k = 0;
    for (const auto& cell : pool->pooledObjects)
      if (eng::GameObject* go = cell.get()) go->setLocalPosition({kCellStep * static_cast<float>(k++), 0, 0});
  }
  // Keeps the next Recycle from taking the jump back to 0 for a scroll.
  prevPosX = StripX();
}

// Replaces the strip's contents with the given table. The cells are filled now in the pool's own
// order; InitScroll follows 0.01 seconds later and lays them out in that order.
void FriendsPanel::UpdateFriendPanel(const FriendTable& comeNeighbors) {
  ++fills;
  Invoke("InitScroll", kInitScrollDelay, [this] { InitScroll(); });
  neighbors.clear();
  neighbors.reserve(comeNeighbors.Count());
  for (const auto& [key, data] : comeNeighbors) neighbors.emplace_back(key, data);
  if (neighbors.size() > 1)
    std::stable_sort(neighbors.begin(), neighbors.end(),
                     [](const NeighborData& a, const NeighborData& b) { return NeighborSort::Compare(a, b) < 0; });
  const int count = static_cast<int>(neighbors.size());
  const int ring = pool ? static_cast<int>(pool->pooledObjects.size()) : 0;
  // The add-friend cell needs room too: with 10 cells, 8 friends leave the strip fixed and 9 make
  // it scroll.
  if (ScrollView) ScrollView->SetEnabled(count > ring - 2);
  if (pool) {
    std::vector<eng::GameObject*> cells;
    for (const auto& h : pool->pooledObjects) cells.push_back(h.get());
    // Blanking comes first so that cells past the last friend do not keep an old one. With 3
    // friends and 10 cells, cells 0 to 2 are filled and 3 to 9 stay add-friend cells.
    for (eng::GameObject* go : cells)
      if (FriendScrollItem* cell = CellOf(go)) cell->ResetToBlank();
    for (int i = 1; i <= static_cast<int>(cells.size()) && i <= count; ++i)
      if (FriendScrollItem* cell = CellOf(cells[static_cast<std::size_t>(i - 1)]))
        cell->Initialization(neighbors[static_cast<std::size_t>(i - 1)].Id(),
                             neighbors[static_cast<std::size_t>(i - 1)].Data());
  }
  // On a friend's island the fill also clears friendPanelOn, unless a window other than the travel
  // loading one is open. A missing window manager counts as no open window.
  if (App::InFriendWorld()) {
    const WindowManager* wm = WindowManager::instance();
    const auto& open = wm ? wm->openWindows : std::vector<eng::Handle<eng::GameObject>>{};
    const bool onlyLoading =
        open.size() == 1 && open.front() && open.front()->GetComponent<TravelLoadWindow>() != nullptr;
    if (open.empty() || onlyLoading)
      if (InterfaceManager* hud = InterfaceManager::instance()) hud->friendPanelOn = false;
  }
}

float FriendsPanel::StripX() const { return ScrollView ? ScrollView->gameObject()->localPosition().x : 0; }

// In the strip's own space, as are the limits: the strip slides in and out with the HUD.
float FriendsPanel::StripSpaceX(const eng::GameObject* go) const {
  return eng::ui::InverseTransformPoint(gameObject(), eng::ui::TransformPoint(go, {0, 0})).x;
}

void FriendsPanel::Update() { Recycle(); }

// Moves at most one cell per call, so a fast scroll is caught up over several frames. A strip that
// stands still keeps its last direction, which lets the catching up go on after it stops.
void FriendsPanel::Recycle() {
  if (!pool || !pool->First()) return;
  const float x = StripX();
  if (x > prevPosX)
    moveLeft = false;
  else if (x < prevPosX)
    moveLeft = true;
  const int count = static_cast<int>(neighbors.size());
  const int ring = static_cast<int>(pool->pooledObjects.size());
  if (moveLeft) {
    // The count test lets the ring run one place past the last friend and no further. With 12
    // friends and 10 cells pickedSid goes from 9 to 12; index 12 has no friend and becomes the
    // add-friend cell.
    if (StripSpaceX(pool->First()) < minLimitX && pickedSid < count) {
      const float lastX = pool->Last()->localPosition().x;
      eng::GameObject* go = pool->GetPooledObjects(true);
      ++pickedSid;
      go->setLocalPosition({lastX + kCellStep, 0, 0});
      if (FriendScrollItem* cell = CellOf(go)) {
        if (pickedSid + 1 > count)
          cell->ResetToBlank();
        else
          cell->Initialization(neighbors[static_cast<std::size_t>(pickedSid)].Id(),
                               neighbors[static_cast<std::size_t>(pickedSid)].Data());
      }
    }
  } else if (StripSpaceX(pool->Last()) > maxLimitX && count >= ring && pickedSid - ring >= 0) {
    // The friend just before the first cell has index pickedSid - ring. At pickedSid 12 with 10
    // cells the first cell stands for 3 and index 2 comes in; at pickedSid 9 the start is reached
    // and the test above fails.
    const float firstX = pool->First()->localPosition().x;
    eng::GameObject* go = pool->GetPooledObjects(false);
    go->setLocalPosition({firstX - kCellStep, 0, 0});
    if (FriendScrollItem* cell = CellOf(go))
      cell->Initialization(neighbors[static_cast<std::size_t>(pickedSid - ring)].Id(),
                           neighbors[static_cast<std::size_t>(pickedSid - ring)].Data());
    --pickedSid;
  }
  prevPosX = x;
}

// Opens the strip if it is shut and refills it, so that the built-in friend, who sorts first, is
// back in the pool's first cell before the arrow is put on the grid's first child.
void FriendsPanel::OnHelp() {
  InterfaceManager* hud = InterfaceManager::instance();
  if (hud && !hud->friendPanelOn) hud->SwitchFriendPanel();
  FillFromManager();
  eng::GameObject* strip = ScrollView ? ScrollView->gameObject() : nullptr;
  eng::GameObject* grid = strip && strip->childCount() > 0 ? strip->child(0) : nullptr;
  eng::GameObject* first = grid && grid->childCount() > 0 ? grid->child(0) : nullptr;
  FriendScrollItem* cell = CellOf(first);
  fs_item = first;
  if (!cell) return;
  // arrw_tip holds one arrow, so an earlier one is destroyed before its handle is overwritten.
  if (Tip* old = arrw_tip.get()) eng::Destroy(old->gameObject());
  const eng::Vec2 size = cell->photo ? eng::Vec2{cell->photo->width(), cell->photo->height()} : eng::Vec2{90, 90};
  arrw_tip = Tip::PutTipUI(first, HelpArrow, {"parSize", size, "dir", double(ArrowUITip::Top)});
  Invoke("offLight", kArrowSeconds, [this] { offLight(); });
}

void FriendsPanel::offLight() {
  if (Tip* tip = arrw_tip.get()) eng::Destroy(tip->gameObject());
  arrw_tip.reset();
}

void FriendsPanel::OnDestroy() {
  neighbors.clear();
  // The handler captures this and must not outlive the panel. The manager may be gone already,
  // which the handle shows, and then there is nothing to take off.
  if (loadedToken_ && friendsManager_)
    if (auto* friends = dynamic_cast<SocialFriendsManager*>(friendsManager_.get()))
      friends->OnNeighborsLoaded.Remove(loadedToken_);
  loadedToken_ = 0;
}

// ---- a gift-window cell ----

void FriendItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("photo", photo);
  v.Field("nameLabel", nameLabel);
  v.Field("mark", mark);
}

// A cell that is still free here shows the default avatar and takes no clicks. The photo is loaded
// here and not in Initialization, so photoLink has to be set before Start runs.
void FriendItem::Start() {
  auto* collider = gameObject()->GetComponent<eng::ui::WidgetCollider>();
  if (isFree) {
    if (collider) collider->SetEnabled(false);
    if (nameLabel) nameLabel->gameObject()->SetActive(false);
    showCellPart(mark, false);
    showDefaultAvatar(photo);
    return;
  }
  StartCoroutine(FriendPhoto::ShowInCell(photo, photoLink), "PhotoRoutine");
}

void FriendItem::Initialization(const std::string& uid, const FacebookFriendData& data, GiftWindow* window) {
  isFree = false;
  if (auto* collider = gameObject()->GetComponent<eng::ui::WidgetCollider>()) collider->SetEnabled(true);
  name = data.aka;
  if (nameLabel) {
    nameLabel->gameObject()->SetActive(true);
    nameLabel->setText(name);
  }
  showCellPart(mark, true);  // a new cell starts chosen
  userId = uid;
  socialId = data.socKey;
  photoLink = data.photoLink;
  friendWindow = window;
}

// The window gets the user id but not the mark's new state, so mark and window agree only if both
// begin with this friend chosen.
void FriendItem::OnClick() {
  if (mark) mark->SetActive(!mark->activeSelf());
  if (friendWindow) friendWindow->AddRemoveFriend(userId);
}

}  // namespace sky
