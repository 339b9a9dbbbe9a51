/*
 * Turns a friend's photo link into a picture on a texture. ShowInCell puts up the placeholder and
 * picks the fallback, Download ties either the fetched picture or that fallback to one texture,
 * and Fetch checks the address, runs the HTTP transfer and decodes the bytes. Whether a picture
 * arrived travels back through the bool that Fetch sets, and Download reads it only after Fetch
 * has ended.
 */
#include "social/friend_photo.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>

#include "engine/gfx/image.h"
#include "engine/log.h"
#include "engine/net/http.h"
#include "engine/ui/sprite.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"

namespace sky {

bool FriendPhoto::IsWebLink(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // blanks.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

std::string FriendPhoto::Address(const std::string& link) {
  return SocialNetworking::IsBase64Encoded(link) ? SocialNetworking::DecodingPhotoLink(link) : link;
}

eng::Routine FriendPhoto::Fetch(std::string link, std::string what, std::size_t maxBytes, double seconds,
                                std::function<void(eng::gfx::Image)> show, bool* shown) {
  // Cleared before the first exit, so every early return leaves it false.
  if (shown) *shown = false;
  auto fail = [&](const std::string& why) { eng::log::warning(what + ": " + why + ", the default picture shows"); };
  const std::string url = Address(link);
  if (!IsWebLink(url)) {
    fail("not a web address");
    co_return;
  }
  // The callbacks write this record and the routine polls it. The fields ok and bytes are not
  // atomic, so they are read only after done is seen true.
  struct Transfer {
    std::atomic<bool> done{false};
    std::atomic<bool> tooBig{false};
    bool ok = false;
    std::string bytes;
  };
  auto transfer = std::make_shared<Transfer>();
  eng::net::RequestOptions options;
  options.totalTimeout = std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  // Tests the announced size as well as the bytes so far, so an oversized picture can be given up
  // before it has all arrived. With kMaxBytes, 1048576 bytes pass and 1048577 do not.
  options.progress = [transfer, maxBytes](std::uint64_t received, std::uint64_t total) {
    if (received > maxBytes || total > maxBytes) transfer->tooBig.store(true);
  };
  const auto id = eng::net::HttpClient::shared().get(
      url,
      [transfer](eng::net::HttpResult r) {
        transfer->ok = r.ok;
        transfer->bytes = std::move(r.text);
        // Set last: whoever sees done also sees the finished ok and bytes.
        transfer->done.store(true);
      },
      options);
  if (id == 0) {
    fail("the download could not start");
    co_return;
  }
  const Transfer* watched = transfer.get();
  auto finished = [watched] { return watched->done.load() || watched->tooBig.load(); };
  co_await eng::Until(finished);
  // The wait can end without done only through tooBig, so this stops a transfer that is still
  // running.
  if (!transfer->done.load()) eng::net::HttpClient::shared().cancel(id);
  // The size is tested again on the finished body, in case progress did not report all of it.
  if (transfer->tooBig.load() || (transfer->done.load() && transfer->bytes.size() > maxBytes)) {
    fail("larger than " + std::to_string(maxBytes) + " bytes");
    co_return;
  }
  if (!transfer->ok) {
    fail("the download failed (" + eng::log::cut(transfer->bytes) + ")");
    co_return;
  }
  auto image = eng::gfx::decodeImage(transfer->bytes, what);
  if (!image) {
    fail("not a picture");
    co_return;
  }
  if (shown) *shown = true;
  show(std::move(*image));
}

eng::Routine FriendPhoto::Download(eng::Handle<eng::ui::Texture> photo, std::string link, std::string name,
                                   std::string fallback) {
  bool shown = false;
  // The lambda and the flag refer to this routine's locals, which stay alive because it is
  // suspended until Fetch ends.
  co_await Fetch(
      std::move(link), "friend photo", kMaxBytes, kSeconds,
      [&](eng::gfx::Image image) {
        if (eng::ui::Texture* t = photo.get()) t->SetImage(std::move(name), std::move(image));
      },
      &shown);
  // The handle is asked again because the texture may have gone during the wait.
  if (eng::ui::Texture* t = photo.get(); t && !shown && !fallback.empty()) t->Load(fallback);
}

eng::Routine FriendPhoto::ShowInCell(eng::Handle<eng::ui::Texture> photo, std::string link) {
  using Friends = UniversalFriendManager;
  const Friends* pictures = Friends::instance();
  std::string fallback;
  if (pictures) {
    pictures->SetPhoto(photo.get(), Friends::stateIcon::DOWNLOADING, Friends::additionalState::NONE);
    fallback = pictures->PictureOf(Friends::stateIcon::DEFAULTFBICON, Friends::additionalState::NONE);
  }
  if (link.empty()) {  // no photo at all: nothing to fetch, nothing to report
    if (eng::ui::Texture* t = photo.get(); t && !fallback.empty()) t->Load(fallback);
    co_return;
  }
  // Each address its own picture name: cells showing different friends never share one.
  co_await Download(photo, link, "friend photo " + Address(link), fallback);
}

}  // namespace sky
