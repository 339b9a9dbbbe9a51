/*
 * Turns a signed form post into a reply: the form is split, its "data" object is read into ordered
 * fields, the signature is compared, the route switches from the settings are applied, and only
 * then does a handler run. The first request with a given body claims a slot and fills it with its
 * reply, and later copies of that body wait on the slot and get the same reply. handle() wraps
 * this in logging and can deliver one body twice for chosen routes. stop() wakes requests that are
 * being held by the stall switch.
 */
#include "devserver/protocol.h"

#include <boost/json/basic_parser_impl.hpp>

#include <chrono>
#include <deque>
#include <exception>
#include <map>

#include "devserver/settings.h"
#include "engine/log.h"
#include "engine/net/form.h"

namespace devserver {
namespace {

namespace json = boost::json;

// Collects the string members of one flat object; refuses every other shape.
struct FieldHandler {
  // Boost.JSON's basic_parser requires these four limits of its handler. Going over one fails the
  // parse with the parser's own error, leaving the error string here empty.
  static constexpr std::size_t max_object_size = 4096;
  static constexpr std::size_t max_array_size = 0;
  static constexpr std::size_t max_key_size = 4096;
  static constexpr std::size_t max_string_size = 1u << 22;

  Fields fields;
  std::string key;
  std::string value;
  // Number of objects now open: 1 while the members of the outer object are read, 0 before and
  // after it.
  int depth = 0;
  std::string error;

  bool refuse(json::error_code& ec, const char* why) {
    // The first reason is kept. Setting ec and returning false makes the parser stop.
    if (error.empty()) error = why;
    ec = json::error::syntax;
    return false;
  }
  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_array_begin(json::error_code& ec) { return refuse(ec, "an array inside the fields"); }
  bool on_array_end(std::size_t, json::error_code& ec) { return refuse(ec, "an array inside the fields"); }
  bool on_object_begin(json::error_code& ec) {
    // The outer object sees depth 0 and passes; in {"a":{}} the inner one sees 1 and is refused.
    if (depth++ > 0) return refuse(ec, "an object inside the fields");
    return true;
  }
  bool on_object_end(std::size_t, json::error_code&) {
    --depth;
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, json::error_code& ec) {
    // A string at depth 0 is the whole document, such as "abc", so there is no key for it to
    // belong to.
    if (depth != 1) return refuse(ec, "the fields are not an object");
    value.append(s.data(), s.size());
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code& ec) {
    if (depth != 1) return refuse(ec, "the fields are not an object");
    // Long text can arrive in pieces: on_string_part appends the early ones and this call brings
    // the last, so the pair is complete only now. Both buffers are cleared after the move because
    // a moved-from string has no specified content, and the next member appends to them.
    value.append(s.data(), s.size());
    fields.emplace_back(std::move(key), std::move(value));
    key.clear();
    value.clear();
    return true;
  }
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    key.append(s.data(), s.size());
    return true;
  }
  bool on_key(json::string_view s, std::size_t, json::error_code&) {
    key.append(s.data(), s.size());
    return true;
  }
  bool on_number_part(json::string_view, json::error_code& ec) { return refuse(ec, "a field that is not text"); }
  bool on_int64(std::int64_t, json::string_view, json::error_code& ec) {
    return refuse(ec, "a field that is not text");
  }
  bool on_uint64(std::uint64_t, json::string_view, json::error_code& ec) {
    return refuse(ec, "a field that is not text");
  }
  bool on_double(double, json::string_view, json::error_code& ec) { return refuse(ec, "a field that is not text"); }
  bool on_bool(bool, json::error_code& ec) { return refuse(ec, "a field that is not text"); }
  bool on_null(json::error_code& ec) { return refuse(ec, "a field that is not text"); }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }
};

bool isDecimal(std::string_view text, bool allowSign) {
  // The sign is taken off before the length test, so "-" alone fails and "-5" passes. Nineteen
  // digits can still exceed a signed 64-bit integer, whose largest value is 9223372036854775807.
  if (allowSign && !text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty() || text.size() > 19) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Values sent by clients go into the log: keep each line one short printable line.
std::string forLog(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 64)) {
    auto u = static_cast<unsigned char>(c);
    // A line break in a client's value would otherwise start a new log line. Bytes from 0x80 up
    // pass unchanged.
    out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  if (text.size() > 64) out += "...";
  if (out.empty()) out = "-";
  return out;
}

