/*
 * Turns a text description of a bitmap font into a YAML font asset. Convert asks GetFontChars for
 * the parsed font, which reads the sheet size and character count with ReadNumber and passes the
 * rest of each "char" line to getCharData. That function uses ReadNumber as well and divides pixel
 * values by the sheet size to get texture coordinates. Nothing is kept between calls. A bad header
 * ends the conversion with an empty result, while a bad character line is logged and left out.
 */
#include <regex>
#include <sstream>
#include <stdexcept>

#include <yaml-cpp/yaml.h>

#include "engine/log.h"
#include "ui/font_text.h"

namespace sky {

namespace {
// Stream output drops trailing zeros, so 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string fmtFloat(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

std::string CharData::ToString() const {
  return "CharData: ID=" + std::to_string(ID) + ", X=" + fmtFloat(X) + ", Y=" + fmtFloat(Y) +
         ", uvWidth=" + fmtFloat(uvWidth) + ", uvHeight=" + fmtFloat(uvHeight) + ", Width=" + std::to_string(Width) +
         ", Height=" + std::to_string(Height) + ", Letter=" + Letter;
}

std::string FontChars::ToString() const {
  std::string out = "FontChars: CharCount=" + std::to_string(CharCount) + " TextWidth=" + std::to_string(TextWidth) +
                    " TextHeight=" + std::to_string(TextHeight) + "\n\n";
  for (const auto& c : Chars) out += c.ToString() + "\n";
  return out;
}

// A separator must follow the name at once, so looking for "x" passes over "xoffset=3" and goes on
// to "x=10". A minus sign does not match, so "x=-3" gives no number.
std::optional<long long> ConvertFnt::ReadNumber(std::string_view text, std::string_view name) {
  // NAME, then spaces or equals signs, an optional quote, digits and dots, an optional quote.
  std::string esc;
  // The name is meant literally, so characters with a meaning in a regex are escaped before it
  // joins the pattern.
  for (char c : name) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) esc += '\\';
    esc += c;
  }
  const std::regex re(esc + "[ =]+\"?([0-9.]+)\"?");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, re)) return std::nullopt;
  const std::string digits = m[1].str();
  // Only the digits before the first dot count: "12.75" gives 12, and ".5" leaves end at 0 and
  // gives nothing.
  std::size_t end = 0;
  while (end < digits.size() && digits[end] >= '0' && digits[end] <= '9') ++end;
  // Any number of 18 digits fits in a long long, whose largest value has 19, so std::stoll cannot
  // go out of range.
  if (end == 0 || end > 18) return std::nullopt;
  return std::stoll(digits.substr(0, end));
}

namespace {
// Both scales must be above zero because they are divisors; GetFontChars checks that first.
// Exceptions end here, so one unreadable line costs one character and not the whole font.
std::optional<CharData> getCharData(std::string_view line, float scaleW, float scaleH) {
  try {
    auto need = [&](std::string_view key) {
      // Throwing leaves at the first missing key, and the catch below logs which one it was.
      auto v = ConvertFnt::ReadNumber(line, key);
      if (!v) throw std::runtime_error("no \"" + std::string(key) + "\" in the line");
      return *v;
    };
    CharData c;
    c.ID = static_cast<int>(need("id"));
    const float x = static_cast<float>(need("x")), y = static_cast<float>(need("y"));
    c.Width = static_cast<int>(need("width"));
    c.Height = static_cast<int>(need("height"));
    const std::string text(line);
    std::smatch lm;
    // The letter is optional and stays empty when absent. It serves ToString; Convert does not
    // write it.
    if (std::regex_search(text, lm, std::regex("letter=\"([^\"]*)\""))) c.Letter = lm[1].str();
    c.uvWidth = c.Width / scaleW;
    c.uvHeight = c.Height / scaleH;
    c.X = x / scaleW;
    // Flips the vertical axis by measuring from the opposite edge. With scaleH 256, y 64 and
    // height 32, uvHeight is 0.125 and Y is 1 - (0.25 + 0.125) = 0.625.
    c.Y = 1 - (y / scaleH + c.uvHeight);
    return c;
  } catch (const std::exception& e) {
    eng::log::error(std::string("ConvertFnt.getCharData: ") + e.what());
    return std::nullopt;
  }
}
// The three header lines of a font object in the text font asset format.
constexpr const char* kFontHeader = "%YAML 1.1\n%TAG !sky! tag:sky.engine,2024:\n--- !sky!font\n";
constexpr const char* kShortFailure = "ConvertFnt.Convert: can't convert font file! Maybe incorrect format!";
}  // namespace

