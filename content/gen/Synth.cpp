// The synthesiser: plain oscillators, one-pole filters and envelopes, all computed sample by
// sample from the description with a fixed noise seed, so every run gives the same samples.
#include "content/gen/Synth.h"

#include <algorithm>
#include <cmath>

#include "content/gen/Image.h"

namespace content {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// At tempo 100 one step lasts 60 / 100 / 4 = 0.15 s.
constexpr int kStepsPerBeat = 4;
constexpr double kMusicTail = 1.5;  // seconds rendered past the loop end and folded back

// Equal temperament around note 69 = 440 Hz: 81 gives 880 and 57 gives 220. Fractions are allowed
// and detune the note.
double MidiToHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// The state carries over from sample to sample, so each note needs its own filter. A cutoff of 0
// or less sets coeff to 1, which passes the input through unchanged.
struct OnePole {
  double state = 0, coeff = 1;
  void SetCutoff(double hz, int rate) { coeff = hz <= 0 ? 1 : 1 - std::exp(-kTwoPi * hz / rate); }
  double Low(double x) { return state += coeff * (x - state); }
};

// The phase counts turns and stays in [0, 1). A wave name that matches no branch sounds as a sine.
class Oscillator {
 public:
  Oscillator(const std::string& wave, double duty, uint32_t seed) : m_wave(wave), m_duty(duty), m_rng(seed) {}
  double Next(double hz, int rate) {
    double out;
    if (m_wave == "noise") {
      out = m_rng.Unit() * 2 - 1;
    } else if (m_wave == "square" || m_wave == "pulse") {
      // The duty is the share of each cycle spent high: 0.25 gives one quarter at 1 and three
      // quarters at -1.
      out = m_phase < m_duty ? 1 : -1;
    } else if (m_wave == "saw") {
      out = 2 * m_phase - 1;
    } else if (m_wave == "triangle") {
      // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1.
      out = m_phase < 0.5 ? 4 * m_phase - 1 : 3 - 4 * m_phase;
    } else {
      out = std::sin(kTwoPi * m_phase);
    }
    // Adding up the phase, instead of computing it from the time, keeps the wave continuous while
    // the frequency glides or wobbles.
    m_phase += hz / rate;
    m_phase -= std::floor(m_phase);
    return out;
  }

 private:
  std::string m_wave;
  double m_duty;
  double m_phase = 0;
  Rng m_rng;
};

// One sounding note: a swept oscillator with attack, exponential decay, release and filters.
struct Note {
  std::string wave = "sine";
  // Both in seconds.
  double start = 0, duration = 0.1;
  // Pitch in Hz at the start and at the end of the note.
  double f0 = 440, f1 = 440;
  // Attack and release are in seconds, but decay is a rate per second: 14 brings the level down to
  // about 37% after 1/14 s. 0 means no decay.
  double attack = 0.002, release = 0.02, decay = 0;
  double gain = 0.5;
  // Cutoffs in Hz; 0 leaves the filter out.
  double lowpass = 0, highpass = 0;
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double duty = 0.5;
};

// Adds the note to what `out` already holds, so notes mix freely and the sum may pass 1; the
// callers run Normalize at the end. The buffer never grows: whatever lies past its end is cut.
void RenderNote(const Note& n, std::vector<float>& out, int rate, uint32_t seed) {
  Oscillator osc(n.wave, n.duty, seed);
  OnePole low, high;
  low.SetCutoff(n.lowpass, rate);
  high.SetCutoff(n.highpass, rate);
  size_t first = static_cast<size_t>(std::max(0.0, n.start) * rate);
  size_t count = static_cast<size_t>(n.duration * rate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double progress = n.duration > 0 ? t / n.duration : 0;
    // The glide is geometric, so pitch moves by equal intervals in equal times: from 120 to 42 Hz
    // the midpoint is about 71 Hz, not 81. f0 must not be 0, since it divides.
    double hz = n.f0 * std::pow(n.f1 / n.f0, progress);
    if (n.vibratoRate > 0) hz *= std::pow(2.0, n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t) / 12.0);
    double v = osc.Next(hz, rate);
    if (n.lowpass > 0) v = low.Low(v);
    // High-pass by subtraction: the slow part of the signal is taken away from it. It works on the
    // low-passed value, so both cutoffs together leave a band.
    if (n.highpass > 0) v -= high.Low(v);
    double env = 1;
    // The level climbs from 0, which avoids a click at the start. An attack of 0 never reaches the
    // division, because t starts at 0.
    if (t < n.attack) env = t / n.attack;
    if (n.decay > 0) env *= std::exp(-n.decay * t);
    double left = n.duration - t;
    // Multiplied in rather than assigned, so a note too short for its attack and release still
    // fades out.
    if (left < n.release) env *= std::max(0.0, left / n.release);
    out[first + i] += static_cast<float>(v * env * n.gain);
  }
}

