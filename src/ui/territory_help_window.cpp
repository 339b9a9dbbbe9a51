/*
 * Builds a card of three pictures and three texts as plain data, then writes it to the widgets.
 * Init passes the help type to cardFor, which either joins fixed names and keys or gets pages from
 * featureHelp or configHelp and turns them into a card with cardOf. fill hands each picture to
 * show, which picks the slot's sprite or texture and sizes it through sizeWidget. When a builder
 * returns an empty optional, Init leaves the widgets alone. Awake fills the resting card, so it
 * has to run before Init or it would overwrite Init's card.
 */
#include "ui/territory_help_window.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/single_floors.h"
#include "minigames/clicker_manager.h"
#include "social/freebie_manager.h"
#include "social/rush.h"

namespace sky {

using namespace window_services;

namespace {

// ByName and BySid both end in the slot's sprite and differ only in the manager's lookup;
// Resources loads into the texture beside it.
enum class Source { ByName, BySid, Resources };
// How a picture is sized: its natural size, then optionally fitted into a box (shrinking only) or
// set to a size (keeping the width's proportions when asked).
struct Sizing {
  enum Kind { Natural, Fit, Set, SetByWidth } kind = Natural;
  float w = 0, h = 0;
};
struct Picture {
  Source source = Source::ByName;
  std::string name;
  Sizing sizing;
};
struct Card {
  std::array<Picture, 3> pictures;
  std::array<std::string, 3> texts;  // already localised
};

Sizing fit(float w, float h) { return {Sizing::Fit, w, h}; }
Sizing set(float w, float h) { return {Sizing::Set, w, h}; }

// The widget takes the picture's native size first, since Fit and SetByWidth work from the width
// and height read back from it. Without a native size the widget's present size is the base, and
// that may come from an earlier card.
void sizeWidget(eng::ui::Widget* w, eng::Vec2 native, const Sizing& s) {
  if (native.x > 0 && native.y > 0) w->SetDimensions(native.x, native.y);
  const float nw = w->width(), nh = w->height();
  switch (s.kind) {
    case Sizing::Natural: break;
    case Sizing::Fit:
      // One factor for both sides keeps the proportions: a 212 by 106 picture in a 106 by 106 box
      // gets min(0.5, 1) = 0.5 and becomes 106 by 53.
      if (nw > s.w || nh > s.h) {
        const float k = std::min(s.w / nw, s.h / nh);
        w->SetDimensions(nw * k, nh * k);
      }
      break;
    case Sizing::Set: w->SetDimensions(s.w, s.h); break;
    // With s.w at 110, a 220 by 100 picture becomes 110 by 50. s.h counts only when the width is
    // zero, which also avoids the division.
    case Sizing::SetByWidth: w->SetDimensions(s.w, nw > 0 ? s.w * nh / nw : s.h); break;
  }
}

// When a slot has both widgets, exactly one is left active, so a resource card can follow a card
// of sprites without both pictures showing. A Resources picture in a slot without a texture goes
// on to the sprite and is looked up by its full name, prefix included.
void show(eng::ui::Sprite* sprite, eng::ui::Texture* texture, const Picture& p) {
  const bool resource = p.source == Source::Resources;
  if (sprite) sprite->gameObject()->SetActive(!resource || !texture);
  if (texture) texture->gameObject()->SetActive(resource);
  if (resource && texture) {
    if (!texture->Load(p.name)) texture->Release();
    sizeWidget(texture, texture->nativeSize(), p.sizing);
    return;
  }
  if (!sprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* asset = nullptr;
  if (sprites) asset = p.source == Source::BySid ? sprites->GetSprite(p.name) : sprites->GetSpriteByNameFull(p.name);
  if (asset)
    asset->ApplyTo(*sprite);
  else
    sprite->setSpriteName(p.name);  // drawn as a placeholder named after the picture
  sizeWidget(sprite, sprite->nativeSize(), p.sizing);
}

Card byName(std::array<const char*, 3> names, std::array<Sizing, 3> sizes, std::array<std::string, 3> texts) {
  Card c;
  for (int i = 0; i < 3; ++i) c.pictures[i] = {Source::ByName, names[i], sizes[i]};
  c.texts = std::move(texts);
  return c;
}

std::array<std::string, 3> texts(const char* a, const char* b, const char* c) { return {Text(a), Text(b), Text(c)}; }

// Three pages of help: picture names and text keys.
struct HelpPages {
  std::array<std::string, 3> pictures;
  std::array<std::string, 3> textKeys;
};

// The picked unit (App.pickedUnit) when it is a KIND, else null.
template <class Kind>
const Kind* pickedUnit() {
  // One null answer covers no app, nothing picked and a unit of another kind; configHelp and
  // gettersHelp turn it into no pages.
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponent<Kind>() : nullptr;
}

// The "help" entries "1" to "3" ("BSView", "text") of the unit's "storage" entry; none without "help".
std::optional<HelpPages> configHelp(const IUnit* unit) {
  if (!unit) return std::nullopt;
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* help = storage ? eng::json::path(*storage, {unit->GetSid(), "help"}) : nullptr;
  if (!help || !help->is_object()) return std::nullopt;
  HelpPages pages;
  for (int i = 0; i < 3; ++i) {
    // The entries are keyed from "1", so i = 0 reads "1". A missing entry leaves its page with
    // empty strings, and the other pages are still used.
    const boost::json::value* entry = eng::json::find(*help, std::to_string(i + 1));
    pages.pictures[i] = entry ? eng::json::getString(*entry, "BSView") : "";
    pages.textKeys[i] = entry ? eng::json::getString(*entry, "text") : "";
  }
  return pages;
}

// The three pages of a building through its own help getters (pages 1 to 3).
template <class Kind>
std::optional<HelpPages> gettersHelp(const Kind* unit, std::string (Kind::*picture)(int) const,
                                     std::string (Kind::*text)(int) const) {
  if (!unit) return std::nullopt;
  HelpPages pages;
  for (int i = 0; i < 3; ++i) {
    // These getters count pages from 1, while the contest's getters in featureHelp count from 0.
    pages.pictures[i] = (unit->*picture)(i + 1);
    pages.textKeys[i] = (unit->*text)(i + 1);
  }
  return pages;
}

// Entries 0 to 2 of a feature's lists; none until the feature holds three of each.
std::optional<HelpPages> listHelp(const std::vector<std::string>& pictures, const std::vector<std::string>& keys) {
  // With fewer than three entries the loop below would read past the end. Entries after the third
  // are ignored.
  if (pictures.size() < 3 || keys.size() < 3) return std::nullopt;
  HelpPages pages;
  for (int i = 0; i < 3; ++i) {
    pages.pictures[i] = pictures[i];
    pages.textKeys[i] = keys[i];
  }
  return pages;
}

// Finds the pages of a feature's help type. cardFor names the same types to choose source, folder
// and box, so a new one needs a branch in both functions; with only one of them no card comes out.
std::optional<HelpPages> featureHelp(const std::string& type) {
  if (type == "farmContestHelp") {
    const FarmContestManager* contest = FarmContestManager::instance();
    // Only the pages the contest holds: without its data the card keeps what it shows.
    std::vector<std::string> pictures, keys;
    for (int i = 0; i < 3; ++i) {
      // The first page with neither picture nor text ends the list. Two filled pages thus give two
      // entries, which listHelp turns down.
      if (contest->GetSpriteNameByIndex(i).empty() && contest->GetTextByIndex(i).empty()) break;
      pictures.push_back(contest->GetSpriteNameByIndex(i));
      keys.push_back(contest->GetTextByIndex(i));
    }
    return listHelp(pictures, keys);
  }
  if (type == "FreebieHelp") {
    const FreebieManager* ladder = FreebieManager::instance();
    if (!ladder) return std::nullopt;
    return listHelp(ladder->freebieData.helpBSView, ladder->freebieData.helpText);
  }
  if (type == "BFloorsHelp")
    return gettersHelp(pickedUnit<BFloors>(), &BFloors::GetHelpSpriteByIndex, &BFloors::GetHelpLocaleByIndex);
  if (type == "singleFloorsHelp")
    return gettersHelp(pickedUnit<SingleFloors>(), &SingleFloors::GetHelpSpriteNameByIndex,
                       &SingleFloors::GetHelpTextByIndex);
  if (type == "Rush") return configHelp(pickedUnit<Rush>());
  return std::nullopt;
}

// One source, prefix and sizing serve all three pages. The prefix is joined as it stands, so a
// folder must bring its own slash: "BigSprites/" and "tree" give "BigSprites/tree".
Card cardOf(const HelpPages& pages, Source source, const std::string& prefix, Sizing sizing) {
  Card c;
  for (int i = 0; i < 3; ++i) {
    c.pictures[i] = {source, prefix + pages.pictures[i], sizing};
    c.texts[i] = Text(pages.textKeys[i]);
  }
  return c;
}

std::optional<Card> unitHelpCard() {
  auto pages = configHelp(pickedUnit<IUnit>());
  if (!pages) return std::nullopt;
  return cardOf(*pages, Source::Resources, "BigSprites/", fit(111, 125));
}

std::optional<Card> featureCard(const std::string& type, Source source, const std::string& prefix, Sizing sizing) {
  auto pages = featureHelp(type);
  if (!pages) return std::nullopt;
  return cardOf(*pages, source, prefix, sizing);
}

// What the card shows until a help type fills it: the home island's own help, the freezers that its
// spawner places and the golden hen that chases them (their taps open the card with the empty type,
// which has no variant on the home island).
Card restingCard() {
  return byName({"freezer_2391", "golden_snow_hen", "CloseChest"}, {fit(106, 106), fit(106, 106), fit(106, 106)},
                texts("freezers:help:1", "freezers:help:2", "freezers:help:3"));
}

// Chooses pictures, texts and sizes for a help type. The empty type depends on the active scene,
// and a scene without a branch gives no card, just as an unknown type does.
std::optional<Card> cardFor(const std::string& helpType) {
  const Sizing natural{};
  if (helpType.empty()) {
    const std::string scene = eng::SceneManager::ActiveSceneName();
    if (scene == "767") {
      // The first text ends in the title of item 2112. If the item is not found, unitTitle stays
      // empty and only the localised part and the space remain.
      std::string unitTitle;
      if (const boost::json::value* storage = App::GetJsonData("storage"))
        if (const boost::json::value* e = eng::json::find(*storage, "2112")) unitTitle = eng::json::getString(*e, "title");
      return byName({"guild_hall", "ArrowAttack", "fenec_sword_crystal_prisoner"}, {fit(106, 106), fit(106, 106), fit(106, 106)},
                    {Text("flash:1475742627370") + " " + unitTitle, Text("flash:1475742662192"),
                     Text("flash:1475742693691") + " 3"});
    }
    if (scene == "790")
      return byName({"bush1", "sunlight", "castle_new_territorySmall"}, {natural, natural, natural},
                    texts("flash:1449660678502", "flash:1449660713012", "flash:1449660761117"));
    if (scene == "2083")
      return byName({"castle_new_territorySmall", "sunlight", "zoo"}, {natural, natural, fit(125, 125)},
                    texts("flash:1474632064571", "flash:1474632091778", "flash:1474632115932"));
    return std::nullopt;
  }
  if (helpType == "petHelp")
    return byName({"HelpPetsPic1", "HelpPetsPic2", "HelpPetsPic3"}, {set(123, 92), set(106, 84), set(157, 155)},
                  texts("flash:1477923181870", "flash:1477923272357", "flash:1477923411756"));
  if (helpType == "clickerHelp") {
    const ClickerManager* clicker = ClickerManager::instance();
    Card c;
    c.pictures[0] = {Source::ByName, "helpcl1", natural};
    // Both sids are read from the clicker while the card is built, so the card must be filled
    // again to follow a change there.
    c.pictures[1] = {Source::BySid, clicker ? clicker->GetCurrentClickerValute() : "", set(87, 87)};
    c.pictures[2] = {Source::BySid, clicker ? clicker->GetCurrentClickerTopGolden() : "", {Sizing::SetByWidth, 110, 110}};
    c.texts = texts("flash:1495031001841", "flash:1495031081945", "flash:1484749202262");
    return c;
  }
  if (helpType == "unitHelp") return unitHelpCard();
  if (helpType == "farmContestHelp")
    return featureCard(helpType, Source::Resources, "BigSprites/FarmContest/", fit(125, 125));
  if (helpType == "BFloorsHelp") return featureCard(helpType, Source::ByName, "", fit(111, 125));
  if (helpType == "EventHelp") {
    Card c;
    for (int i = 0; i < 3; ++i) c.pictures[i] = {Source::Resources, "BigSprites/EventHelp" + std::to_string(i + 1), fit(106, 106)};
    c.texts = texts("catcher:1:help:1:text", "catcher:1:help:2:text", "catcher:1:help:3:text");
    return c;
  }
  if (helpType == "singleFloorsHelp" || helpType == "FreebieHelp" || helpType == "Rush")
    return featureCard(helpType, Source::ByName, "", fit(125, 125));
  return std::nullopt;
}

// Index i joins the sprite, texture, label and card entry of one slot, so the arrays must keep the
// same order. A missing widget is skipped without stopping the others.
void fill(TerritoryHelpWindow& w, const Card& card) {
  if (w.title) w.title->setText(Text("flash:1382952380254"));
  if (w.okButton) w.okButton->setText(Text("flash:1382952380298"));
  eng::ui::Sprite* sprites[3] = {w.firstSprite, w.secondSprite, w.thirdSprite};
  eng::ui::Texture* textures[3] = {w.firstTexture, w.secondTexture, w.thirdTexture};
  eng::ui::Label* labels[3] = {w.firstLabel, w.secondLabel, w.thirdLabel};
  for (int i = 0; i < 3; ++i) {
    show(sprites[i], textures[i], card.pictures[i]);
    if (labels[i]) labels[i]->setText(card.texts[i]);
  }
}

}  // namespace

void TerritoryHelpWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("title", title);
  v.Field("firstLabel", firstLabel);
  v.Field("secondLabel", secondLabel);
  v.Field("thirdLabel", thirdLabel);
  v.Field("okButton", okButton);
  v.Field("okBttn", okBttn);
  v.Field("firstSprite", firstSprite);
  v.Field("secondSprite", secondSprite);
  v.Field("thirdSprite", thirdSprite);
  v.Field("firstTexture", firstTexture);
  v.Field("secondTexture", secondTexture);
  v.Field("thirdTexture", thirdTexture);
}

void TerritoryHelpWindow::Awake() {
  // This comes before the test of okBttn, so the card has contents even without a button.
  fill(*this, restingCard());
  if (!okBttn) return;
  auto* button = okBttn->GetComponent<eng::ui::Button>();
  if (!button) button = okBttn->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { CloseWindow(); });
}

void TerritoryHelpWindow::Init(const std::string& helpType) {
  if (std::optional<Card> card = cardFor(helpType)) fill(*this, *card);
}

void TerritoryHelpWindow::OnShown() {
  PlaySound(kOpenSound);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void TerritoryHelpWindow::OnHidden() {
  // The window can be hidden with its scale still below 1, as in the middle of a scaling tween.
  // The tweens are stopped before the scale is set, or they could go on writing their own values
  // over it.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) {
    eng::Tweens::Stop(go);
    go->setLocalScale({1, 1, 1});
  }
  if (NoWindowOpen()) HudOn();
  RemoveFromOpenWindows();
}

}  // namespace sky
