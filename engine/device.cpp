/*
 * Answers questions about the machine and the application from one process-wide record behind a
 * mutex. The operating system, model, language and unique id are looked up on first use and then
 * kept, so a value set beforehand wins and spares the lookup. The unique id is also stored in a
 * file, through which a later run finds it again. Screen width and height are atomics that can be
 * read without the lock. Reset empties the record, and the next getter looks at the machine again.
 */
#include "engine/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <optional>
#include <random>

#include "engine/log.h"
#include "engine/store.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

struct DeviceState {
  std::mutex mutex;
  // Empty means not looked up or set yet. For idFile it stands for the default path, for
  // appVersion the fixed default text.
  std::optional<std::string> uniqueId, idFile, appVersion, os, model, language;
  // Read for every point the cameras map to the screen, so without the lock.
  std::atomic<int> width{720}, height{1280};
  float dpi = 320.f;
};

// A local static is built on the first call, and safely so when threads race to it, so this also
// works during the start-up of other statics.
DeviceState& deviceState() {
  static DeviceState s;
  return s;
}

std::string trimmed(std::string s) {
  const char* ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  // Text of nothing but whitespace ends here, since substr would throw on npos. For " ab\n" b is 1
  // and the last kept character is at 2, giving a length of 2.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Reads at most the first 256 bytes. A file that cannot be opened gives the same empty text as a
// blank one.
std::string readSmallFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::string s(256, '\0');
  in.read(s.data(), static_cast<std::streamsize>(s.size()));
  // A file shorter than the buffer puts the stream in a failed state, yet gcount still tells how
  // many bytes arrived.
  s.resize(static_cast<size_t>(in.gcount()));
  return trimmed(s);
}

// An id read from disk goes into every server request, so only plain ids are taken.
bool plausibleId(const std::string& id) {
  // The 128 limit lies below the 256 bytes readSmallFile takes.
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Four 32-bit draws give eight hex digits each, lowest four bits first: 0x12345678 becomes
// "87654321".
std::string newId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t r = rd();
    for (int k = 0; k < 8; ++k, r >>= 4) id += hex[r & 15];
  }
  return id;
}

bool writeAtomically(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // An error here is not looked at, because opening the temporary file below then fails and
  // reports it.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // The temporary file lies in the target's own directory, so the rename stays on one file system
  // and readers never meet a half-written file. The process id keeps two running programs from
  // writing to the same one.
  const fs::path tmp = file.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text << '\n';
    // Flushing before the test brings a full disk to light here; the destructor would swallow the
    // error.
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

std::string defaultIdFile() {
  return (fs::path(Prefs::DefaultPath()).parent_path() / "device-id").string();
}

std::string unameText() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown OS";
  return std::string(u.sysname) + " " + u.release + " / " + u.machine;
}

std::string machineModel() {
  const std::string vendor = readSmallFile("/sys/class/dmi/id/sys_vendor");
  const std::string product = readSmallFile("/sys/class/dmi/id/product_name");
  std::string model = vendor;
  // The space goes in only after a vendor: "Acme" and "X1" give "Acme X1", a lone product stays
  // "X1".
  if (!product.empty()) model += (model.empty() ? "" : " ") + product;
  if (!model.empty()) return model;
  utsname u{};
  return std::string("PC ") + (uname(&u) == 0 ? u.machine : "unknown");
}

std::string localeFromEnvironment() {
  if (const char* l = std::getenv("LANGUAGE"); l && l[0]) {
    std::string first(l);
    // LANGUAGE may list several choices by preference: "de:en" gives "de". An empty first entry,
    // as in ":en", falls through to the locale variables.
    first = first.substr(0, first.find(':'));
    if (!first.empty()) return first;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && v[0]) return v;
  return "C";
}

}  // namespace

std::string Device::UniqueId() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  if (s.uniqueId) return *s.uniqueId;
  // UniqueIdFile() would give the same path but takes the mutex, which is already held here and is
  // not recursive.
  const std::string file = s.idFile.value_or(defaultIdFile());
  std::error_code ec;
  // A missing file is the normal first run and passes without a warning.
  if (fs::exists(file, ec)) {
    std::string id = readSmallFile(file);
    if (plausibleId(id)) {
      s.uniqueId = id;
      return id;
    }
    log::warning("Device id file " + file + " does not hold a valid id; making a new one");
  }
  // Kept in memory before the write, so later calls return this id even when the disk refuses it.
  s.uniqueId = newId();
  if (!writeAtomically(file, *s.uniqueId))
    log::warning("Device id could not be written to " + file + "; it lasts for this run only");
  return *s.uniqueId;
}

