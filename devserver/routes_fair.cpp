// The fair's messages. "fair"/"open" keeps the running fair's view (counted from 1) in the fair's
// record of the player's document, "worlds".<wID>."units".<id>; a new view starts its kicks and
// guests afresh, the view already stored (the owner re-announces it at every load) keeps them; a
// view that is not one of the fair's forms in the game's configuration is refused.
// "boost" (the owner buys the missing kicks: the count becomes the running form's need) and
// "storage" (the finished fair: view, kicks and guests cleared) read the form's need from the
// game's configuration and are refused while no fair runs or, for "storage", the kicks are short.
#include <boost/json/object.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "devserver/data_files.h"
#include "devserver/json_reply.h"
#include "devserver/router.h"
#include "devserver/unit_record.h"
#include "engine/json.h"

namespace devserver {
namespace {

namespace json = boost::json;

// A whole number from 0, as a number or a numeric text.
std::optional<std::int64_t> Count(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->as_int64() >= 0 ? std::optional(v->as_int64()) : std::nullopt;
  if (v->is_uint64()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v->as_uint64(), INT64_MAX));
  if (!v->is_string()) return std::nullopt;
  const json::string& s = v->as_string();
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
  return n;
}

// "c" of form VIEW - 1 of the fair SID in the configuration; none without such a form.
std::optional<std::int64_t> NeedKicks(Context& context, const std::string& sid, std::int64_t view) {
  std::optional<json::object> config = ReadConfig(context);
  if (!config || view < 1) return std::nullopt;
  const json::value doc(std::move(*config));
  const json::value* req = eng::json::path(doc, {"storage", sid, "form", "req"});
  if (!req) return std::nullopt;
  const json::value* form = nullptr;
  if (req->is_array() && std::size_t(view) <= req->as_array().size()) form = &req->as_array()[std::size_t(view - 1)];
  if (req->is_object() && std::size_t(view) <= req->as_object().size())
    form = &(req->as_object().begin() + (view - 1))->value();
  if (!form || !form->is_object()) return std::nullopt;
  return Count(form->as_object().if_contains("c"));
}

Reply fairOpen(const Request& request, Context& context) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "sID", "id", "view"})) return *missing;
  const json::value viewText(*request.field("view"));
  const std::optional<std::int64_t> view = Count(&viewText);
  if (!view || *view < 1) return Reply::text(400, "bad view", "the view is not a number from 1");
  const std::string sid = *request.field("sID");
  if (!NeedKicks(context, sid, *view))
    return Reply::json(WithData({{"error", "the fair " + sid + " has no view " + std::to_string(*view)}}));
  return UpdateUnitRecord(request, context, "fair open", [&](json::object& entry) {
    if (Count(entry.if_contains("view")) != view) {
      entry["kicks"] = 0;
      entry["guests"] = json::object();
    }
    entry["view"] = *view;
    entry["sid"] = sid;
    return std::string();
  });
}

enum class FairStep { boost, storage };

Reply fairStep(const Request& request, Context& context, FairStep step) {
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "sID", "id"})) return *missing;
  const std::string sid = *request.field("sID");
  return UpdateUnitRecord(request, context, step == FairStep::boost ? "fair boost" : "fair storage",
                          [&](json::object& entry) -> std::string {
                            const std::int64_t view = Count(entry.if_contains("view")).value_or(0);
                            const std::optional<std::int64_t> need = NeedKicks(context, sid, view);
                            if (!need) return "no fair of " + sid + " runs here";
                            const std::int64_t kicks = Count(entry.if_contains("kicks")).value_or(0);
                            if (step == FairStep::boost) {
                              entry["kicks"] = std::max(kicks, *need);
                              return {};
                            }
                            if (kicks < *need)
                              return "the fair has " + std::to_string(kicks) + " of its " + std::to_string(*need) +
                                     " kicks";
                            entry["view"] = 0;
                            entry["kicks"] = 0;
                            entry["guests"] = json::object();
                            return {};
                          });
}

Reply fairBoost(const Request& request, Context& context) { return fairStep(request, context, FairStep::boost); }
Reply fairStorage(const Request& request, Context& context) { return fairStep(request, context, FairStep::storage); }

}  // namespace

DEVSERVER_ROUTE("fair", "open", fairOpen);
DEVSERVER_ROUTE("fair", "boost", fairBoost);
DEVSERVER_ROUTE("fair", "storage", fairStorage);

}  // namespace devserver
