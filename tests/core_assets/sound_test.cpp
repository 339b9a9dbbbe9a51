// The sound manager's sources and switches on the silent back end, and the vibration switch.
#include <gtest/gtest.h>

#include <fstream>

#include "core/sound_manager.h"
#include "core/vibrate_manager.h"
#include "engine/audio/sound.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/store.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// A clip name does three jobs: SetUp writes a file under it, MakeManager registers it in
// audioClipArray, and the tests compare it with what a source holds.
constexpr const char* kShow = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";
constexpr const char* kClick = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
constexpr const char* kPage = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";

// One second of 8-bit mono silence.
std::string wav() {
  // WAV numbers go out lowest byte first whatever the host's byte order: 8000 is 0x1F40 and is
  // written as 40 1F 00 00.
  auto put32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [](std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t rate = 8000;
  std::string s = "RIFF";
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data header make 36, then one byte per sample.
  put32(s, 36 + rate);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, 1);
  put32(s, rate);
  // Bytes per second equal the sample rate because one mono 8-bit frame is one byte, which is also
  // the block size written next.
  put32(s, rate);
  put16(s, 1);
  put16(s, 8);
  s += "data";
  put32(s, rate);
  // 8-bit WAV samples are unsigned with their middle at 128, so silence is 128 and not 0.
  s.append(rate, static_cast<char>(128));
  return s;
}

// Each test gets real clip files in a temporary folder and a resolver that maps names to them,
// while the silent back end stands in for a sound device.
class SoundTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SoundManager::UseBackend(eng::audio::Backend::Silent);
    const auto dir = TempDir();
    // "stray" gets a file but is left out of audioClipArray, so a test can tell an unregistered
    // clip from a missing file.
    for (const char* clip : {kShow, kClick, kPage, SoundManager::kLevelUpClip, "music", "birds", "stray"})
      std::ofstream(dir / (std::string(clip) + ".wav"), std::ios::binary) << wav();
    // The folder is captured by value because the resolver is called after SetUp has returned and
    // its local is gone.
    SoundManager::Sounds().setResolver([dir](std::string_view name) -> std::optional<std::filesystem::path> {
      auto p = dir / (std::string(name) + ".wav");
      if (std::filesystem::exists(p)) return p;
      return std::nullopt;
    });
  }
  // The object stays inactive until the clip fields are filled, so the manager is not switched on
  // with an empty list. One frame then runs before the test gets it.
  SoundManager* MakeManager() {
    auto* go = eng::GameObject::Create("SoundManager");
    go->SetActive(false);
    auto* m = go->AddComponent<SoundManager>();
    m->audioClipArray = {kShow, kClick, kPage, SoundManager::kLevelUpClip};
    m->musicClip = "music";
    m->birdsClip = "birds";
    go->SetActive(true);
    RunFrames(1);
    return m;
  }
  static eng::audio::SoundSystem& sounds() { return SoundManager::Sounds(); }
};

TEST_F(SoundTest, SwitchesComeFromTheStoreAndAreWrittenBack) {
  struct Case {
    const char* what;
    int efx;    // -1: nothing stored
    int music;
    bool efxOn, musicOn;
  } cases[] = {
      {"nothing stored", -1, -1, true, true},
      {"both off", 0, 0, false, false},
      {"effects off", 0, 1, false, true},
      {"a value other than 1 is off", 5, -1, false, true},
  };
  for (const Case& c : cases) {
    // Every case starts from an empty store, because the manager of the previous case has written
    // both keys.
    eng::Prefs::DeleteAll();
    // A negative number leaves the key absent, which differs from a stored 0: absent means on, 0
    // means off.
    if (c.efx >= 0) eng::Prefs::SetInt(SoundManager::kEfxKey, c.efx);
    if (c.music >= 0) eng::Prefs::SetInt(SoundManager::kMusicKey, c.music);
    SoundManager* m = MakeManager();
    EXPECT_EQ(m->IsPlaySoundEfx(), c.efxOn) << c.what;
    EXPECT_EQ(m->IsPlaySoundMusic(), c.musicOn) << c.what;
    EXPECT_EQ(m->IsPlaySound(), c.efxOn || c.musicOn) << c.what;
    // The value written back is normalised: a stored 5 becomes 0 and an absent key becomes 1. The
    // default of -1 would show a key that was not written.
    EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kEfxKey, -1), c.efxOn ? 1 : 0) << c.what;
    EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kMusicKey, -1), c.musicOn ? 1 : 0) << c.what;
    EXPECT_EQ(sounds().muted(m->efxSource()), !c.efxOn) << c.what;
    EXPECT_EQ(sounds().muted(m->musicSource()), !c.musicOn) << c.what;
    // Destroyed at once, so that the next case does not start with this manager still alive.
    eng::DestroyImmediate(m->gameObject());
  }
}

