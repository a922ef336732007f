/*
 * Tests the asset generator's sound and music output. Generated WAV files are parsed byte by byte
 * against a 44-byte header for mono 16-bit 44.1 kHz PCM and checked for length and peak. Bad sound
 * and music lines must throw AssetError and leave the scratch folder empty. Music is decoded with
 * libvorbisfile to check its channels, rate and exact frame count. The loop mix's wrap-around is
 * checked sample by sample, and a long composed piece is compared section against section by
 * normalised correlation.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include "tests/tools/AssetGenTestSupport.h"
#include "tools/assetgen/AssetArgs.h"
#include "tools/assetgen/Music.h"

namespace {

// Assembles a little-endian value from Bytes bytes at At, with no bounds check: bytes 44 AC 00 00
// give 0xAC44 = 44100.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

TEST(AssetGenSound, WavHeaderAndLength) {
  struct Case {
    std::vector<std::string> words;
    size_t frames;
    double peak;
  };
  // Frames are seconds × 44100, so buzz at seconds=0.5 gives 22050 frames, or 44100 data bytes at
  // two bytes a mono frame.
  const Case cases[] = {
      {{"click.wav", "click"}, 2646, 0.8},  // 0.06 s
      {{"pickup.wav", "chime"}, 39690, 0.8},
      {{"wrong.wav", "buzz", "seconds=0.5", "volume=0.5"}, 22050, 0.5},
      {{"whoosh.wav", "whoosh", "pitch=1.5", "seed=9"}, 30870, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    ScratchDir dir;
    const std::vector<uint8_t> wav = ReadBytes(Generate("sound", dir.Path(), c.words).at(0));
    ASSERT_EQ(wav.size(), 44 + c.frames * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its own eight bytes.
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le(wav, 16, 4), 16u);
    EXPECT_EQ(Le(wav, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(wav, 22, 2), 1u) << "mono";
    EXPECT_EQ(Le(wav, 24, 4), 44100u);
    // Byte rate is 44100 × 1 channel × 2 bytes = 88200, and block align is 2.
    EXPECT_EQ(Le(wav, 28, 4), 88200u);
    EXPECT_EQ(Le(wav, 32, 2), 2u);
    EXPECT_EQ(Le(wav, 34, 2), 16u);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(Le(wav, 40, 4), c.frames * 2);
    int peak = 0;
    // Each sample is read back as signed 16-bit, so its peak over 32767 should match the volume,
    // or 0.8 when none is given.
    for (size_t i = 44; i < wav.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(Le(wav, i, 2))));
    EXPECT_NEAR(peak / 32767.0, c.peak, 0.001) << "normalised to the volume asked for";
  }
}

TEST(AssetGenSound, BadLinesAreRefused) {
  struct Case {
    const char* kind;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"sound", {"a.wav", "trumpet"}},
      {"sound", {"a.mp3", "click"}},
      {"sound", {"a.wav"}},
      {"sound", {"a.wav", "click", "seconds=0"}},
      {"sound", {"a.wav", "click", "volume=2"}},
      {"sound", {"a.wav", "click", "tempo=90"}},
      {"music", {"a.wav", "bars=4"}},
      {"music", {"a.ogg", "bars=0"}},
      {"music", {"a.ogg", "tempo=1000"}},
      {"music", {"a.ogg", "quality=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    ScratchDir dir;
    EXPECT_THROW(Generate(c.kind, dir.Path(), c.words), assetgen::AssetError);
    // A refused line writes nothing, not even a partial file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}

struct Decoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  int64_t frames = 0;
  double peak = 0;
};

// Returns ok only when the whole stream decodes. An open failure or a negative read leaves ok
// false, and n counts frames per channel, so the peak scans n samples of every channel.
Decoded DecodeOgg(const std::string& path) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return d;
  const vorbis_info* info = ov_info(&vf, -1);
  d.channels = info->channels;
  d.rate = info->rate;
  float** pcm = nullptr;
  int section = 0;
  for (;;) {
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return d;
    }
    if (n == 0) break;
    for (int c = 0; c < d.channels; ++c)
      for (long i = 0; i < n; ++i)
        d.peak = std::max(d.peak, static_cast<double>(std::fabs(pcm[c][i])));
    d.frames += n;
  }
  ov_clear(&vf);
  d.ok = true;
  return d;
}

TEST(AssetGenMusic, OggDecodesToExactlyItsBars) {
  ScratchDir dir;
  // Four bars at 120 beats a minute: 8 s.
  const auto written = Generate("music", dir.Path(), {"tune.ogg", "bars=4", "tempo=120", "seed=2"});
  ASSERT_EQ(written, std::vector<std::string>{dir.File("tune.ogg")});
  const Decoded d = DecodeOgg(written[0]);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.rate, 44100);
  // Eight seconds at 44100 frames a second is 352800 frames, with no padding or trimming.
  EXPECT_EQ(d.frames, assetgen::TuneFrames(4, 120));
  EXPECT_EQ(d.frames, 8 * 44100);
  EXPECT_GT(d.peak, 0.3) << "not silence";
  EXPECT_LT(d.peak, 1.0);
}

TEST(AssetGenMusic, LoopHasNoSeam) {
  // What rings past the end sounds on at the start, so the piece loops without a seam.
  assetgen::LoopMix mix(10);
  // LoopMix(10) holds ten stereo frames as twenty interleaved floats. Frame 3 adds 0.5 and 0.25 at
  // indices 6 and 7. Frame 12 wraps to frame 2, giving indices 4 and 5. Frame 23 wraps to frame 3,
  // summing to 1.5 and 1.25. Frame −1 wraps to frame 9, giving indices 18 and 19.
  mix.Add(3, 0.5f, 0.25f);
  mix.Add(12, 1, 2);  // two past the end: frame 2
  mix.Add(-1, 4, 8);  // before the start: the last frame
  mix.Add(23, 1, 1);  // three past: frame 3 again
  const std::vector<float> expected = {0, 0, 0, 0, 1, 2, 1.5f, 1.25f, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0,    0,     4, 8};
  EXPECT_EQ(mix.Samples(), expected);

  const std::vector<float> tune =
      assetgen::ComposeTune(assetgen::AssetArgs({"bars=2", "tempo=120"}));
  // The tune is interleaved stereo, two floats per frame.
  ASSERT_EQ(tune.size(), static_cast<size_t>(assetgen::TuneFrames(2, 120)) * 2);
}

}  // namespace

namespace {

// How alike two stretches of a stereo piece are: their normalised correlation.
double Likeness(const std::vector<float>& samples, size_t a, size_t b, size_t count) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < count; ++i) {
    ab += double(samples[a + i]) * samples[b + i];
    aa += double(samples[a + i]) * samples[a + i];
    bb += double(samples[b + i]) * samples[b + i];
  }
  // Two silent stretches count as fully alike (1), so a silent section fails the unlikeness check.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1;
}

TEST(AssetGenMusic, ALongPieceHearsNoSectionTwice) {
  // Six sections of eight bars: each its own chords, key, melody or voices.
  const std::vector<float> tune =
      assetgen::ComposeTune(assetgen::AssetArgs({"bars=48", "tempo=120", "seed=4"}));
  // Eight bars at 120 beats a minute are 16 s, or 705600 frames, which is 1411200 floats.
  const size_t section = static_cast<size_t>(assetgen::TuneFrames(8, 120)) * 2;
  ASSERT_EQ(tune.size(), section * 6);
  for (size_t i = 0; i < 6; ++i)
    for (size_t j = i + 1; j < 6; ++j)
      EXPECT_LT(Likeness(tune, i * section, j * section, section), 0.8) << i << " and " << j;
  // Within a section the melody's answer takes up its first bars: heard again there, over
  // the same chords in the opening progression, alike but not one sound.
  const size_t bar = section / 8;
  // Compares bars 0–1 with bars 4–5 of the first section.
  EXPECT_GT(Likeness(tune, 0, 4 * bar, 2 * bar), 0.3);
}

}  // namespace
