// Preparing the game configuration: parse, lay the server's changes over it and translate it, on a
// generated configuration of about 5 MB (3,000 items, 2,000 recipes, 1,000 quests). It must stay
// under 60 ms and under 3 times what Boost.JSON alone takes to parse the same text, both measured
// here in the same run; the program checks both on the medians and fails when one is missed.
#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <cstdio>
#include <map>
#include <string>

#include "core/app.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"

namespace {

namespace json = boost::json;

// Ids run from 1 up to these counts. References to items and recipes are wrapped with % and then
// raised by 1, so they stay inside the ranges when a count changes.
constexpr int kItems = 3000;
constexpr int kRecipes = 2000;
constexpr int kQuests = 1000;

// Joins the parts with colons, so key("storage", 7, "title") gives "storage:7:title". Document and
// table both take their keys from here, which keeps the two spellings equal.
std::string key(const char* section, int id, const char* field) {
  return std::string(section) + ":" + std::to_string(id) + ":" + field;
}

// Builds entries "1" to count, each with two amounts that grow with the level. For id 7 and level
// 3 the first key is 10 + 10 % 40 = "20" with "9", and inner gets "180". The first key lies
// between 10 and 49, so inner must not be a number in that range or it would overwrite that
// amount.
json::object levelsOf(int id, int count, const char* inner) {
  json::object out;
  for (int l = 1; l <= count; ++l) {
    json::object e;
    e[std::to_string(10 + (id + l) % 40)] = std::to_string(l * 3);
    e[inner] = std::to_string(l * 60);
    out[std::to_string(l)] = std::move(e);
  }
  return out;
}

// One input set for the whole program: both benchmarks parse text, while changes and table serve
// only the overlay and translation.
struct Generated {
  std::string text;  // the configuration, one top-level entry per line like a file
  json::value changes;
  sky::Lang::Table table;
};

// A configuration shaped like the built-in one, only much larger, with an English table for all of
// its language keys and a set of server changes touching a few percent of it.
Generated generate() {
  Generated g;
  json::object storage, crafting, quests, questsIndex, updates;
  const char* kinds[] = {"Material", "Building", "Decor", "Animal", "Field", "Resource"};
  for (int id = 1; id <= kItems; ++id) {
    json::object e;
    // The kinds repeat every six ids: id 1 is a "Building", and id 6 wraps to "Material".
    const char* kind = kinds[id % 6];
    e["type"] = kind;
    e["title"] = key("storage", id, "title");
    e["description"] = key("storage", id, "description");
    e["visible"] = "1";
    e["enabled"] = "1";
    e["market"] = std::to_string(3 + id % 5);
    e["order"] = std::to_string(id);
    e["level"] = std::to_string(1 + id % 40);
    e["price"] = json::object{{"3", std::to_string(10 * id)}, {"5", std::to_string(id % 9)}};
    e["countonmap"] = "10";
    e["area"] = json::object{{"w", "2"}, {"h", "2"}};
    e["preview"] = "preview_" + std::to_string(id);
    e["view"] = "view_" + std::to_string(id % 50);
    json::object devel;
    devel["obj"] = levelsOf(id, 11, "164");
    devel["req"] = levelsOf(id, 11, "t");
    devel["rew"] = levelsOf(id, 11, "4");
    json::object craft;
    // Each of the three craft levels names two recipes. Item 1 at level 1 gets 1 + 4 % 2000 = "5"
    // and 1 + 2 % 2000 = "3".
    for (int l = 1; l <= 3; ++l)
      craft[std::to_string(l)] = json::array{std::to_string(1 + (id * 3 + l) % kRecipes), std::to_string(1 + (id + l) % kRecipes)};
    devel["craft"] = std::move(craft);
    e["devel"] = std::move(devel);
    e["instance"] = json::object{{"cost", json::array{json::object{{"3", "100"}}, json::object{{"3", "200"}}}},
                                 {"level", json::array{"1", "5"}},
                                 {"p", json::array{"0", "10"}}};
    e["help"] = json::array{key("storage", id, "help"), "hint_picture"};
    storage[std::to_string(id)] = std::move(e);
    g.table.emplace(key("storage", id, "title"), "Item number " + std::to_string(id));
    g.table.emplace(key("storage", id, "description"), "  A fine thing to have, worth %d coins.  ");
  }
  for (int id = 1; id <= kRecipes; ++id) {
    json::object r;
    r["out"] = std::to_string(1 + id % kItems);
    r["count"] = std::to_string(1 + id % 3);
    r["time"] = std::to_string(60 * (1 + id % 30));
    // The computed ids can coincide, and an object holds a key only once, so some recipes have
    // fewer than three ingredients: for id 750 both products leave 2250 and name item 2251.
    r["items"] = json::object{{std::to_string(1 + (id * 7) % kItems), "2"}, {std::to_string(1 + (id * 11) % kItems), "1"}, {"164", "1"}};
    // Every fourth recipe has a treasure, such as "t4"; the others carry an empty string.
    r["treasure"] = id % 4 ? "" : "t" + std::to_string(id);
    crafting[std::to_string(id)] = std::move(r);
  }
  for (int id = 1; id <= kQuests; ++id) {
    json::object q;
    q["ID"] = id;
    // The quests form one chain: quest 1 has parent "0", and each later quest names the one before
    // it.
    q["parent"] = std::to_string(id > 1 ? id - 1 : 0);
    q["type"] = "0";
    q["enable"] = "1";
    q["update"] = "";
    q["dream"] = json::array{81};
    q["character"] = std::to_string(1 + id % 5);
    q["title"] = key("quests", id, "title");
    q["description"] = key("quests", id, "description");
    json::object missions;
    for (int m = 1; m <= 3; ++m) {
      json::object mission{{"controller", "building"}, {"event", "storage"}, {"target", json::array{1 + (id + m) % kItems}},
                           {"need", std::to_string(m * 2)}, {"score", "0"}, {"skip", 3}, {"find", 1}};
      // The mission's key has five parts, more than key() can join, so it is built once here and
      // used for both the document and the table.
      const std::string d = "quests:" + std::to_string(id) + ":missions:" + std::to_string(m) + ":description";
      mission["description"] = d;
      g.table.emplace(d, "Make %d things");
      missions[std::to_string(m)] = std::move(mission);
    }
    q["missions"] = std::move(missions);
    q["bonus"] = json::object{{"materials", json::object{{"3", 50 + id}, {"4", 10}}}};
    quests[std::to_string(id)] = std::move(q);
    g.table.emplace(key("quests", id, "title"), "Quest " + std::to_string(id));
    g.table.emplace(key("quests", id, "description"), "Help the islanders once more.");
    // operator[] inserts a null for a missing key, so the first quest turns the two nulls into an
    // object and an array, and later quests only append. Since the missions share one controller
    // and one event, the index ends as a single list of the ids 1 to 1000.
    json::value& byController = questsIndex["building"];
    if (!byController.is_object()) byController = json::object();
    json::value& byEvent = byController.as_object()["storage"];
    if (!byEvent.is_array()) byEvent = json::array();
    byEvent.as_array().push_back(id);
  }
  json::array levels;
  // The experience grows with the square of the index: 0, 10, 40 and so on up to 98010 for index
  // 99.
  for (int l = 0; l < 100; ++l)
    levels.push_back(json::object{{"experience", l * l * 10}, {"bonus", json::object{{"3", std::to_string(l * 20)}}}});
  // Multiples of three are marked for iOS and the rest for Android. The items run from "100" to
  // "2000", all of them generated ids.
  for (int u = 1; u <= 20; ++u)
    updates[std::to_string(u)] = json::object{{"social", u % 3 ? json::object{{"Android", "1"}} : json::object{{"iOS", "1"}}},
                                              {"items", json::object{{std::to_string(u * 100), "1"}}},
                                              {"title", key("updates", u, "title")}};

  // The sections are moved in, not copied, so the local objects must not be read after this.
  json::object doc;
  doc["storage"] = std::move(storage);
  doc["crafting"] = std::move(crafting);
  doc["quests"] = std::move(quests);
  doc["questsIndex"] = std::move(questsIndex);
  doc["levels"] = std::move(levels);
  doc["updates"] = std::move(updates);
  doc["updatelist"] = json::object{{"Android", json::object{{"1", "1700000000"}}}};
  // The outer braces and commas are written by hand to put each section on its own line. The comma
  // goes before every section but the first, so none trails at the end, and serializing the key as
  // a JSON value adds its quotes and escapes.
  g.text = "{\n";
  bool first = true;
  for (const auto& section : doc) {
    if (!first) g.text += ",\n";
    first = false;
    g.text += json::serialize(json::value(section.key())) + ":" + json::serialize(section.value());
  }
  g.text += "\n}\n";

  // The server changes: a few percent of the items and recipes, and a whole new section.
  json::object changedItems, changedRecipes;
  // Steps of 30 and 40 pick ids 1, 31 to 2971 and 1, 41 to 1961: 100 items and 50 recipes. The
  // changed items keep their language keys as titles, so the overlay brings in text that still
  // needs translating.
  for (int id = 1; id <= kItems; id += 30)
    changedItems[std::to_string(id)] = json::object{{"type", "Material"}, {"title", key("storage", id, "title")},
                                                    {"visible", "1"}, {"price", json::object{{"3", "5"}}}};
  for (int id = 1; id <= kRecipes; id += 40)
    changedRecipes[std::to_string(id)] = json::object{{"out", "1"}, {"count", "1"}, {"time", "10"}, {"items", json::object{}}};
  g.changes = json::object{{"storage", std::move(changedItems)}, {"crafting", std::move(changedRecipes)},
                           {"sales", json::object{{"1", json::object{{"price", "9"}}}}}};
  return g;
}

// Built on the first call and kept until the program ends, so both benchmarks work on the same
// text and the references handed out stay valid.
const Generated& generated() {
  static const Generated g = generate();
  return g;
}

// Clears the engine and the resources first, then puts in the text, the table and the changes, so
// the fresh input is not caught by the resets.
void prepareEngine() {
  eng::Engine::Reset(true);
  eng::log::setLevel(eng::log::Level::Error);
  eng::Prefs::Use(nullptr);
  eng::Resources::Reset();
  const Generated& g = generated();
  eng::Resources::AddText("dataJSON/game", g.text);
  sky::Lang::SetTable(g.table, "en");
  sky::GameDataFromServer::WriteGameData(g.changes);
}

void BM_BoostJsonParse(benchmark::State& state) {
  const std::string& text = generated().text;
  for (auto _ : state) {
    // The value dies at the end of each pass, so freeing the parsed tree is part of this time.
    // DoNotOptimize keeps the compiler from dropping a result nobody reads.
    json::value v = json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  // Widened to 64 bits before multiplying: at about 5 MB a pass, a 32-bit product would overflow
  // after some 430 passes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_BoostJsonParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What an island scene does with a fresh document: read the built-in text, parse it, lay the
// cached changes over it and translate it.
void BM_ParseOverlayTranslate(benchmark::State& state) {
  prepareEngine();
  int translated = 0;
  for (auto _ : state) {
    // Dropping the previous document is a change of language, not part of preparing one.
    state.PauseTiming();
    sky::App::ResetGameJson();
    state.ResumeTiming();
    // The order matters: the changes need a parsed document to lie on, and they carry language
    // keys of their own, so translation comes last.
    sky::App::SerializeJSON();
    sky::GameDataFromServer::GetActualGameData(sky::App::jsonData());
    sky::App::TranslateGameData(sky::App::jsonData());
    translated += sky::App::isGameJsonTranslate() ? 1 : 0;
  }
  // Each pass adds one when its document ends up translated, so a single miss makes the counts
  // differ and marks the run as failed.
  if (translated != state.iterations()) state.SkipWithError("the document was not translated");
  state.counters["MB"] = static_cast<double>(generated().text.size()) / 1e6;
  eng::Engine::Reset(true);
}
BENCHMARK(BM_ParseOverlayTranslate)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the medians for the check after the run.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Keyed by the bare function name, without the suffixes the printed name carries, so main can
  // look a benchmark up by its identifier. The values are milliseconds because both benchmarks are
  // registered with that unit.
  std::map<std::string, double> medianMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medianMs[r.run_name.function_name] = r.GetAdjustedRealTime();  // in the benchmark's unit (ms)
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Generates the input before any benchmark starts, so that its cost falls into no measurement.
  generated();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto boost = reporter.medianMs.find("BM_BoostJsonParse");
  const auto ours = reporter.medianMs.find("BM_ParseOverlayTranslate");
  if (boost == reporter.medianMs.end() || ours == reporter.medianMs.end()) return 0;  // filtered run: nothing to check
  // Both limits are strict and both must hold: 50 ms against 20 ms gives 2.5 and passes, while 50
  // ms against 16 ms gives 3.125 and fails although it is under 60 ms.
  const double ratio = ours->second / boost->second;
  const bool ok = ours->second < 60.0 && ratio < 3.0;
  std::printf("configuration of %.2f MB: %.2f ms median (limit 60 ms), Boost.JSON parse %.2f ms, ratio %.2f (limit 3): %s\n",
              static_cast<double>(generated().text.size()) / 1e6, ours->second, boost->second, ratio,
              ok ? "ok" : "TOO SLOW");
  // The exit code carries the verdict, so a calling script can fail without reading the output.
  return ok ? 0 : 1;
}
