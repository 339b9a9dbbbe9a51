/*
 * Plays named clips on sources through SDL_mixer or, without it, imitates playback with a clock.
 * The public methods look up a source by id and leave the work to Impl, which holds the sources,
 * the clip cache, the channels and the owner of the single music stream. A play finds the clip,
 * halts the source, starts the mixer if it is open, and only then marks the source as playing and
 * adds a record. Whether a source still plays is worked out when asked, from the mixer or from
 * start time and length.
 */
#include "engine/audio/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <type_traits>

#include "engine/log.h"

namespace eng::audio {
namespace {

constexpr double kUnknownLength = 1.0;  // silent back end: a clip of unknown length ends after this
constexpr std::size_t kPlayedLimit = 4096;  // the record keeps the latest plays only

// SDL_mixer, and the dozen codec libraries it pulls in, are loaded only when a sound system
// opens the audio device: programs that stay silent (the headless runner, the tests) never load
// them, and none of them waits for its audio thread at exit.
struct MixerLib {
  // decltype takes the signatures from the SDL_mixer header without referring to the functions
  // themselves, so nothing here has to be linked against the library.
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_MusicDuration) MusicDuration = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  bool ok = false;
  std::string error;

  MixerLib() {
    void* h = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      // dlerror may return null, from which a std::string must not be built.
      const char* e = dlerror();
      error = e ? e : "cannot be loaded";
      return;
    }
    bool all = true;
    // Looks up one function and casts it to the type of its pointer. A miss does not stop the
    // lookups; the error then names the last missing function and is worded to follow "SDL_mixer"
    // in the log.
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
      if (!fn) {
        all = false;
        error = std::string("has no ") + name;
      }
    };
    get(Init, "Mix_Init");
    get(Quit, "Mix_Quit");
    get(OpenAudio, "Mix_OpenAudio");
    get(QuerySpec, "Mix_QuerySpec");
    get(AllocateChannels, "Mix_AllocateChannels");
    get(HaltChannel, "Mix_HaltChannel");
    get(HaltMusic, "Mix_HaltMusic");
    get(FreeChunk, "Mix_FreeChunk");
    get(FreeMusic, "Mix_FreeMusic");
    get(CloseAudio, "Mix_CloseAudio");
    get(VolumeMusic, "Mix_VolumeMusic");
    get(Volume, "Mix_Volume");
    get(LoadMUS, "Mix_LoadMUS");
    get(MusicDuration, "Mix_MusicDuration");
    get(PlayMusic, "Mix_PlayMusic");
    get(LoadWAV_RW, "Mix_LoadWAV_RW");
    get(PlayChannelTimed, "Mix_PlayChannelTimed");
    get(PlayingMusic, "Mix_PlayingMusic");
    get(Playing, "Mix_Playing");
    ok = all;  // the library stays loaded for the process either way
  }
};

// The library is loaded by the first call. Apart from openMixer, callers come here only with
// mixerOpen set, which keeps a silent system from loading it.
MixerLib& mixer() {
  static MixerLib lib;
  return lib;
}

struct Source {
  Kind kind = Kind::Effects;
  std::string name;
  std::string clip;
  float volume = 1, pitch = 1;
  bool loop = false, muted = false;
  // Set by a successful play and cleared by a stop, but not when the clip runs out; Impl::playing
  // gives the real answer.
  bool playing = false;
  double startedAt = 0;
  std::optional<double> length;
  // -1 until the source first plays an effect; from then on the channel is its own until it is
  // destroyed.
  int channel = -1;
};

// What is known of a clip, kept under its name. The same clip may be played by sources of both
// kinds, so it can be loaded both as a chunk and as music. The failed flags keep a broken file
// from being read and logged again at each play.
struct ClipData {
  std::filesystem::path path;
  std::optional<double> length;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  bool chunkFailed = false, musicFailed = false;
};

