// Renders our SVG art to PNG with librsvg, and packs rendered pictures into atlases.
//
//   art_builder picture --library assets/art/library --in cow.svg --out cow.png [--size WxH]
//       the picture's document with the shared library put in (compose.h), drawn at the size its
//       root element gives in pixels (width and height: whole numbers, no unit or "px"); with
//       --size, a W x H picture of the drawing as large as fits, in its middle: the same drawing
//       for a window's box (a unit in the shop)
//   art_builder atlas --name Materials --out DIR a.png b.png ...
//       DIR/Materials.png and DIR/Materials.json (the engine's atlas JSON), a sprite per picture,
//       named by its file name without extension
//
// A failure prints one line naming the file and exits 1, and leaves no half-written output.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compose.h"

namespace fs = std::filesystem;
using art::Failure;

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasPadding = 2;
constexpr int kMaxSide = 4096;

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Writes beside OUT and moves the file over it, so a reader never sees half a picture.
void writePng(cairo_surface_t* surface, const fs::path& out) {
  fs::create_directories(out.parent_path());
  const fs::path tmp = out.string() + ".tmp";
  if (cairo_surface_write_to_png(surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::error_code ec;
    fs::remove(tmp, ec);
    throw Failure("cannot write " + out.string());
  }
  fs::rename(tmp, out);
}

int wholePixels(double v, const fs::path& file, const char* what) {
  if (!(v >= 1) || v > kMaxSide || std::floor(v) != v)
    throw Failure(file.string() + ": the " + what + " of the root <svg> must be a whole number of pixels (1 to " +
                  std::to_string(kMaxSide) + ")");
  return static_cast<int>(v);
}

void renderPicture(const fs::path& libraryDir, const fs::path& in, const fs::path& out, int wantW, int wantH) {
  const art::Library library = art::ReadLibrary(libraryDir);
  const art::Composed composed = art::Compose(art::ReadText(in), library);
  const std::string& doc = composed.text;
  const std::vector<std::string> missing = art::MissingReferences(composed);
  if (!missing.empty()) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "#" : ", #") + m;
    throw Failure(in.string() + ": refers to " + list + ", which neither the picture nor the library defines");
  }
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
  if (!handle) {
    const std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Failure(in.string() + ": not a picture librsvg can read (" + why + ")");
  }
  struct HandleFree {
    RsvgHandle* h;
    ~HandleFree() { g_object_unref(h); }
  } keep{handle};
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
    throw Failure(in.string() + ": the root <svg> needs a width and a height in pixels");
  int width = wholePixels(w, in, "width");
  int height = wholePixels(h, in, "height");
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  if (wantW > 0) {
    // The drawing as large as fits the box, its proportions kept, in the middle.
    const double scale = std::min(static_cast<double>(wantW) / width, static_cast<double>(wantH) / height);
    viewport = {(wantW - width * scale) / 2, (wantH - height * scale) / 2, width * scale, height * scale};
    width = wantW;
    height = wantH;
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(surface.get());
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  if (!ok) {
    const std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Failure(in.string() + ": librsvg could not draw it (" + why + ")");
  }
  cairo_surface_flush(surface.get());
  writePng(surface.get(), out);
}

void buildAtlas(const std::string& name, const fs::path& outDir, const std::vector<fs::path>& inputs) {
  if (name.empty() || name.find_first_of("/\\.") != std::string::npos) throw Failure("bad atlas name \"" + name + "\"");
  std::vector<Surface> surfaces;
  std::vector<art::Piece> pieces;
  for (const fs::path& f : inputs) {
    Surface s(cairo_image_surface_create_from_png(f.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Failure("cannot read the picture " + f.string());
    pieces.push_back({f.stem().string(), cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get())});
    surfaces.push_back(std::move(s));
  }
  // Pack sorts by name; find each piece's surface by its name.
  std::vector<std::string> names;
  for (const art::Piece& p : pieces) names.push_back(p.name);
  const art::Packed packed = art::Pack(pieces, kAtlasWidth, kAtlasPadding);
  Surface atlas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, packed.width), std::max(1, packed.height)));
  cairo_t* cr = cairo_create(atlas.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  boost::json::object sprites;
  for (const art::Piece& p : packed.pieces) {
    const std::size_t i = static_cast<std::size_t>(std::find(names.begin(), names.end(), p.name) - names.begin());
    cairo_set_source_surface(cr, surfaces[i].get(), p.x, p.y);
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_fill(cr);
    sprites[p.name] = boost::json::object{{"x", p.x}, {"y", p.y}, {"w", p.w}, {"h", p.h}};
  }
  cairo_destroy(cr);
  cairo_surface_flush(atlas.get());
  writePng(atlas.get(), outDir / (name + ".png"));
  const boost::json::object doc{{"image", name + ".png"}, {"sprites", std::move(sprites)}};
  const std::string text = boost::json::serialize(doc) + "\n";
  const fs::path json = outDir / (name + ".json");
  const fs::path tmp = json.string() + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!o) throw Failure("cannot write " + json.string());
  }
  fs::rename(tmp, json);
}

int usage() {
  std::cerr << "usage: art_builder picture --library DIR --in FILE.svg --out FILE.png [--size WxH]\n"
               "       art_builder atlas --name NAME --out DIR PICTURE.png...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  std::string library, in, out, name, size;
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--library" && hasValue)
      library = argv[++i];
    else if (arg == "--in" && hasValue)
      in = argv[++i];
    else if (arg == "--out" && hasValue)
      out = argv[++i];
    else if (arg == "--name" && hasValue)
      name = argv[++i];
    else if (arg == "--size" && hasValue)
      size = argv[++i];
    else if (!arg.empty() && arg[0] != '-')
      inputs.emplace_back(arg);
    else
      return usage();
  }
  try {
    int wantW = 0, wantH = 0;
    if (!size.empty()) {
      char x = 0;
      std::istringstream ss(size);
      if (!(ss >> wantW >> x >> wantH) || x != 'x' || wantW < 1 || wantH < 1 || wantW > kMaxSide || wantH > kMaxSide)
        throw Failure("--size takes WIDTHxHEIGHT in pixels, not \"" + size + "\"");
    }
    if (mode == "picture" && !library.empty() && !in.empty() && !out.empty() && inputs.empty()) {
      renderPicture(library, in, out, wantW, wantH);
      return 0;
    }
    if (mode == "atlas" && !name.empty() && !out.empty()) {
      buildAtlas(name, out, inputs);
      return 0;
    }
    return usage();
  } catch (const std::exception& e) {
    std::cerr << "art_builder: " << e.what() << "\n";
  }
  return 1;
}
