#include "core/game_data.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/stream_parser.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "core/lang.h"
#include "engine/json.h"
#include "engine/log.h"

namespace sky::game_data {
namespace json = boost::json;

namespace {

// The first block of a document's arena: mapped in large pages where the system offers them, so
// building a tree of several megabytes takes a handful of page faults instead of thousands.
struct ArenaBlock {
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;
  void* mapped = nullptr;
  std::size_t mappedSize = 0;
  void* start = nullptr;
  std::size_t size = 0;

  explicit ArenaBlock(std::size_t bytes) {
    if (bytes >= 2 * kLargePage) {
      mappedSize = bytes + kLargePage;
      void* p = ::mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p != MAP_FAILED) {
        mapped = p;
        const auto at = (reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) & ~(kLargePage - 1);
        start = reinterpret_cast<void*>(at);
        size = bytes;
#ifdef MADV_HUGEPAGE
        ::madvise(start, size, MADV_HUGEPAGE);
#endif
        return;
      }
      mappedSize = 0;
    }
    start = ::operator new(bytes);
    size = bytes;
  }
  ~ArenaBlock() {
    if (mapped)
      ::munmap(mapped, mappedSize);
    else
      ::operator delete(start);
  }
  ArenaBlock(const ArenaBlock&) = delete;
  ArenaBlock& operator=(const ArenaBlock&) = delete;
};

// A monotonic arena whose first block is that one.
class DocumentArena final : public json::memory_resource {
 public:
  explicit DocumentArena(std::size_t bytes) : block_(bytes), arena_(static_cast<unsigned char*>(block_.start), block_.size) {}

 private:
  void* do_allocate(std::size_t n, std::size_t align) override { return arena_.allocate(n, align); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }
  ArenaBlock block_;
  json::monotonic_resource arena_;
};

}  // namespace

std::optional<json::value> ParseDocument(std::string_view text, std::string_view what, bool joinLines) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  json::parse_options options;
  options.max_depth = 256;
  json::stream_parser parser({}, options);
  // The tree takes about twice the text; one block of that size serves most documents whole.
  parser.reset(json::make_shared_resource<DocumentArena>(text.size() * 2 + 1024));
  json::error_code ec;
  std::size_t at = 0;
  auto fail = [&] {
    eng::log::error("Bad JSON in " + std::string(what) + ": " + ec.message() + " at offset " + std::to_string(at) +
                    " of " + std::to_string(text.size()));
    return std::nullopt;
  };
  // Joining lines is done by handing the parser the runs between line breaks, without a copy.
  // The next break of each kind is remembered, so a long text is scanned once.
  std::size_t nextNl = 0, nextCr = 0;
  auto nextOf = [&](char c, std::size_t& cached) {
    if (at == 0 || cached < at) {
      const void* p = std::memchr(text.data() + at, c, text.size() - at);
      cached = p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : text.size();
    }
    return cached;
  };
  while (at < text.size()) {
    const std::size_t end = joinLines ? std::min(nextOf('\n', nextNl), nextOf('\r', nextCr)) : text.size();
    if (end > at) {
      const std::size_t used = parser.write(text.data() + at, end - at, ec);
      if (ec) {
        at += used;
        return fail();
      }
    }
    at = end + 1;
  }
  at = text.size();
  parser.finish(ec);
  if (ec) return fail();
  return parser.release();
}

std::string JoinLines(std::string_view text) {
  std::string out(text);
  JoinLinesInPlace(out);
  return out;
}

void JoinLinesInPlace(std::string& text) {
  // Line breaks are rare in a long text: find them with memchr and move the runs between them.
  char* const begin = text.data();
  const std::size_t size = text.size();
  std::size_t write = 0, read = 0;
  while (read < size) {
    const void* nl = std::memchr(begin + read, '\n', size - read);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : size;
    for (std::size_t i = read; i < end;) {
      const void* cr = std::memchr(begin + i, '\r', end - i);
      const std::size_t stop = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : end;
      if (write != i) std::memmove(begin + write, begin + i, stop - i);
      write += stop - i;
      i = stop + (cr ? 1 : 0);
    }
    read = end + 1;
  }
  text.resize(write);
}