TEST_F(SoundTest, TwoEffectsPlayTogetherAndAThirdReplacesTheSecond) {
  SoundManager* m = MakeManager();
  m->PlaySingle(kShow);
  m->PlaySingle(kClick);
  EXPECT_EQ(sounds().clip(m->efxSource()), kShow);
  EXPECT_EQ(sounds().clip(m->secondSource()), kClick);
  EXPECT_TRUE(sounds().isPlaying(m->efxSource()));
  EXPECT_TRUE(sounds().isPlaying(m->secondSource()));
  // Both sources are busy here, so the new clip takes the second one and the first keeps playing
  // kShow.
  m->PlaySingle(kPage);
  EXPECT_EQ(sounds().clip(m->efxSource()), kShow);
  EXPECT_EQ(sounds().clip(m->secondSource()), kPage);
}

TEST_F(SoundTest, TheLevelUpClipCutsTheEffectSourceEvenWithTheSecondFree) {
  SoundManager* m = MakeManager();
  m->PlaySingle(kShow);
  m->PlaySingle(SoundManager::kLevelUpClip);
  EXPECT_EQ(sounds().clip(m->efxSource()), SoundManager::kLevelUpClip);
  EXPECT_FALSE(sounds().isPlaying(m->secondSource()));
}

TEST_F(SoundTest, UnregisteredClipsPlayNothingAndStopPlayingStopsByName) {
  SoundManager* m = MakeManager();
  // Forgets what was played while the manager started, so an empty list afterwards speaks for the
  // "stray" call alone.
  sounds().clearPlayed();
  m->PlaySingle("stray");
  EXPECT_TRUE(sounds().played().empty());
  m->PlaySingle(kShow);
  m->PlaySingle(kClick);
  // kClick sits on the second source, so only that one may stop.
  m->StopPlaying(kClick);
  EXPECT_TRUE(sounds().isPlaying(m->efxSource()));
  EXPECT_FALSE(sounds().isPlaying(m->secondSource()));
}

TEST_F(SoundTest, EffectsOffSilencesTheBirdsButNotTheMusic) {
  SoundManager* m = MakeManager();
  EXPECT_TRUE(sounds().isPlaying(m->musicSource()));
  EXPECT_TRUE(sounds().isPlaying(m->birdsSource()));
  m->SetPlaySoundEfx(false);
  EXPECT_TRUE(sounds().muted(m->birdsSource()));
  EXPECT_TRUE(sounds().muted(m->secondSource()));
  EXPECT_FALSE(sounds().muted(m->musicSource()));
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kEfxKey, -1), 0);
  // The common switch also lifts the mute that the effects switch put on the birds.
  m->SetPlaySound(true);
  EXPECT_FALSE(sounds().muted(m->birdsSource()));
  EXPECT_EQ(eng::Prefs::GetInt(SoundManager::kMusicKey, -1), 1);
}

TEST_F(SoundTest, VibrationIsOffUntilSwitchedOnAndIsStored) {
  auto* vibrator = eng::Platform::LocalVibrator();
  ASSERT_NE(vibrator, nullptr);
  EXPECT_FALSE(VibrateManager::IsVibrationOn());
  VibrateManager::Vibrate();
  EXPECT_EQ(vibrator->Count(), 0);
  VibrateManager::SetVibrationOn(true);
  EXPECT_EQ(eng::Prefs::GetInt(VibrateManager::kKey, -1), 1);
  VibrateManager::Vibrate();
  EXPECT_EQ(vibrator->Count(), 1);

  // A stored 1 is read once, at first use in a run.
  eng::Engine::Reset();
  eng::Prefs::SetInt(VibrateManager::kKey, 1);
  EXPECT_TRUE(VibrateManager::IsVibrationOn());
  // The store changes without SetVibrationOn, so the answer stays at the value already read.
  eng::Prefs::SetInt(VibrateManager::kKey, 0);
  EXPECT_TRUE(VibrateManager::IsVibrationOn());
}

}  // namespace
}  // namespace sky::test