// Only A is folded to lower-case hex, so B has to be lower case already. Differences are gathered
// over the full length instead of returning at the first, so the time taken does not show where
// two texts of equal length part.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    if (x >= 'A' && x <= 'F') x = static_cast<unsigned char>(x - 'A' + 'a');
    diff |= static_cast<unsigned char>(x ^ static_cast<unsigned char>(b[i]));
  }
  return diff == 0;
}

}  // namespace

std::optional<Fields> parseFieldObject(std::string_view text, std::string* error) {
  json::basic_parser<FieldHandler> parser(json::parse_options{});
  json::error_code ec;
  // The false says no more input will follow, so text that ends too early is an error here rather
  // than a pause.
  std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  // For {"a":"1"}x the parser uses 9 of the 10 bytes, and the leftover one makes the text invalid.
  if (!ec && used != text.size()) ec = json::error::extra_data;
  if (!ec && parser.handler().depth != 0) ec = json::error::incomplete;
  if (ec) {
    // The handler's reason is the more exact one; the parser's message serves for plain syntax
    // errors and exceeded limits.
    if (error) *error = parser.handler().error.empty() ? ec.message() : parser.handler().error;
    return std::nullopt;
  }
  return std::move(parser.handler().fields);
}

// Keys stay out of the digest but the order of the values counts: salt "s", fields a=1 and b=2 and
// pid "7" give the MD5 of "s127".
std::string signatureOf(std::string_view salt, const Fields& fields, std::string_view pid) {
  std::string input(salt);
  for (const auto& [key, value] : fields) input += value;
  input += pid;
  return eng::net::md5Hex(input);
}

// The answers of the requests routed so far, by their signed body, for a request delivered again.
// A repeat that comes while the first is still being answered waits for that answer.
struct Service::Answered {
  static constexpr std::size_t kKept = 4096;
  // Both members are guarded by the mutex of Answered. Slots are shared, so a caller still waiting
  // on one keeps it alive after its key has been pushed out of the map.
  struct Slot {
    bool done = false;
    Reply reply;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, std::shared_ptr<Slot>> slots;
  std::deque<std::string> order;  // oldest first

  // The slot of KEY and whether this caller answers it (the first to ask).
  std::pair<std::shared_ptr<Slot>, bool> Claim(const std::string& key) {
    std::lock_guard lock(mutex);
    // Lookup and insertion happen under one lock, so of two callers with the same new key exactly
    // one gets true. That caller has to call Answer(), or those in Wait() stay blocked.
    if (auto it = slots.find(key); it != slots.end()) return {it->second, false};
    auto slot = std::make_shared<Slot>();
    slots.emplace(key, slot);
    order.push_back(key);
    // The 4097th key pushes out the oldest. A body whose key is gone counts as new and runs its
    // route again.
    while (order.size() > kKept) {
      slots.erase(order.front());
      order.pop_front();
    }
    return {slot, true};
  }
  void Answer(const std::shared_ptr<Slot>& slot, const Reply& reply) {
    {
      std::lock_guard lock(mutex);
      slot->reply = reply;
      slot->done = true;
    }
    // All slots share one condition variable, so every waiter is woken and checks its own slot's
    // done flag.
    changed.notify_all();
  }
  Reply Wait(const std::shared_ptr<Slot>& slot) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return slot->done; });
    return slot->reply;
  }
};

Service::Service(const Settings& settings, PlayerStore& players, const Router& router)
    : settings_(settings), players_(players), router_(router), answered_(std::make_unique<Answered>()) {}

// Defined here because destroying answered_ needs the complete type Answered, which the header
// only declares.
Service::~Service() = default;

void Service::stop() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between hold()'s test of it
    // and its sleep. The flag stays set, so later holds end at once.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopChanged_.notify_all();
}

// Returns true when the full stall time has passed and false when stop() cut it short.
bool Service::hold() {
  std::unique_lock lock(stopMutex_);
  return !stopChanged_.wait_for(lock, std::chrono::milliseconds(settings_.stallMs), [&] { return stopping_; });
}