namespace {

void eraseAll(std::string& s, std::string_view what) {
  std::size_t at = 0;
  while ((at = s.find(what, at)) != std::string::npos) s.erase(at, what.size());
}

// The plain form of a table text: every "%s", then every "%d" removed, spaces trimmed.
std::string_view plainInto(const std::string& text, std::string& buffer) {
  std::string_view out = text;
  if (text.find('%') != std::string::npos) {
    buffer = text;
    eraseAll(buffer, "%s");
    eraseAll(buffer, "%d");
    out = buffer;
  }
  const auto first = out.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string plainFrom(const std::string& text) {
  std::string buffer;
  return std::string(plainInto(text, buffer));
}

bool needsPlainCut(const std::string& text) {
  return text.find('%') != std::string::npos || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

// A text to replace and the table's text for it.
struct Hit {
  json::string* text;
  const std::string* to;
};

void collectObject(json::object& obj, const Lang::LocaleDictionary& table, std::vector<Hit>& hits);

// Objects are entered, texts holding a colon looked up (language keys always hold one, so other
// texts cost no look-up); arrays are never entered.
void collectValue(json::value& v, const Lang::LocaleDictionary& table, std::vector<Hit>& hits) {
  if (v.is_object()) {
    collectObject(v.get_object(), table, hits);
  } else if (v.is_string()) {
    json::string& s = v.get_string();
    if (std::memchr(s.data(), ':', s.size()) == nullptr) return;
    if (const std::string* to = table.Find(std::string_view(s.data(), s.size()))) hits.push_back({&s, to});
  }
}

void collectObject(json::object& obj, const Lang::LocaleDictionary& table, std::vector<Hit>& hits) {
  for (auto& member : obj) collectValue(member.value(), table, hits);
}

// A run of members of one object: the unit of work when several threads share the walk.
struct Range {
  json::object* obj;
  std::size_t begin, end;
};

// A large document is walked by a few threads at once (the walk only reads the tree and the
// table); the texts are then replaced on this thread, since the document's arena is not shared.
std::vector<Hit> collectParallel(json::object& top, const Lang::LocaleDictionary& table) {
  constexpr std::size_t kChunk = 512;
  std::vector<Hit> hits;
  std::vector<Range> ranges;
  for (auto& member : top) {
    json::value& v = member.value();
    if (!v.is_object()) {
      collectValue(v, table, hits);
      continue;
    }
    json::object& section = v.get_object();
    for (std::size_t b = 0; b < section.size(); b += kChunk) ranges.push_back({&section, b, std::min(section.size(), b + kChunk)});
  }
  const unsigned workers = std::min<unsigned>(4, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::vector<Hit>> found(workers);
  std::atomic<std::size_t> next{0};
  auto work = [&](unsigned w) {
    for (std::size_t i; (i = next.fetch_add(1)) < ranges.size();) {
      const Range& r = ranges[i];
      for (auto it = r.obj->begin() + r.begin; it != r.obj->begin() + r.end; ++it) collectValue(it->value(), table, found[w]);
    }
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work, w);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the work all the same.
  }
  work(0);
  for (auto& t : threads) t.join();
  for (auto& f : found) hits.insert(hits.end(), f.begin(), f.end());
  return hits;
}

int apply(const std::vector<Hit>& hits) {
  std::string buffer;
  for (const Hit& h : hits) {
    if (needsPlainCut(*h.to)) {
      const std::string_view plain = plainInto(*h.to, buffer);
      h.text->assign(plain.data(), plain.size());
    } else {
      h.text->assign(h.to->data(), h.to->size());
    }
  }
  return static_cast<int>(hits.size());
}

bool isEmptyArray(const json::value& v) { return v.is_array() && v.get_array().empty(); }

}  // namespace

std::string LocalePlainText(std::string_view key) {
  if (const std::string* text = Lang::localeDictionary().Find(key)) return plainFrom(*text);
  return std::string(key);
}

int TranslateTree(json::value& tree) {
  const Lang::LocaleDictionary& table = Lang::localeDictionary();
  if (table.Count() == 0) return 0;
  // Below this many members in the top sections one thread walks faster than several.
  constexpr std::size_t kParallelFrom = 4096;
  std::vector<Hit> hits;
  if (tree.is_object()) {
    json::object& top = tree.get_object();
    std::size_t members = 0;
    for (const auto& m : top)
      if (m.value().is_object()) members += m.value().get_object().size();
    if (members >= kParallelFrom)
      hits = collectParallel(top, table);
    else
      collectObject(top, table, hits);
  } else if (tree.is_array()) {
    for (json::value& child : tree.get_array()) collectValue(child, table, hits);
  }
  return apply(hits);
}

int HideUnreleasedUpdates(json::value& document, std::string_view platform) {
  json::object* doc = document.if_object();
  if (!doc) return 0;
  json::value* storageValue = doc->if_contains("storage");
  const json::value* updatesValue = doc->if_contains("updates");
  if (!storageValue || !storageValue->is_object() || !updatesValue || !updatesValue->is_object()) return 0;
  json::object& storage = storageValue->get_object();
  int hidden = 0;
  for (const auto& update : updatesValue->get_object()) {
    const json::object* entry = update.value().if_object();
    if (!entry) continue;
    // An update that names no platforms has nothing to hide.
    const json::value* social = entry->if_contains("social");
    if (!social || !social->is_object() || social->get_object().contains(platform)) continue;
    const json::value* items = entry->if_contains("items");
    if (!items || !items->is_object()) continue;
    for (const auto& item : items->get_object()) {
      json::value* unit = storage.if_contains(item.key());
      if (!unit || !unit->is_object()) continue;
      unit->get_object()["visible"] = 0;
      ++hidden;
    }
  }
  return hidden;
}

json::value SectionShape(const json::value& document) {
  json::object shape;
  if (const json::object* doc = document.if_object())
    for (const auto& section : *doc)
      shape[section.key()] = section.value().is_object()  ? json::value(json::object())
                             : section.value().is_array() ? json::value(json::array())
                                                          : json::value(nullptr);
  return shape;
}

namespace {

int kindOf(const json::value& v) { return v.is_object() ? 0 : v.is_array() ? 1 : 2; }

const char* kindName(int kind) { return kind == 0 ? "an object" : kind == 1 ? "an array" : "a single value"; }

}  // namespace

bool MergeSections(json::value& cache, const json::value& changes, std::string* error, const json::value* shape) {
  if (!cache.is_object()) cache = json::object();
  if (changes.is_null() || isEmptyArray(changes)) return true;
  if (!changes.is_object()) {
    if (error) *error = "the changes are not a JSON object";
    return false;
  }
  json::object& held = cache.get_object();
  // Checked before anything is written, so a bad answer leaves the cache as it was.
  for (const auto& section : changes.get_object()) {
    const json::value* mine = held.if_contains(section.key());
    if (mine && mine->is_object() && !section.value().is_object() && !isEmptyArray(section.value())) {
      if (error) *error = "section \"" + std::string(section.key()) + "\" is not an object";
      return false;
    }
    // The game reads each section as the built-in document has it; another kind would be laid
    // over it and read as missing or wrong.
    const json::value* builtIn = shape && shape->is_object() ? shape->get_object().if_contains(section.key()) : nullptr;
    if (builtIn && kindOf(*builtIn) != kindOf(section.value()) &&
        !(builtIn->is_object() && isEmptyArray(section.value()))) {
      if (error)
        *error = "section \"" + std::string(section.key()) + "\" is not " + kindName(kindOf(*builtIn)) +
                 " as in the built-in configuration";
      return false;
    }
  }
  for (const auto& section : changes.get_object()) {
    // An empty array is how an empty object often comes from the server: nothing to merge.
    if (isEmptyArray(section.value())) continue;
    json::value* mine = held.if_contains(section.key());
    if (!mine || !mine->is_object()) {
      held[section.key()] = section.value();
      continue;
    }
    json::object& entries = mine->get_object();
    for (const auto& entry : section.value().get_object()) entries[entry.key()] = entry.value();
  }
  return true;
}

int LayOverSections(json::value& document, const json::value& cache, std::string_view logTag) {
  if (!cache.is_object() || !document.is_object()) return 0;
  json::object& doc = document.get_object();
  int applied = 0;
  for (const auto& section : cache.get_object()) {
    json::value* target = doc.if_contains(section.key());
    if (!target) continue;
    const json::value& laid = section.value();
    if (laid.is_array()) {
      if (laid.get_array().empty()) continue;
      *target = laid;
    } else if (laid.is_object()) {
      if (!target->is_object()) {
        *target = laid;
      } else {
        json::object& entries = target->get_object();
        for (const auto& entry : laid.get_object()) entries[entry.key()] = entry.value();
      }
    } else {
      eng::log::warning(std::string(logTag.empty() ? "overlay" : logTag) + ": cached section \"" +
                        eng::log::cut(section.key()) + "\" is neither an object nor an array; skipped");
      continue;
    }
    ++applied;
    if (!logTag.empty()) eng::log::info(std::string(logTag) + ": " + eng::log::cut(section.key()));
  }
  return applied;
}

json::value ParseCache(std::string_view text, std::string_view what) {
  if (text.empty()) return json::object();
  auto cache = eng::json::parseOrLog(text, what);
  if (!cache) return json::object();
  if (!cache->is_object()) {
    eng::log::error(std::string(what) + " is not a JSON object; starting from an empty cache");
    return json::object();
  }
  return std::move(*cache);
}

std::optional<std::int64_t> ReadServerTime(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->get_int64();
  if (v->is_uint64() && v->get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(v->get_uint64());
  if (v->is_string()) {
    const json::string& s = v->get_string();
    std::string_view text(s.data(), s.size());
    // Whole digits only: "1.5" is no time.
    if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
    return eng::json::parseInt64(text);
  }
  return std::nullopt;
}

}  // namespace sky::game_data