// Changes memory only: the id file stays as it is, and SetUniqueIdFile or Reset drops the id set
// here.
void Device::SetUniqueId(std::string id) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.uniqueId = std::move(id);
}

void Device::SetUniqueIdFile(std::string path) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.idFile = std::move(path);
  // The id in memory belonged to the former file. A caller who sets both must therefore set the
  // file first.
  s.uniqueId.reset();
}

std::string Device::UniqueIdFile() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  return s.idFile.value_or(defaultIdFile());
}

std::string Device::AppVersion() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  return s.appVersion.value_or("1.0.0");
}
void Device::SetAppVersion(std::string version) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.appVersion = std::move(version);
}

std::string Device::OperatingSystem() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  if (!s.os) s.os = unameText();
  return *s.os;
}
void Device::SetOperatingSystem(std::string text) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.os = std::move(text);
}

std::string Device::Model() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  if (!s.model) s.model = machineModel();
  return *s.model;
}
void Device::SetModel(std::string text) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.model = std::move(text);
}

std::string Device::Language() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  // LanguageFromLocale takes no lock, so it can be called while the mutex is held.
  if (!s.language) s.language = LanguageFromLocale(localeFromEnvironment());
  return *s.language;
}
void Device::SetLanguage(std::string name) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.language = std::move(name);
}

std::string Device::LanguageFromLocale(std::string_view locale) {
  // "ll_RR.encoding@modifier", or "ll-RR" as some systems write it.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // The encoding is already cut off, so "C.UTF-8" arrives as "C".
  if (locale.empty() || locale == "C" || locale == "POSIX") return "English";
  const auto sep = locale.find_first_of("_-");
  std::string code(locale.substr(0, sep));
  // Without the npos test, npos + 1 would wrap to 0 and the whole locale would pass as the region.
  std::string region(sep == std::string_view::npos ? "" : locale.substr(sep + 1));
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (code == "zh") {
    // The region starts after the first separator, so "zh-Hant-TW" gives "Hant-TW" and matches by
    // its prefix. A bare "zh" counts as simplified.
    const bool traditional = region == "TW" || region == "HK" || region == "MO" ||
                             region.rfind("Hant", 0) == 0;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> names[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
      {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
      {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
      {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},
      {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
      {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
      {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
  };
  for (const auto& [c, name] : names)
    if (code == c) return name;
  return "Unknown";
}

// Relaxed order is enough, as no other data is published through these numbers.
int Device::ScreenWidth() { return deviceState().width.load(std::memory_order_relaxed); }
int Device::ScreenHeight() { return deviceState().height.load(std::memory_order_relaxed); }
void Device::SetScreenSize(int width, int height) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.width = width;
  s.height = height;
}
float Device::Dpi() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  return s.dpi;
}
void Device::SetDpi(float dpi) {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.dpi = dpi;
}

float Device::ScreenDiagonalInches() {
  DeviceState& s = deviceState();
  // The setters hold the same lock, so size and dpi are never caught halfway through a change.
  std::lock_guard lock(s.mutex);
  // Written as a negation so that a NaN dpi also gives 0.
  if (!(s.dpi > 0.f)) return 0.f;
  // Doubles keep the squares from overflowing an int. The defaults give sqrt(720² + 1280²) / 320,
  // about 4.59 inches.
  const double w = s.width, h = s.height;
  return static_cast<float>(std::sqrt(w * w + h * h) / s.dpi);
}

// The id file is not deleted, so the next UniqueId reads a valid id back from the default path.
// The screen numbers repeat the initial values in DeviceState and must change together with them.
void Device::Reset() {
  DeviceState& s = deviceState();
  std::lock_guard lock(s.mutex);
  s.uniqueId.reset();
  s.idFile.reset();
  s.appVersion.reset();
  s.os.reset();
  s.model.reset();
  s.language.reset();
  s.width = 720;
  s.height = 1280;
  s.dpi = 320.f;
}

}  // namespace eng
