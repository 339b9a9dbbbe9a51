#pragma once
// Small steps the sale and sets windows' cards share: binding a tap, filling a label, laying a grid
// out, and what the configuration's "storage" says of a good.
#include <functional>
#include <string>

namespace eng {
class GameObject;
}
namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky::offer_cards {

// Adds FN to GO's button (a button is added when GO has none); nothing without GO.
void Bind(eng::GameObject* go, std::function<void()> fn);
void SetText(eng::ui::Label* label, const std::string& text);
// Lays GO's grid out again (nothing without one).
void LayOut(eng::GameObject* go);
// The localised "title" / "description" of item SID ("" when the entry lacks it).
std::string StorageTitle(int sid);
std::string StorageDescription(int sid);
// Whether item SID's entry has the member.
bool StorageHas(int sid, const char* member);
// The regular price in gems of one piece: "price"."5" (0 when it has none).
int GemPrice(int sid);
// The item's own picture on SPRITE (a log line when it has none).
void ShowItemPicture(eng::ui::Sprite* sprite, int sid);

}  // namespace sky::offer_cards
