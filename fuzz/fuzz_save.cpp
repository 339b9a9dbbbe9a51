// The save documents as the loader reads them from the store: the "User" text's repair, the parse,
// the unit records of a world document and their way back to JSON.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "save/save_document.h"
#include "units/unit_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::log::setLevel(eng::log::Level::Off), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = sky::save_document::RepairNewSale(std::move(text));
  auto doc = eng::json::parse(text);
  if (!doc || !doc->is_object()) return 0;
  if (const auto* sale = eng::json::find(*doc, "newSale")) (void)sky::save_document::NewSaleStoreText(*sale);
  for (const auto& [name, world] : doc->get_object()) {
    const auto* units = eng::json::find(world, "units");
    if (!units || !units->is_object()) continue;
    for (const auto& [key, record] : units->get_object()) {
      const sky::UnitData unit = sky::UnitData::FromJson(record);
      (void)eng::json::serialize(unit.ToJson());
    }
  }
  return 0;
}