Reply Service::dispatch(std::string_view body, Request& request, const std::function<bool()>& answerable) {
  auto form = eng::net::parseForm(body);
  if (!form) return Reply::text(400, "bad form body", "broken percent escape");
  // These point into form, which lives until the function returns.
  const std::string* data = nullptr;
  const std::string* crc = nullptr;
  const std::string* pid = nullptr;
  const std::string* index = nullptr;
  for (const auto& [key, value] : *form) {
    const std::string** slot = key == "data"  ? &data
                               : key == "crc" ? &crc
                               : key == "pid" ? &pid
                               : key == "index" ? &index
                                                : nullptr;
    if (!slot) continue;
    // A second data, crc, pid or index is refused, while unknown form keys are skipped even when
    // repeated.
    if (*slot) return Reply::text(400, "bad form body", "repeated form field " + forLog(key));
    *slot = &value;
  }
  if (!data || !crc || !pid) return Reply::text(400, "bad form body", "missing data, crc or pid");
  if (!isDecimal(*pid, true)) return Reply::text(400, "bad form body", "pid is not a number");
  if (index && !isDecimal(*index, false)) return Reply::text(400, "bad form body", "index is not a number");

  std::string why;
  auto fields = parseFieldObject(*data, &why);
  if (!fields) return Reply::text(400, "bad data", "data: " + why);
  request.fields = std::move(*fields);
  request.pid = *pid;
  request.index = index ? *index : std::string();
  // Filled before the signature check so that handle() can name the route and uID in the log line
  // of a rejected request too.
  if (const auto* v = request.field("ctr")) request.ctr = *v;
  if (const auto* v = request.field("act")) request.act = *v;
  if (const auto* v = request.field("uID")) request.uid = *v;

  if (!sameText(*crc, signatureOf(settings_.salt, request.fields, request.pid)))
    return Reply::text(403, "bad signature", "bad signature");

  // The stall comes first, so a route can be held and then also failed, dropped or refused. Of
  // those three the first match wins. These answers return before Claim() and are not remembered,
  // so the same body can still reach its handler later.
  if (settings_.stallMs > 0 && anyMatches(settings_.stallRoutes, request.ctr, request.act)) {
    if (!hold()) return Reply::text(503, "stopping", "server stopping");
  }
  if (anyMatches(settings_.failRoutes, request.ctr, request.act))
    return Reply::text(500, "forced failure", "forced failure");
  if (anyMatches(settings_.dropRoutes, request.ctr, request.act)) {
    Reply lost = Reply::text(200, "", "dropped: no answer");
    lost.drop = true;
    return lost;
  }
  if (anyMatches(settings_.refuseRoutes, request.ctr, request.act)) {
    Reply refused = Reply::json(R"({"data":{"error":"refused"}})");
    refused.note = "refused";
    return refused;
  }

  const Handler* handler = router_.find(request.ctr, request.act);
  if (!handler) return Reply::text(404, "unknown request", "no handler");
  // The key covers the raw body, so a repeat must match byte for byte. A request without a handler
  // has already returned and takes no slot.
  auto [slot, first] = answered_->Claim(eng::net::md5Hex(body));
  if (!first) {
    // Wait() returns a copy, so the longer note does not alter the stored reply.
    Reply again = answered_->Wait(slot);
    again.note = again.note.empty() ? "a repeat, answered as before" : again.note + "; a repeat, answered as before";
    return again;
  }
  Context context(settings_, players_, answerable);
  Reply reply;
  try {
    reply = (*handler)(request, context);
  } catch (const std::exception& e) {
    // An exception becomes an ordinary 500 reply, so Answer() still runs and releases the waiting
    // repeats. This 500 is remembered like any other reply.
    reply = Reply::text(500, "handler failed", std::string("handler threw: ") + e.what());
  }
  answered_->Answer(slot, reply);
  return reply;
}

Reply Service::handle(std::string_view body, std::function<bool()> answerable) {
  const bool twice = !settings_.twiceRoutes.empty();
  // A route in twiceRoutes goes round again with the same body and a fresh Request. If the first
  // delivery reached its handler, the second normally finds that slot and logs its own line,
  // marked as a repeat.
  for (int delivery = 0;; ++delivery) {
    Request request;
    Reply reply = dispatch(body, request, answerable);
    std::string line = "request ctr=" + forLog(request.ctr) + " act=" + forLog(request.act) +
                       " uID=" + forLog(request.uid) + " status=" + std::to_string(reply.status);
    if (!reply.note.empty()) line += " (" + reply.note + ")";
    if (reply.status >= 400)
      eng::log::warning(line);
    else
      eng::log::info(line);
    // A request that arrives twice: the second delivery is what the asker hears.
    if (delivery > 0 || !twice || !anyMatches(settings_.twiceRoutes, request.ctr, request.act)) return reply;
  }
}

}  // namespace devserver
