/*
 * Splits text with bracketed codes into runs of one look each, and converts between UTF-8 and code
 * points. parseMarkup keeps a stack of colours and a set of style switches; each recognised code
 * updates them, and a change of look closes the run gathered so far. Brackets that form no known
 * code stay in the text. stripMarkup joins the text of the same runs, so it drops exactly the
 * codes that parseMarkup acts on or ignores.
 */
#include <optional>

#include "engine/gfx/text.h"

namespace eng::gfx {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits leave alpha at 1: "FF8000" gives 1, 128 / 255 (about 0.5), 0 and 1. Any other length
// or a non-hex character gives nullopt, which lets the caller try the text as another code.
std::optional<Color> parseHexColor(std::string_view s) {
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  float ch[4] = {0, 0, 0, 1};
  for (std::size_t k = 0; k < s.size() / 2; ++k) {
    int hi = hexDigit(s[2 * k]), lo = hexDigit(s[2 * k + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

struct SpanLook {
  Color color = Color::white();
  bool ignoreTint = false, bold = false, italic = false, underline = false, strike = false;
  bool operator==(const SpanLook&) const = default;
};

}  // namespace

std::vector<MarkupSpan> parseMarkup(std::string_view text) {
  std::vector<MarkupSpan> out;
  // The bottom white entry is never popped, so colors.back() is valid even after surplus "[-]"
  // codes.
  std::vector<Color> colors{Color::white()};
  SpanLook look;
  std::string cur;
  // look is the state after the latest code, curLook the one that the text in cur was gathered
  // under.
  SpanLook curLook = look;

  auto flush = [&] {
    if (cur.empty()) return;
    MarkupSpan s{cur, curLook.color, curLook.ignoreTint, curLook.bold, curLook.italic, curLook.underline,
                 curLook.strike};
    cur.clear();
    if (!out.empty()) {
      MarkupSpan& last = out.back();
      std::string text = std::move(s.text);
      // Giving s the text of the last span makes the comparison depend on the look alone. In
      // "a[b][/b]b" no text falls between the codes, so "b" joins "a" in one span.
      s.text = last.text;
      if (s == last) {  // a code that changed the look and changed it back
        last.text += text;
        return;
      }
      s.text = std::move(text);
    }
    out.push_back(std::move(s));
  };
  // Must run after each known code and before more text is gathered, or the earlier text would
  // take the new look.
  auto apply = [&] {
    look.color = colors.back();
    if (look == curLook) return;
    flush();
    curLook = look;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '[') {
      std::size_t close = text.find(']', i + 1);
      // Codes are short; a far bracket belongs to ordinary text.
      if (close != std::string_view::npos && close - i <= 64) {
        std::string_view code = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (code == "-") {
          if (colors.size() > 1) colors.pop_back();
        } else if (auto c = parseHexColor(code)) {
          // A six-digit colour inherits the alpha in force: after "[FF000080]", "[00FF00]" is
          // green at alpha 128 / 255.
          if (code.size() == 6) c->a = colors.back().a;
          colors.push_back(*c);
        } else if (code == "c") {
          look.ignoreTint = true;
        } else if (code == "/c") {
          look.ignoreTint = false;
        } else if (code == "b" || code == "/b") {
          // Styles are switches, not a stack: one "[/b]" ends bold however many "[b]" came before.
          look.bold = code == "b";
        } else if (code == "i" || code == "/i") {
          look.italic = code == "i";
        } else if (code == "u" || code == "/u") {
          look.underline = code == "u";
        } else if (code == "s" || code == "/s") {
          look.strike = code == "s";
        } else if (code == "sub" || code == "/sub" || code == "sup" || code == "/sup" || code == "/url" ||
                   code.substr(0, 4) == "url=") {
          // read and dropped
        } else {
          known = false;
        }
        if (known) {
          apply();
          i = close + 1;
          continue;
        }
      }
    }
    // Only the bracket itself is kept for an unknown code, and scanning resumes right behind it.
    // So in "[x[b]" the inner "[b]" still takes effect.
    cur.push_back(ch);
    ++i;
  }
  flush();
  return out;
}

std::string stripMarkup(std::string_view text) {
  std::string out;
  for (const auto& s : parseMarkup(text)) out += s.text;
  return out;
}

// Each malformed byte becomes one U+FFFD, so decoding does not stop on bad input.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) {
        ok = false;
        break;
      }
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      // Skips one byte only, so a valid character after a broken sequence survives: E2 82 41 gives
      // U+FFFD, U+FFFD, "A".
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp > 0x10FFFF ? 0xFFFD : cp);
    i += extra + 1;
  }
  return out;
}

// Expects cp to be at most 0x10FFFF, as decodeUtf8 delivers. U+20AC takes the three-byte branch
// and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace eng::gfx
