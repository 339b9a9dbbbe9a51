#pragma once
// Tools for world texts: the style floating texts are made with (FontText), an eight-copy outline
// (FontOutline), and the converter of bitmap-font descriptions into the text font asset (ConvertFnt).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TextMesh;

class FontText {
 public:
  static FontText& instance();
  eng::Color color = eng::Color::white();
  int fontSize = 140;
  void SetColorText(eng::Color c) { color = c; }
  void SetFontSizeText(int size) { fontSize = size; }
  void SetTextParams(eng::Color c, int size) {
    color = c;
    fontSize = size;
  }
  void ResetTextParams() { SetTextParams(eng::Color::white(), 140); }
};

class FontOutline : public eng::Component {
  SKY_COMPONENT(FontOutline)
 public:
  float pixelSize = 1;
  eng::Color outlineColor = eng::Color::black();
  bool resolutionDependant = false;
  int doubleResolution = 1024;
  eng::Handle<TextMesh> textMesh;

  // The outline offset in pixels for a screen of this size.
  float OffsetPixels(int screenWidth, int screenHeight) const;
  // Screen direction of outline copy I.
  static eng::Vec2 Direction(int i);
  void UpdateFont();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

struct CharData {
  int ID = 0;
  float X = 0, Y = 0;
  int Width = 0, Height = 0;
  float uvWidth = 0, uvHeight = 0;
  std::string Letter;
  std::string ToString() const;
};

struct FontChars {
  int CharCount = 0;
  int TextWidth = 0;
  int TextHeight = 0;
  std::vector<CharData> Chars;
  std::string ToString() const;
};

class ConvertFnt {
 public:
  // The description text in, the font asset (YAML) out; "" on failure (logged).
  static std::string Convert(std::string_view fnt);
  // The characters of a description with texture coordinates; none on failure (logged).
  static std::optional<FontChars> GetFontChars(std::string_view fnt);
  // The first whole number after NAME followed by spaces or "=" and an optional quote.
  static std::optional<long long> ReadNumber(std::string_view text, std::string_view name);
};

}  // namespace sky
