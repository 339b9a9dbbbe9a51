#pragma once
// Sound: clips by name (the caller resolves names to .wav/.ogg/.mp3 files), sources of two kinds
// (music and effects) with volume, pitch, loop, mute, is-playing and stop, and a mute switch per kind.
// SDL2_mixer plays them when an audio device opens; otherwise a silent back end keeps the same state
// on a clock, so headless runs and tests can still ask what plays and see what was played.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::audio {

enum class Kind { Music, Effects };
enum class Backend { Auto, Mixer, Silent };

using Resolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;
using Clock = std::function<double()>;  // seconds
using SourceId = int;                   // 0 = none

struct PlayRecord {
  std::string clip;
  Kind kind = Kind::Effects;
  SourceId source = 0;
  std::string sourceName;
  double startedAt = 0;
  std::optional<double> length;  // seconds, when the file tells
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool muted = false;  // played while muted (by the source or its kind)
};

class SoundSystem {
 public:
  // Auto takes the mixer when an audio device opens, else the silent back end. Only one system at a
  // time can own the device; a second one is silent.
  explicit SoundSystem(Backend backend = Backend::Auto);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  Backend backend() const;  // Mixer or Silent
  void setResolver(Resolver resolver);
  // The clock for start times and, in the silent back end, for when a clip ends. Defaults to a
  // steady clock from the system's creation.
  void setClock(Clock clock);

  SourceId createSource(Kind kind, std::string name = {});
  void destroySource(SourceId id);

  bool hasClip(std::string_view clip);
  std::optional<double> clipLength(std::string_view clip);

  // Starts the clip from its beginning, cutting off what the source played. False (and nothing
  // recorded) for an unknown source or a clip that cannot be found or read.
  bool play(SourceId id, std::string_view clip);
  void stop(SourceId id);
  void stopAll();
  bool isPlaying(SourceId id) const;
  std::string clip(SourceId id) const;  // the clip last given to the source

  void setVolume(SourceId id, float volume);  // 0..1
  float volume(SourceId id) const;
  // Playback speed; the mixer cannot change it, so there it is only recorded.
  void setPitch(SourceId id, float pitch);
  float pitch(SourceId id) const;
  void setLoop(SourceId id, bool loop);
  bool loop(SourceId id) const;
  // A muted source goes on playing silently (it still counts as playing).
  void setMuted(SourceId id, bool muted);
  bool muted(SourceId id) const;
  void setKindMuted(Kind kind, bool muted);
  bool kindMuted(Kind kind) const;

  // What was played, oldest first (the latest few thousand).
  const std::vector<PlayRecord>& played() const;
  void clearPlayed();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Length in seconds read from a sound file's headers (WAV, Ogg Vorbis/Opus, MP3); nullopt when the
// file does not tell or cannot be read.
std::optional<double> soundFileLength(const std::filesystem::path& file);

}  // namespace eng::audio
