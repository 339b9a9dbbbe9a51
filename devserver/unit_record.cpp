/*
 * Checks a request's fields and runs a caller's change on one building's record inside a single
 * store update. The callback cannot return a reply itself, so it leaves its outcome in two locals,
 * which are turned into the reply after the update.
 */
#include "devserver/unit_record.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "devserver/json_reply.h"
#include "devserver/player_store.h"
#include "engine/log.h"

namespace devserver {

namespace json = boost::json;

std::optional<Reply> MissingField(const Request& request, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const std::string* v = request.field(name);
    if (!v || v->empty()) return Reply::text(400, "missing field", std::string("missing field ") + name);
  }
  return std::nullopt;
}

Reply UpdateUnitRecord(const Request& request, Context& context, const char* what,
                       const std::function<std::string(json::object& entry)>& change) {
  // Must come first: the dereferences of "wID" and "id" below rely on both fields being there.
  if (std::optional<Reply> missing = MissingField(request, {"uID", "wID", "id"})) return *missing;
  const std::string& world = *request.field("wID");
  const std::string& placement = *request.field("id");
  std::string refused;
  bool broken = false;
  bool stored = context.players().update(request.uid, context.now(), [&](std::string& docText) {
    json::error_code perr;
    json::value doc = json::parse(docText, perr);
    if (perr || !doc.is_object()) {
      // Keep the damaged document for inspection rather than overwrite it.
      eng::log::error(std::string(what) + ": the stored document of " + request.uid + " is not a JSON object");
      broken = true;
      return;
    }
    // The entry is a reference into doc, so what the change writes there is part of the text
    // serialized below.
    json::object& entry = ObjectAt(ObjectAt(ObjectAt(ObjectAt(doc.as_object(), "worlds"), world), "units"), placement);
    refused = change(entry);
    // On a refusal docText keeps its old text, and edits made to the entry before refusing vanish
    // with doc.
    if (refused.empty()) docText = json::serialize(doc);
  });
  if (!stored || broken) return Reply::text(500, "store failed", "player store failed");
  if (!refused.empty()) return Reply::json(WithData({{"error", refused}}));
  return Reply::json(WithData({}));
}

}  // namespace devserver