// Missing keys take the same defaults as Note, except that f1 follows f0, so a layer without "f1"
// holds its pitch.
Note NoteFromLayer(const Json::Value& l) {
  Note n;
  n.wave = l.get("wave", "sine").asString();
  n.start = l.get("start", 0.0).asDouble();
  n.duration = l.get("dur", 0.1).asDouble();
  n.f0 = l.get("f0", 440.0).asDouble();
  n.f1 = l.get("f1", n.f0).asDouble();
  n.attack = l.get("attack", 0.002).asDouble();
  n.release = l.get("release", 0.02).asDouble();
  n.decay = l.get("decay", 0.0).asDouble();
  n.gain = l.get("gain", 0.5).asDouble();
  n.lowpass = l.get("lowpass", 0.0).asDouble();
  n.highpass = l.get("highpass", 0.0).asDouble();
  n.duty = l.get("duty", 0.5).asDouble();
  if (l["vibrato"].isArray() && l["vibrato"].size() == 2)
    n.vibratoRate = l["vibrato"][0].asDouble(), n.vibratoDepth = l["vibrato"][1].asDouble();
  return n;
}

// Drum voices of the music loops.
void Kick(std::vector<float>& out, double at, double gain, int rate, uint32_t seed) {
  Note n;
  n.wave = "sine", n.start = at, n.duration = 0.22, n.f0 = 120, n.f1 = 42, n.decay = 14, n.gain = gain;
  RenderNote(n, out, rate, seed);
}

void Snare(std::vector<float>& out, double at, double gain, int rate, uint32_t seed) {
  Note noise;
  // The rattle: noise kept roughly between 900 and 5000 Hz. The triangle below adds the pitched
  // body of the drum.
  noise.wave = "noise", noise.start = at, noise.duration = 0.16, noise.decay = 22, noise.gain = gain * 0.8,
  noise.lowpass = 5000, noise.highpass = 900;
  RenderNote(noise, out, rate, seed);
  Note body;
  body.wave = "triangle", body.start = at, body.duration = 0.1, body.f0 = 220, body.f1 = 160, body.decay = 30,
  body.gain = gain * 0.5;
  RenderNote(body, out, rate, seed + 1);
}

void Hat(std::vector<float>& out, double at, double gain, int rate, uint32_t seed) {
  Note n;
  n.wave = "noise", n.start = at, n.duration = 0.05, n.decay = 60, n.gain = gain * 0.45, n.highpass = 6000;
  RenderNote(n, out, rate, seed);
}

// The pattern repeats over the steps: "x..." hits steps 0, 4, 8 and so on. Only a lower-case 'x'
// counts, and an empty pattern stays silent.
bool PatternHit(const std::string& pattern, int step) {
  if (pattern.empty()) return false;
  return pattern[static_cast<size_t>(step) % pattern.size()] == 'x';
}

}  // namespace

void Normalize(AudioClip& clip, float peak) {
  float loudest = 0;
  for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
  // A silent clip is left alone, as there is nothing to divide by.
  if (loudest <= 0) return;
  float scale = peak / loudest;
  for (float& s : clip.samples) s *= scale;
}

// "seconds" alone fixes the length; layers that run longer are cut there by RenderNote.
AudioClip RenderEffect(const Json::Value& desc, uint32_t seed) {
  AudioClip clip;
  double seconds = desc.get("seconds", 0.3).asDouble();
  clip.samples.assign(static_cast<size_t>(seconds * clip.rate), 0.f);
  // Goes up by one per note, so repeats of a noise layer do not sound identical. Adding a repeat
  // or layer shifts the seeds of the layers after it.
  uint32_t layerSeed = seed;
  for (const Json::Value& layer : desc["layers"]) {
    Note base = NoteFromLayer(layer);
    const Json::Value& rep = layer["repeat"];
    int count = rep.get("count", 1).asInt();
    double every = rep.get("every", 0.1).asDouble();
    double semitones = rep.get("semitones", 0.0).asDouble();
    double gainStep = rep.get("gainStep", 1.0).asDouble();
    // Each repeat starts later, shifts both ends of the sweep and scales the gain: with semitones
    // 12 and gainStep 0.5, a 440 Hz layer plays 440, 880 and 1760 Hz at 1, 1/2 and 1/4 of its
    // gain.
    for (int k = 0; k < count; ++k) {
      Note n = base;
      n.start += every * k;
      double shift = std::pow(2.0, semitones * k / 12.0);
      n.f0 *= shift, n.f1 *= shift;
      n.gain *= std::pow(gainStep, k);
      RenderNote(n, clip.samples, clip.rate, ++layerSeed);
    }
  }
  Normalize(clip, static_cast<float>(desc.get("peak", 0.85).asDouble()));
  return clip;
}

