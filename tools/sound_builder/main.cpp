// Renders one of our sound sources (synth.h) to a WAV file the game plays.
//
//   sound_builder --in assets/audio/catcher_win.sound --out build/art/Sounds/catcher_win.wav
//
// A source that cannot be rendered prints one line naming the file and its line, exits 1 and leaves
// no half-written output.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path in, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--in") in = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
  }
  if (in.empty() || out.empty() || argc != 5) {
    std::cerr << "usage: sound_builder --in SOURCE.sound --out SOUND.wav\n";
    return 2;
  }
  const fs::path tmp = out.string() + ".tmp";
  try {
    std::ifstream file(in, std::ios::binary);
    if (!file) throw sound::Failure(in.string() + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    const sound::Rendered r = sound::Render(text.str(), in.string());
    fs::create_directories(out.parent_path());
    {
      std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
      const std::string wav = sound::Wav(r.samples);
      o.write(wav.data(), static_cast<std::streamsize>(wav.size()));
      if (!o) throw sound::Failure("cannot write " + out.string());
    }
    fs::rename(tmp, out);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    std::error_code ec;
    fs::remove(tmp, ec);
    return 1;
  }
  return 0;
}
