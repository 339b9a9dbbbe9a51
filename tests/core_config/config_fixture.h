/*
 * Gives the configuration tests a common base class: SetUp puts the process-wide engine state into
 * a known form, TearDown clears it again, and static helpers parse and print JSON and install a
 * language table. Both overrides also call the base version, first in SetUp and last in TearDown.
 */
#pragma once
// A fresh engine, an empty in-memory store, no built-in resources, no language table and no
// hooks: each configuration test states what it needs.
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/app.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "social/friend_data.h"
#include "support/engine_fixture.h"

namespace sky::test {

class ConfigTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::Use(nullptr);
    eng::Resources::Reset();
    eng::Device::Reset();
    eng::Device::SetAppVersion("1.0.0");
    eng::Device::SetUniqueId("device-1");
    ConfigRequests::SetSender(nullptr);
  }
  void TearDown() override {
    // FriendData is one shared instance, so an id set by a test would otherwise still be there in
    // the next one.
    FriendData::instance()->friendId.clear();
    ConfigRequests::SetSender(nullptr);
    eng::Resources::Reset();
    eng::Device::Reset();
    EngineTest::TearDown();
  }

  static boost::json::value Json(std::string_view text) { return boost::json::parse(text); }
  static std::string Text(const boost::json::value& v) { return boost::json::serialize(v); }

  // Builds a complete table from ENTRIES alone; nothing of a table set earlier in the test goes
  // into it.
  static void UseTable(std::initializer_list<std::pair<const char*, const char*>> entries, std::string code = "en") {
    Lang::Table table;
    for (const auto& [k, v] : entries) table.emplace(k, v);
    Lang::SetTable(std::move(table), std::move(code));
  }
};

}  // namespace sky::test
