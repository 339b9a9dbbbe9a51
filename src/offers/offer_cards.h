#pragma once
// Small steps the sale and sets windows' cards share: binding a tap, filling a label, laying a grid
// out, and what the configuration's "storage" says of a good.
#include <cstdint>
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class GameObject;
}
namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {
class PromoIAPItem;
}

namespace sky::offer_cards {

// A 32-bit whole number written as text or as a number.
std::optional<std::int32_t> Int32Of(const boost::json::value& v);
// The goods (item id -> count) of NODE in the configuration's key order; an entry that is no pair of
// whole numbers is logged for WHO ("PromoWindow: the offer 402") and left out.
std::vector<std::pair<int, int>> GoodsOf(const boost::json::value* node, const std::string& who);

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
// SPRITE at its picture's proportions (its own size when it has none) with the longer side LENGTH:
// a picture narrower than high gets the height, any other the width.
void FitLongerSide(eng::ui::Sprite* sprite, float length);
// SPRITE at its picture's proportions, HEIGHT high.
void FitHeight(eng::ui::Sprite* sprite, float height);

// The seconds left of "actions" offer ID: its start (in the archive, or with CURRENT in the current
// offers) plus its "duration" hours, less the server clock. An offer without that record, or whose
// "duration" is no whole number, is logged (for WHO) and taken as run out: 0.
std::int32_t ActionSecondsLeft(const std::string& id, bool current, const char* who);
// The same for an offer of SECTION ("actions", "bigsale", ...), from that section's archive.
std::int32_t SecondsLeft(const std::string& section, const std::string& id, bool current, const char* who);

// How a large picture is sized once it is shown pixel-perfect.
enum class BigPictureSize { Own, ByHeight, ByWidth };
// Loads the built-in picture PATH ("BigSprites/Zerozazu") onto TEXTURE at its own size, then, by
// SIZE, sets the height or the width to LENGTH with the picture's aspect. False (logged) when the
// index has no such picture: the widget is left empty.
bool ShowBigPicture(eng::ui::Texture* texture, const std::string& path, BigPictureSize size = BigPictureSize::Own,
                    float length = 0);
// Empties TEXTURE and frees its picture.
void ReleaseBigPicture(eng::ui::Texture* texture);

// The buy button of a real-money offer: the pack is bought while the quick network check passes,
// otherwise the no-internet window opens.
void BuyOnline(PromoIAPItem* pack);
// Whether granting GOODS on this island shows the goods-placed notice: on a treasure island, as soon
// as one good is not a currency.
bool NeedsStockWarning(const std::vector<std::pair<int, int>>& goods);
// Drops GOODS as reward icons two units above the main camera.
void DropAtCamera(const std::map<int, int>& goods);
// One flying reward icon of SID from FLYTEMPLATE, at the centre of "MainPanel", starting after FIRSTWAIT s.
void FlyIcon(eng::GameObject* flyTemplate, int sid, float firstWait);

}  // namespace sky::offer_cards
