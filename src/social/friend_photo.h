#pragma once
// A friend's photo as every friend cell and panel fetches it: the link (plain or Base64) must be a
// web address (http or https), and a download larger than kMaxBytes or slower than kSeconds is
// dropped. Anything else leaves the fallback picture.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/gfx/image.h"

#include "engine/object.h"
#include "engine/routine.h"

namespace eng::ui {
class Texture;
}

namespace sky {

class FriendPhoto {
 public:
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr double kSeconds = 20;

  // Only web addresses are fetched: no files, no other schemes, nothing with blanks or control bytes.
  static bool IsWebLink(std::string_view url);
  // LINK as it is fetched: decoded when it passes the Base64 test.
  static std::string Address(const std::string& link);

  // Fetches the picture at LINK (plain or Base64) within MAXBYTES and SECONDS and hands it, decoded,
  // to SHOW; on any failure it logs why under WHAT and returns false. The transfer's completion
  // holds only a shared record, so the caller may be gone when it comes.
  static eng::Routine Fetch(std::string link, std::string what, std::size_t maxBytes, double seconds,
                            std::function<void(eng::gfx::Image)> show, bool* shown = nullptr);
  // Downloads the picture at LINK onto PHOTO under the picture name NAME. On any failure (logged)
  // PHOTO shows FALLBACK, or keeps its picture when FALLBACK is empty. The routine belongs to the
  // caller's component; a PHOTO gone by the end is left alone.
  static eng::Routine Download(eng::Handle<eng::ui::Texture> photo, std::string link, std::string name,
                               std::string fallback);
  // A friend cell's photo: the downloading placeholder while the picture at LINK comes, the
  // network's default avatar when it cannot.
  static eng::Routine ShowInCell(eng::Handle<eng::ui::Texture> photo, std::string link);
};

}  // namespace sky
