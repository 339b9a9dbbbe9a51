/*
 * Turns one update entry into texts and a list of item cells, and shows a tooltip for the cell
 * that is tapped. Initialize filters the entry's items through the "storage" table into openItems,
 * then clones the template for each and gives the clone its id, picture and name. The clones go
 * into objectsToClear, and ClearObjects runs before each refill and on hiding, so the window can
 * be filled again. The layout follows in a coroutine over the next frames.
 */
#include "periphery/update_news_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "ui/tool_tip_manager.h"

namespace sky {

using namespace window_services;

namespace {
namespace json = boost::json;

const json::value* storageEntry(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

// Whether the news lists the item: not the kinds that are no items of their own, nor hidden ones.
bool listed(const json::value& item) {
  const std::string type = eng::json::getString(item, "type");
  return type != "Etherplant" && type != "Collection" && eng::json::getString(item, "visible") != "0";
}
}  // namespace

void UpdateWindowItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("sprite", sprite);
}

void UpdateWindowItem::Awake() {
  auto* button = GetComponent<eng::ui::Button>();
  if (!button) button = gameObject()->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { OnClick(); });
}

void UpdateWindowItem::OnClick() {
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(2);
  eng::GameObject* grid = gameObject()->parent();
  // The cell has to lie inside a grid, a list and a body, one within the other; with a shallower
  // nesting no tip is shown.
  eng::GameObject* list = grid ? grid->parent() : nullptr;
  eng::GameObject* body = list ? list->parent() : nullptr;
  if (!body) return;
  if (!tipAnchor) {
    // A panel of its own above the list's, or the list's pictures would cover the tip.
    eng::GameObject* anchor = eng::ui::AddChild(body, "ItemTip");
    const auto* listPanel = list->GetComponent<eng::ui::Panel>();
    // With the list at depth 5 the tip's panel gets 15; a list without a panel counts as 0 and
    // gives 10.
    anchor->AddComponent<eng::ui::Panel>()->depth = (listPanel ? listPanel->depth : 0) + 10;
    tipAnchor = anchor;
  }
  // Copied on each tap, since the anchor hangs outside the list and does not move with the cell
  // when it scrolls.
  tipAnchor->setPosition(gameObject()->position());
  // Kept inside the window's background, which stands whole on the screen: flipped sideways or
  // downwards where it would leave it.
  eng::GameObject* bounds = body;
  for (eng::GameObject* c : body->children())
    if (c->name() == "Background" && c->GetComponent<eng::ui::Widget>()) bounds = c;
  tips->ShowToolTipBySidAuto(bounds, tipAnchor.get(), std::to_string(sid), {1, 1}, {0, 50}, true, 22, true);
}

void UpdateWindowItem::OnDestroy() {
  // The anchor is a child of the window's body, not of the cell, so it would outlive the cell.
  if (tipAnchor) eng::Destroy(tipAnchor.get());
}

void UpdateNewsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("headSprite", headSprite);
  v.Field("okButton", okButton);
  v.Field("description", description);
  v.Field("titleLabel", titleLabel);
  v.Field("itemTemplate", itemTemplate);
  v.Field("scroll", scroll);
  v.Field("okBttn", okBttn);
}

void UpdateNewsWindow::Awake() {
  if (itemTemplate) itemTemplate->SetActive(false);
  if (!okBttn) return;
  auto* button = okBttn->GetComponent<eng::ui::Button>();
  if (!button) button = okBttn->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { CloseWindow(); });
}

void UpdateNewsWindow::Start() {
  if (headSprite && !headSprite->Load(kHeadPicture)) eng::log::error(std::string("UpdateNewsWindow: no picture ") + kHeadPicture);
  if (okButton) okButton->setText(Text(kOkKey));
}

void UpdateNewsWindow::Initialize(const json::value& update, const std::string& id) {
  if (titleLabel) titleLabel->setText(Text(eng::json::getString(update, "title")));
  updateId = id;
  std::string text = Text(eng::json::getString(update, "description"));
  // In the description "&" stands for a line break: "New map&New quest" becomes two lines.
  std::replace(text.begin(), text.end(), '&', '\n');
  if (description) description->setText(text);

  ClearObjects();
  openItems.clear();
  if (const json::value* items = eng::json::find(update, "items"); items && items->is_object())
    for (const auto& [key, unused] : items->as_object()) {
      const std::string sid(key);
      const json::value* item = storageEntry(sid);
      // An item the configuration does not describe cannot be shown; the others still are.
      if (!item) {
        eng::log::error("UpdateNewsWindow: item " + sid + " of update " + id + " has no storage entry; left out");
        continue;
      }
      if (listed(*item)) openItems.push_back(sid);
    }

  itemsCount = 0;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  for (const std::string& sid : openItems) {
    if (!itemTemplate) break;
    eng::GameObject* go = eng::Instantiate(itemTemplate, parent);
    go->SetActive(true);
    go->setName(sid);
    if (auto* item = go->GetComponent<UpdateWindowItem>()) {
      const auto number = eng::json::parseInt64(sid);
      item->sid = number ? static_cast<int>(*number) : 0;
      if (item->sprite) {
        const SpriteAsset* asset = sprites && number ? sprites->GetSprite(static_cast<int>(*number)) : nullptr;
        if (!asset && sprites) asset = sprites->GetSpriteByNameFull(sid);
        // The shop draws units under their preview's name, not their id.
        if (!asset && sprites && number)
          asset = sprites->GetSpriteByNameFull(sprites->GetSpriteName(static_cast<int>(*number)));
        if (asset) asset->ApplyTo(*item->sprite);
        MaterialSpriteManager::MakeSpritePerfect(item->sprite, 80, 98);
      }
      // The entry is there: openItems holds just the ids whose entry was found above.
      if (item->titleLabel) item->titleLabel->setText(Text(eng::json::getString(*storageEntry(sid), "title")));
    }
    objectsToClear.push_back(go);
    ++itemsCount;
  }
  // A layout still running from an earlier fill is stopped, so two do not work on the same list.
  StopCoroutine("ScrollReposition");
  StartCoroutine(ScrollReposition(), "ScrollReposition");
}

// The steps come at the ends of successive frames: the cells are placed, the list goes back to its
// start over the new places, and last scrolling is switched on for 4 items or more and off for 3
// or fewer.
eng::Routine UpdateNewsWindow::ScrollReposition() {
  co_await eng::EndOfFrame();
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  co_await eng::EndOfFrame();
  if (scroll) scroll->ResetPosition();
  co_await eng::EndOfFrame();
  if (scroll) scroll->SetEnabled(itemsCount > kItemsWithoutScroll);
}

void UpdateNewsWindow::CloseWindow() { Window::CloseWindow(); }

void UpdateNewsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  HudOff();
  AddToOpenWindows();
}

void UpdateNewsWindow::OnHidden() {
  // Hidden in the middle of the pop-in, the window may be at a scale such as 0.6. The tween is
  // stopped first, or it would go on changing the scale after it has been set to full size.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
  ClearObjects();
  RemoveFromOpenWindows();
  // Asked after this window has left the open ones; otherwise it could count itself and keep the
  // HUD off.
  if (NoWindowOpen()) HudOn();
}

}  // namespace sky
