// Clip lengths from file headers, so that the silent back end knows when a clip would end.
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/sound.h"

namespace eng::audio {
namespace {

constexpr std::size_t kMaxRead = 64u << 20;  // never read more than this of a file

// The top byte is widened before its shift, because as an int a value of 0x80 or more would move
// into the sign bit.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t le64(const std::uint8_t* p) { return le32(p) | (std::uint64_t(le32(p + 4)) << 32); }
std::uint32_t be32(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// Walks the RIFF chunks from offset 12, after the file header. The format chunk has to come before
// the data chunk: without its byte rate no length is given. 176400 data bytes at 88200 bytes a
// second make 2 seconds.
std::optional<double> wavLength(const std::vector<std::uint8_t>& b) {
  std::size_t pos = 12;
  std::uint32_t byteRate = 0;
  while (pos + 8 <= b.size()) {
    std::uint32_t size = le32(&b[pos + 4]);
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && pos + 8 + 16 <= b.size()) byteRate = le32(&b[pos + 8 + 8]);
    if (std::memcmp(&b[pos], "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      // A data size past the file's end (a file cut short) counts what is there.
      std::uint64_t avail = b.size() - (pos + 8);
      std::uint64_t data = std::min<std::uint64_t>(size, avail);
      return static_cast<double>(data) / byteRate;
    }
    // Chunks are padded to an even length, so one of size 5 moves the position by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return std::nullopt;
}

std::optional<double> oggLength(const std::vector<std::uint8_t>& b) {
  // The first page carries the codec's identification header.
  if (b.size() < 28) return std::nullopt;
  std::size_t segs = b[26];
  std::size_t body = 27 + segs;
  if (body + 19 > b.size()) return std::nullopt;
  double rate = 0, skip = 0;
  if (b[body] == 0x01 && std::memcmp(&b[body + 1], "vorbis", 6) == 0 && body + 16 <= b.size()) {
    rate = le32(&b[body + 12]);
  } else if (std::memcmp(&b[body], "OpusHead", 8) == 0) {
    // Opus granules count at 48 kHz whatever the input's rate, and include the pre-skip samples
    // that a decoder drops: (96312 - 312) / 48000 = 2 seconds.
    rate = 48000;
    skip = le16(&b[body + 10]);
  } else {
    return std::nullopt;
  }
  if (rate <= 0) return std::nullopt;
  // The last page's granule position counts the samples.
  for (std::size_t i = b.size() >= 27 ? b.size() - 27 : 0;; --i) {
    if (std::memcmp(&b[i], "OggS", 4) == 0) {
      std::uint64_t granule = le64(&b[i + 6]);
      // Searching from the end meets the last page first. A granule of all ones means that no
      // packet ends on that page, so the search goes on to an earlier one.
      if (granule != ~std::uint64_t{0}) return std::max(0.0, (static_cast<double>(granule) - skip) / rate);
    }
    if (i == 0) break;
  }
  return std::nullopt;
}

std::optional<double> mp3Length(const std::vector<std::uint8_t>& b) {
  std::size_t pos = 0;
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // The tag size holds 7 bits per byte and leaves out its own 10-byte header: bytes 0, 0, 2, 1
    // give 257, so the search starts at 267.
    std::size_t tag = (std::size_t(b[6] & 0x7F) << 21) | (std::size_t(b[7] & 0x7F) << 14) |
                      (std::size_t(b[8] & 0x7F) << 7) | std::size_t(b[9] & 0x7F);
    pos = 10 + tag;
  }
  for (; pos + 4 <= b.size(); ++pos)
    if (b[pos] == 0xFF && (b[pos + 1] & 0xE0) == 0xE0) break;
  if (pos + 4 > b.size()) return std::nullopt;
  std::uint32_t h = be32(&b[pos]);
  int version = (h >> 19) & 3;  // 3 = MPEG1, 2 = MPEG2, 0 = MPEG2.5
  int layer = (h >> 17) & 3;    // 1 = layer III
  int brIndex = (h >> 12) & 15, srIndex = (h >> 10) & 3, mode = (h >> 6) & 3;
  // Besides refusing headers with no usable rate, this keeps both indexes inside the tables below.
  if (layer != 1 || version == 1 || brIndex == 0 || brIndex == 15 || srIndex == 3) return std::nullopt;
  static constexpr std::array<int, 15> br1{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> br2{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr std::array<int, 3> sr1{44100, 48000, 32000};
  bool mpeg1 = version == 3;
  double rate = sr1[srIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
  double bitrate = (mpeg1 ? br1[brIndex] : br2[brIndex]) * 1000.0;
  double samplesPerFrame = mpeg1 ? 1152 : 576;
  // The Xing or Info tag sits after the side information, whose size depends on the version and on
  // mono (mode 3).
  std::size_t side = mpeg1 ? (mode == 3 ? 17 : 32) : (mode == 3 ? 9 : 17);
  std::size_t x = pos + 4 + side;
  if (x + 12 <= b.size() && (std::memcmp(&b[x], "Xing", 4) == 0 || std::memcmp(&b[x], "Info", 4) == 0)) {
    std::uint32_t flags = be32(&b[x + 4]);
    // Bit 0 says that a frame count follows: 1000 frames of 1152 samples at 44100 Hz last about
    // 26.12 seconds.
    if (flags & 1) return be32(&b[x + 8]) * samplesPerFrame / rate;
  }
  // Without a frame count the first frame's bitrate stands for the whole file: 480000 bytes at 128
  // kbit/s give 30 seconds.
  return static_cast<double>(b.size() - pos) * 8.0 / bitrate;
}

}  // namespace

std::optional<double> soundFileLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> b;
  char buf[65536];
  while (in && b.size() < kMaxRead) {
    in.read(buf, sizeof buf);
    b.insert(b.end(), buf, buf + in.gcount());
  }
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(&b[8], "WAVE", 4) == 0)
    return wavLength(b);
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return oggLength(b);
  bool id3 = b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0;
  // Bare MP3 frames have no file signature, so without an ID3 tag the extension decides.
  if (id3 || file.extension() == ".mp3" || file.extension() == ".MP3") return mp3Length(b);
  return std::nullopt;
}

}  // namespace eng::audio
