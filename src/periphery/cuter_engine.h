#pragma once
// The sprite sheet cutter: a developer tool that cuts the frames of a sheet, as its animation data
// lists them, into pictures of one size, each frame placed by its offset from the middle.
// `tools/sprite_cutter` runs it from the command line; as a component it cuts its sheets at its
// first frame.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class CuterEngine : public eng::Component {
  SKY_COMPONENT(CuterEngine)

 public:
  // One frame of a sheet: its top-left corner (y from the top) and size in the sheet, and its
  // offset from the middle of the cut picture.
  struct Frame {
    int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
    bool operator==(const Frame&) const = default;
  };

  // The sheets by name: the sheet is SHEETFOLDER/name.png, its data DATAFOLDER/name.txt.
  std::vector<std::string> spritesToCut;
  // The size of every cut picture.
  int textureWidth = 0, textureHeight = 0;
  bool fromZero = false;  // kept with the tool's settings; the cut does not read it
  std::filesystem::path sheetFolder = "Assets/SpriteCuter";
  std::filesystem::path dataFolder = "Assets/SpriteCuter/AnimationData";
  std::filesystem::path outFolder = "Assets/SpriteCuter/AnimationCuts";

  // The frame records of a data file: its lines joined form a list of records whose keys stand
  // without quotes; a ".5" after a number is dropped. None (logged) when it is no such list.
  static std::optional<std::vector<Frame>> ParseAnimationData(std::string_view text);
  // The frames cut from SHEET into pictures of WIDTH x HEIGHT, transparent white around them. A frame
  // reaching outside the sheet is logged and cut to what lies inside; so is a frame placed past the
  // picture's edges.
  static std::vector<eng::gfx::Image> CutFrames(const eng::gfx::Image& sheet, const std::vector<Frame>& frames,
                                                int width, int height);
  // Cuts the sheet NAME (its picture and data file) into OUT/NAME<i>.png; false (logged) when the
  // sheet or its data cannot be read or a picture cannot be written (the ones before stay written).
  static bool CutSheet(const std::filesystem::path& sheetFile, const std::filesystem::path& dataFile,
                       const std::string& name, int width, int height, const std::filesystem::path& out);

  void Start() override;
};

}  // namespace sky
