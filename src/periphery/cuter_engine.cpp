/*
 * Turns a sprite sheet and its loosely written frame list into separate PNG pictures of one size.
 * Start walks the sheet names and hands each to CutSheet, which loads both inputs, has
 * ParseAnimationData repair and read the list, lets CutFrames copy the pixels, and then saves the
 * results. Nothing is written until the sheet and the whole list have been read.
 */
#include "periphery/cuter_engine.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace {

// The search resumes behind the inserted text; otherwise replacing ox by a quoted "ox" would find
// its own result again and not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::optional<std::vector<CuterEngine::Frame>> CuterEngine::ParseAnimationData(std::string_view data) {
  std::string text;
  for (char c : data)
    if (c != '\n' && c != '\r') text += c;
  // The offset keys must be quoted before the single letters. Once "ox" has its quotes, the
  // pattern x: no longer matches inside it; the other way round, ox: would become o"x":.
  replaceAll(text, "ox", "\"ox\"");
  replaceAll(text, "oy", "\"oy\"");
  for (const char* key : {"x", "y", "w", "h"})
    replaceAll(text, std::string(key) + ":", "\"" + std::string(key) + "\":");
  // Cuts half pixels towards zero, as frames are whole numbers: -5.5 becomes -5 and 12.5 becomes
  // 12.
  replaceAll(text, ".5", "");
  eng::log::info(text);
  const auto parsed = eng::json::parseOrLog(text, "animation data");
  if (!parsed || !parsed->is_array()) {
    if (parsed) eng::log::error("CuterEngine: the animation data is no list of frames");
    return std::nullopt;
  }
  std::vector<Frame> frames;
  for (const boost::json::value& r : parsed->as_array()) {
    // One bad entry rejects the whole list, so the picture numbers cannot shift against the
    // frames.
    if (!r.is_object()) {
      eng::log::error("CuterEngine: a frame of the animation data is no record");
      return std::nullopt;
    }
    frames.push_back({eng::json::getInt(r, "x"), eng::json::getInt(r, "y"), eng::json::getInt(r, "w"),
                      eng::json::getInt(r, "h"), eng::json::getInt(r, "ox"), eng::json::getInt(r, "oy")});
  }
  return frames;
}

std::vector<eng::gfx::Image> CuterEngine::CutFrames(const eng::gfx::Image& sheet, const std::vector<Frame>& frames,
                                                    int width, int height) {
  std::vector<eng::gfx::Image> out;
  // A negative size counts as 0 and gives empty pictures.
  const int w = std::max(0, width), h = std::max(0, height);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    eng::gfx::Image picture(w, h);
    picture.fill({255, 255, 255, 0});
    // The block's top row in the picture: the frame's bottom stands oy below the middle.
    const int left = f.ox + w / 2;
    // The frame height cancels out, leaving h - h / 2 + oy: with h 100 and oy -30 the block starts
    // at row 20, however tall the frame is.
    const int top = h - (h / 2 - f.h - f.oy) - f.h;
    bool clipped = false;
    for (int row = 0; row < f.h; ++row)
      for (int col = 0; col < f.w; ++col) {
        const int sx = f.x + col, sy = f.y + row, dx = left + col, dy = top + row;
        // Source and target are tested for each pixel, so a frame partly outside still yields its
        // valid part, and one warning is logged per frame rather than per pixel.
        if (sx < 0 || sy < 0 || sx >= sheet.width() || sy >= sheet.height() || dx < 0 || dy < 0 || dx >= w ||
            dy >= h) {
          clipped = true;
          continue;
        }
        picture.row(dy)[dx] = sheet.row(sy)[sx];
      }
    if (clipped)
      eng::log::warning("CuterEngine: frame " + std::to_string(i) + " reaches past the sheet or the picture; cut to what fits");
    out.push_back(std::move(picture));
  }
  return out;
}

bool CuterEngine::CutSheet(const std::filesystem::path& sheetFile, const std::filesystem::path& dataFile,
                           const std::string& name, int width, int height, const std::filesystem::path& out) {
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) {
    eng::log::error("CuterEngine: no animation data " + dataFile.string());
    return false;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto sheet = eng::gfx::loadImage(sheetFile);
  if (!sheet) return false;
  const auto frames = ParseAnimationData(data);
  if (!frames) return false;
  const std::vector<eng::gfx::Image> pictures = CutFrames(*sheet, *frames, width, height);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (!eng::gfx::savePng(pictures[i], out / (name + std::to_string(i) + ".png"))) return false;
    eng::log::info("Complete");
  }
  return true;
}

// The first sheet that fails ends the run, so "Finish CUT" in the log means that all listed sheets
// were cut.
void CuterEngine::Start() {
  for (const std::string& name : spritesToCut)
    if (!CutSheet(sheetFolder / (name + ".png"), dataFolder / (name + ".txt"), name, textureWidth, textureHeight,
                  outFolder))
      return;
  eng::log::info("Finish CUT");
}

}  // namespace sky
