#pragma once
// The text table of the current language: key -> text, a missing key gives the key itself.
// A table is installed whole from code or from a flat JSON object such as assets/lang/en.json.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sky {

class Lang {
 public:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

  // Read-only view of the installed table.
  class LocaleDictionary {
   public:
    // The text of KEY, or KEY itself when the table lacks it.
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
  // True once a table has been installed.
  static bool IsReady();
  // The two-letter code of the installed table ("" before the first).
  static std::string GetCurrLanguage();

  // Replaces the table in one step; readers see the old or the new one, never a mix.
  static void SetTable(Table table, std::string code);
  // Installs a flat JSON object of key -> text. Members whose value is not a text are skipped.
  // False, logged, and the old table kept when TEXT is not such an object.
  static bool SetTableFromJson(std::string_view text, std::string code);
  // Forgets the table (IsReady false again).
  static void Clear();
};

}  // namespace sky
