/*
 * Gives the statistics tests an island scene with a clock they set by hand, and reads back what
 * the collector stored or sent. SetUp first points the game at an address where no server is
 * expected, then loads the island and sets the clock to kT0; UseLocalServer replaces that address
 * with a running server. Restart plays a new run by replacing the collector while the key-value
 * store stays as it is. Kept asks the server for its records, SentInOrder sorts the requests among
 * them, and DecodeUploadData unpacks their data without the collector's code.
 */
#include "statistics_fixture.h"

#include "support/game_clock.h"

#include <zlib.h>

#include <boost/json.hpp>

#include <algorithm>
#include <thread>

#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/net/http.h"
#include "engine/platform/platform.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"

namespace sky::test {

void StatisticsTest::SetUp() {
  IslandTest::SetUp();
  eng::Device::SetUniqueId(kDevice);
  eng::Platform::Reset();
  // No game server unless a test starts one: the clock's own requests go nowhere.
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = "http://127.0.0.1:9/";
  GameSettings::Set(s);
  // The lambda reads the member at each check, so a test can go offline or online in the middle of
  // a run. It holds this fixture's pointer, which is why TearDown has to take it out.
  NetworkManager::SetQuickCheckOverride([this] { return online; });
  LoadIsland();
  clock = UnixTime::instance();
  RunFrames(1);
  SetNow(kT0);
}

void StatisticsTest::TearDown() {
  // Requests still under way are ended before the server they may be waiting for is stopped.
  WebRequestPost::Shutdown();
  NetworkManager::SetQuickCheckOverride({});
  GameSettings::ResetToDefaults();
  server.stop();
  IslandTest::TearDown();
}

void StatisticsTest::SetNow(std::int64_t t) {
  // The time is written before it is marked as known, so code that waits for the mark finds the
  // new value.
  clock->serverTime = t;
  clock->SetTimeGet(true);
}

StatisticsCollector* StatisticsTest::Collector() {
  StatisticsCollector* c = StatisticsCollector::instance();
  RunFrames(1);
  return c;
}

StatisticsCollector* StatisticsTest::Restart(std::int64_t now) {
  if (StatisticsCollector* old = eng::SceneInstance<StatisticsCollector>::Get()) eng::Destroy(old->gameObject());
  // The frame lets the old collector go before instance() is asked for the next one.
  RunFrames(1);
  // The new collector starts while the time is unknown, spends a frame waiting, and opens its day
  // only when NOW arrives, as in a real start.
  clock->SetTimeGet(false);
  StatisticsCollector* c = StatisticsCollector::instance();
  RunFrames(1);
  SetNow(now);
  RunFrames(1);
  return c;
}

void StatisticsTest::Pause() {
  eng::Application::SetPaused(true);
  RunFrames(1);
}

void StatisticsTest::Resume() {
  eng::Application::SetPaused(false);
  RunFrames(1);
}

void StatisticsTest::UseLocalServer(const std::vector<std::string>& args) {
  // A failed ASSERT leaves only this helper. The calling test goes on, with the addresses still as
  // SetUp left them.
  ASSERT_TRUE(server.start(args)) << server.error();
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
  GameSettings::Set(s);
}

boost::json::value StatisticsTest::Kept() {
  eng::net::HttpClient client;
  const auto r = testsupport::postAndWait(
      client, server.url("/"), testsupport::signedBody({{"ctr", "statistics"}, {"act", "read"}, {"uID", kDevice}}));
  EXPECT_TRUE(r.ok) << r.text;
  // A failed request or a reply without "data" gives a null value, so callers check the kind
  // before they look inside.
  if (!r.ok) return {};
  const boost::json::value doc = boost::json::parse(r.text);
  const boost::json::value* data = doc.as_object().if_contains("data");
  return data ? *data : boost::json::value();
}

std::vector<boost::json::value> StatisticsTest::SentInOrder() {
  std::vector<boost::json::value> out;
  const boost::json::value kept = Kept();
  const boost::json::value* sent = kept.is_object() ? kept.as_object().if_contains("sent") : nullptr;
  if (!sent || !sent->is_array()) return out;
  out.assign(sent->as_array().begin(), sent->as_array().end());
  // The index travels as text and is compared as a number; as text, "10" would sort before "2".
  auto index = [](const boost::json::value& v) { return std::stoi(std::string(v.at("index").as_string())); };
  std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return index(a) < index(b); });
  return out;
}

bool StatisticsTest::RunRepliedUntil(const std::function<bool()>& done, double seconds) {
  return RunGameUntil(done, seconds);
}

void StatisticsTest::RunRepliedFor(double seconds) { RunGameSeconds(seconds); }

std::string StatisticsTest::Stored(std::int32_t day) { return eng::Prefs::GetString(std::to_string(day), ""); }
std::string StatisticsTest::StoredLog() { return eng::Prefs::GetString(StatisticsCollector::kLogKey, ""); }

std::string DecodeUploadData(std::string_view data) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char ch : data) {
    if (ch == '=') break;
    const std::size_t v = alphabet.find(ch);
    if (v == std::string::npos) return "<not URL-safe Base64>";
    // Each character adds six bits and a byte leaves as soon as eight are there. For "TW" (19 and
    // 22) the twelve bits are 010011 010110: the top eight give 77, and four wait for the next
    // character. Bits already used are shifted up and masked off.
    buffer = buffer << 6 | unsigned(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  z_stream z{};
  // Adding 16 to the window size makes zlib accept only a gzip header and trailer, so a bare zlib
  // stream counts as an error.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "<zlib>";
  z.next_in = reinterpret_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[4096];
  int rc = Z_OK;
  // A stream cut short ends the loop too: once inflate can make no progress it returns an error,
  // not Z_OK, and the result is the "not gzip" text.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<not gzip>";
}

}  // namespace sky::test
