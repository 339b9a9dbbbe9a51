#pragma once
// The text table of the current language: key -> text, a missing key gives the key itself.
// The language is the player's stored choice ("CurrentLanguage"), else the device's language; its
// table comes from the language's bundle (a bundle named by the two-letter code holding a language
// asset of the same name). A table can also be installed whole from code or a flat JSON object.
//
// "CurrentLanguage" is written only once the table of the asked-for language has been installed.
// When a language's table cannot be had the pick falls back to English for the run, so a missing
// bundle never leaves the start waiting for ever, nor overwrites the player's stored choice.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sky {

class AssetBundle;

class Lang {
 public:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  static constexpr const char* kStoredKey = "CurrentLanguage";
  static constexpr const char* kFallbackLanguage = "en";

  // Read-only view of the installed table.
  class LocaleDictionary {
   public:
    // The text of KEY, or KEY itself when the table lacks it. Before any table is installed the
    // loader's own windows are served from a small built-in table.
    std::string operator[](std::string_view key) const;
    bool ContainsKey(std::string_view key) const;
    // The text of KEY, or null.
    const std::string* Find(std::string_view key) const;
    std::size_t Count() const;

   private:
    friend class Lang;
    std::shared_ptr<const Table> table_;
  };

  static const LocaleDictionary& localeDictionary();
  // True once a table has been installed by the latest pick (or installed from code).
  static bool IsReady();
  // True when the latest pick found no table at all (its language nor the fallback); the next
  // pick clears it.
  static bool HasFailed();
  // The two-letter code of the picked language ("" before the first pick).
  static std::string GetCurrLanguage();

  // The ten language codes, each naming a language bundle.
  static const std::vector<std::string>& Codes();
  static bool IsKnownCode(std::string_view code);
  // The code of a device language name ("Ukrainian" -> "ru"); "en" for any other.
  static std::string CodeForDeviceLanguage(std::string_view deviceLanguage);

  // Picks the language and starts loading its table; CALLBACK runs once the table is installed.
  // CHOSEN, when given, is the player's new choice and wins over the stored one.
  static void PickLanguage(std::function<void()> callBack = {}, std::string chosen = {});
  // Installs the table from a language bundle. False, and nothing changed, when BUNDLE is null or
  // lacks the picked language's asset or that asset is not a table.
  static bool SetLang(const std::shared_ptr<AssetBundle>& bundle);

  // Replaces the table in one step; readers see the old or the new one, never a mix.
  static void SetTable(Table table, std::string code);
  // Installs a flat JSON object of key -> text. Members whose value is not a text are skipped.
  // False, logged, and the old table kept when TEXT is not such an object.
  static bool SetTableFromJson(std::string_view text, std::string code);
  // Reads a flat JSON object of key -> text into OUT; false, logged, when TEXT is not one.
  static bool ParseTable(std::string_view text, std::string_view what, Table& out);
  // Forgets the table (IsReady false again) and the pick.
  static void Clear();
};

// The data asset of one language, filled by the authoring import; nothing in the game calls it.
struct LanguageAsset {
  std::string name;
  Lang::Table localeDictionary;
  // Comma-separated lines "key,text"; a quoted text loses its quotes and its doubled quotes.
  void UpdateLanguage(std::string_view text);
};

}  // namespace sky
