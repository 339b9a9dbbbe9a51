/*
 * Turns a text score into mono samples and packs samples into a 16-bit WAV. Reader checks the
 * source line by line and throws Failure with the line number at the first mistake; it holds the
 * tokens of the plays back until the whole source is read, then expands them into notes. Render
 * sizes one buffer for those notes, lets PlayPitch add each pitch to it, then runs the reverb,
 * folds a loop or trims an effect, and scales the result to the wanted peak. The order matters:
 * PlayPitch writes without checking the buffer's end, and the peak can only be measured once
 * everything has been mixed.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <utility>

namespace sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMinRelease = 0.005;  // a note never stops dead: that would click
constexpr double kInaudible = 1e-6;    // a partial that has fallen this far is no longer played

// ---- the score ----

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

// The ratio multiplies the note's frequency. The defaults, pitch itself at full level without
// decay, also serve PlayPitch as the one partial of a voice that lists none.
struct Partial {
  double ratio = 1, amplitude = 1, decay = 0;  // decay: seconds to 1/e, 0 for none
};

// A filter's cutoff: Hz, or a multiple of the note's pitch.
struct Cutoff {
  // When true, the path holds multiples of the pitch: "x2>x8" on a 440 Hz note sweeps from 880 to
  // 3520 Hz.
  bool relative = false;
  std::vector<double> path;  // swept evenly over the note
};

struct Voice {
  std::string name;
  Wave wave = Wave::Sine;
  std::vector<Partial> partials;  // empty: the wave itself
  double fmRatio = 0, fmIndex = 0, fmDecay = 0;
  int unison = 1;
  double unisonCents = 0;
  double vibratoRate = 0, vibratoDepth = 0;
  // Attack, decay and release are in seconds, and sustain is a level from 0 to 1. With decay 0 the
  // level stays at 1 after the attack and sustain is not used.
  double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
  FilterKind filter = FilterKind::None;
  Cutoff cutoff;
  // About 0.707, the flattest setting of a two-pole filter, with no bump at the cutoff.
  double q = std::numbers::sqrt2 / 2;
  double gain = 1;
};

// The voice is an index into Score::voices, and beats count from the start of the score. The line
// is kept for the loop check, which runs after the tokens are gone.
struct Note {
  int voice = 0;
  int line = 0;
  double beat = 0, beats = 1;
  std::vector<std::vector<double>> chord;  // each pitch a path of Hz, glided through evenly
  double velocity = 1;
};

// Zero has a meaning in two fields: loopBeats 0 makes a sound that plays once, and reverbMix 0
// skips the reverb.
struct Score {
  double tempo = 60, loopBeats = 0, peakDb = -1, reverbMix = 0, reverbTime = 0;
  std::uint64_t seed = 1;
  std::vector<Voice> voices;
  std::vector<Note> notes;
};

// ---- reading it ----

struct Token {
  // Each token carries its own line, as a play can spread over many lines and is expanded long
  // after they were read.
  std::string text;
  int line = 0;
};

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The steps of a sweep or glide: "300hz>2400hz" -> "300hz", "2400hz".
std::vector<std::string_view> Steps(std::string_view s) {
  // Gives at least one step: text without ">" comes back whole. "c4>" gives "c4" and an empty
  // step, which Pitch and Number refuse.
  std::vector<std::string_view> out;
  for (std::size_t g; (g = s.find('>')) != std::string_view::npos; s.remove_prefix(g + 1)) out.push_back(s.substr(0, g));
  out.push_back(s);
  return out;
}

// Good for one Read, which moves the score out. The source and the name are referred to, not
// copied, so both must outlive the reader.
class Reader {
 public:
  Reader(std::string_view source, const std::string& name) : source_(source), name_(name) {}

  Score Read() {
    enum class In { Nothing, Voice, Play } in = In::Nothing;
    int lineNo = 0;
    std::size_t pos = 0;
    // The "<=" lets an empty source, or one ending in a newline, yield one last empty line, which
    // is skipped. After the last line pos is size + 1, which ends the loop.
    while (pos <= source_.size()) {
      std::size_t end = source_.find('\n', pos);
      if (end == std::string_view::npos) end = source_.size();
      std::string_view line = source_.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      line_ = lineNo;
      // A comment starts at a "#" that opens the line or follows a space ("f#3" is a pitch).
      for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
          line = line.substr(0, i);
          break;
        }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::vector<std::string> w = Words(line);
      // Skipped before the block state is touched, so a blank or comment line inside a voice or
      // play does not close it.
      if (w.empty()) continue;
      const bool indented = line[0] == ' ' || line[0] == '\t';
      if (indented) {
        if (in == In::Voice)
          VoiceSetting(score_.voices.back(), w);
        else if (in == In::Play)
          for (const std::string& t : w) parts_.back().tokens.push_back({t, lineNo});
        else
          Fail("an indented line that belongs to no voice or play");
        continue;
      }
      in = In::Nothing;
      const std::string& key = w[0];
      if (key == "tempo") {
        Count(w, 2);
        score_.tempo = Number(w[1], "tempo", 10, 400);
      } else if (key == "loop") {
        Count(w, 2);
        score_.loopBeats = Number(w[1], "loop", 0.25, 4096);
      } else if (key == "peak") {
        Count(w, 2);
        score_.peakDb = Number(w[1], "peak", -60, 0);
      } else if (key == "reverb") {
        Count(w, 3);
        score_.reverbMix = Number(w[1], "reverb share", 0, 1);
        score_.reverbTime = Number(w[2], "reverb time", 0.05, 10);
      } else if (key == "seed") {
        Count(w, 2);
        // The upper limit lies below 2^53, so a whole seed passes through the double unchanged.
        score_.seed = static_cast<std::uint64_t>(Number(w[1], "seed", 0, 1e15));
      } else if (key == "voice") {
        Count(w, 2);
        if (VoiceIndex(w[1]) >= 0) Fail("the voice \"" + w[1] + "\" is already defined");
        Voice v;
        v.name = w[1];
        score_.voices.push_back(std::move(v));
        in = In::Voice;
      } else if (key == "play") {
        if (w.size() != 2 && !(w.size() == 4 && w[2] == "at")) Fail("play takes a voice and, after \"at\", a beat");
        const int v = VoiceIndex(w[1]);
        if (v < 0) Fail("plays the voice \"" + w[1] + "\", which is not defined above");
        // A play without "at" starts at beat 0, not after the play before it, so several plays
        // sound together as layers.
        parts_.push_back({v, w.size() == 4 ? Number(w[3], "beat", 0, 1e6) : 0.0, lineNo, {}});
        in = In::Play;
      } else {
        Fail("\"" + key + "\" is no setting (tempo, loop, peak, reverb, seed, voice or play)");
      }
    }
    // Fail reports line_, so from here on it has to be set again from the tokens or notes being
    // worked on.
    for (const Part& p : parts_) Notes(p);
    if (score_.notes.empty()) throw Failure(name_ + ": plays no note");
    // A note may ring on past a loop's end, into its start; one that starts there is a slip.
    for (const Note& n : score_.notes)
      if (score_.loopBeats > 0 && n.beat >= score_.loopBeats) {
        // With a loop of 16 beats, a note at beat 15.5 lasting 2 beats is accepted, while one at
        // beat 16 is refused.
        line_ = n.line;
        char beats[96];
        std::snprintf(beats, sizeof beats, "a note starts at beat %g, past the loop's end at beat %g", n.beat, score_.loopBeats);
        Fail(beats);
      }
    return std::move(score_);
  }

 private:
  struct Part {
    int voice;
    double beat;
    int line;
    std::vector<Token> tokens;
  };

  [[noreturn]] void Fail(const std::string& what) const {
    throw Failure(name_ + ":" + std::to_string(line_) + ": " + what);
  }

  // N counts the keyword too, hence the n - 1 in the message: Count(w, 3) asks for two values.
  void Count(const std::vector<std::string>& w, std::size_t n) const {
    if (w.size() != n) Fail(w[0] + " takes " + std::to_string(n - 1) + (n == 2 ? " value" : " values"));
  }

  double Number(std::string_view t, const std::string& what, double lo, double hi) const {
    double v = 0;
    // The whole token must be used up, so "12x" is refused. from_chars also reads "inf" and "nan",
    // and a NaN would pass both range comparisons below, hence the isfinite check.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
      Fail("the " + what + " \"" + std::string(t) + "\" is no number");
    if (v < lo || v > hi) {
      char range[64];
      std::snprintf(range, sizeof range, "%g to %g", lo, hi);
      Fail("the " + what + " " + std::string(t) + " is outside " + range);
    }
    return v;
  }

  int VoiceIndex(const std::string& name) const {
    for (std::size_t i = 0; i < score_.voices.size(); ++i)
      if (score_.voices[i].name == name) return static_cast<int>(i);
    return -1;
  }

  void VoiceSetting(Voice& v, const std::vector<std::string>& w) {
    const std::string& key = w[0];
    if (key == "wave") {
      Count(w, 2);
      static const std::map<std::string, Wave> waves = {
          {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
      const auto it = waves.find(w[1]);
      if (it == waves.end()) Fail("the wave \"" + w[1] + "\" is none of sine, triangle, square, saw and noise");
      v.wave = it->second;
    } else if (key == "partials") {
      if (w.size() < 2) Fail("partials takes at least one ratio");
      // A second "partials" line replaces the first instead of adding to it.
      v.partials.clear();
      for (std::size_t i = 1; i < w.size(); ++i) {
        std::vector<std::string_view> f;
        std::string_view s = w[i];
        // "2:0.5:1.2" splits into ratio 2, amplitude 0.5 and decay 1.2. Parts left out keep the
        // defaults of Partial.
        for (std::size_t c; (c = s.find(':')) != std::string_view::npos; s.remove_prefix(c + 1)) f.push_back(s.substr(0, c));
        f.push_back(s);
        if (f.size() > 3) Fail("a partial is ratio[:amplitude[:decay]]: \"" + w[i] + "\"");
        Partial p;
        p.ratio = Number(f[0], "partial ratio", 0.01, 64);
        if (f.size() > 1) p.amplitude = Number(f[1], "partial amplitude", 0, 4);
        if (f.size() > 2) p.decay = Number(f[2], "partial decay", 0.001, 60);
        v.partials.push_back(p);
      }
    } else if (key == "fm") {
      if (w.size() != 3 && w.size() != 4) Fail("fm takes a ratio, an index and, if it falls, its decay");
      v.fmRatio = Number(w[1], "fm ratio", 0.01, 32);
      v.fmIndex = Number(w[2], "fm index", 0, 32);
      v.fmDecay = w.size() == 4 ? Number(w[3], "fm decay", 0.001, 60) : 0;
    } else if (key == "unison") {
      Count(w, 3);
      v.unison = static_cast<int>(Number(w[1], "unison count", 1, 8));
      v.unisonCents = Number(w[2], "unison spread", 0, 100);
    } else if (key == "vibrato") {
      Count(w, 3);
      v.vibratoRate = Number(w[1], "vibrato rate", 0, 80);
      // The depth is in semitones to either side of the pitch.
      v.vibratoDepth = Number(w[2], "vibrato depth", 0, 12);
    } else if (key == "envelope") {
      Count(w, 5);
      v.attack = Number(w[1], "attack", 0, 30);
      v.decay = Number(w[2], "decay", 0, 60);
      v.sustain = Number(w[3], "sustain", 0, 1);
      v.release = Number(w[4], "release", 0, 30);
    } else if (key == "filter") {
      if (w.size() != 3 && w.size() != 4) Fail("filter takes a kind, a cutoff and, if not 0.707, a Q");
      static const std::map<std::string, FilterKind> kinds = {
          {"lowpass", FilterKind::Lowpass}, {"highpass", FilterKind::Highpass}, {"bandpass", FilterKind::Bandpass}};
      const auto it = kinds.find(w[1]);
      if (it == kinds.end()) Fail("the filter \"" + w[1] + "\" is none of lowpass, highpass and bandpass");
      v.filter = it->second;
      // Cleared first, since the steps are appended below and would otherwise extend the sweep of
      // an earlier filter line.
      v.cutoff = {};
      v.cutoff.relative = w[2].starts_with('x');
      for (std::string_view step : Steps(w[2])) {
        if (step.starts_with('x') != v.cutoff.relative) Fail("a sweep is all in Hz or all in times the pitch: \"" + w[2] + "\"");
        if (v.cutoff.relative) step.remove_prefix(1);
        v.cutoff.path.push_back(Number(step, "cutoff", v.cutoff.relative ? 0.05 : 10, v.cutoff.relative ? 64 : 20000));
      }
      if (w.size() == 4) v.q = Number(w[3], "Q", 0.1, 40);
    } else if (key == "gain") {
      Count(w, 2);
      // Decibels become a plain factor here: -20 gives 0.1 and 0 gives 1.
      v.gain = std::pow(10.0, Number(w[1], "gain", -60, 24) / 20);
    } else {
      Fail("\"" + key + "\" is no voice setting (wave, partials, fm, unison, vibrato, envelope, filter or gain)");
    }
  }

  // Expands [ ... ]xN from I on; INNER until the group's close, whose count goes to COUNT.
  std::vector<Token> Expand(const std::vector<Token>& in, std::size_t& i, int open, int* count) {
    std::vector<Token> out;
    while (i < in.size()) {
      const Token& t = in[i++];
      line_ = t.line;
      if (t.text == "[") {
        int n = 0;
        const std::vector<Token> group = Expand(in, i, t.line, &n);
        for (int k = 0; k < n; ++k) out.insert(out.end(), group.begin(), group.end());
      } else if (t.text.starts_with("]")) {
        if (!count) Fail("a \"]\" without its \"[\"");
        if (!t.text.starts_with("]x")) Fail("a group closes with ]xN, N the times it plays: \"" + t.text + "\"");
        const double n = Number(std::string_view(t.text).substr(2), "repeat count", 1, 256);
        if (n != std::floor(n)) Fail("a repeat count is a whole number");
        *count = static_cast<int>(n);
        return out;
      } else {
        out.push_back(t);
      }
    }
    if (count) {
      // Points the message at the opening bracket; line_ stands at the last token read, which may
      // be far below it.
      line_ = open;
      Fail("a \"[\" without its \"]xN\"");
    }
    return out;
  }

  double Beats(std::string_view t) const {
    // "3/8" gives 0.375. The divisor is at least 1, so there is no division by zero; a length of 0
    // gets through here and is refused in Notes.
    if (const std::size_t slash = t.find('/'); slash != std::string_view::npos)
      return Number(t.substr(0, slash), "length", 0, 1e4) / Number(t.substr(slash + 1), "length's divisor", 1, 1e4);
    return Number(t, "length", 0, 1e4);
  }

  double Pitch(std::string_view t) const {
    if (t.ends_with("hz")) return Number(t.substr(0, t.size() - 2), "pitch", 16, 20000);
    // Semitones above c, indexed by letter.
    static constexpr std::array<int, 7> steps = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (t.size() < 2 || t[0] < 'a' || t[0] > 'g') Fail("\"" + std::string(t) + "\" is no pitch (c4, f#3, bb2, 440hz)");
    // An accidental may leave the range 0 to 11, and the sum below carries it into the next
    // octave: "cb4" is 60 - 1 = 59, the same as b3.
    int semitone = steps[static_cast<std::size_t>(t[0] - 'a')];
    std::string_view rest = t.substr(1);
    // The size check keeps a lone last character from being taken as an accidental. In "bb2" the
    // first b is the note and the second the flat: 11 - 1 = 10.
    if (rest.size() > 1 && rest[0] == '#') {
      ++semitone;
      rest.remove_prefix(1);
    } else if (rest.size() > 1 && rest[0] == 'b') {
      --semitone;
      rest.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
    if (ec != std::errc() || end != rest.data() + rest.size() || octave < 0 || octave > 9)
      Fail("\"" + std::string(t) + "\" is no pitch (c4, f#3, bb2, 440hz)");
    // c4 is 12 * 5 + 0 = 60. Number 69 is a4 at 440 Hz and 12 steps double the frequency, so c4
    // comes out at about 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
  }

  void Notes(const Part& p) {
    std::size_t i = 0;
    const std::vector<Token> tokens = Expand(p.tokens, i, p.line, nullptr);
    // Length and velocity carry on from token to token until changed, also through repeats, as
    // groups are already expanded. In "c4:1/2 d4" both notes last half a beat.
    double beat = p.beat, beats = 1, velocity = 1;
    for (const Token& t : tokens) {
      line_ = t.line;
      std::string_view s = t.text;
      // No pitch starts with "v", since letters run from a to g, so this cannot swallow a note.
      if (s.starts_with('v')) {
        velocity = Number(s.substr(1), "velocity", 0, 4);
        continue;
      }
      const std::size_t colon = s.find(':');
      const std::string_view what = s.substr(0, colon);
      if (colon != std::string_view::npos) {
        beats = Beats(s.substr(colon + 1));
        if (beats <= 0) Fail("a note lasts longer than 0 beats");
      }
      // A rest moves the beat on and adds no note. Its length carries over too: after "r:2" a note
      // without a length lasts 2 beats.
      if (what == "r") {
        beat += beats;
        continue;
      }
      Note n;
      n.voice = p.voice;
      n.line = t.line;
      n.beat = beat;
      n.beats = beats;
      n.velocity = velocity;
      std::string_view c = what;
      // "c4>c5+g4:2" gives two paths for one note: a glide from c4 to c5, and a steady g4. Both
      // take the 2 beats.
      while (true) {
        const std::size_t plus = c.find('+');
        std::string_view one = c.substr(0, plus);
        std::vector<double> path;
        for (std::string_view step : Steps(one)) path.push_back(Pitch(step));
        n.chord.push_back(std::move(path));
        if (plus == std::string_view::npos) break;
        c.remove_prefix(plus + 1);
      }
      score_.notes.push_back(std::move(n));
      beat += beats;
    }
  }

  std::string_view source_;
  const std::string& name_;
  int line_ = 0;
  Score score_;
  std::vector<Part> parts_;
};

// ---- playing it ----

// x - floor(x) in [0, 1), inline (std::floor is a call without SSE4.1, and this runs for every
// sample). A hair below zero would round up to 1.
double Frac(double x) {
  // The cast cuts toward zero, so a negative x needs one step down: -0.25 gives 0, then -1, and
  // the result is 0.75.
  double f = static_cast<double>(static_cast<long long>(x));
  if (f > x) f -= 1;
  const double r = x - f;
  // A result of 1 would make SineTable read one entry past its table.
  return r < 1 ? r : 0;
}

// One cycle of a sine, looked up by phase in cycles.
class SineTable {
 public:
  SineTable() {
    // One entry more than kSize, so that interpolating from the last step has a right-hand
    // neighbour.
    for (std::size_t i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * static_cast<double>(i) / kSize);
  }
  double operator()(double cycles) const {
    const double x = Frac(cycles) * kSize;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  std::array<double, kSize + 1> table_{};
};

// Built on the first call and shared by all notes after that.
const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// Smooths the steps of a saw or a square (polyBLEP), which would otherwise alias.
double Blep(double t, double dt) {
  // T is the phase from 0 to 1 and DT its step per sample; only the sample on either side of the
  // wrap is changed. The value is +1 just before the wrap and -1 just after it, so the saw's jump
  // from 1 to -1 meets at 0 from both sides.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// P must lie in [0, 1). The square has two steps in a cycle, up at 0 and down at 0.5, and so needs
// two corrections. Noise does not come here, as PlayPitch draws it from Random.
double Oscillator(Wave w, double p, double dt) {
  switch (w) {
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw: return 2 * p - 1 - Blep(p, dt);
    case Wave::Square: return (p < 0.5 ? 1.0 : -1.0) + Blep(p, dt) - Blep(Frac(p + 0.5), dt);
    default: return Sine()(p);
  }
}

// splitmix64: the noise, the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  double Next() {  // -1..1
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, divided by 2^52, give 0 up to but not including 2, so the result can be -1
    // but not 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  std::uint64_t state_;
};

// A value swept evenly (exponentially) through PATH over SPAN seconds, then held.
class Sweep {
 public:
  // PATH needs at least one value, and all must be above 0 for the logarithm; the ranges checked
  // by Reader see to that.
  Sweep(const std::vector<double>& path, double span) : span_(span) {
    for (double v : path) logs_.push_back(std::log(v));
    last_ = path.back();
  }
  double At(double t) const {
    if (logs_.size() == 1 || span_ <= 0 || t >= span_) return last_;
    // The span is shared equally among the steps, and each step moves evenly in pitch, not in Hz.
    // Halfway through 300 to 2400 the value is about 849, the geometric mean, not 1350.
    const double u = std::clamp(t / span_, 0.0, 1.0) * static_cast<double>(logs_.size() - 1);
    // Limited so that i + 1 still names an entry when u reaches the last step.
    const std::size_t i = std::min(static_cast<std::size_t>(u), logs_.size() - 2);
    return std::exp(logs_[i] + (logs_[i + 1] - logs_[i]) * (u - static_cast<double>(i)));
  }

 private:
  std::vector<double> logs_;
  double span_, last_ = 1;
};

// A state-variable filter (trapezoidal), steady while its cutoff sweeps.
class Filter {
 public:
  // Tune must come before the first Run, as the coefficients start at 0. Retuning keeps the two
  // state values, so a moving cutoff does not restart the filter.
  Filter(FilterKind kind, double q) : kind_(kind), k_(1 / q) {}
  void Tune(double cutoff) {
    // The tangent grows without bound toward half the sample rate, so the cutoff is held below
    // that, at 0.45 of the rate.
    const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, 0.45 * kRate) / kRate);
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double Run(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (kind_) {
      case FilterKind::Lowpass: return v2;
      case FilterKind::Highpass: return x - k_ * v1 - v2;
      case FilterKind::Bandpass: return k_ * v1;  // 1 at the cutoff
      default: return x;
    }
  }

 private:
  FilterKind kind_;
  double k_, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Used both for the buffer's size in Render and for the note's length in PlayPitch; the two must
// agree or a note would run past the buffer.
double Release(const Voice& v) { return std::max(v.release, kMinRelease); }

// Adds one pitch of a note, HELD seconds long, from sample FIRST of OUT on.
void PlayPitch(const Voice& v, const std::vector<double>& path, double held, double velocity, std::uint64_t seed,
               std::size_t first, std::vector<double>& out) {
  const SineTable& sine = Sine();
  const double release = Release(v);
  // OUT must already reach FIRST plus this count, as nothing below checks it. The pitch glide ends
  // with HELD, so the release stays on the last pitch.
  const std::size_t count = static_cast<std::size_t>((held + release) * kRate);
  const Sweep pitch(path, held);
  const bool noise = v.wave == Wave::Noise;
  const int copies = noise ? 1 : v.unison;
  std::vector<double> detune(static_cast<std::size_t>(copies), 1.0), phase(detune.size()), modPhase(detune.size());
  for (std::size_t c = 0; c < detune.size(); ++c) {
    // Spreads the copies evenly to both sides: 3 copies at 10 cents lie at -10, 0 and +10. With
    // one copy the division would be by zero.
    if (copies > 1) detune[c] = std::exp2(v.unisonCents * (2.0 * static_cast<double>(c) / (copies - 1) - 1) / 1200);
    phase[c] = 0.37 * static_cast<double>(c);  // copies that start together would cancel or sum to a click
  }
  std::vector<Partial> partials = v.partials;
  const bool additive = !partials.empty();
  // A plain wave runs through the same loop as one partial; additive then decides between the sine
  // table and Oscillator.
  if (!additive) partials.push_back({});
  std::vector<double> level(partials.size()), fall(partials.size());
  for (std::size_t k = 0; k < partials.size(); ++k) {
    level[k] = partials[k].amplitude;
    // The fall for one sample; multiplied over decay * kRate samples it comes to 1/e.
    fall[k] = partials[k].decay > 0 ? std::exp(-1 / (partials[k].decay * kRate)) : 1.0;
  }
  double index = v.fmIndex;
  const double indexFall = v.fmDecay > 0 ? std::exp(-1 / (v.fmDecay * kRate)) : 1.0;
  const double decayFall = v.decay > 0 ? std::exp(-1 / (v.decay * kRate)) : 1.0;
  double decayed = 1;
  const double attack = v.attack * kRate;
  // Copies out of step add up by power, about as the root of their number, so 4 copies are divided
  // by 2 to stay about as loud as one.
  const double scale = velocity * v.gain / std::sqrt(static_cast<double>(copies));
  Filter filter(v.filter, v.q);
  // The 1000 only gives Sweep a value to hold when the voice has no filter; it is not used then.
  const Sweep cutoff(v.cutoff.path.empty() ? std::vector<double>{1000} : v.cutoff.path, held);
  Random random(seed);
  // No cutoff is negative, so the first sample is sure to tune the filter.
  double tuned = -1;

  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = pitch.At(t);
    if (v.vibratoDepth > 0) f *= std::exp2(v.vibratoDepth * sine(v.vibratoRate * t) / 12);
    double env = 1;
    if (static_cast<double>(i) < attack) {
      // A quarter sine from 0 up to 1. With attack 0 this branch is not entered, so nothing is
      // divided by zero.
      env = sine(0.25 * static_cast<double>(i) / attack);
    } else if (v.decay > 0) {
      // decayed still is 1 on the first sample after the attack, so the level goes on from 1
      // without a jump and then falls toward sustain.
      env = v.sustain + (1 - v.sustain) * decayed;
      decayed *= decayFall;
    }
    // Runs from a quarter to half a cycle, that is from 1 down to 0, and scales whatever level the
    // envelope has, so a note let go early fades without a step.
    if (t > held) env *= sine(0.25 + 0.25 * (t - held) / release);
    double s = 0;
    if (noise) {
      s = random.Next();
    } else {
      for (std::size_t c = 0; c < detune.size(); ++c) {
        const double fc = f * detune[c];
        double shift = 0;
        if (index > 0) {
          // The index is in radians and the phase in cycles, hence the division: index 5 shifts by
          // up to about 0.8 of a cycle.
          shift = index * sine(modPhase[c]) / kTwoPi;
          modPhase[c] = Frac(modPhase[c] + fc * v.fmRatio / kRate);
        }
        for (std::size_t k = 0; k < partials.size(); ++k) {
          if (level[k] < kInaudible) continue;
          const double p = Frac(phase[c] * partials[k].ratio + shift);
          s += level[k] * (additive ? sine(p) : Oscillator(v.wave, p, fc * partials[k].ratio / kRate));
        }
        // Left unwrapped on purpose of the ratios: with a partial at 1.5, going from 1 back to 0
        // would jump half a cycle and click. Frac wraps after the multiplication instead.
        phase[c] += fc / kRate;
      }
    }
    // Outside the loop over the copies, which share these levels; inside it, more copies would
    // make the partials fall faster.
    for (std::size_t k = 0; k < level.size(); ++k) level[k] *= fall[k];
    index *= indexFall;
    if (v.filter != FilterKind::None) {
      // Retuning needs a tangent, so it is done once in 16 samples, and only if the cutoff has
      // moved.
      if (i % 16 == 0) {
        const double at = v.cutoff.relative ? cutoff.At(t) * f : cutoff.At(t);
        if (at != tuned) filter.Tune(tuned = at);
      }
      s = filter.Run(s);
    }
    // Added, not assigned, since notes, chord pitches and release tails overlap in the buffer.
    out[first + i] += s * env * scale;
  }
}

// A room: eight damped combs and four allpasses side by side (the well-known mono reverb).
void Reverberate(std::vector<double>& buf, double mix, double seconds) {
  // Delay lengths in samples. The combs all take the same input and their outputs are summed; that
  // sum then passes through the allpasses one after another.
  static constexpr std::array<int, 8> combs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<int, 4> allpasses = {556, 441, 341, 225};
  constexpr double damp = 0.3, inputGain = 0.015, wetGain = 3;
  struct Comb {
    std::vector<double> line;
    std::size_t at = 0;
    double feedback = 0, store = 0;
  };
  std::vector<Comb> cs;
  // Chosen so that a comb falls by 60 dB in SECONDS. If that time is 10000 samples, a delay of
  // 1000 gets 10^-0.3, about 0.5, and ten rounds leave 0.001.
  for (int d : combs) cs.push_back({std::vector<double>(static_cast<std::size_t>(d)), 0, std::pow(10.0, -3.0 * d / (seconds * kRate)), 0});
  std::vector<std::vector<double>> as;
  std::vector<std::size_t> aAt(allpasses.size());
  for (int d : allpasses) as.emplace_back(static_cast<std::size_t>(d));
  for (double& x : buf) {
    const double in = x * inputGain;
    double wet = 0;
    for (Comb& c : cs) {
      const double y = c.line[c.at];
      // A simple lowpass inside the loop: high tones lose more in each round and die away sooner,
      // as in a real room.
      c.store = y * (1 - damp) + c.store * damp;
      c.line[c.at] = in + c.store * c.feedback;
      if (++c.at == c.line.size()) c.at = 0;
      wet += y;
    }
    for (std::size_t a = 0; a < as.size(); ++a) {
      const double y = as[a][aAt[a]];
      as[a][aAt[a]] = wet + y * 0.5;
      wet = y - wet;
      if (++aAt[a] == as[a].size()) aAt[a] = 0;
    }
    x = x * (1 - mix) + wet * wetGain * mix;
  }
}

}  // namespace

// Throws Failure for a faulty score and for one that renders silence.
Rendered Render(std::string_view source, const std::string& name) {
  const Score score = Reader(source, name).Read();
  const double beat = 60 / score.tempo;
  std::size_t length = 0;
  for (const Note& note : score.notes) {
    const double end = (note.beat + note.beats) * beat + Release(score.voices[static_cast<std::size_t>(note.voice)]);
    // PlayPitch rounds its start to the nearest sample while this end is cut down, so a note can
    // reach a little further; the 2 samples cover that.
    length = std::max(length, static_cast<std::size_t>(end * kRate) + 2);
  }
  std::vector<double> buf(length);
  // Counts the pitches played, so each gets a seed of its own and noises that start together
  // differ. Adding or moving a note therefore changes the noise of those after it.
  std::uint64_t n = 0;
  for (const Note& note : score.notes) {
    const Voice& v = score.voices[static_cast<std::size_t>(note.voice)];
    const auto first = static_cast<std::size_t>(std::llround(note.beat * beat * kRate));
    for (const std::vector<double>& path : note.chord)
      PlayPitch(v, path, note.beats * beat, note.velocity, score.seed * 0x2545F4914F6CDD1Dull + ++n, first, buf);
  }
  const auto loopLength = static_cast<std::size_t>(std::llround(score.loopBeats * beat * kRate));
  if (score.reverbMix > 0) {
    // Room for the tail to die away (and, in a loop, to come round again).
    buf.resize(std::max(buf.size(), loopLength) + static_cast<std::size_t>(score.reverbTime * 1.2 * kRate));
    Reverberate(buf, score.reverbMix, score.reverbTime);
  }
  Rendered r;
  r.loop = loopLength > 0;
  std::vector<double> out;
  if (r.loop) {
    // What rings past the end sounds again from the start: the loop is its own steady state.
    out.assign(loopLength, 0.0);
    // With a loop of 1000 samples, sample 2300 is added to sample 300; a long tail may come round
    // several times.
    for (std::size_t i = 0; i < buf.size(); ++i) out[i % loopLength] += buf[i];
  } else {
    out = std::move(buf);
  }
  double peak = 0;
  for (double x : out) peak = std::max(peak, std::fabs(x));
  // Also keeps the gain below from dividing by zero.
  if (peak <= 0) throw Failure(name + ": renders silence");
  if (!r.loop) {
    // An effect ends where its sound has died away (60 dB below its peak), with a short fade.
    std::size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < peak * 1e-3) --end;
    out.resize(end);
    const std::size_t fade = std::min<std::size_t>(out.size(), kRate / 100);
    // Works inward from the end: the last sample is multiplied by 0, and the factor rises to
    // nearly 1 over a hundredth of a second.
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  }
  // A peak of -1 dB is about 0.891, so the loudest sample measured above is scaled to that value.
  const double gain = std::pow(10.0, score.peakDb / 20) / peak;
  r.samples.resize(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) r.samples[i] = static_cast<float>(out[i] * gain);
  return r;
}

// Numbers are written byte by byte, lowest first, so the result does not depend on the machine's
// byte order.
std::string Wav(const std::vector<float>& samples) {
  std::string s;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  s += "RIFF";
  // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the samples.
  u32(36 + data);
  s += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, followed by the bytes per sample and the bits per sample; the three must
  // agree.
  u32(kRate * 2);
  u16(2);
  u16(16);
  s += "data";
  u32(data);
  for (float x : samples) {
    // The clamp comes before the rounding so that a sample beyond full scale stays at the limit
    // instead of wrapping to the other sign. The range is symmetric, -32767 to 32767.
    const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767);
    u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  }
  return s;
}

}  // namespace sound
