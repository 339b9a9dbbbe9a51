// The sounds: every clip the code or a scene plays has a rendered sound of its own, every island
// scene registers the clips the code plays and gives its music and birds sources a loop, and no
// scene registers a clip that nothing plays.
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "content_rules.h"
#include "engine/audio/sound.h"
#include "engine/json.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// An effect lasts a few seconds at most; only the scene's loops play on.
constexpr double kLongestEffect = 3.0;

// A clip and the first place that plays it.
using Played = std::map<std::string, std::string>;

// The clips the code plays: the text or the named constant given to PlaySound, PlaySingle or
// StopPlaying. A constant whose text the check cannot find is a finding: its clip would go unchecked.
Played CodeClips(const fs::path& sources, std::vector<Finding>& out) {
  static const std::regex call(
      R"re(\b(?:PlaySound|PlaySingle|StopPlaying)\s*\(\s*(?:"([^"\\\n]*)"|(?:[A-Za-z_]\w*::)*(k[A-Z]\w*))\s*\))re");
  static const std::regex constant(R"re(\b(k[A-Z]\w*)(?:\[\])?\s*=\s*"([^"\\\n]*)")re");
  std::map<std::string, std::set<std::string>> constants;
  for (const CodeFile& f : CodeFiles(sources))
    for (std::sregex_iterator m(f.text.begin(), f.text.end(), constant), end; m != end; ++m)
      constants[(*m)[1]].insert((*m)[2]);
  Played played;
  for (const CodeFile& f : CodeFiles(sources))
    for (std::sregex_iterator m(f.text.begin(), f.text.end(), call), end; m != end; ++m) {
      if ((*m)[1].matched) {
        played.emplace((*m)[1], f.file);
        continue;
      }
      const auto named = constants.find((*m)[2]);
      if (named == constants.end()) {
        out.push_back({f.file, "plays the constant " + (*m)[2].str() + ", whose clip the check cannot read"});
        continue;
      }
      for (const std::string& clip : named->second) played.emplace(clip, f.file);
    }
  return played;
}

struct SceneSound {
  std::string where;  // the scene file and its manager's object
  std::vector<std::string> registered;
  std::string music, birds;
};

// The sound managers of the scenes.
std::vector<SceneSound> SceneSounds(const ContentFiles& files) {
  std::vector<SceneSound> out;
  for (const std::string& f : files.Files("Scenes", ".json")) {
    const json::value* doc = files.Json(f);
    if (!doc) continue;
    ForEachComponent(*doc, [&](const json::value& comp, const std::string& at) {
      if (eng::json::getString(comp, "type") != "SoundManager") return;
      SceneSound s{f + ": " + at, {}, eng::json::getString(comp, "musicClip"), eng::json::getString(comp, "birdsClip")};
      if (const json::value* a = eng::json::find(comp, "audioClipArray"); a && a->is_array())
        for (const json::value& clip : a->as_array()) s.registered.push_back(eng::json::asString(clip));
      out.push_back(std::move(s));
    });
  }
  return out;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<Finding> CheckSoundClips(const ContentSource& c) {
  std::vector<Finding> out;
  const Played code = CodeClips(c.sources, out);
  Played played = code;
  std::set<std::string> effects;
  for (const auto& [clip, where] : code) effects.insert(clip);
  for (const SceneSound& s : SceneSounds(c.files)) {
    std::set<std::string> seen;
    for (const std::string& clip : s.registered) {
      if (!seen.insert(clip).second) out.push_back({s.where, "registers \"" + clip + "\" twice"});
      played.emplace(clip, s.where);
      effects.insert(clip);
    }
    for (const auto& [clip, where] : code)
      if (!seen.count(clip)) out.push_back({s.where, "does not register \"" + clip + "\", which " + where + " plays"});
    for (const auto& [source, clip] : {std::pair{"music", s.music}, std::pair{"birds", s.birds}}) {
      if (clip.empty())
        out.push_back({s.where, std::string("gives the ") + source + " source nothing to play"});
      else
        played.emplace(clip, s.where);
    }
  }
  std::map<std::string, std::string> byContent;  // a rendered sound's bytes -> its clip
  for (const auto& [clip, where] : played) {
    const fs::path file = c.sounds / (clip + ".wav");
    if (!fs::is_regular_file(file)) {
      out.push_back({where, "plays \"" + clip + "\", which has no rendered sound (assets/audio/" + clip + ".sound)"});
      continue;
    }
    const auto [other, fresh] = byContent.emplace(ReadFile(file), clip);
    if (!fresh) out.push_back({where, "plays \"" + clip + "\", which sounds the same as \"" + other->second + "\""});
    const std::optional<double> length = eng::audio::soundFileLength(file);
    if (effects.count(clip) && (!length || *length > kLongestEffect)) {
      char lasts[96];
      std::snprintf(lasts, sizeof lasts, "%.2f s (an effect lasts %.0f s at most)", length.value_or(0), kLongestEffect);
      out.push_back({where, "plays \"" + clip + "\", which lasts " + (length ? std::string(lasts) : "an unknown time")});
    }
  }
  return out;
}

std::vector<Finding> CheckUnplayedClips(const ContentSource& c) {
  std::vector<Finding> out, unread;
  const Played code = CodeClips(c.sources, unread);
  for (const SceneSound& s : SceneSounds(c.files))
    for (const std::string& clip : s.registered)
      if (!code.count(clip)) out.push_back({s.where, "registers \"" + clip + "\", which nothing plays"});
  return out;
}

}  // namespace sky::test
