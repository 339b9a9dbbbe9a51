#pragma once
// Small text helpers shared by the engine and the game.
#include <string>
#include <string_view>

namespace eng {

// ASCII lower case: file names, easing names and asset keys are ASCII, and the C locale's
// tolower would be a call per character.
inline std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace eng
