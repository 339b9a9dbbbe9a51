#pragma once
// Packs a text as one gzip member in standard Base64; the developer test scripts use it.
#include <string>
#include <string_view>

namespace sky {

class LZip {
 public:
  static std::string Zip(std::string_view text);
  // Does nothing; nothing unpacks through it.
  static void Unzip() {}
};

}  // namespace sky
