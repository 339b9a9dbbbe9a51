/*
 * Handles clicks on the shop's tabs and switches panels, and holds small helpers for press state,
 * sprites and label fonts. A clicked tab tells the enclosing shop window which group to show,
 * takes the active look and returns the other tabs in its list to the inactive one. Start must run
 * before a tab changes its look, since it stores the position and icon that the inactive look
 * restores.
 */
#include "ui/tabs.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "shop/shop_window.h"

namespace sky {

namespace {
void playTabSound() {
  if (auto* s = SoundManager::Instance()) s->PlaySingle(kTabSound);
}
}  // namespace

void ChangeButtonSprite::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleString", titleString);
  v.Field("sectionTitle", sectionTitle);
  v.Field("backSprite", backSprite);
  v.Field("iconSprite", iconSprite);
  v.Field("activeSpriteName", activeSpriteName);
  v.Field("buttons", buttons);
  v.Field("groupName", groupName);
  v.Field("isActive", isActive);
  v.Field("containCategories", containCategories);
}

void ChangeButtonSprite::Start() {
  startPosition = gameObject()->localPosition();
  // Saved before ActiveLook replaces the icon's sprite name.
  if (auto* icon = iconSprite.get()) startSpriteName = icon->spriteName();
  if (auto* t = sectionTitle.get()) t->setText(Lang::localeDictionary()[titleString]);
  if (isActive) {
    ActiveLook();
    gameObject()->setLocalPosition(startPosition - eng::Vec3{10, 0, 0});
  }
}

void ChangeButtonSprite::ActiveLook() {
  if (auto* b = backSprite.get()) {
    b->setSpriteName("ActiveTab");
    b->SetDimensions(164, 102);
  }
  if (auto* i = iconSprite.get()) {
    i->setSpriteName(activeSpriteName);
    i->MakePixelPerfect();
  }
}

void ChangeButtonSprite::InactiveLook() {
  if (auto* b = backSprite.get()) {
    b->setSpriteName("Tab");
    b->SetDimensions(144, 90);
  }
  if (auto* i = iconSprite.get()) {
    i->setSpriteName(startSpriteName);
    i->MakePixelPerfect();
  }
  gameObject()->setLocalPosition(startPosition);
}

// Selects the group in the shop first and changes the look last. Group "0" counts as a tab with
// categories and so skips SetGroupActive, while "3" opens the decor categories and still goes on
// to it.
void ChangeButtonSprite::MakeActive() {
  // The tabs sit inside the shop window.
  ShopWindow* shop = GetComponentInParent<ShopWindow>();
  static const std::pair<const char*, const char*> kGroups[] = {{"14", "buildings"}, {"4", "production"},
                                                                {"13", "resources"}, {"5", "animals"},
                                                                {"7", "important"},  {"15", "fruitPlants"}};
  if (!groupName.empty()) {
    if (groupName == "0") {
      containCategories = true;
    } else if (groupName == "3") {
      if (shop) {
        shop->setActiveGroupIds("decor");
        shop->ShowDecorCategories();
      }
    } else {
      for (auto& [g, dict] : kGroups)
        if (groupName == g && shop) shop->setActiveGroupIds(dict);
    }
  }
  if (!containCategories) {
    int group = 0;
    auto [p, ec] = std::from_chars(groupName.data(), groupName.data() + groupName.size(), group);
    // The whole string must be a number: "14" passes, while "14a" stops early at the "a" and is
    // refused. The return leaves the tab's look unchanged and plays no sound.
    if (groupName.empty() || ec != std::errc() || p != groupName.data() + groupName.size()) {
      eng::log::error("ChangeButtonSprite.MakeActive: the tab's group \"" + groupName + "\" is not a number");
      return;
    }
    if (shop) shop->SetGroupActive(group);
  }
  playTabSound();
  isActive = true;
  ActiveLook();
  // Offset from the stored start and not from the current position, so repeated activation does
  // not move the tab further.
  gameObject()->setLocalPosition(startPosition - eng::Vec3{10, 0, 0});
}

void ChangeButtonSprite::MakeUnactive() {
  isActive = false;
  InactiveLook();
}

void ChangeButtonSprite::OnClick() {
  // An active tab ignores clicks, except group "3", where another click shows the decor categories
  // again.
  if (isActive && groupName != "3") return;
  MakeActive();
  for (auto* b : buttons)
    if (b && b != this) b->MakeUnactive();
}

void PanelsSwitcher::VisitFields(eng::FieldVisitor& v) {
  v.Field("activate", activate);
  v.Field("deactivate", deactivate);
}

// Deactivation comes second, so an object in both lists ends up inactive.
void PanelsSwitcher::OnClick() {
  playTabSound();
  for (auto* g : activate)
    if (g) g->SetActive(true);
  for (auto* g : deactivate)
    if (g) g->SetActive(false);
}

void TouchButtonTunning::OnPress(bool pressed) {
  needScroll = pressed;
  if (pressed)
    onPress.Invoke();
  else
    onReleased.Invoke();
}

// A button disabled while held still reports its release, so listeners are not left in the pressed
// state.
void TouchButtonTunning::OnDisable() {
  if (!needScroll) return;
  onReleased.Invoke();
  needScroll = false;
}

UI2DSpriteSetter& UI2DSpriteSetter::Instance() {
  static UI2DSpriteSetter s;
  return s;
}

void UI2DSpriteSetter::SetSprite(eng::ui::Sprite* widget, const SpriteAsset& sprite) {
  if (!widget) return;
  sprite.ApplyTo(*widget);
}

void UI2DSpriteSetter::SetSpriteByName(eng::ui::Sprite* widget, const std::string& spriteName) {
  auto* atlas = AtlasManager::Instance();
  if (!widget || !atlas) return;
  // An unknown name leaves the widget's present picture in place.
  if (auto found = atlas->GetSpriteByName(spriteName)) found->sprite.ApplyTo(*widget);
}

void UI2DSpriteSetter::SetSpriteByID(eng::ui::Sprite* widget, const std::string& sid) {
  auto* atlas = AtlasManager::Instance();
  if (!widget || !atlas) return;
  if (auto found = atlas->GetSpriteByID(sid)) found->sprite.ApplyTo(*widget);
}

void ChangeLable2222::VisitFields(eng::FieldVisitor& v) {
  v.Field("newFont", newFont);
  v.Field("testLabel", testLabel);
}

// Restyles only labels whose font name contains "FontOutline" and skips those that already use
// newFont.
void ChangeLable2222::ChangeConcreteLabel(eng::ui::Label* label) {
  if (!label || label->font() == newFont || label->font().find("FontOutline") == std::string::npos) return;
  const float size = std::min(static_cast<float>(label->fontSize()), label->height());
  label->setFont(newFont);
  label->setEffectStyle(eng::ui::Label::Effect::Outline8);
  label->setEffectColor(oldOutlineColor);
  label->setColor(oldFontColor);
  label->setSpacing(0, -5);
  // The outline grows with the smaller of font size and label height: size 70 in a label 35 high
  // uses 35 and gives a distance of 1.
  label->setEffectDistance(eng::Vec2{1, 1} * (size / 35.f));
}

}  // namespace sky
