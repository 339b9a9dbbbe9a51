// The quest and item ids the code compares against: a special case for an id the content lacks is
// never reached by a player, so each is either built-in content or listed below with why it is not.
#include <boost/json.hpp>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "content_rules.h"

namespace sky::test {
namespace {

namespace json = boost::json;

struct Absent {
  const char* id;
  const char* why;
};

// Quests the code knows that the built-in quests do not hold.
constexpr Absent kAbsentQuests[] = {
    // Quests of later seasons and updates that the server's own quest list brings; their special
    // cases wait for them.
    {"29", "the paving quest of a later update (its finger on the first painted tile)"},
    {"1897", "the demolition quest of a later update, which lets the old tree go"},
    {"1943", "an upgrade quest of a later update (counted by fully upgraded units)"},
    {"1944", "an upgrade quest of a later update (counted by fully upgraded units)"},
    {"2071", "an upgrade quest of a later update (counted by fully upgraded units)"},
    // Quests of other lands, whose mission help leads to their territory first.
    {"2108", "a quest of another land (territory 2837)"},
    {"2175", "a quest of another land (territory 3139)"},
    {"2188", "a quest of another land (territory 3139)"},
    {"1916", "a quest of another land (territory 2199)"},
    {"1974", "a quest of a later update whose help searches its units on the home island"},
    {"2084", "a quest of another land (territory 2662)"},
    {"2089", "a quest of another land (territory 2662)"},
    // Quests of later updates whose mission help has a special case of its own.
    {"115", "a stock quest of a later update (its help lights the whole stock)"},
    {"804", "a stock quest of a later update (its help lights the whole stock)"},
    {"369", "a feature quest of a later update (its help opens the feature help window)"},
    {"760", "a feature quest of a later update (its help opens the feature help window)"},
    {"771", "a feature quest of a later update (its help opens the feature help window)"},
    {"775", "a quest of a later update whose help lights the home button"},
    {"1841", "a quest of a later update whose help searches two units"},
    {"1848", "a zoo island quest of a later update (its help finds the island's cat)"},
    {"1928", "a quest of a later update whose help shows a message"},
    {"1933", "a quest of a later update whose help points at the material search"},
    {"1950", "a quest of a later update whose help leads to its record's territory"},
    {"2080", "a quest of a later update whose help searches a saved unit"},
    {"2114", "a trade quest of a later update whose help opens the trade building's event"},
};

// Items the code knows that the built-in storage does not hold.
constexpr Absent kAbsentItems[] = {
    // Not item ids: the compared id is of another kind.
    {"1", "an action's id in the strip, not an item"},
    // Items of later seasons, updates and other lands that the server's configuration brings; their
    // special cases wait for them.
    {"43", "a material of a later update that no mission house supplies"},
    {"62", "a material of a later update that no mission house supplies"},
    {"382", "a material of a later update that no mission house supplies"},
    {"191", "a stock item of a later update that is never sold"},
    {"2350", "a stock item of a later update that is never sold"},
    {"3089", "a treasure island's own material"},
    {"3158", "a treasure island's own material"},
    {"239", "the small mission house of a later update (its highlight and camera)"},
    {"350", "a unit of a later update that may stand off the island's cells"},
    {"416", "a floors building of a later update"},
    {"589", "a shop entry of a later update that cannot be bought"},
    {"590", "a shop entry of a later update that cannot be bought"},
    {"591", "a shop entry of a later update that cannot be bought"},
    {"2113", "the tower of a later season that freezers leave alone"},
    {"2200", "the old tree of a later update's demolition quest"},
    {"2210", "a single building of a later update"},
    {"2316", "a single building of a later update"},
    {"2536", "a single building of a later update"},
    {"2240", "an invader of a later season"},
    {"2274", "a lantern of a later season"},
    {"2300", "a construction of a later update counted in the construction window"},
    {"2301", "a construction of a later update counted in the construction window"},
    {"2302", "a construction of a later update counted in the construction window"},
    {"2303", "a construction of a later update counted in the construction window"},
    {"2314", "an item of a later update shown in the home island's stock only"},
    {"2315", "an item of a later update shown in the home island's stock only"},
    {"2726", "an item of another land's stock"},
    {"2530", "a producer of a later update whose speed-up pays out"},
    {"3048", "a producer of a later update whose speed-up pays out"},
    {"2760", "a purchase of a later update whose search looks for another item"},
    {"292", "a hero of a later update (where its picture sits in the expedition room)"},
    {"532", "a hero of a later update (where its picture sits in the expedition room)"},
};

// A compared id in the code: a quest id beside a quest's name, an item id beside a sid.
const std::regex kQuestIds[] = {
    std::regex(R"re(openQuests\.ContainsKey\("(\d+)"\))re"),
    std::regex(R"re(IsQuestOpen\("(\d+)"\))re"),
    std::regex(R"re(\b(?:[qQ]uest[iI][dD]|qId)\s*[!=]=\s*"?(\d+)\b)re"),
    std::regex(R"re("(\d+)"\s*[!=]=\s*(?:[qQ]uest[iI][dD]|qId)\b)re"),
    std::regex(R"re(\bk\w*Quest\w*\s*=\s*"(\d+)")re"),
};
const std::regex kItemIds[] = {
    std::regex(R"re(\w*(?:sid|Sid|SID)\s*[!=]=\s*"(\d+)")re"),
    std::regex(R"re("(\d+)"\s*[!=]=\s*\w*(?:sid|Sid|SID)\b)re"),
    std::regex(R"re(\w*(?:sid|Sid|SID)\s*[!=]=\s*(\d+)\b)re"),
};

const Absent* Allowed(const auto& list, const std::string& id) {
  for (const Absent& a : list)
    if (id == a.id) return &a;
  return nullptr;
}

}  // namespace

std::vector<Finding> CheckCodeIds(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  if (!config || !config->is_object()) return {{kConfigFile, "no configuration to read"}};
  const auto section = [&](const char* name) -> const json::object* {
    const json::value* v = config->as_object().if_contains(name);
    return v ? v->if_object() : nullptr;
  };
  const json::object* quests = section("quests");
  const json::object* storage = section("storage");
  std::set<std::pair<std::string, std::string>> seen;  // (kind, id): once, at its first place
  const auto check = [&](const std::string& where, std::string_view line, const auto& patterns, const char* kind,
                         const json::object* known, const auto& allowed) {
    const std::string text(line);
    for (const std::regex& r : patterns)
      for (std::sregex_iterator m(text.begin(), text.end(), r), end; m != end; ++m) {
        const std::string id = (*m)[1];
        if (id == "0") continue;  // "none", not an id
        if ((known && known->contains(id)) || Allowed(allowed, id) || !seen.insert({kind, id}).second) continue;
        out.push_back({where, std::string("the code compares against the ") + kind + " \"" + id +
                                  "\", which the content lacks"});
      }
  };
  // The cases of a switch on a quest id or an item id: the switch's line names what it compares.
  static const std::regex kSwitch(R"re(\bswitch\s*\(([^)]*)\))re");
  static const std::regex kCase(R"re(\bcase\s+(\d+)\s*:)re");
  static const std::regex kQuestSubject(R"re(uest|qId)re");
  static const std::regex kItemSubject(R"re((?:sid|Sid|SID)\b)re");
  for (const CodeFile& f : CodeFiles(c.sources)) {
    std::size_t start = 0;
    const char* switchKind = nullptr;  // "quest" or "item" while inside such a switch
    int switchDepth = 0, depth = 0;
    for (int number = 1; start < f.text.size(); ++number) {
      std::size_t stop = f.text.find('\n', start);
      if (stop == std::string::npos) stop = f.text.size();
      const std::string_view line = std::string_view(f.text).substr(start, stop - start);
      start = stop + 1;
      const std::size_t code = line.find_first_not_of(" \t");
      if (code == std::string_view::npos || line.substr(code, 2) == "//") continue;
      const std::string where = f.file + ":" + std::to_string(number);
      if (line.find("uest") != std::string_view::npos || line.find("qId") != std::string_view::npos)
        check(where, line, kQuestIds, "quest", quests, kAbsentQuests);
      if (line.find("id") != std::string_view::npos || line.find("ID") != std::string_view::npos)
        check(where, line, kItemIds, "item", storage, kAbsentItems);
      const std::string text(line);
      if (std::smatch m; std::regex_search(text, m, kSwitch)) {
        const std::string subject = m[1];
        switchKind = std::regex_search(subject, kQuestSubject) ? "quest"
                     : std::regex_search(subject, kItemSubject) ? "item"
                                                                 : nullptr;
        switchDepth = depth;
      }
      if (switchKind)
        for (std::sregex_iterator m(text.begin(), text.end(), kCase), end; m != end; ++m) {
          const bool quest = std::string_view(switchKind) == "quest";
          const std::string id = (*m)[1];
          if (id == "0") continue;
          const json::object* known = quest ? quests : storage;
          const bool allowed = quest ? Allowed(kAbsentQuests, id) != nullptr : Allowed(kAbsentItems, id) != nullptr;
          if ((known && known->contains(id)) || allowed || !seen.insert({switchKind, id}).second) continue;
          out.push_back({where, std::string("the code compares against the ") + switchKind + " \"" + id +
                                    "\", which the content lacks"});
        }
      for (const char ch : line) depth += ch == '{' ? 1 : ch == '}' ? -1 : 0;
      if (switchKind && depth <= switchDepth && line.find('}') != std::string_view::npos) switchKind = nullptr;
    }
  }
  return out;
}

}  // namespace sky::test
