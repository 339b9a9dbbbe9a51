/*
 * Checks the device facts the engine reports: language, version, screen and unique id. Device
 * keeps them in static state shared by the whole process, so the fixture resets it before and
 * after each test and points the id file into a temporary folder. Setters override what was
 * detected until the next Reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/device.h"
#include "support/scratch.h"

namespace {

using eng::Device;
using sky::test::LogCapture;
using sky::test::TempDir;

using sky::test::EnvVar;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::Reset();
    Device::SetUniqueIdFile(dir_.file("device-id"));
  }
  void TearDown() override { Device::Reset(); }
  TempDir dir_;
};

// Encoding and modifier do not matter, nor does a hyphen for the underscore or the case of "PL".
// For Chinese the region or the script decides. An empty locale means English, but an unlisted
// language gives "Unknown".
TEST(DeviceLanguage, LocaleNamesAsAPhoneReportsThem) {
  const std::pair<const char*, const char*> table[] = {
      {"ru_RU.UTF-8", "Russian"},   {"en_US.UTF-8", "English"}, {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},      {"nb_NO", "Norwegian"},     {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"}, {"zh_Hant_HK", "ChineseTraditional"},
      {"PL", "Polish"},             {"C", "English"},           {"POSIX", "English"},
      {"C.UTF-8", "English"},       {"", "English"},            {"xx_YY", "Unknown"},
  };
  for (const auto& [locale, name] : table) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;
}

TEST_F(DeviceTest, LanguageFollowsTheEnvironmentUntilSet) {
  // These can outrank LANG, so they are dealt with first to keep the settings of the machine
  // running the test out of the result.
  EnvVar language("LANGUAGE", nullptr), all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
  EnvVar lang("LANG", "ru_RU.UTF-8");
  Device::Reset();
  EXPECT_EQ(Device::Language(), "Russian");
  {
    EnvVar first("LANGUAGE", "fr:de");  // the first of the list wins over LANG
    Device::Reset();
    EXPECT_EQ(Device::Language(), "French");
  }
  Device::SetLanguage("Italian");
  EXPECT_EQ(Device::Language(), "Italian");
}

TEST_F(DeviceTest, DefaultsSettersAndReset) {
  EXPECT_EQ(Device::AppVersion(), "1.0.0");
  EXPECT_EQ(Device::ScreenWidth(), 720);
  EXPECT_EQ(Device::ScreenHeight(), 1280);
  EXPECT_EQ(Device::Dpi(), 320.f);
  EXPECT_FALSE(Device::OperatingSystem().empty());
  EXPECT_FALSE(Device::Model().empty());

  Device::SetAppVersion("2.3.4");
  Device::SetOperatingSystem("Android OS 13 / API-33");
  Device::SetModel("Phone X");
  Device::SetScreenSize(1080, 1920);
  Device::SetDpi(440);
  EXPECT_EQ(Device::AppVersion(), "2.3.4");
  EXPECT_EQ(Device::OperatingSystem(), "Android OS 13 / API-33");
  EXPECT_EQ(Device::Model(), "Phone X");
  // The diagonal of 1080 by 1920 is about 2202.9 pixels, and 2202.9 / 440 is about 5.007 inches. A
  // density of 0 gives 0 and no division by zero.
  EXPECT_NEAR(Device::ScreenDiagonalInches(), 5.006f, 0.001f);
  Device::SetDpi(0);
  EXPECT_EQ(Device::ScreenDiagonalInches(), 0.f);

  Device::Reset();
  EXPECT_EQ(Device::AppVersion(), "1.0.0");
  EXPECT_EQ(Device::ScreenWidth(), 720);
}

TEST_F(DeviceTest, UniqueIdIsMadeOnceAndKept) {
  const std::string id = Device::UniqueId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Device::UniqueId(), id);

  // A new run reads the same id back.
  Device::Reset();
  // Reset stands in for a restart, so the id has to come from the file.
  Device::SetUniqueIdFile(dir_.file("device-id"));
  EXPECT_EQ(Device::UniqueId(), id);

  // Another install has another id.
  Device::SetUniqueIdFile(dir_.file("other/device-id"));
  EXPECT_NE(Device::UniqueId(), id);

  Device::SetUniqueId("fixed-id");
  EXPECT_EQ(Device::UniqueId(), "fixed-id");
}

TEST_F(DeviceTest, ImplausibleIdFileIsReplaced) {
  // The last entry gives its length of 5 because a plain C string would end at the zero byte
  // inside it.
  for (const std::string& bad : {std::string("has spaces & \"quotes\""), std::string(""),
                                std::string(200, 'a'), std::string("uid\0x", 5)}) {
    std::ofstream(dir_.file("device-id"), std::ios::binary | std::ios::trunc) << bad;
    Device::SetUniqueIdFile(dir_.file("device-id"));
    // Made anew in each round, so a warning from an earlier bad file cannot satisfy the check.
    LogCapture logs;
    const std::string id = Device::UniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(logs.has(eng::log::Level::Warning, "device-id"));
    // Naming the file again drops the id held in memory, so the next call has to read it from
    // disk.
    Device::SetUniqueIdFile(dir_.file("device-id"));
    EXPECT_EQ(Device::UniqueId(), id);  // the new id was written
  }
}

}  // namespace