// SDL_mixer has one set of channels per process: only one system may own it.
std::atomic<bool> gMixerTaken{false};

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct SoundSystem::Impl {
  Backend backend = Backend::Silent;
  bool audioStarted = false;
  bool mixerOpen = false;
  int mixFreq = 0, mixChannels = 0;
  Uint16 mixFormat = 0;
  Resolver resolver;
  Clock clock;
  // A map keeps its elements in place, so a Source pointer stays valid while other sources come
  // and go.
  std::map<SourceId, Source> sources;
  SourceId nextId = 1;
  std::map<std::string, ClipData, std::less<>> clips;
  // Names already looked up in vain; they are not resolved or logged again until the resolver
  // changes.
  std::set<std::string, std::less<>> missing;
  // Index 0 is music, 1 is effects.
  bool kindMuted[2] = {false, false};
  std::vector<PlayRecord> played;
  std::vector<int> freeChannels;
  int channelCount = 0;
  // The source whose clip is on the music stream; 0 when there is none.
  SourceId musicOwner = 0;

  // Claims the mixer, loads the library, starts SDL audio and opens the device, in that order. A
  // failing step undoes the earlier ones and gives the claim back, so that another system can try
  // later.
  bool openMixer() {
    // The exchange tests and claims in one step. On this failure the flag stays set, because it
    // belongs to the other system.
    if (gMixerTaken.exchange(true)) {
      log::warning("The audio device is in use by another sound system; this one is silent");
      return false;
    }
    if (!mixer().ok) {
      log::info("SDL_mixer " + mixer().error + "; sound is silent");
      gMixerTaken = false;
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::info(std::string("No audio device (") + SDL_GetError() + "); sound is silent");
      gMixerTaken = false;
      return false;
    }
    audioStarted = true;
    mixer().Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log::info(std::string("Audio device did not open (") + SDL_GetError() + "); sound is silent");
      mixer().Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audioStarted = false;
      gMixerTaken = false;
      return false;
    }
    // Chunk lengths are worked out from the format the mixer reports, not from the one asked for.
    mixer().QuerySpec(&mixFreq, &mixFormat, &mixChannels);
    // Starts with no channels; takeChannel adds them as effect sources need them.
    mixer().AllocateChannels(0);
    mixerOpen = true;
    return true;
  }

  ~Impl() {
    if (mixerOpen) {
      // Playback has to stop before the chunks and music it reads are freed, and they are freed
      // before the mixer closes.
      mixer().HaltChannel(-1);
      mixer().HaltMusic();
      for (auto& kv : clips) {
        if (kv.second.chunk) mixer().FreeChunk(kv.second.chunk);
        if (kv.second.music) mixer().FreeMusic(kv.second.music);
      }
      mixer().CloseAudio();
      mixer().Quit();
      gMixerTaken = false;
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  double now() const { return clock ? clock() : 0.0; }

  Source* find(SourceId id) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }
  const Source* find(SourceId id) const {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }

  bool effectiveMute(const Source& s) const { return s.muted || kindMuted[s.kind == Kind::Music ? 0 : 1]; }

  // Finds a clip by name, asking the resolver only for a name not seen before. The pointer stays
  // valid as long as the Impl, since clips are never erased. Null means that the name has no
  // regular file.
  ClipData* clipData(std::string_view name) {
    if (auto it = clips.find(name); it != clips.end()) return &it->second;
    if (missing.count(name)) return nullptr;
    std::optional<std::filesystem::path> file;
    if (resolver) file = resolver(name);
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
      log::warning("Sound clip not found: \"" + std::string(name) + "\"");
      missing.emplace(name);
      return nullptr;
    }
    ClipData d;
    d.path = *file;
    d.length = soundFileLength(*file);
    return &clips.emplace(std::string(name), std::move(d)).first->second;
  }

  // Muting only sets the mixer's volume to 0, so the clip runs on and still counts as playing.
  void applyVolume(const Source& s) {
    if (!mixerOpen) return;
    int v = effectiveMute(s) ? 0 : mixVolume(s.volume);
    if (s.kind == Kind::Music) {
      // A music source without the stream must not change the volume of the one that has it. Its
      // own volume is applied when it next plays.
      if (musicOwner != 0 && find(musicOwner) == &s) mixer().VolumeMusic(v);
    } else if (s.channel >= 0) {
      mixer().Volume(s.channel, v);
    }
  }

  // Reuses a channel given back by a destroyed source, else adds one. Channels count from 0, so
  // the first call allocates 1 and returns 0.
  int takeChannel() {
    if (!freeChannels.empty()) {
      int c = freeChannels.back();
      freeChannels.pop_back();
      return c;
    }
    mixer().AllocateChannels(++channelCount);
    return channelCount - 1;
  }

  // Loads the clip on first use in the form its kind needs, then starts it. Requires an open
  // mixer. On failure it returns false and leaves it to the caller to keep the source stopped.
  bool mixerPlay(SourceId id, Source& s, ClipData& d) {
    const std::string path = d.path.string();
    if (s.kind == Kind::Music) {
      if (!d.music && !d.musicFailed) {
        d.music = mixer().LoadMUS(path.c_str());
        if (!d.music) {
          d.musicFailed = true;
          log::warning("Music " + path + " cannot be read: " + SDL_GetError());
        } else if (double len = mixer().MusicDuration(d.music); len > 0) {
          // The decoder's own duration, when it has one, replaces the length read from the file's
          // headers.
          d.length = len;
        }
      }
      if (!d.music) return false;
      if (musicOwner && musicOwner != id)
        if (Source* other = find(musicOwner)) other->playing = false;  // one music stream at a time
      musicOwner = id;
      // The volume is set before the start, so that a muted source is not heard for a moment.
      mixer().VolumeMusic(effectiveMute(s) ? 0 : mixVolume(s.volume));
      if (mixer().PlayMusic(d.music, s.loop ? -1 : 0) != 0) {
        log::warning("Music " + path + " cannot play: " + SDL_GetError());
        return false;
      }
      return true;
    }
    if (!d.chunk && !d.chunkFailed) {
      // The final 1 lets the mixer close the file handle.
      d.chunk = mixer().LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
      if (!d.chunk) {
        d.chunkFailed = true;
        log::warning("Sound " + path + " cannot be read: " + SDL_GetError());
      } else {
        // The loaded samples are already in the mixer's format: 16-bit stereo takes 4 bytes a
        // frame, so 176400 bytes at 44100 Hz last 1 second.
        int bytes = (SDL_AUDIO_BITSIZE(mixFormat) / 8) * mixChannels;
        if (bytes > 0 && mixFreq > 0) d.length = static_cast<double>(d.chunk->alen) / bytes / mixFreq;
      }
    }
    if (!d.chunk) return false;
    if (s.channel < 0) s.channel = takeChannel();
    mixer().Volume(s.channel, effectiveMute(s) ? 0 : mixVolume(s.volume));
    if (mixer().PlayChannelTimed(s.channel, d.chunk, s.loop ? -1 : 0, -1) < 0) {
      log::warning("Sound " + path + " cannot play: " + SDL_GetError());
      return false;
    }
    return true;
  }

  // Silences the source but leaves its playing flag to the caller. Music is halted only by the
  // owner of the stream, else stopping one source would cut off another's music.
  void halt(SourceId id, Source& s) {
    if (!mixerOpen) return;
    if (s.kind == Kind::Music) {
      if (musicOwner == id) {
        mixer().HaltMusic();
        musicOwner = 0;
      }
    } else if (s.channel >= 0) {
      mixer().HaltChannel(s.channel);
    }
  }

  bool playing(SourceId id, const Source& s) const {
    if (!s.playing) return false;
    if (mixerOpen) {
      if (s.kind == Kind::Music) return musicOwner == id && mixer().PlayingMusic() != 0;
      return s.channel >= 0 && mixer().Playing(s.channel) != 0;
    }
    if (s.loop) return true;
    // Pitch shortens the clip: 3 seconds at 1.5 end after 2. The sign is ignored, and the floor of
    // 0.01 avoids dividing by zero.
    double speed = std::max(0.01, static_cast<double>(std::fabs(s.pitch)));
    return now() < s.startedAt + s.length.value_or(kUnknownLength) / speed;
  }
};

