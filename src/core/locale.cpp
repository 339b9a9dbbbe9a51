/*
 * Looks a text up in the language table and puts values into it. The text is split into plain
 * pieces and plural groups, each piece is scanned into tokens, and values turn placeholder tokens
 * into Value tokens, working left to right. Joining the tokens gives the result. Since filled
 * tokens are never scanned again, a value's own "%d" or brackets stay as they are.
 */
#include "core/locale.h"

#include <algorithm>
#include <climits>

#include "core/lang.h"

namespace sky {
namespace {

// S and D are open placeholders with an empty text; filling one turns it into a Value, which no
// later search matches.
struct Token {
  enum Kind { Literal, Value, S, D } kind;
  std::string text;  // for Literal and Value
};
using Tokens = std::vector<Token>;

// Literal parts and the "%s" / "%d" placeholders between them, left to right.
void scan(std::string_view piece, Tokens& out) {
  // START is the first character not yet put into a token. "a%sb" gives Literal "a", S, Literal
  // "b"; a "%" before any other character, or at the very end, stays literal.
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
    if (piece[i] != '%' || (piece[i + 1] != 's' && piece[i + 1] != 'd')) continue;
    if (i > start) out.push_back({Token::Literal, std::string(piece.substr(start, i - start))});
    out.push_back({piece[i + 1] == 's' ? Token::S : Token::D, {}});
    start = i + 2;
    ++i;
  }
  if (start < piece.size()) out.push_back({Token::Literal, std::string(piece.substr(start))});
}

// FROM limits the search to tokens of the current piece, so a value can't land in an earlier one.
bool fillFirst(Tokens& tokens, std::size_t from, Token::Kind kind, const std::string& value) {
  for (std::size_t i = from; i < tokens.size(); ++i)
    if (tokens[i].kind == kind) {
      tokens[i] = {Token::Value, value};
      return true;
    }
  return false;
}

bool hasSlot(const Tokens& tokens, std::size_t from) {
  for (std::size_t i = from; i < tokens.size(); ++i)
    if (tokens[i].kind == Token::S || tokens[i].kind == Token::D) return true;
  return false;
}

struct Piece {
  std::string_view text;
  bool group;  // a "[...]" plural group
};

// The split by "(\[.*\])": on each line a group runs from its first "[" to its last "]".
std::vector<Piece> split(std::string_view text) {
  // Two groups on one line merge: "[a|b] or [c|d]" is a single group. Plain pieces may span lines,
  // and the last piece is always plain, though it may be empty.
  std::vector<Piece> pieces;
  std::size_t pieceStart = 0;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    const std::size_t open = line.find('[');
    const std::size_t close = line.rfind(']');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
      const std::size_t a = lineStart + open;
      const std::size_t b = lineStart + close + 1;
      pieces.push_back({text.substr(pieceStart, a - pieceStart), false});
      pieces.push_back({text.substr(a, b - a), true});
      pieceStart = b;
    }
    lineStart = lineEnd + 1;
  }
  pieces.push_back({text.substr(pieceStart), false});
  return pieces;
}

std::vector<std::string_view> forms(std::string_view group) {
  std::vector<std::string_view> out;
  // Needs both brackets, which split guarantees. "[]" gives one empty form, so the result is never
  // empty and the caller may subtract 1 from its size.
  std::string_view inner = group.substr(1, group.size() - 2);
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = inner.find('|', start);
    out.push_back(inner.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

std::string removePlaceholders(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd')) {
      ++i;
      continue;
    }
    out += text[i];
  }
  // Only spaces at the ends go: "Get %d wood" keeps two spaces in the middle.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<int> Locale::AsInteger(std::string_view value) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  long long n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Stopping here keeps N from overflowing on long digit runs. The extra 1 lets 2147483648
    // through for the minus sign; without the sign the range check below rejects it.
    if (n > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n < INT_MIN || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

int Locale::PluralForm(long long n) {
  // The remainder of a negative number is zero or negative, so it falls through to 2.
  const long long d = n % 10;
  const bool teen = n >= 11 && n <= 19;
  if (d == 1) return teen ? 2 : 0;
  if (d >= 2 && d <= 4) return teen ? 2 : 1;
  return 2;
}

std::string Locale::e_(std::string_view text) {
  if (const std::string* found = Lang::localeDictionary().Find(text)) return removePlaceholders(*found);
  return std::string(text);
}

std::string Locale::e_(std::string_view text, const std::vector<std::string>& p) {
  const std::string* found = Lang::localeDictionary().Find(text);
  // The pieces are views into this copy, so it must live through the loop.
  const std::string source = found ? *found : std::string(text);

  Tokens tokens;
  std::size_t index = 0;
  for (const Piece& piece : split(source)) {
    const std::size_t from = tokens.size();
    if (!piece.group) {
      scan(piece.text, tokens);
      // Each value is used up even when this piece has no open placeholder of its kind. "%s: %d"
      // with "Ann" and "3" gives "Ann: 3".
      while (index < p.size() && hasSlot(tokens, from)) {
        const std::string& value = p[index++];
        fillFirst(tokens, from, AsInteger(value) ? Token::D : Token::S, value);
      }
      continue;
    }
    if (index >= p.size()) {
      scan(piece.text, tokens);
      continue;
    }
    const std::string& value = p[index++];
    const auto n = AsInteger(value);
    if (!n) {
      scan(piece.text, tokens);
      continue;
    }
    const auto all = forms(piece.text);
    // A group with fewer forms uses its last one: 5 asks for form 2, and "[%d day|%d days]" gives
    // "5 days".
    const std::size_t form = std::min<std::size_t>(static_cast<std::size_t>(PluralForm(*n)), all.size() - 1);
    scan(all[form], tokens);
    fillFirst(tokens, from, Token::D, value);
  }
  // Leftover values search from the first token and their kind no longer counts; one value can
  // fill both a "%d" and a "%s".
  for (; index < p.size(); ++index) {
    fillFirst(tokens, 0, Token::D, p[index]);
    fillFirst(tokens, 0, Token::S, p[index]);
  }

  std::string out;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Token::Literal:
      case Token::Value: out += t.text; break;
      case Token::S: out += "%s"; break;
      case Token::D: out += "%d"; break;
    }
  }
  return out;
}

}  // namespace sky