std::optional<FontChars> ConvertFnt::GetFontChars(std::string_view fnt) {
  try {
    FontChars font;
    const auto w = ReadNumber(fnt, "scaleW"), h = ReadNumber(fnt, "scaleH"), n = ReadNumber(fnt, "chars count");
    // Zero or negative sizes would spoil the divisions in getCharData, and the upper limit of
    // 1048576 keeps the casts to int in range.
    if (!w || !h || !n || *w <= 0 || *h <= 0 || *n <= 0 || *w > 1 << 20 || *h > 1 << 20) {
      eng::log::error(kShortFailure);
      return std::nullopt;
    }
    font.TextWidth = static_cast<int>(*w);
    font.TextHeight = static_cast<int>(*h);
    // This is the count the header states, capped at 1048576. It is not matched against Chars,
    // which is shorter when lines are skipped.
    font.CharCount = static_cast<int>(std::min<long long>(*n, 1 << 20));
    const std::string text(fnt);
    // A match takes everything up to the line break, so each character needs a line of its own.
    const std::regex charLine("char\\s([^\\n]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), charLine); it != std::sregex_iterator(); ++it) {
      // "chars count" is not a character: "char" must be followed by white space.
      if (auto c = getCharData((*it)[1].str(), static_cast<float>(font.TextWidth), static_cast<float>(font.TextHeight)))
        font.Chars.push_back(*c);
    }
    return font;
  } catch (const std::exception& e) {
    eng::log::error(std::string(kShortFailure) + " \n" + e.what());
    eng::log::error(kShortFailure);
    return std::nullopt;
  }
}

std::string ConvertFnt::Convert(std::string_view fnt) {
  const auto font = GetFontChars(fnt);
  if (!font) return "";
  YAML::Emitter out;
  out.SetDoublePrecision(7);
  out.SetFloatPrecision(7);
  out << YAML::BeginMap << YAML::Key << "Font" << YAML::Value << YAML::BeginMap;
  // The settings from here to the texture are constants; of the whole asset only characterRects
  // depends on the input.
  out << YAML::Key << "name" << YAML::Value << "testFont";
  out << YAML::Key << "fontSize" << YAML::Value << 0;
  out << YAML::Key << "asciiStartOffset" << YAML::Value << 0;
  out << YAML::Key << "kerning" << YAML::Value << 1;
  out << YAML::Key << "lineSpacing" << YAML::Value << 0.1;
  out << YAML::Key << "characterSpacing" << YAML::Value << 1;
  out << YAML::Key << "characterPadding" << YAML::Value << 0;
  out << YAML::Key << "pixelScale" << YAML::Value << 0.1;
  out << YAML::Key << "convertCase" << YAML::Value << 0;
  out << YAML::Key << "material" << YAML::Value << "";
  out << YAML::Key << "texture" << YAML::Value << "";
  out << YAML::Key << "characterRects" << YAML::Value << YAML::BeginSeq;
  for (const auto& c : font->Chars) {
    out << YAML::BeginMap;
    out << YAML::Key << "index" << YAML::Value << c.ID;
    out << YAML::Key << "uv" << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::Key << "x" << YAML::Value << c.X
        << YAML::Key << "y" << YAML::Value << c.Y << YAML::Key << "width" << YAML::Value << c.uvWidth << YAML::Key
        << "height" << YAML::Value << c.uvHeight << YAML::EndMap;
    // Every character gets the same unit rectangle; its pixel width and height reach the asset
    // only through the uv values.
    out << YAML::Key << "vert" << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::Key << "x" << YAML::Value << 0
        << YAML::Key << "y" << YAML::Value << 0 << YAML::Key << "width" << YAML::Value << 1 << YAML::Key << "height"
        << YAML::Value << -1 << YAML::EndMap;
    out << YAML::Key << "width" << YAML::Value << 1;
    out << YAML::Key << "flipped" << YAML::Value << false;
    out << YAML::EndMap;
  }
  out << YAML::EndSeq;
  out << YAML::Key << "kerningValues" << YAML::Value << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
  out << YAML::Key << "fontNames" << YAML::Value << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
  out << YAML::Key << "fallbackFonts" << YAML::Value << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
  out << YAML::EndMap << YAML::EndMap;
  // The emitter remembers an error instead of throwing, so one check after the last write covers
  // them all.
  if (!out.good()) {
    eng::log::error(std::string(kShortFailure) + " \n" + out.GetLastError());
    return "";
  }
  // The text behind c_str() belongs to the emitter, so it is copied into the result before the
  // emitter goes away.
  return std::string(kFontHeader) + out.c_str() + "\n";
}

}  // namespace sky
