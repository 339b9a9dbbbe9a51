#pragma once
// Our sounds, from small text sources: a few voices (oscillators or noise through an envelope and a
// filter) play notes on a beat grid, a reverb puts them in a room, and the result is an effect that
// ends where its last note has died away, or a loop whose tail sounds again at its start, so that it
// repeats without a seam. The same source always renders the same samples.
//
//   tempo 84                       beats a minute (60 when absent: a beat is a second)
//   loop 64                        a loop of 64 beats, whose notes start within it (absent: an effect)
//   peak -12                       the loudest sample, dB below full scale (-1 when absent)
//   reverb 0.3 1.8                 the reverb's share of the sound and its 60 dB fall in seconds
//   seed 3                         the noise's seed
//   voice bell                     a voice, then its settings, indented:
//     wave sine                      sine, triangle, square, saw or noise
//     partials 1 2.76:0.4:0.3        sines at ratios of the pitch: ratio[:amplitude[:seconds to 1/e]]
//     fm 3.5 1.2 0.4                 phase modulation: ratio, index, seconds for the index to 1/e
//     unison 3 8                     copies spread over +-8 cents
//     vibrato 5 0.2                  times a second, semitones
//     envelope 0.005 0.3 0.2 0.8     attack, decay (to 1/e), sustain level, release (seconds)
//     filter lowpass 1800 0.7        lowpass, highpass or bandpass; Hz, or x2 for twice the pitch;
//                                    2000>400 sweeps over the note; the last number is the Q
//     gain -6                        dB
//   play bell at 4                 a part from beat 4, its notes indented:
//     c5:1 e5 g5:1/2 r:1/2           pitch:beats (the beats stay until changed), r a rest
//     c4+e4+g4:4                     a chord
//     300hz>2400hz>500hz:0.4         a glide through the pitches, evenly over the note
//     v0.5 [ c4 g4 ]x4               v sets the velocity from there on; [ ... ]xN repeats
//
// A "#" that opens a line or follows a space starts a comment.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

inline constexpr int kRate = 44100;

// A source that cannot be rendered: the message names the source and its line ("name:3: ...").
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Rendered {
  std::vector<float> samples;  // mono, kRate a second, within -1..1
  bool loop = false;
};

// Renders SOURCE; NAME is how messages call it.
Rendered Render(std::string_view source, const std::string& name);

// The samples as a 16-bit mono PCM WAV file.
std::string Wav(const std::vector<float>& samples);

}  // namespace sound
