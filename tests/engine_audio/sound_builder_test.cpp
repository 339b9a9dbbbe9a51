// Our sound sources rendered: what cannot be rendered is named by its line, a loop repeats without a
// seam, an effect ends where it has died away at the peak its source asks for, and the WAV it writes
// is one the game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/sound.h"
#include "tools/sound_builder/synth.h"

namespace {

constexpr const char* kBell =
    "voice bell\n"
    "  partials 1 2.76:0.4:0.3\n"
    "  envelope 0.002 0.4 0 0.5\n";

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

TEST(SoundBuilder, NamesTheLineOfWhatItCannotRender) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"tempo 80\nvolume 3\n", "t:2: \"volume\" is no setting"},
      {"tempo fast\n", "t:1: the tempo \"fast\" is no number"},
      {"peak 3\n", "t:1: the peak 3 is outside -60 to 0"},
      {"  wave sine\n", "t:1: an indented line that belongs to no voice or play"},
      {"voice a\n  wave organ\n", "t:2: the wave \"organ\" is none of"},
      {"voice a\nvoice a\n", "t:2: the voice \"a\" is already defined"},
      {"play bell\n  c4\n", "t:1: plays the voice \"bell\", which is not defined above"},
      {"voice a\n  filter lowpass x2>800\n", "t:2: a sweep is all in Hz or all in times the pitch"},
      {"voice a\nplay a\n  c4 h4\n", "t:3: \"h4\" is no pitch"},
      {"voice a\nplay a\n  c4\n  [ c4 e4\n", "t:4: a \"[\" without its \"]xN\""},
      {"voice a\nplay a\n  c4 ]x2\n", "t:3: a \"]\" without its \"[\""},
      {"voice a\nplay a\n  [ c4 ]x1.5\n", "t:3: a repeat count is a whole number"},
      {"voice a\nplay a\n  c4:0\n", "t:3: a note lasts longer than 0 beats"},
      {"loop 2\nvoice a\nplay a\n  c4:1\n  e4 g4\n", "t:5: a note starts at beat 2, past the loop's end at beat 2"},
      {"voice a\n", "t: plays no note"},
      {"voice a\nplay a\n  v0 c4\n", "t: renders silence"},
  };
  for (const Case& c : cases) {
    try {
      sound::Render(c.source, "t");
      ADD_FAILURE() << c.source << "rendered";
    } catch (const sound::Failure& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.source << "said: " << e.what();
    }
  }
}

// A bell struck near a loop's end rings on into its start, as it does when the loop repeats.
TEST(SoundBuilder, ALoopSoundsAgainWhatRingsPastItsEnd) {
  const std::string source = std::string("loop 2\nreverb 0.3 1\n") + kBell + "play bell at 1.75\n  a5:1/4\n";
  const sound::Rendered r = sound::Render(source, "loop");
  ASSERT_TRUE(r.loop);
  ASSERT_EQ(r.samples.size(), 2u * sound::kRate);
  const std::vector<float> start(r.samples.begin(), r.samples.begin() + sound::kRate / 10);
  EXPECT_GT(Peak(start), 0.05f) << "the ring past the end is missing from the start";
  float step = 0;
  for (std::size_t i = 1; i < r.samples.size(); ++i) step = std::max(step, std::fabs(r.samples[i] - r.samples[i - 1]));
  EXPECT_LE(std::fabs(r.samples.front() - r.samples.back()), step) << "a seam where the loop repeats";
}

TEST(SoundBuilder, AnEffectEndsWhereItDiesAwayAtThePeakItAsksFor) {
  const sound::Rendered r = sound::Render(std::string("peak -6\n") + kBell + "play bell\n  c5:1/4\n", "effect");
  ASSERT_FALSE(r.loop);
  EXPECT_NEAR(Peak(r.samples), std::pow(10.0, -6.0 / 20), 1e-4);
  // Held a quarter second, released over half a second, and then no longer.
  EXPECT_GT(r.samples.size(), sound::kRate / 2u);
  EXPECT_LE(r.samples.size(), sound::kRate * 3u / 4u);
  EXPECT_EQ(r.samples.back(), 0.0f);
  EXPECT_LT(std::fabs(r.samples.front()), 0.01f);
}

// Repeats and lengths that carry on mean what is written out; the noise is the same at each render.
TEST(SoundBuilder, RepeatsAndCarriedLengthsAreWhatIsWrittenOut) {
  const std::string voices = std::string(kBell) + "voice air\n  wave noise\n  filter bandpass x1 2\n";
  const sound::Rendered written =
      sound::Render(voices + "play bell\n  c4:1/2 e4:1/2 c4:1/2 e4:1/2 g4:1\nplay air\n  400hz>900hz:1/4 r:1/4 400hz>900hz:1/4\n", "a");
  const sound::Rendered short_ =
      sound::Render(voices + "play bell\n  [ c4:1/2 e4 ]x2 g4:1\nplay air\n  400hz>900hz:1/4 r 400hz>900hz # a whoosh\n", "b");
  EXPECT_EQ(written.samples, short_.samples);
}

TEST(SoundBuilder, WritesAWavTheGameReads) {
  const sound::Rendered r = sound::Render(std::string(kBell) + "play bell\n  f#4:1/2\n", "wav");
  const auto dir = std::filesystem::path(SKY_BINARY_DIR) / "test-scratch" / "engine_audio" / "sound_builder";
  std::filesystem::create_directories(dir);
  const auto file = dir / "bell.wav";
  const std::string wav = sound::Wav(r.samples);
  std::ofstream(file, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));
  const std::optional<double> length = eng::audio::soundFileLength(file);
  ASSERT_TRUE(length);
  EXPECT_NEAR(*length, static_cast<double>(r.samples.size()) / sound::kRate, 1e-6);
}

}  // namespace