SoundSystem::SoundSystem(Backend backend) : impl_(std::make_unique<Impl>()) {
  auto start = std::chrono::steady_clock::now();
  impl_->clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  if (backend != Backend::Silent && impl_->openMixer()) {
    impl_->backend = Backend::Mixer;
  } else {
    // Only an explicit request for the mixer gets this warning; Auto may end up silent without it.
    if (backend == Backend::Mixer) log::warning("Sound falls back to the silent back end");
    impl_->backend = Backend::Silent;
  }
}

// Defined here because destroying the unique_ptr needs the complete Impl.
SoundSystem::~SoundSystem() = default;

Backend SoundSystem::backend() const { return impl_->backend; }
void SoundSystem::setResolver(Resolver resolver) {
  impl_->resolver = std::move(resolver);
  // A new resolver may know names that the old one did not. Clips already found keep their files.
  impl_->missing.clear();
}
void SoundSystem::setClock(Clock clock) {
  // An empty clock is ignored and the current one stays.
  if (clock) impl_->clock = std::move(clock);
}

SourceId SoundSystem::createSource(Kind kind, std::string name) {
  // Ids rise from 1 and are not reused, so the id of a destroyed source finds nothing.
  SourceId id = impl_->nextId++;
  Source s;
  s.kind = kind;
  s.name = std::move(name);
  impl_->sources.emplace(id, std::move(s));
  return id;
}

