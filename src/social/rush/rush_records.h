#pragma once
// The rush's two friend records in the key-value store: "RushChoosedFriends" (a friend's social key
// to the card chosen for that friend) and "RushCooldownFriends" (a social key to the Unix time the
// friend's card flew). Each is a JSON object text of whole numbers, kept in its stored order.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

class RushRecord {
 public:
  static constexpr const char* kChosen = "RushChoosedFriends";
  static constexpr const char* kCooldown = "RushCooldownFriends";

  // The record under KEY; absent reads empty. A stored text that is not a JSON object of whole
  // numbers (32-bit) reads empty too, with a log line, and is rewritten at its next change.
  static RushRecord Load(const char* key);
  // Written back under KEY in the JSON writer's form.
  void Save(const char* key) const;

  std::optional<int> Get(const std::string& name) const;
  // Replaces the entry of NAME where it stands, or adds it at the end.
  void Set(const std::string& name, int value);
  bool Erase(const std::string& name);
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, int>> entries_;
};

}  // namespace sky
