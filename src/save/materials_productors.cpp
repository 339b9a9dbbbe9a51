/*
 * Builds the material-to-producers index from the configuration and puts its lists in order.
 * Builder visits each "storage" entry, and Entry chooses by the entry's "type" where its products
 * are listed: loot tables, "out" or "outs", recipes, plants or rooms. A reference that leads
 * nowhere throws Missing, which Run catches per entry, so one bad entry does not stop the others.
 * Sorting is a separate step on the finished index and needs the same "storage" for the prices.
 */
#include "save/materials_productors.h"

#include <boost/json/value.hpp>

#include <deque>
#include <stdexcept>
#include <string_view>

#include "engine/json.h"
#include "engine/log.h"
#include "stock/treasures.h"

namespace sky {
namespace json = boost::json;

namespace {

// A member an entry must have; its absence skips the entry.
struct Missing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Null counts as absent. The reference points into the document, so calls can be nested to walk
// down a path, and the first absent step throws.
const json::value& need(const json::value& v, std::string_view key) {
  const json::value* m = eng::json::find(v, key);
  if (!m || m->is_null()) throw Missing("lacks \"" + std::string(key) + "\"");
  return *m;
}

// The text of member KEY, "" when it is missing or null.
std::string textOf(const json::value& v, std::string_view key) {
  const json::value* m = eng::json::find(v, key);
  return m && !m->is_null() ? eng::json::asString(*m) : std::string();
}

// The values of a per-level container, written either as an object (level -> value) or a list.
std::vector<const json::value*> perLevel(const json::value& v) {
  // The pointers refer to the document's own values, in document order. A value that is neither
  // object nor list gives an empty result, so the caller's loop does nothing.
  std::vector<const json::value*> out;
  if (const auto* o = v.if_object())
    for (const auto& [level, value] : *o) out.push_back(&value);
  else if (const auto* a = v.if_array())
    for (const auto& value : *a) out.push_back(&value);
  return out;
}

// Good for one Run, which moves the index out. It keeps references to the storage and the
// treasures, so both must outlive it.
class Builder {
 public:
  Builder(const json::object& storage, const json::value* crafting, const TreasureAsset& treasures)
      : storage_(storage), crafting_(crafting), treasures_(treasures) {}

  MaterialsProductors Run() {
    for (const auto& [key, entry] : storage_) {
      try {
        Entry(std::string(key), entry);
      } catch (const Missing& e) {
        eng::log::warning("UserController: storage entry " + eng::log::cut(key) + " " + e.what() +
                          "; the rest of it is left out of the producer index");
      }
    }
    return std::move(index_);
  }

 private:
  // Duplicates are kept: a building with two recipes for the same item is listed twice under that
  // item.
  void Add(const std::string& material, const std::string& producer) { index_[material].push_back(producer); }

  // Adds P under every item of table TABLE of loot root ROOT.
  void AddTable(const std::string& p, const std::string& root, const std::string& table) {
    auto it = treasures_.treasures.find(root);
    if (it == treasures_.treasures.end()) throw Missing("names the missing treasure " + root);
    const TreasureData* data = it->second.GetTreasure(table);
    if (!data) throw Missing("names the missing table " + table + " of treasure " + root);
    for (const auto& item : data->item) Add(item, p);
  }

