#pragma once
// Small shared pieces: the named map types that data assets hold, the colour parser with its
// palette, read helpers for JSON trees, and an empty component that hosts routines.
#include <boost/json/fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

// A map that keeps its entries in insertion order, as the data assets list them, with look-up by key.
template <class K, class V>
class SerializableDictionary {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // The value of KEY, entered with a default value when missing.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  // Adds KEY; false (nothing changed) when it is already there.
  bool Add(const K& key, V value) {
    if (ContainsKey(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    return true;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  std::size_t Count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  bool operator==(const SerializableDictionary& o) const { return entries_ == o.entries_; }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<K, std::size_t> index_;
};

struct DictInt_Int : SerializableDictionary<int, int> {};
struct DictInt_DictIntInt : SerializableDictionary<int, DictInt_Int> {};
struct DictInt_ListInt : SerializableDictionary<int, std::vector<int>> {};
struct DictString_Int : SerializableDictionary<std::string, int> {};
struct DictString_ListInt : SerializableDictionary<std::string, std::vector<int>> {};
struct DictString_String : SerializableDictionary<std::string, std::string> {};
struct StrStrSerCollection : SerializableDictionary<std::string, std::string> {};
struct SerializableDictionaryIntInt : SerializableDictionary<int, int> {};
struct SerializableDictionaryStrStr : SerializableDictionary<std::string, std::string> {};

// Fills OUT (emptied first) from a data asset's JSON object: member names are the keys (integers
// written as decimal text for integer keys), values numbers or numeric texts, lists arrays. False
// with ERROR set, and OUT left empty, when a key or value does not fit the type.
// A whole 32-bit number written as text, with optional spaces around it and an optional sign.
std::optional<int> ParseWholeInt(std::string_view text);

bool FillFromJson(const boost::json::value& v, DictInt_Int& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, DictInt_DictIntInt& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, DictInt_ListInt& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, DictString_Int& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, DictString_ListInt& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, DictString_String& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, StrStrSerCollection& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, SerializableDictionaryIntInt& out, std::string* error = nullptr);
bool FillFromJson(const boost::json::value& v, SerializableDictionaryStrStr& out, std::string* error = nullptr);

class Colors {
 public:
  // The markup editor's palette: entry i colours index i. RRGGBBAA.
  static const std::array<const char*, 20> colors;
  // "#F8E588FF", "0xF8E588", "e1826dff": every "0x" and "#" removed, then red, green and blue from
  // the first six hex digits and alpha from the next two when exactly eight remain (else opaque).
  // A text without six hex digits gives white, with a warning.
  static eng::Color HexToColor(std::string_view hex);
};

// A component without behaviour: objects made at run time carry it to host timed routines.
class EmptyComponent : public eng::Component {
  SKY_COMPONENT(EmptyComponent)
};

// Read helpers for JSON trees; "as text" means the plain text of a value (a number's digits, a
// text itself) and integers are whole 32-bit numbers, spaces around them allowed.
class JsonDataExtended {
 public:
  using CheckForConcreteType = std::function<bool(const boost::json::value& data)>;

  // The first element of the array DATA, as text, parsed as an integer; 0 when that fails.
  static int GetZeroInt(const boost::json::value& data);
  // DATA is an array with at least one element.
  static bool CanGetZero(const boost::json::value& data);
  // The first element's text parses as an integer.
  static bool CheckForInt(const boost::json::value& data);
  // The check for TYPE: CheckForInt for int, none for any other type.
  static const CheckForConcreteType* GetConcreteCheckFunc(std::type_index type);
  static bool CanGetZero(const boost::json::value& data, std::type_index type);
  // Member FIELD of the object DATA, as text, parsed as an integer; 0 when missing or unparsable.
  static int GetInt(const boost::json::value& data, std::string_view field);
};

}  // namespace sky
