#pragma once
// The JSON pieces every route builds its reply from.
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <string>
#include <string_view>

namespace devserver {

// The client reads every answer under "data": {"data": DATA}.
inline std::string WithData(boost::json::object data) {
  boost::json::object reply;
  reply["data"] = std::move(data);
  return boost::json::serialize(reply);
}

// PARENT[KEY] as an object, made one when it is missing or of another kind.
inline boost::json::object& ObjectAt(boost::json::object& parent, std::string_view key) {
  boost::json::value& v = parent[key];
  if (!v.is_object()) v = boost::json::object();
  return v.as_object();
}

}  // namespace devserver