void SoundSystem::destroySource(SourceId id) {
  Source* s = impl_->find(id);
  if (!s) return;
  impl_->halt(id, *s);
  // Given back only after the halt, so that the next owner gets a quiet channel.
  if (s->channel >= 0) impl_->freeChannels.push_back(s->channel);
  impl_->sources.erase(id);
}

bool SoundSystem::hasClip(std::string_view clip) { return impl_->clipData(clip) != nullptr; }

std::optional<double> SoundSystem::clipLength(std::string_view clip) {
  ClipData* d = impl_->clipData(clip);
  return d ? d->length : std::nullopt;
}

bool SoundSystem::play(SourceId id, std::string_view clip) {
  Source* s = impl_->find(id);
  if (!s) {
    log::warning("Sound \"" + std::string(clip) + "\" played on a source that does not exist");
    return false;
  }
  ClipData* d = impl_->clipData(clip);
  if (!d) return false;
  // Reached only when the clip exists: a play with an unknown name leaves the current sound
  // running.
  impl_->halt(id, *s);
  s->playing = false;
  s->clip = std::string(clip);
  if (impl_->mixerOpen && !impl_->mixerPlay(id, *s, *d)) return false;
  s->playing = true;
  s->startedAt = impl_->now();
  // Copied after mixerPlay, which may have replaced the length with a better one.
  s->length = d->length;
  // Dropping the older half at once, 4096 to 2048, avoids shifting the whole record at each
  // further play.
  if (impl_->played.size() >= kPlayedLimit) impl_->played.erase(impl_->played.begin(), impl_->played.begin() + kPlayedLimit / 2);
  impl_->played.push_back({s->clip, s->kind, id, s->name, s->startedAt, s->length, s->volume, s->pitch, s->loop,
                           impl_->effectiveMute(*s)});
  return true;
}

void SoundSystem::stop(SourceId id) {
  if (Source* s = impl_->find(id)) {
    impl_->halt(id, *s);
    s->playing = false;
  }
}

void SoundSystem::stopAll() {
  for (auto& [id, s] : impl_->sources) {
    impl_->halt(id, s);
    s.playing = false;
  }
}

bool SoundSystem::isPlaying(SourceId id) const {
  const Source* s = impl_->find(id);
  return s && impl_->playing(id, *s);
}

std::string SoundSystem::clip(SourceId id) const {
  const Source* s = impl_->find(id);
  return s ? s->clip : std::string();
}

void SoundSystem::setVolume(SourceId id, float v) {
  if (Source* s = impl_->find(id)) {
    // NaN needs its own case because clamp would let it through.
    s->volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    impl_->applyVolume(*s);
  }
}
float SoundSystem::volume(SourceId id) const {
  const Source* s = impl_->find(id);
  return s ? s->volume : 0.0f;
}

void SoundSystem::setPitch(SourceId id, float p) {
  if (Source* s = impl_->find(id)) s->pitch = std::isfinite(p) ? p : 1.0f;
}
float SoundSystem::pitch(SourceId id) const {
  const Source* s = impl_->find(id);
  return s ? s->pitch : 1.0f;
}

void SoundSystem::setLoop(SourceId id, bool loop) {
  // The mixer takes the flag at the start of a play, while the silent back end reads it whenever
  // asked if the source plays.
  if (Source* s = impl_->find(id)) s->loop = loop;
}
bool SoundSystem::loop(SourceId id) const {
  const Source* s = impl_->find(id);
  return s && s->loop;
}

void SoundSystem::setMuted(SourceId id, bool muted) {
  if (Source* s = impl_->find(id)) {
    s->muted = muted;
    impl_->applyVolume(*s);
  }
}
bool SoundSystem::muted(SourceId id) const {
  const Source* s = impl_->find(id);
  return s && s->muted;
}

void SoundSystem::setKindMuted(Kind kind, bool muted) {
  impl_->kindMuted[kind == Kind::Music ? 0 : 1] = muted;
  for (auto& [id, s] : impl_->sources)
    if (s.kind == kind) impl_->applyVolume(s);
}
bool SoundSystem::kindMuted(Kind kind) const { return impl_->kindMuted[kind == Kind::Music ? 0 : 1]; }

const std::vector<PlayRecord>& SoundSystem::played() const { return impl_->played; }
void SoundSystem::clearPlayed() { impl_->played.clear(); }

}  // namespace eng::audio
