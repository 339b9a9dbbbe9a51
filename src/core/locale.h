#pragma once
// The text formatter: a table key (or a plain text) and a list of values give the text shown to
// the player. "%s" takes a value that is not an integer, "%d" one that is; "[one|few|many]" holds
// the three forms of a counted word, each with a "%d". Without values the key's text comes back
// with its placeholders removed.
//
// The formatter never interprets a text as a format string: the text is cut into literal parts
// and placeholders first and values are only ever put into placeholders, so a text from a
// downloaded table, or a value holding "%s", can never crash it or be filled twice.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Locale : public eng::Component {
  SKY_COMPONENT(Locale)

 public:
  // Locale.__e of the game: a name with two leading underscores is reserved in C++.
  static std::string e_(std::string_view text);
  static std::string e_(std::string_view text, const std::vector<std::string>& p);

  // The plural form (0, 1 or 2) of an integer: 1, 21, 111 -> 0; 2, 24, 112 -> 1; 0, 5, 11..19, 25,
  // negative numbers -> 2.
  static int PluralForm(long long n);
  // The value as a 32-bit signed decimal number (white space around and a sign allowed).
  static std::optional<int> AsInteger(std::string_view value);
};

}  // namespace sky
