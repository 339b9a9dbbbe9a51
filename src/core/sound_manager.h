#pragma once
// Sound effects by clip name with the player's effects and music switches, which live in the
// key-value store ("PlaySoundEfx", "PlaySoundMusic": 1 on, 0 off, on when absent).
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::audio {
class SoundSystem;
enum class Backend;
}  // namespace eng::audio

namespace sky {

class SoundManager : public eng::Component {
  SKY_COMPONENT(SoundManager)

 public:
  static constexpr const char* kEfxKey = "PlaySoundEfx";
  static constexpr const char* kMusicKey = "PlaySoundMusic";
  // Clips that always take the effect source, cutting off what it plays.
  static constexpr const char* kQuestRewardClip = "37_SoundsFX_Sound_6_SoundsFX_Sound_6";
  static constexpr const char* kLevelUpClip = "40_SoundsFX_Sound_7_SoundsFX_Sound_7";

  // Assigned in the scene: the effect clips (unique names) and what the music and bird sources play.
  std::vector<std::string> audioClipArray;
  std::string musicClip;
  std::string birdsClip;
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;

  // The scene's manager, found on first use.
  static SoundManager* Instance();

  // The sound system of the run (made on first use; built-in resources resolve clip names, also
  // under "Sounds/"). Tests choose the silent back end before first use.
  static eng::audio::SoundSystem& Sounds();
  static void UseBackend(eng::audio::Backend backend);

  // Plays a registered clip; a name that is not registered plays nothing.
  void PlaySingle(std::string_view clip);
  void StopPlaying(std::string_view clip);
  // Plays one of CLIPS, chosen at random, on the effect source at a random pitch in the range.
  void RandomizeSfx(const std::vector<std::string>& clips);

  bool IsPlaySoundEfx() const { return efxOn; }
  void SetPlaySoundEfx(bool on);
  bool IsPlaySoundMusic() const { return musicOn; }
  void SetPlaySoundMusic(bool on);
  bool IsPlaySound() const { return soundOn; }
  void SetPlaySound(bool on);

  bool IsRegistered(std::string_view clip) const;
  int efxSource() const { return efx; }
  int secondSource() const { return second; }
  int musicSource() const { return music; }
  int birdsSource() const { return birds; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void PlayOn(int source, std::string_view clip);

  bool efxOn = true;
  bool musicOn = true;
  bool soundOn = true;
  int efx = 0;
  int second = 0;
  int music = 0;
  int birds = 0;
};

}  // namespace sky
