#pragma once
// The composition step of our art: a picture's SVG file may use the shapes, gradients and colour
// classes of the shared library (assets/art/library/) by id or class, as if they were its own. The
// builder puts the library into the picture's document, checks that every "#id" it refers to is
// defined, and packs rendered pictures into atlases. Rendering itself is librsvg's (main.cpp).
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file's whole text; throws when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// The shared library: the inner content of its .svg files and its .css files as one style sheet,
// in file-name order.
struct Library {
  std::string content;
  std::vector<std::filesystem::path> files;
};

Library ReadLibrary(const std::filesystem::path& dir);

// A picture's document with the library placed right after its root <svg ...> start tag, and
// where the library lies in it.
struct Composed {
  std::string text;
  std::size_t libraryBegin = 0, libraryEnd = 0;
};
// Throws when PICTURE has no <svg> root element with content.
Composed Compose(std::string_view picture, const Library& library);

// The ids the picture draws with ("#id" in an href, "url(#id)" in a paint, followed through what
// they refer to) that the document does not define, sorted. Library shapes the picture does not
// use are not followed, so a library shape may use an id that each picture defines for it (the
// crop a field's rows repeat). librsvg draws a dangling reference as nothing; the builder refuses
// it instead. Throws on a document whose elements do not nest or that defines an id twice.
std::vector<std::string> MissingReferences(const Composed& document);

// Atlas packing: pictures placed in rows, tallest first, PADDING pixels apart, in a picture at
// most MAXWIDTH wide. Deterministic for the same input.
struct Piece {
  std::string name;
  int w = 0, h = 0;
  int x = 0, y = 0;  // set by Pack
};
struct Packed {
  std::vector<Piece> pieces;  // in name order
  int width = 0, height = 0;
};
Packed Pack(std::vector<Piece> pieces, int maxWidth, int padding);

}  // namespace art
