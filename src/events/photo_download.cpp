/*
 * Fetches one picture over HTTP as a routine: the link is decoded, checked, downloaded under a
 * byte and a time limit, decoded as an image and handed to the caller's callback. The request's
 * callbacks and the waiting routine share one reference-counted record, and its two atomic flags
 * end the wait. A failed step returns without calling the callback.
 */
#include "events/photo_download.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>

#include "engine/log.h"
#include "engine/net/http.h"
#include "social/social_networking.h"

namespace sky {

bool PhotoDownload::IsWebLink(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

eng::Routine PhotoDownload::Fetch(std::string link, std::string what, std::size_t maxBytes, double seconds,
                                   std::function<void(eng::gfx::Image)> show) {
  const std::string url = SocialNetworking::DecodingPhotoLink(link);
  if (url.empty()) co_return;
  if (!IsWebLink(url)) {
    eng::log::warning(what + ": not a web address, the default picture stays");
    co_return;
  }
  struct Transfer {
    std::atomic<bool> done{false};
    std::atomic<bool> tooBig{false};
    bool ok = false;
    std::string bytes;
  };
  auto transfer = std::make_shared<Transfer>();
  eng::net::RequestOptions options;
  options.totalTimeout = std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  options.progress = [transfer, maxBytes](std::uint64_t received, std::uint64_t total) {
    if (received > maxBytes || total > maxBytes) transfer->tooBig.store(true);
  };
  // The completion holds only the shared record: the row may be gone when it comes.
  const auto id = eng::net::HttpClient::shared().get(
      url,
      [transfer](eng::net::HttpResult r) {
        transfer->ok = r.ok;
        transfer->bytes = std::move(r.text);
        // Stored last: the routine reads ok and bytes only after it has seen done, so both must be
        // complete by then.
        transfer->done.store(true);
      },
      options);
  if (id == 0) co_return;
  const Transfer* watched = transfer.get();
  auto over = [watched] { return watched->done.load() || watched->tooBig.load(); };
  co_await eng::Until(over);
  if (!transfer->done.load()) eng::net::HttpClient::shared().cancel(id);
  // The flag is tested first, so bytes is read only when done is set; the size test catches a
  // large body that no progress call reported.
  if (transfer->tooBig.load() || transfer->bytes.size() > maxBytes) {
    eng::log::warning(what + ": larger than " + std::to_string(maxBytes) + " bytes, the default picture stays");
    co_return;
  }
  if (!transfer->ok) {
    eng::log::warning(what + ": the download failed (" + eng::log::cut(transfer->bytes) + "), the default picture stays");
    co_return;
  }
  auto image = eng::gfx::decodeImage(transfer->bytes, what);
  if (!image) co_return;
  show(std::move(*image));
}

}  // namespace sky