// Everything is placed on a grid of steps. Four chords of 4 beats at tempo 100 make 64 steps of
// 0.15 s, a loop of 9.6 s.
AudioClip RenderMusic(const Json::Value& desc, uint32_t seed) {
  AudioClip clip;
  const Json::Value& m = desc["music"];
  double tempo = m.get("tempo", 100.0).asDouble();
  double stepSec = 60.0 / tempo / kStepsPerBeat;
  int beatsPerChord = m.get("beatsPerChord", 4).asInt();
  int repeat = m.get("repeat", 1).asInt();
  const Json::Value& chords = m["chords"];
  int chordCount = static_cast<int>(chords.size());
  int stepsPerChord = beatsPerChord * kStepsPerBeat;
  int totalSteps = chordCount * stepsPerChord * repeat;
  double loopSec = totalSteps * stepSec;
  size_t loopLen = static_cast<size_t>(loopSec * clip.rate);
  std::vector<float> buf(loopLen + static_cast<size_t>(kMusicTail * clip.rate), 0.f);
  uint32_t noteSeed = seed;
  // The modulo starts the chords again on each repeat. Without chords totalSteps is 0, so the
  // loops calling this never run and nothing is divided by 0.
  auto chordAt = [&](int step) -> const Json::Value& { return chords[(step / stepsPerChord) % chordCount]; };

  for (const Json::Value& part : m["parts"]) {
    std::string role = part["role"].asString();
    Note proto = NoteFromLayer(part);
    double octave = part.get("octave", 0.0).asDouble();
    if (role == "pad") {
      for (int s = 0; s < totalSteps; s += stepsPerChord) {
        for (const Json::Value& note : chordAt(s)) {
          Note n = proto;
          n.start = s * stepSec;
          // The overlap lets a chord ring into the next one; the last chord rings into the tail.
          n.duration = stepsPerChord * stepSec + part.get("overlap", 0.3).asDouble();
          n.f0 = n.f1 = MidiToHz(note.asDouble() + octave);
          // Read again because a pad has slower defaults than NoteFromLayer gives.
          n.attack = part.get("attack", 0.25).asDouble();
          n.release = part.get("release", 0.4).asDouble();
          RenderNote(n, buf, clip.rate, ++noteSeed);
        }
      }
    } else if (role == "bass" || role == "arp") {
      std::string pattern = part.get("pattern", "x...").asString();
      int len = part.get("length", 2).asInt();
      // Counts hits, not steps, and runs on across chord changes.
      int index = 0;
      for (int s = 0; s < totalSteps; ++s) {
        if (!PatternHit(pattern, s)) continue;
        const Json::Value& chord = chordAt(s);
        double note = chord[0].asDouble();
        if (role == "arp") {
          const Json::Value& order = part["order"];
          int pick =
              order.empty() ? index : order[static_cast<Json::ArrayIndex>(index) % order.size()].asInt();
          // Wraps picks beyond the chord: pick 3 in a three-note chord is its first note again.
          note = chord[static_cast<Json::ArrayIndex>(pick) % chord.size()].asDouble();
          ++index;
        }
        Note n = proto;
        n.start = s * stepSec;
        n.duration = len * stepSec;
        n.f0 = n.f1 = MidiToHz(note + octave);
        RenderNote(n, buf, clip.rate, ++noteSeed);
      }
    } else if (role == "melody") {
      int s = 0;
      for (int pass = 0; pass < repeat && s < totalSteps; ++pass) {
        // Each pair is a note and its length in steps. A note of 0 or less is a rest: nothing
        // sounds, but s still moves on.
        for (const Json::Value& pair : part["notes"]) {
          int len = pair[1].asInt();
          if (pair[0].asInt() > 0) {
            Note n = proto;
            n.start = s * stepSec;
            n.duration = len * stepSec;
            n.f0 = n.f1 = MidiToHz(pair[0].asDouble() + octave);
            RenderNote(n, buf, clip.rate, ++noteSeed);
          }
          s += len;
        }
      }
    } else if (role == "drums") {
      double gain = part.get("gain", 0.3).asDouble();
      for (int s = 0; s < totalSteps; ++s) {
        double at = s * stepSec;
        // Voices may hit on the same step; each takes a new seed.
        if (PatternHit(part["kick"].asString(), s)) Kick(buf, at, gain, clip.rate, ++noteSeed);
        if (PatternHit(part["snare"].asString(), s)) Snare(buf, at, gain, clip.rate, ++noteSeed);
        if (PatternHit(part["hat"].asString(), s)) Hat(buf, at, gain, clip.rate, ++noteSeed);
      }
    }
  }
  // Fold the tail that rings past the loop end onto its start, so the loop joins smoothly.
  for (size_t i = loopLen; i < buf.size(); ++i) buf[i - loopLen] += buf[i];
  // Must come after the fold, or the tail would be lost. The exact loop length keeps repeats on
  // the beat.
  buf.resize(loopLen);
  clip.samples = std::move(buf);
  // Done last, because folding can raise the peaks.
  Normalize(clip, static_cast<float>(desc.get("peak", 0.8).asDouble()));
  return clip;
}

}  // namespace content
