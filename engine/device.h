#pragma once
// Device and application facts as a phone engine reports them. Every value can be set
// (tests, local play); Reset() returns to the values found on this machine.
#include <string>
#include <string_view>

namespace eng {

class Device {
 public:
  // Stable per install: read from the id file, or generated once (32 hex digits) and
  // written there. The file defaults to "device-id" beside the preference store.
  static std::string UniqueId();
  static void SetUniqueId(std::string id);
  static void SetUniqueIdFile(std::string path);
  static std::string UniqueIdFile();

  static std::string AppVersion();  // "1.0.0" unless set
  static void SetAppVersion(std::string version);

  // "Linux 6.1.0-18-amd64 / x86_64" style text from uname unless set.
  static std::string OperatingSystem();
  static void SetOperatingSystem(std::string text);

  // The machine's vendor and product names when the system tells them, else "PC <arch>".
  static std::string Model();
  static void SetModel(std::string text);

  // A language name such as "English" or "Russian" ("Unknown" for a language without a
  // name here), from LANGUAGE / LC_ALL / LC_MESSAGES / LANG unless set.
  static std::string Language();
  static void SetLanguage(std::string name);
  // The language name of a locale text: "ru_RU.UTF-8" -> "Russian", "C" -> "English".
  static std::string LanguageFromLocale(std::string_view locale);

  static int ScreenWidth();   // 720 unless set
  static int ScreenHeight();  // 1280 unless set
  static void SetScreenSize(int width, int height);
  static float Dpi();  // 320 unless set
  static void SetDpi(float dpi);
  // sqrt(w*w + h*h) / dpi; 0 when the dpi is unknown (0 or less).
  static float ScreenDiagonalInches();

  static void Reset();
};

}  // namespace eng
