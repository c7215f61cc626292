// Writes the game's background music, music.wav: a calm loop of eight bars (soft chord
// pads, a round bass, a marimba-like tune) as 16-bit mono WAV. Every note, echo and
// tail is written around the loop (sample i lands at i mod the loop's length), so the
// end runs into the beginning without a click or a gap.
// Usage: make_music <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "tools/wav_file.hpp"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;
constexpr double kBeat = 60.0 / 84;  // 84 beats a minute
constexpr int kBars = 8;
constexpr size_t kLength = static_cast<size_t>(kBars * 4 * kBeat * kRate + 0.5);

double Hz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds a voice around the loop: `wave(t)` for `seconds`, from `start` seconds on.
template <class Wave>
void AddAround(std::vector<double>& loop, double start, double seconds, Wave wave) {
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t k = 0; k < count; ++k)
    loop[(first + k) % loop.size()] += wave(static_cast<double>(k) / kRate);
}

// A soft pad note: slow swell, two gently detuned sines and a quiet octave.
void Pad(std::vector<double>& loop, double start, double length, int midi, double gain) {
  const double f = Hz(midi);
  AddAround(loop, start, length + 1.5, [=](double t) {
    double env = std::fmin(1.0, t / 0.35);
    if (t > length) env *= std::exp(-(t - length) * 3.0);
    double v =
        std::sin(kTau * f * t) + std::sin(kTau * f * 1.003 * t) + 0.25 * std::sin(kTau * 2 * f * t);
    return gain * env * v / 2.25;
  });
}

// A round bass note with a short pluck.
void Bass(std::vector<double>& loop, double start, double length, int midi, double gain) {
  const double f = Hz(midi);
  AddAround(loop, start, length + 0.6, [=](double t) {
    double env = std::fmin(1.0, t / 0.01) * std::exp(-t * 1.6);
    if (t > length) env *= std::exp(-(t - length) * 8.0);
    return gain * env * (std::sin(kTau * f * t) + 0.18 * std::sin(kTau * 2 * f * t));
  });
}

// A marimba-like note: a bright strike that fades fast, with a woody fourth partial.
void Mallet(std::vector<double>& loop, double start, int midi, double gain) {
  const double f = Hz(midi);
  AddAround(loop, start, 1.6, [=](double t) {
    double attack = std::fmin(1.0, t / 0.003);
    return gain * attack *
           (std::exp(-t * 4.0) * std::sin(kTau * f * t) +
            0.3 * std::exp(-t * 14.0) * std::sin(kTau * 4 * f * t));
  });
}

// A soft feedback echo, run twice around the loop so its tail wraps into the start.
void Echo(std::vector<double>& loop, double delaySeconds, double feedback, double mix) {
  const size_t delay = static_cast<size_t>(delaySeconds * kRate);
  std::vector<double> wet(loop.size(), 0.0);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < loop.size(); ++i) {
      size_t from = (i + loop.size() - delay) % loop.size();
      wet[i] = feedback * (loop[from] * 0.5 + wet[from]);
    }
  for (size_t i = 0; i < loop.size(); ++i) loop[i] += mix * wet[i];
}

std::vector<double> Music() {
  std::vector<double> loop(kLength, 0.0);
  // Cmaj7, Am7, Fmaj7, G6, then Em7, Am7, Dm7, G: two bars each of the first four
  // would drag, so the second half answers the first.
  const int chords[kBars][4] = {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 57, 60, 64},
                                {43, 55, 59, 64}, {40, 55, 59, 62}, {45, 55, 60, 64},
                                {38, 53, 57, 60}, {43, 53, 59, 62}};
  const double bar = 4 * kBeat;
  for (int b = 0; b < kBars; ++b) {
    const double t0 = b * bar;
    for (int n = 1; n < 4; ++n) Pad(loop, t0, bar * 0.96, chords[b][n], 0.07);
    Bass(loop, t0, kBeat * 1.5, chords[b][0], 0.2);
    Bass(loop, t0 + 2.5 * kBeat, kBeat * 1.2, chords[b][0] + 7, 0.13);
  }
  // The tune, in eighth notes (0: rest), over the C major pentatonic.
  const int tune[kBars][8] = {{76, 0, 79, 0, 81, 79, 76, 0}, {72, 0, 76, 0, 74, 0, 72, 0},
                              {69, 0, 72, 0, 76, 0, 74, 72}, {74, 0, 0, 0, 79, 0, 76, 0},
                              {71, 0, 74, 0, 79, 76, 74, 0}, {72, 0, 76, 0, 81, 0, 79, 0},
                              {77, 0, 76, 0, 74, 0, 72, 0},  {74, 0, 71, 0, 67, 0, 0, 0}};
  for (int b = 0; b < kBars; ++b)
    for (int e = 0; e < 8; ++e)
      if (tune[b][e]) Mallet(loop, b * bar + e * kBeat / 2, tune[b][e], 0.16);
  Echo(loop, kBeat * 0.75, 0.35, 0.6);
  double most = 0;
  for (double s : loop) most = std::fmax(most, std::fabs(s));
  if (most > 0)
    for (double& s : loop) s *= 0.55 / most;
  return loop;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_music <output folder>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  if (!tools::WriteWav(dir / "music.wav", Music(), kRate)) {
    std::fprintf(stderr, "make_music: cannot write %s\n", (dir / "music.wav").c_str());
    return 1;
  }
  return 0;
}
