// Writes the game's sound effects as 16-bit mono WAV files:
//   success.wav  a bright rising chime (four bell notes climbing a major chord)
//   failed.wav   a soft falling tone (a gentle glide down with a slow fade)
//   blocked.wav  a soft low tap (a press where drawing is not allowed)
// Usage: make_sounds <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tools/wav_file.hpp"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

// Scales the loudest sample to the given peak.
void Normalize(std::vector<double>& samples, double peak) {
  double most = 0;
  for (double s : samples) most = std::fmax(most, std::fabs(s));
  if (most > 0)
    for (double& s : samples) s *= peak / most;
}

// A bell-like note: a few partials with their own decays and a 4 ms attack.
void AddBell(std::vector<double>& out, double start, double freq, double gain) {
  struct Partial {
    double ratio, level, decay;
  };
  const Partial partials[] = {{1, 1.0, 3.2}, {2, 0.45, 5.5}, {3, 0.22, 8}, {4.2, 0.08, 12}};
  const size_t first = static_cast<size_t>(start * kRate);
  for (size_t i = first; i < out.size(); ++i) {
    double t = static_cast<double>(i - first) / kRate;
    double attack = std::fmin(1.0, t / 0.004);
    double v = 0;
    for (const Partial& p : partials)
      v += p.level * std::exp(-p.decay * t) * std::sin(kTau * freq * p.ratio * t);
    out[i] += gain * attack * v;
  }
}

std::vector<double> Success() {
  std::vector<double> out(static_cast<size_t>(1.3 * kRate), 0.0);
  // C6, E6, G6, C7: a major arpeggio climbing, 90 ms apart, the last note held longest.
  const double notes[] = {1046.50, 1318.51, 1567.98, 2093.00};
  for (int i = 0; i < 4; ++i) AddBell(out, 0.09 * i, notes[i], i == 3 ? 1.0 : 0.8);
  // A soft fade over the last 150 ms so the file ends in silence.
  const size_t fade = static_cast<size_t>(0.15 * kRate);
  for (size_t i = 0; i < fade; ++i)
    out[out.size() - fade + i] *= 1.0 - static_cast<double>(i) / fade;
  Normalize(out, 0.8);
  return out;
}

std::vector<double> Failed() {
  const double length = 0.9;
  std::vector<double> out(static_cast<size_t>(length * kRate), 0.0);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // From G4 down to C4 along an easing curve, with a slight slow vibrato.
    double k = t / length;
    double freq = 392.0 * std::pow(261.63 / 392.0, 1 - (1 - k) * (1 - k)) *
                  (1 + 0.006 * std::sin(kTau * 5 * t));
    phase += kTau * freq / kRate;
    double attack = std::fmin(1.0, t / 0.03);
    double release = std::fmin(1.0, (length - t) / 0.35);
    // Mostly sine with a touch of its octave below for warmth: soft, never harsh.
    double v = std::sin(phase) + 0.25 * std::sin(phase * 0.5) + 0.08 * std::sin(phase * 2);
    out[i] = attack * release * v;
  }
  Normalize(out, 0.6);
  return out;
}

std::vector<double> Blocked() {
  // Two quick muted taps a minor third apart, falling: "not here", quieter than the others.
  const double length = 0.26;
  std::vector<double> out(static_cast<size_t>(length * kRate), 0.0);
  const double taps[][2] = {{0.0, 392.0}, {0.085, 329.63}};
  for (const auto& tap : taps) {
    const size_t first = static_cast<size_t>(tap[0] * kRate);
    for (size_t i = first; i < out.size(); ++i) {
      double t = static_cast<double>(i - first) / kRate;
      double attack = std::fmin(1.0, t / 0.006);
      double v =
          std::sin(kTau * tap[1] * t) + 0.3 * std::sin(kTau * tap[1] * 2 * t) * std::exp(-30 * t);
      out[i] += attack * std::exp(-22 * t) * v;
    }
  }
  const size_t fade = static_cast<size_t>(0.04 * kRate);
  for (size_t i = 0; i < fade; ++i)
    out[out.size() - fade + i] *= 1.0 - static_cast<double>(i) / fade;
  Normalize(out, 0.45);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = tools::WriteWav(dir / "success.wav", Success(), kRate) &&
            tools::WriteWav(dir / "failed.wav", Failed(), kRate) &&
            tools::WriteWav(dir / "blocked.wav", Blocked(), kRate);
  if (!ok) {
    std::fprintf(stderr, "could not write the sounds into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
