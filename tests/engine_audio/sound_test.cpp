/*
 * Builds tiny sound files byte by byte, checks the lengths read from their headers, then plays
 * them through the sound system. The silent tests share a fixture whose clock moves only when a
 * test advances now_, so the end of a play can be checked exactly and without waiting. The last
 * test uses the mixer back end, where time is real and a device is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/audio/sound.h"

using namespace eng::audio;

namespace {

// The folder is emptied at the start and not at the end, so no file of an earlier run is seen. Two
// tests using the same name would delete each other's files.
std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::path(SKY_BINARY_DIR) / "test-scratch" / "engine_audio" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put64(std::string& s, std::uint64_t v) {
  put32(s, static_cast<std::uint32_t>(v));
  put32(s, static_cast<std::uint32_t>(v >> 32));
}

// 16-bit PCM with an extra chunk before the data, as many editors write.
std::string wav(double seconds, int rate = 22050, int channels = 1) {
  auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::uint32_t data = frames * channels * 2;
  std::string s = "RIFF";
  // The RIFF size counts what follows it: 36 bytes of plain header, 12 for the LIST chunk, then
  // the samples. Changing the chunks changes this sum and the data offset of 56 that the cut-short
  // case uses.
  put32(s, 36 + 12 + data);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<std::uint16_t>(channels));
  put32(s, rate);
  put32(s, rate * channels * 2);
  put16(s, static_cast<std::uint16_t>(channels * 2));
  put16(s, 16);
  s += "LIST";
  put32(s, 4);
  s += "INFO";
  s += "data";
  put32(s, data);
  for (std::uint32_t i = 0; i < frames * channels; ++i) put16(s, static_cast<std::uint16_t>((i * 977) & 0x3FFF));
  return s;
}

// The granule is the count of samples up to the end of the page, which is what makes a length out
// of the last page. The packet must stay under 255 bytes, since one length byte describes it.
std::string oggPage(std::uint64_t granule, const std::string& packet) {
  std::string s = "OggS";
  s.push_back(0);
  s.push_back(0);
  put64(s, granule);
  put32(s, 1);  // serial
  put32(s, 0);  // sequence
  put32(s, 0);  // checksum (not read)
  s.push_back(1);
  s.push_back(static_cast<char>(packet.size()));
  return s + packet;
}

// A Vorbis stream reduced to what the length reader needs: the identification header and a last page.
std::string ogg(std::uint64_t samples, std::uint32_t rate) {
  std::string id = "\x01vorbis";
  put32(id, 0);
  id.push_back(2);
  put32(id, rate);
  id += std::string(12, '\0');
  // The middle page carries half the count, so a reader that stops there is caught: for 88200
  // samples at 44100 Hz it would say 1 second and not 2.
  return oggPage(0, id) + oggPage(samples / 2, "xx") + oggPage(samples, "yy");
}

// One MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz, stereo) with an "Xing" frame count.
std::string mp3(std::uint32_t frames) {
  std::string s = "ID3";
  // The lengths are spelled out because the literals hold zero bytes, where a plain C string would
  // end. The tag's size of 0x0A matches the ten bytes of padding after it.
  s += std::string("\x04\x00\x00\x00\x00\x00\x0A", 7);
  s += std::string(10, '\0');
  s += std::string("\xFF\xFB\x90\x00", 4);
  s += std::string(32, '\0');
  s += "Xing";
  s += std::string("\x00\x00\x00\x01", 4);
  // Unlike put32, this goes highest byte first, as the Xing header stores its frame count.
  s += std::string{static_cast<char>(frames >> 24), static_cast<char>(frames >> 16), static_cast<char>(frames >> 8),
                   static_cast<char>(frames)};
  s += std::string(400, '\0');
  return s;
}

// The temporary stream closes at the end of the statement, so the file is complete before a caller
// reads it.
void write(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

struct LengthCase {
  const char* name;
  std::string file;
  std::string bytes;
  std::optional<double> length;
};

}  // namespace

TEST(SoundFileLength, ReadsTheHeadersOfEachFormat) {
  auto dir = scratch("length");
  // The cut file keeps 22050 of its 44100 sample bytes: 11025 frames at 22050 Hz give 0.5, though
  // its header still promises a whole second. The MP3 has 100 frames of 1152 samples, about 2.61
  // s.
  const std::vector<LengthCase> cases = {
      {"wav mono", "a.wav", wav(0.5), 0.5},
      {"wav stereo 44k", "b.wav", wav(0.25, 44100, 2), 0.25},
      {"wav cut short counts what is there", "c.wav", wav(1.0).substr(0, 44 + 12 + 22050), 0.5},
      {"ogg vorbis", "d.ogg", ogg(88200, 44100), 2.0},
      {"mp3 with frame count", "e.mp3", mp3(100), 100 * 1152 / 44100.0},
      {"empty file", "f.wav", "", std::nullopt},
      {"riff without data", "g.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12), std::nullopt},
      {"not a sound", "h.ogg", "OggS", std::nullopt},
      {"text named .mp3", "i.mp3", "hello", std::nullopt},
  };
  for (const auto& c : cases) {
    write(dir / c.file, c.bytes);
    auto got = soundFileLength(dir / c.file);
    // This must be an ASSERT: going on after a mismatch could read an empty optional below.
    ASSERT_EQ(got.has_value(), c.length.has_value()) << c.name;
    if (got) {
      EXPECT_NEAR(*got, *c.length, 1e-3) << c.name;
    }
  }
  EXPECT_FALSE(soundFileLength(dir / "missing.wav").has_value());
}

namespace {

// The sound system is declared last and so destroyed first, while the clock value and folder that
// its callbacks reach through this still exist.
class SilentSound : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    write(dir_ / "click.wav", wav(0.5));
    write(dir_ / "theme.ogg", ogg(441000, 44100));  // 10 s
    write(dir_ / "broken.wav", "RIFF????WAVEjunk");
    sound_ = std::make_unique<SoundSystem>(Backend::Silent);
    sound_->setClock([this] { return now_; });
    sound_->setResolver([this](std::string_view name) -> std::optional<std::filesystem::path> {
      for (const char* ext : {".wav", ".ogg"}) {
        auto p = dir_ / (std::string(name) + ext);
        if (std::filesystem::exists(p)) return p;
      }
      return std::nullopt;
    });
  }
  std::filesystem::path dir_;
  double now_ = 100;
  std::unique_ptr<SoundSystem> sound_;
};

}  // namespace

TEST_F(SilentSound, PlaysForTheClipsLengthAndRecordsIt) {
  ASSERT_EQ(sound_->backend(), Backend::Silent);
  SourceId fx = sound_->createSource(Kind::Effects, "efxSource");
  EXPECT_FALSE(sound_->isPlaying(fx));
  ASSERT_TRUE(sound_->play(fx, "click"));
  EXPECT_TRUE(sound_->isPlaying(fx));
  EXPECT_EQ(sound_->clip(fx), "click");
  now_ += 0.49;
  EXPECT_TRUE(sound_->isPlaying(fx));
  now_ += 0.02;
  EXPECT_FALSE(sound_->isPlaying(fx));

  ASSERT_EQ(sound_->played().size(), 1u);
  const PlayRecord& r = sound_->played()[0];
  EXPECT_EQ(r.clip, "click");
  EXPECT_EQ(r.kind, Kind::Effects);
  EXPECT_EQ(r.source, fx);
  EXPECT_EQ(r.sourceName, "efxSource");
  EXPECT_DOUBLE_EQ(r.startedAt, 100);
  ASSERT_TRUE(r.length.has_value());
  EXPECT_NEAR(*r.length, 0.5, 1e-6);
}

TEST_F(SilentSound, PlayAgainRestartsAndStopEnds) {
  SourceId fx = sound_->createSource(Kind::Effects);
  sound_->play(fx, "click");
  now_ += 0.4;
  // The second play runs from 100.4 to 100.9, so the source is still playing at 100.8, past the
  // 100.5 where the first play would have ended.
  sound_->play(fx, "click");  // from the beginning
  now_ += 0.4;
  EXPECT_TRUE(sound_->isPlaying(fx));
  sound_->stop(fx);
  EXPECT_FALSE(sound_->isPlaying(fx));
  EXPECT_EQ(sound_->played().size(), 2u);
}

TEST_F(SilentSound, LoopAndPitchChangeHowLongItPlays) {
  SourceId music = sound_->createSource(Kind::Music, "musicSource");
  sound_->setLoop(music, true);
  sound_->play(music, "theme");
  now_ += 1000;
  EXPECT_TRUE(sound_->isPlaying(music));

  SourceId fx = sound_->createSource(Kind::Effects);
  sound_->setPitch(fx, 2.0f);
  sound_->play(fx, "click");
  now_ += 0.3;
  EXPECT_FALSE(sound_->isPlaying(fx));  // half a second at double speed
  EXPECT_FLOAT_EQ(sound_->played().back().pitch, 2.0f);
}

// A muted play still counts as playing and is recorded with its flag set. The music is under
// neither switch, so its flag stays false.
TEST_F(SilentSound, MuteSwitchesSilenceButKeepPlaying) {
  SourceId music = sound_->createSource(Kind::Music);
  SourceId fx = sound_->createSource(Kind::Effects);
  SourceId birds = sound_->createSource(Kind::Effects);
  sound_->setKindMuted(Kind::Effects, true);
  EXPECT_TRUE(sound_->kindMuted(Kind::Effects));
  EXPECT_FALSE(sound_->kindMuted(Kind::Music));
  sound_->play(fx, "click");
  sound_->play(music, "theme");
  sound_->setMuted(birds, true);
  sound_->play(birds, "click");
  EXPECT_TRUE(sound_->isPlaying(fx));
  auto& p = sound_->played();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_TRUE(p[0].muted);
  EXPECT_FALSE(p[1].muted);
  EXPECT_TRUE(p[2].muted);
}

TEST_F(SilentSound, VolumeIsClamped) {
  SourceId fx = sound_->createSource(Kind::Effects);
  sound_->setVolume(fx, 3.0f);
  EXPECT_FLOAT_EQ(sound_->volume(fx), 1.0f);
  sound_->setVolume(fx, -1.0f);
  EXPECT_FLOAT_EQ(sound_->volume(fx), 0.0f);
  // NaN is neither below nor above a limit, so std::clamp would hand it back unchanged; the volume
  // must still read 0.
  sound_->setVolume(fx, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(sound_->volume(fx), 0.0f);
}

// Refusals come back as false and leave no play record. An id that was not handed out and one
// already destroyed are refused alike.
TEST_F(SilentSound, UnknownClipsAndSourcesPlayNothing) {
  SourceId fx = sound_->createSource(Kind::Effects);
  EXPECT_FALSE(sound_->play(fx, "no_such_clip"));
  EXPECT_FALSE(sound_->play(fx, "no_such_clip"));
  EXPECT_FALSE(sound_->play(9999, "click"));
  EXPECT_FALSE(sound_->isPlaying(9999));
  EXPECT_TRUE(sound_->played().empty());
  EXPECT_FALSE(sound_->hasClip("no_such_clip"));
  EXPECT_TRUE(sound_->hasClip("click"));
  sound_->destroySource(fx);
  EXPECT_FALSE(sound_->play(fx, "click"));
}

// With no length to go by, the silent back end counts one second: the clip plays at 100.9 and is
// over at 101.1. The mixer test below expects play to refuse the same bytes.
TEST_F(SilentSound, ClipOfUnknownLengthEndsAfterASecond) {
  SourceId fx = sound_->createSource(Kind::Effects);
  ASSERT_TRUE(sound_->play(fx, "broken"));
  EXPECT_FALSE(sound_->played().back().length.has_value());
  now_ += 0.9;
  EXPECT_TRUE(sound_->isPlaying(fx));
  now_ += 0.2;
  EXPECT_FALSE(sound_->isPlaying(fx));
}

// The mixer back end on SDL's dummy audio driver: real decoding, no speakers.
TEST(MixerSound, PlaysAndStopsOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // never the machine's speakers, however the test is started
  auto dir = scratch("mixer");
  write(dir / "beep.wav", wav(2.0));
  write(dir / "broken.wav", "RIFF????WAVEjunk");
  SoundSystem sound(Backend::Mixer);
  // Without a device the constructor falls back to Silent, so the back end in use has to be asked
  // for.
  if (sound.backend() != Backend::Mixer) GTEST_SKIP() << "no audio device here";
  sound.setResolver([&](std::string_view name) -> std::optional<std::filesystem::path> {
    auto p = dir / (std::string(name) + ".wav");
    if (std::filesystem::exists(p)) return p;
    return std::nullopt;
  });
  SoundSystem second(Backend::Mixer);  // the device has one owner
  EXPECT_EQ(second.backend(), Backend::Silent);
  SourceId a = sound.createSource(Kind::Effects);
  SourceId b = sound.createSource(Kind::Effects);
  ASSERT_TRUE(sound.play(a, "beep"));
  ASSERT_TRUE(sound.play(b, "beep"));
  EXPECT_TRUE(sound.isPlaying(a));
  EXPECT_TRUE(sound.isPlaying(b));
  ASSERT_TRUE(sound.played().back().length.has_value());
  EXPECT_NEAR(*sound.played().back().length, 2.0, 0.01);
  sound.setKindMuted(Kind::Effects, true);
  EXPECT_TRUE(sound.isPlaying(a));
  sound.stop(a);
  EXPECT_FALSE(sound.isPlaying(a));
  // No clock is set here, so this check must be reached before the two seconds of the clip run
  // out.
  EXPECT_TRUE(sound.isPlaying(b));
  EXPECT_FALSE(sound.play(a, "broken"));
  EXPECT_FALSE(sound.isPlaying(a));

  SourceId music = sound.createSource(Kind::Music);
  SourceId other = sound.createSource(Kind::Music);
  ASSERT_TRUE(sound.play(music, "beep"));
  EXPECT_TRUE(sound.isPlaying(music));
  ASSERT_TRUE(sound.play(other, "beep"));  // one music stream: the first gives way
  EXPECT_FALSE(sound.isPlaying(music));
  EXPECT_TRUE(sound.isPlaying(other));
  // Ends music and effects alike: b has been playing since the start and stops here too.
  sound.stopAll();
  EXPECT_FALSE(sound.isPlaying(other));
  EXPECT_FALSE(sound.isPlaying(b));
}
