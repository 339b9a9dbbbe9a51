// Duration texts, device details, the prefixed debug log and text packing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/debug_logger.h"
#include "core/device_info.h"
#include "core/lang.h"
#include "core/lzip.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/net/codec.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

// Lang keeps its word table in static state, so words set by one test would still be there in the
// next. The cleanup here lets DurationWordsFallBackToTheirKeys see an empty table whatever ran
// before it.
class CoreUtilities : public CoreNetTest {
 protected:
  void TearDown() override {
    Lang::Clear();
    CoreNetTest::TearDown();
  }
};

TEST_F(CoreUtilities, DurationTexts) {
  Lang::SetTable({{TimeConverter::kDaysKey, "days"},
                  {TimeConverter::kHoursKey, "h"},
                  {TimeConverter::kMinutesKey, "min"},
                  {TimeConverter::kSecondsKey, "s"},
                  {TimeConverter::kZeroKey, "done"}},
                 "en");
  struct Case {
    std::int32_t seconds;
    const char* clock;    // timeToString
    const char* minutes;  // timeToMinutes
    const char* days;     // timeToDays
    const char* cuts;     // timeToCuts
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5. The minutes form drops the hours, so it gives "02:05". The days
  // form stays a clock at 25 hours and changes to whole days at 26; 100 hours give 4 days, the
  // rest cut off. The cuts form leaves out parts that are zero, lets hours run past 24 and ends
  // each part with a space; zero has a word of its own and a negative time gives nothing.
  const Case cases[] = {
      {3725, "01:02:05", "02:05", "01:02:05", "1 h 2 min 5 s "},
      {0, "00:00:00", "00:00", "00:00:00", "done"},
      {3605, "01:00:05", "00:05", "01:00:05", "1 h 5 s "},
      {100 * 3600, "100:00:00", "00:00", "4 days", "100 h "},
      {25 * 3600, "25:00:00", "00:00", "25:00:00", "25 h "},
      {26 * 3600, "26:00:00", "00:00", "1 days", "26 h "},
      {48 * 3600, "48:00:00", "00:00", "2 days", "48 h "},
      {59, "00:00:59", "00:59", "00:00:59", "59 s "},
      {-5, "00:00:-5", "00:-5", "00:00:-5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimeConverter::timeToString(c.seconds), c.clock);
    EXPECT_EQ(TimeConverter::timeToMinutes(c.seconds), c.minutes);
    EXPECT_EQ(TimeConverter::timeToDays(c.seconds), c.days);
    EXPECT_EQ(TimeConverter::timeToCuts(c.seconds), c.cuts);
  }
  // Padding is to two characters, and "-5" already has two. That is why -5 seconds reads
  // "00:00:-5" above.
  EXPECT_EQ(TimeConverter::toFormat(-5), "-5");
  EXPECT_EQ(TimeConverter::toFormat(7), "07");
}

// No table is set here, so the key itself stands in for the missing word. 30 hours make one whole
// day; the other 6 hours are dropped.
TEST_F(CoreUtilities, DurationWordsFallBackToTheirKeys) {
  EXPECT_EQ(TimeConverter::timeToCuts(0), TimeConverter::kZeroKey);
  EXPECT_EQ(TimeConverter::timeToDays(30 * 3600), std::string("1 ") + TimeConverter::kDaysKey);
}

TEST_F(CoreUtilities, DeviceInfoInOrderWithTheServerTime) {
  eng::Device::SetAppVersion("1.2.3");
  eng::Device::SetOperatingSystem("Android OS 13");
  eng::Device::SetModel("Pixel");
  EXPECT_EQ(DeviceInfo().GetDeviceInfo(), (RequestFields{{"appversion", "1.2.3"},
                                                         {"osVersion", "Android OS 13"},
                                                         {"deviceModel", "Pixel"},
                                                         {"calculatedDeviceTime", "0"}}));
  NetworkManager::SetQuickCheckOverride([] { return false; });
  UnixTime::instance()->serverTime = 1700000000;
  // A second DeviceInfo is built after the server time was set, and it carries that time as
  // decimal text in place of the earlier "0".
  EXPECT_EQ(*DeviceInfo().deviceInfo.Find("calculatedDeviceTime"), "1700000000");
}

TEST_F(CoreUtilities, LogPriorities) {
  struct Case {
    LogPriority prior;
    bool shown;
  };
  // The expected values are those of an Android build: its own priority, the mobile one and the
  // general one show, while the editor and iOS ones do not.
  for (const Case& c : {Case{LogPriority::EditorOnly, false}, Case{LogPriority::AndroidOnly, true},
                        Case{LogPriority::iOSOnly, false}, Case{LogPriority::MobileOnly, true},
                        Case{LogPriority::All, true}})
    EXPECT_EQ(DebugLogger::CanShowLog(c.prior), c.shown) << static_cast<int>(c.prior);
  // A number outside the named priorities must throw out_of_range with "prior" in its text.
  // Another exception type would pass this handler and fail the test.
  try {
    DebugLogger::CanShowLog(static_cast<LogPriority>(5));
    FAIL() << "no error for 5";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("prior"), std::string::npos);
  }
}

// A plain type with no engine object behind it, so the log prefix can only come from the type and
// the calling method.
struct Tower {
  void Report() const { DebugLogger::Log(this, "kicked"); }
};

TEST_F(CoreUtilities, DebugLinesNameTheObjectAndTheCallingMethod) {
  // The method reads TestBody because gtest puts the body of a test into a method of that name.
  DebugLogger::Log(nullptr, "hello");
  EXPECT_TRUE(LoggedAny("[null TestBody]:hello"));
  Tower().Report();
  EXPECT_TRUE(LoggedAny("[Tower Report]:kicked"));

  auto* go = eng::GameObject::Create("Storehouse");
  // The form with a priority prints the object's own name, "Storehouse".
  DebugLogger::Warning(go, "full", LogPriority::MobileOnly);
  EXPECT_TRUE(LoggedAny("[Storehouse TestBody]:full"));
  DebugLogger::Error(go, "hidden", LogPriority::iOSOnly);
  EXPECT_FALSE(LoggedAny("hidden"));
  // The plain form names the type even for engine objects.
  DebugLogger::Log(go, "plain");
  EXPECT_TRUE(LoggedAny("[GameObject TestBody]:plain"));

  // The template arguments hold "::", a comma and spaces of their own, none of which may be taken
  // for the start of the method name. The second signature has no class part at all.
  EXPECT_EQ(DebugLogger::MethodName("void sky::A<std::map<int, int> >::Save(int) const"), "Save");
  EXPECT_EQ(DebugLogger::MethodName("int main()"), "main");
}

TEST_F(CoreUtilities, ZipIsGzipInStandardBase64) {
  for (std::string text : {std::string(), std::string("{\"day\":1}"), std::string("Остров ✓ + / ="),
                           std::string(5000, 'a')}) {
    const std::string packed = LZip::Zip(text);
    // The standard alphabet uses "+" and "/", not the "-" and "_" of the URL variant, and a line
    // break would fail here too.
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto gz = eng::net::base64Decode(packed);
    ASSERT_TRUE(gz);
    // A gzip stream has a 10 byte header and an 8 byte trailer, so even the empty text packs to at
    // least 18 bytes. The check also guards the two reads below.
    ASSERT_GE(gz->size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>((*gz)[0]), 0x1f);  // the gzip magic
    EXPECT_EQ(static_cast<unsigned char>((*gz)[1]), 0x8b);
    EXPECT_EQ(eng::net::gzipDecompress(*gz), text);
  }
}

}  // namespace
}  // namespace sky::test
