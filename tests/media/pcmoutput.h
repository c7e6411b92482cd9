#pragma once
// What the player really played, read from mpv's "pcm" audio output (the
// samples it would have sent to a sound device, written to audiodump.wav in
// the working folder, as fast as they are made), and where in the recording
// each stretch of it starts.
//
// The recording is noise with a steady tail (a constant level): no stretch
// of the noise looks like any other, and each play to its end leaves a run
// of that level in the output, so the output falls into one stretch per
// play, each beginning with the first sample after such a run (the tempo
// filter fades its first samples in, so silence would not show where a play
// begins). A stretch's first samples are matched against the recording
// around the place it should start from.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pcm {

// The level of the recording's steady tail.
constexpr std::int16_t kTailLevel = 8192;

// Mono 16-bit noise at rate for seconds, the last steadyTail seconds at
// kTailLevel, as a WAV file; samples (if given) receives the same samples
// scaled to -1..1.
inline QByteArray NoiseWav(int rate, double seconds, double steadyTail,
                           std::vector<float>* samples = nullptr) {
  const int n = static_cast<int>(rate * seconds);
  const int loud = static_cast<int>(rate * (seconds - steadyTail));
  QByteArray data(n * 2, '\0');
  std::uint32_t seed = 12345;
  auto uniform = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1u << 24) - 0.5;
  };
  if (samples) samples->assign(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    // The sum of four uniform numbers: near-normal noise.
    const auto v =
        i >= loud
            ? kTailLevel
            : static_cast<std::int16_t>(std::lround(12000 * (uniform() + uniform() + uniform() + uniform())));
    qToLittleEndian<std::int16_t>(v, data.data() + 2 * i);
    if (samples) (*samples)[i] = v / 32768.0f;
  }
  QByteArray wav("RIFF");
  auto u32 = [&](std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    wav.append(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    wav.append(b, 2);
  };
  u32(36 + data.size());
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(data.size());
  return wav + data;
}

// The first channel of a WAV file mpv's pcm output wrote (16-bit or float
// samples, plain or extensible header), up to the file's end: the sizes in
// its header are only right once the output was closed.
inline std::vector<float> ReadWav(const QString& path, int* rate = nullptr) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  const int fmt = b.indexOf("fmt ");
  const int data = b.indexOf("data");
  if (fmt < 0 || data < 0 || b.size() < fmt + 24) return {};
  const char* p = b.constData() + fmt + 8;
  int tag = qFromLittleEndian<std::uint16_t>(p);
  const int channels = qFromLittleEndian<std::uint16_t>(p + 2);
  if (rate) *rate = static_cast<int>(qFromLittleEndian<std::uint32_t>(p + 4));
  const int bits = qFromLittleEndian<std::uint16_t>(p + 14);
  if (tag == 0xFFFE && b.size() >= fmt + 34) tag = qFromLittleEndian<std::uint16_t>(p + 24);
  const int width = bits / 8;
  if (channels < 1 || !((tag == 1 && width == 2) || (tag == 3 && width == 4))) return {};
  std::vector<float> out;
  const int frame = width * channels;
  for (qsizetype at = data + 8; at + frame <= b.size(); at += frame) {
    const char* s = b.constData() + at;
    if (tag == 1) {
      out.push_back(qFromLittleEndian<std::int16_t>(s) / 32768.0f);
    } else {
      float v;
      std::memcpy(&v, s, 4);
      out.push_back(v);
    }
  }
  return out;
}

// One stretch of output: where it begins in the output, which of the places
// expected it starts from (-1: none), where its first sample is in the
// recording against that place (milliseconds of the recording, negative:
// earlier), and how well its first samples matched the recording there (1:
// the same samples; the fade-in of the tempo filter gives about 0.8, noise
// from elsewhere in the recording below 0.5).
struct Stretch {
  std::size_t outputAt = 0;
  int from = -1;
  double offsetMs = 0;
  double match = 0;
};

// Splits the output after each run of 20 ms or more of the tail's level and
// finds, for each stretch, the recording's samples its first 6 ms are,
// within 60 ms of one of the places expected (seconds); the best match
// counts, and below 0.6 none.
inline std::vector<Stretch> FindStretches(const std::vector<float>& out, const std::vector<float>& recording,
                                          int rate, const std::vector<double>& expectedStarts) {
  const float tail = kTailLevel / 32768.0f;
  const std::size_t gap = rate / 50, window = rate * 6 / 1000, reach = rate * 60 / 1000;
  std::vector<Stretch> found;
  std::size_t tailRun = gap;  // the output's start counts as after a tail
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (std::abs(out[i] - tail) < 1e-3f) {
      ++tailRun;
      continue;
    }
    const bool starts = tailRun >= gap;
    tailRun = 0;
    if (!starts || i + window > out.size()) continue;
    Stretch s;
    s.outputAt = i;
    s.match = -2;
    for (std::size_t e = 0; e < expectedStarts.size(); ++e) {
      const long expected = std::lround(expectedStarts[e] * rate);
      for (long shift = -long(reach); shift <= long(reach); ++shift) {
        const long from = expected + shift;
        if (from < 0 || std::size_t(from) + window > recording.size()) continue;
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t k = 0; k < window; ++k) {
          const double x = out[i + k], y = recording[from + k];
          xy += x * y;
          xx += x * x;
          yy += y * y;
        }
        const double c = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        if (c > s.match) {
          s.match = c;
          s.from = static_cast<int>(e);
          s.offsetMs = shift * 1000.0 / rate;
        }
      }
    }
    if (s.match < 0.6) s.from = -1;
    found.push_back(s);
  }
  return found;
}

}  // namespace pcm