  void Entry(const std::string& p, const json::value& entry) {
    // The blocks below are not exclusive. A "Resource" first adds its loot and then goes on to the
    // block for its visible products.
    const std::string kind = textOf(entry, "type");

    if (kind == "Invader" || kind == "Resource" || kind == "Lamp" ||
        (kind == "Animal" && !textOf(entry, "treasure").empty())) {
      std::string t = textOf(entry, "treasure");
      // The longer path devel, req, "1", treasure is used only when "treasure" is missing or null.
      if (const json::value* m = eng::json::find(entry, "treasure"); !m || m->is_null())
        t = eng::json::asString(need(need(need(need(entry, "devel"), "req"), "1"), "treasure"));
      // A "Resource" reads the table "kick" of its loot root; the other kinds read the table that
      // has the same name as the root.
      AddTable(p, t, kind == "Resource" ? "kick" : t);
    }
    if (kind == "Pet") {
      const std::string t = eng::json::asString(need(entry, "treausre"));
      AddTable(p, t, t);
    }
    if (kind == "Barter") {
      if (const json::value* list = eng::json::find(entry, "treasureList")) {
        const json::array* a = list->if_array();
        if (!a || a->empty()) throw Missing("has an empty \"treasureList\"");
        // Only the first treasure of the list is indexed.
        const std::string t = eng::json::asString(a->front());
        AddTable(p, t, t);
      }
    }
    if (kind == "Qboss" || kind == "Single") {
      const std::string t = eng::json::asString(need(entry, "treasure"));
      if (!t.empty()) AddTable(p, t, t);
    }
    if (kind == "Feeder") {
      const json::array* a = need(entry, "animalBonus").if_array();
      if (!a || a->empty()) throw Missing("has no \"animalBonus\" list");
      const std::string t = eng::json::asString(a->front());
      AddTable(p, t, t);
    }
    if (kind == "Animal" || kind == "Fplant" || kind == "Resource") {
      // Visibility limits these products only; loot added further up stays in the index even for a
      // hidden entry.
      if (textOf(entry, "visible") == "1") {
        // A single "out" takes precedence, and "outs" is then not read.
        if (const json::value* out = eng::json::find(entry, "out"))
          Add(eng::json::asString(*out), p);
        else
          for (const auto& [o, v] : Outs(entry)) Add(std::string(o), p);
      }
      return;
    }
    if (kind == "Timetribute") Add(p, p);
    if (kind == "Building") {
      const json::value* devel = eng::json::find(entry, "devel");
      const json::value* craft = devel ? eng::json::find(*devel, "craft") : nullptr;
      if (!craft) return;
      for (const json::value* level : perLevel(*craft))
        for (const json::value* recipe : perLevel(*level)) {
          const std::string r = eng::json::asString(*recipe);
          // Without a crafting table every recipe counts as missing, so a building that lists one
          // is skipped with a warning.
          const json::value* c = crafting_ ? eng::json::find(*crafting_, r) : nullptr;
          if (!c) throw Missing("names the missing recipe " + r);
          Add(eng::json::asString(need(*c, "out")), p);
        }
      return;
    }
    if (kind == "Field") {
      for (const json::value* level : perLevel(need(need(entry, "devel"), "open"))) {
        const json::object* plants = level->if_object();
        if (!plants) continue;
        for (const auto& [k, unused] : *plants) {
          const json::value* plant = storage_.if_contains(k);
          if (!plant) throw Missing("names the missing plant " + std::string(k));
          // The field is recorded as the producer, not the plant. If field f opens plant w and w
          // has "outs" {"9":1}, then f is added under "9".
          for (const auto& [o, v] : Outs(*plant)) Add(std::string(o), p);
          const std::string t = textOf(*plant, "treasure");
          if (!t.empty()) AddTable(p, t, t);
        }
      }
    }
    if (kind == "Rooms") {
      // The producer recorded is the house, not the room: if house h lists room p and p gives item
      // "7", h is added under "7". The whole storage is searched for each item.
      for (const auto& [o, v] : Outs(entry))
        for (const auto& [s, house] : storage_) {
          if (textOf(house, "type") != "Missionhouse") continue;
          const json::value* rooms = eng::json::find(house, "rooms");
          if (!rooms || !rooms->is_array()) continue;
          for (const auto& room : rooms->get_array())
            if (eng::json::asString(room) == p) Add(std::string(o), std::string(s));
        }
    }
  }

  // Callers use the keys, which are the item ids, and ignore the values.
  static const json::object& Outs(const json::value& entry) {
    const json::object* o = need(entry, "outs").if_object();
    if (!o) throw Missing("has \"outs\" that is not an object");
    return *o;
  }

  const json::object& storage_;
  const json::value* crafting_;
  const TreasureAsset& treasures_;
  MaterialsProductors index_;
};

bool pricedInPremium(const json::value& storage, const std::string& producer) {
  const json::value* entry = eng::json::find(storage, producer);
  const json::value* price = entry ? eng::json::find(*entry, "price") : nullptr;
  if (!price) return true;  // unpriced ones go to the back as well
  const json::object* o = price->if_object();
  if (!o || o->empty()) return false;
  // The last member in document order decides. {"3":100,"5":2} counts as premium, {"5":2,"3":100}
  // does not.
  const std::string_view last = (o->end() - 1)->key();
  return last == "5" || last == "2023" || last == "2245";
}

}  // namespace

// Lists come out in visiting order; sorting them is left to the caller.
MaterialsProductors BuildMaterialsProductors(const json::value& storage, const json::value* crafting,
                                             const TreasureAsset& treasures) {
  const json::object* o = storage.if_object();
  if (!o) {
    eng::log::warning("UserController: the configuration has no \"storage\"; the producer index is empty");
    return {};
  }
  return Builder(*o, crafting, treasures).Run();
}

void SortMaterialsProductors(MaterialsProductors& index, const json::value& storage) {
  for (auto& [material, producers] : index) {
    if (producers.size() < 2) continue;
    std::deque<std::string> order;
    for (const auto& p : producers) {
      // Pushing to the front reverses the ordinary ones. With b premium, a, b, c, d becomes d, c,
      // a, b. A second call would turn that into a, c, d, b, so sort a built index once.
      if (pricedInPremium(storage, p))
        order.push_back(p);
      else
        order.push_front(p);
    }
    producers.assign(order.begin(), order.end());
  }
}

}  // namespace sky
