#pragma once
// The base of the typed configuration importers: one node of a configuration tree and one reader a
// kind of value, from single texts and numbers up to the level tables of the event buildings. Bad
// level or requirement entries are logged ("Something go Wrong") and skipped; any other misfit
// (a key or number that is not an integer, a value of the wrong shape, a required key missing)
// raises ImportError, which ends the whole import.
#include <boost/json/value.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/serializable.h"
#include "kick_buildings/game_data_model.h"
#include "world/area.h"

namespace sky {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonParserHelper {
 public:
  static constexpr const char* kSkipLog = "Something go Wrong";

  virtual ~JsonParserHelper() = default;

  virtual std::optional<GameDataModel::DevelData> GetDevelFromJson();
  virtual std::optional<GameDataModel::RetentionDevelData> GetRetentionDevelFromJson();
  virtual std::optional<GameDataModel::BFloorsLevelsData> GetBFloorsLevelsDataFromJson();
  virtual std::optional<GameDataModel::HFloorsLevelsData> GetHFloorsLevelsDataFromJson();
  virtual std::optional<GameDataModel::HFloorsKicksData> GetHFloorsKicksFromJson();
  virtual std::string GetStringFromJson(std::string_view key);
  virtual std::optional<Area> GetArea();
  virtual bool GetBoolFromJson(std::string_view key);
  virtual int GetIntFromJson(std::string_view key);
  virtual unsigned GetUIntFromJson(std::string_view key);
  virtual std::vector<std::string> GetListStringFromJson(std::string_view key);
  virtual std::vector<int> GetListIntFromJson(std::string_view key);
  virtual DictString_String GetDictStringFromJson(std::string_view key);
  virtual DictInt_Int GetDictIntFromJson(std::string_view key);
  virtual std::vector<DictInt_Int> GetListDictIntFromJson(std::string_view keyToSearch);
  virtual DictString_Int GetDictString_IntFromJson(std::string_view key);

  // Whether DATA (none: null) can be read at all; logs why not.
  bool isDataValid(const boost::json::value* data) const;

  // The text form of a value: a text as it is, a number's digits, any other value as JSON.
  static std::string TextOf(const boost::json::value& v);

 protected:
  JsonParserHelper() = default;
  // 0 for a missing or empty text, else its decimal integer.
  static int StringToInt(const std::optional<std::string>& s);

  boost::json::value dataToSearch;

 private:
  bool IsDataToSearchValid(std::string_view key) const;
};

class HFloorsJsonParserHelper : public JsonParserHelper {
 public:
  explicit HFloorsJsonParserHelper(boost::json::value node) { dataToSearch = std::move(node); }
};

// Walks an item table and builds one record for every item of type "Hfloors".
class HFloorsDataParser {
 public:
  explicit HFloorsDataParser(boost::json::value table) : hFloorsJsonData(std::move(table)) {}
  // None (after the log of the reason) when the table cannot be read.
  std::optional<HFloorsDataCollection> GetHFloorsData();

  boost::json::value hFloorsJsonData;
};

}  // namespace sky
