/*
 * Plays clips through four sources of one sound system shared by the whole run. Sounds() builds
 * that system on first use, and the engine's static reset drops it. Awake creates the sources and
 * applies the stored switches, Start sets the music and birds going, and OnDestroy gives the
 * sources back. A source id of 0 means there is no source, and PlayOn ignores it. The switches
 * only mute sources, so a clip is still started while its switch is off.
 */
#include "core/sound_manager.h"

#include <algorithm>
#include <memory>
#include <random>

#include "engine/audio/sound.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"

namespace sky {
namespace {

using eng::audio::Backend;
using eng::audio::Kind;

struct SystemState {
  std::unique_ptr<eng::audio::SoundSystem> system;
  Backend backend = Backend::Auto;
};

SystemState& systemState() {
  static SystemState s;
  // Keeps the reset hook to one registration, however often the state is asked for.
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The back end chosen stays for the run; the system and its sources go with the engine.
    eng::Engine::RegisterStaticReset([] { s.system.reset(); });
  }
  return s;
}

}  // namespace

eng::audio::SoundSystem& SoundManager::Sounds() {
  SystemState& s = systemState();
  // Also true after a static reset or UseBackend, so the next caller gets a new system on the back
  // end chosen last.
  if (!s.system) {
    s.system = std::make_unique<eng::audio::SoundSystem>(s.backend);
    // The name is tried as given first, then under the folder: "click" is looked up as "click",
    // then as "Sounds/click".
    s.system->setResolver([](std::string_view name) -> std::optional<std::filesystem::path> {
      if (auto path = eng::Resources::FilePath(name)) return path;
      return eng::Resources::FilePath("Sounds/" + std::string(name));
    });
    // Unscaled time keeps the sound clock independent of the game's time scale.
    s.system->setClock([] { return eng::Time::unscaledTime(); });
  }
  return *s.system;
}

void SoundManager::UseBackend(eng::audio::Backend backend) {
  SystemState& s = systemState();
  s.backend = backend;
  // Source ids held by a live manager belong to the dropped system, so this has to come before
  // Awake.
  s.system.reset();
}

SoundManager* SoundManager::Instance() { return eng::SceneInstance<SoundManager>::Get(); }

// The sources come first because the switch setters skip an id of 0 and would leave a later source
// unmuted. Only a stored 1 reads as on: a stored 2 turns the switch off and is written back as 0.
void SoundManager::Awake() {
  auto& sounds = Sounds();
  efx = sounds.createSource(Kind::Effects, "efxSource");
  second = sounds.createSource(Kind::Effects, "secondSource");
  music = sounds.createSource(Kind::Music, "musicSource");
  birds = sounds.createSource(Kind::Effects, "birdsSource");
  sounds.setLoop(music, true);
  sounds.setLoop(birds, true);
  // Both switches are written back at every scene start.
  SetPlaySoundEfx(eng::Prefs::GetInt(kEfxKey, 1) == 1);
  SetPlaySoundMusic(eng::Prefs::GetInt(kMusicKey, 1) == 1);
  soundOn = efxOn || musicOn;
}

void SoundManager::Start() {
  // The music and bird sources play what the scene gives them.
  auto& sounds = Sounds();
  if (!musicClip.empty() && music) sounds.play(music, musicClip);
  if (!birdsClip.empty() && birds) sounds.play(birds, birdsClip);
}

void SoundManager::OnDestroy() {
  // Without this test Sounds() would build a new system during teardown, just to be handed ids it
  // never gave out.
  if (!systemState().system) return;
  auto& sounds = Sounds();
  for (int id : {efx, second, music, birds})
    if (id) sounds.destroySource(id);
  efx = second = music = birds = 0;
}

bool SoundManager::IsRegistered(std::string_view clip) const {
  return std::find(audioClipArray.begin(), audioClipArray.end(), clip) != audioClipArray.end();
}

void SoundManager::PlaySingle(std::string_view clip) {
  if (!IsRegistered(clip)) return;
  if (clip == kQuestRewardClip || clip == kLevelUpClip) {
    PlayOn(efx, clip);
    return;
  }
  // A clip that arrives while both sources are busy goes to the second one, which is not tested.
  PlayOn(Sounds().isPlaying(efx) ? second : efx, clip);
}

void SoundManager::PlayOn(int source, std::string_view clip) {
  if (!source) return;
  if (!Sounds().play(source, clip)) eng::log::warning("SoundManager: the clip " + std::string(clip) + " cannot be played");
}

void SoundManager::StopPlaying(std::string_view clip) {
  auto& sounds = Sounds();
  // Comparing the clip first spares a source that has since moved on to another sound.
  if (efx && sounds.clip(efx) == clip) sounds.stop(efx);
  if (second && sounds.clip(second) == clip) sounds.stop(second);
}

void SoundManager::RandomizeSfx(const std::vector<std::string>& clips) {
  if (clips.empty() || !efx) return;
  static std::minstd_rand random{std::random_device{}()};
  // The distribution includes both ends, hence size minus one; on an empty list that would wrap
  // round, which the return above prevents.
  const std::string& clip = clips[std::uniform_int_distribution<std::size_t>(0, clips.size() - 1)(random)];
  // The distribution needs its lower bound first, and the scene may set the two fields in either
  // order.
  const float lo = std::min(lowPitchRange, highPitchRange);
  const float hi = std::max(lowPitchRange, highPitchRange);
  Sounds().setPitch(efx, std::uniform_real_distribution<float>(lo, hi)(random));
  PlayOn(efx, clip);
}

void SoundManager::SetPlaySoundEfx(bool on) {
  efxOn = on;
  auto& sounds = Sounds();
  // The birds follow the effects switch, not the music one.
  for (int id : {efx, second, birds})
    if (id) sounds.setMuted(id, !on);
  eng::Prefs::SetInt(kEfxKey, on ? 1 : 0);
  // Stays true while either switch is on: effects off with music on still gives true.
  soundOn = efxOn || musicOn;
}

void SoundManager::SetPlaySoundMusic(bool on) {
  musicOn = on;
  if (music) Sounds().setMuted(music, !on);
  eng::Prefs::SetInt(kMusicKey, on ? 1 : 0);
  soundOn = efxOn || musicOn;
}

void SoundManager::SetPlaySound(bool on) {
  SetPlaySoundEfx(on);
  SetPlaySoundMusic(on);
  soundOn = on;
}

void SoundManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("audioClipArray", audioClipArray);
  v.Field("musicClip", musicClip);
  v.Field("birdsClip", birdsClip);
  v.Field("lowPitchRange", lowPitchRange);
  v.Field("highPitchRange", highPitchRange);
}

}  // namespace sky
