// The quick decoder of the asset generator's pictures against libpng: the same pixels,
// the same alpha, the same refusals, for the sample game's pictures and for hand-made
// files (each filter, damaged data, headers the generator never writes).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/EngineResources.h"
#include "engine/EngineResourcesImages.h"
#include "engine/EngineSurface.h"
#include "engine/OwnPictureMark.h"
#include "engine/OwnPngDecode.h"

namespace {

constexpr int32_t kMaxSide = TImageResource::kMaxImageSide;

struct Decoded {
  bool ok = false;
  int32_t width = 0, height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> pixels;
};

Decoded FromSurface(bool ok, TSurface& surface) {
  Decoded d;
  d.ok = ok;
  if (!ok) return d;
  d.width = surface.GetWidth();
  d.height = surface.GetHeight();
  d.hasAlpha = surface.GetHasAlpha();
  const uint32_t* p = surface.GetScanLine(0);
  d.pixels.assign(p, p + size_t(d.width) * size_t(d.height));
  return d;
}

Decoded Fast(const std::string& png) {
  Ref<TSurface> surface = TAbstractObject::Create<TSurface>();
  return FromSurface(own_png::DecodeColour(png, *surface, kMaxSide), *surface);
}

Decoded ByLibpng(const std::string& png) {
  Ref<TSurface> surface = TAbstractObject::Create<TSurface>();
  return FromSurface(DecodePngImageByLibpng(png, *surface, kMaxSide), *surface);
}

Decoded Either(const std::string& png) {
  Ref<TSurface> surface = TAbstractObject::Create<TSurface>();
  return FromSurface(DecodePngImage(png, *surface, kMaxSide), *surface);
}

void ExpectSame(const Decoded& a, const Decoded& b) {
  ASSERT_EQ(a.ok, b.ok);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  EXPECT_EQ(a.hasAlpha, b.hasAlpha);
  for (size_t i = 0; i < a.pixels.size(); ++i)
    ASSERT_EQ(a.pixels[i], b.pixels[i])
        << "pixel " << i % size_t(a.width) << ", " << i / size_t(a.width);
}

struct Grey {
  bool ok = false;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> values;
};

Grey FastGrey(const std::string& png) {
  Grey g;
  g.ok = own_png::DecodeGrey(png, g.values, g.width, g.height, kMaxSide);
  return g;
}

Grey GreyByLibpng(const std::string& png) {
  Grey g;
  g.ok = DecodeGreyPngByLibpng(png, g.values, g.width, g.height, kMaxSide);
  return g;
}

// ---------------------------------------------------------------------------------------
// Hand-made PNGs: the rows given already filtered, each led by its filter byte.

std::string Be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  return Be32(uint32_t(data.size())) + body + Be32(crc);
}

std::string Zlib(const std::string& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), 6);
  out.resize(size);
  return out;
}

struct Header {
  uint32_t width, height;
  uint8_t colour;  // 0 grey, 2 RGB, 6 RGBA
  uint8_t depth = 8;
  uint8_t interlace = 0;
};

std::string Ihdr(const Header& h) {
  return Chunk("IHDR", Be32(h.width) + Be32(h.height) +
                           std::string{char(h.depth), char(h.colour), 0, 0, char(h.interlace)});
}

// The signature, the header, the mark, what comes before the data, the zlib stream in
// chunks of at most split bytes, the end.
std::string Marked(const std::string& ihdr, const std::string& stream, size_t split = 1 << 20,
                   const std::string& before = {}) {
  constexpr auto kMark = own_picture::Chunk();
  std::string png = "\x89PNG\r\n\x1a\n" + ihdr +
                    std::string(reinterpret_cast<const char*>(kMark.data()), kMark.size()) + before;
  for (size_t at = 0; at < stream.size(); at += split)
    png += Chunk("IDAT", stream.substr(at, split));
  return png + Chunk("IEND", "");
}

// Rows of varied bytes for the header, each filtered by filters[y % size]. With levels,
// the pixels take only that many values, so the predictors meet their ties.
std::string Rows(const Header& h, const std::vector<uint8_t>& filters, uint32_t levels = 256) {
  size_t bpp = h.colour == 6 ? 4 : h.colour == 2 ? 3 : 1;
  size_t n = h.width * bpp;
  std::vector<uint8_t> pixels(n * h.height);
  uint32_t seed = 12345;
  for (uint8_t& v : pixels) {
    seed = seed * 1103515245u + 12345u;
    v = uint8_t((seed >> 16) % levels * (255 / std::max(levels - 1, 1u)));
  }
  std::string raw;
  for (size_t y = 0; y < h.height; ++y) {
    uint8_t filter = filters[y % filters.size()];
    raw += char(filter);
    const uint8_t* row = &pixels[y * n];
    const uint8_t* above = y > 0 ? row - n : nullptr;
    for (size_t i = 0; i < n; ++i) {
      int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0;
      int c = above && i >= bpp ? above[i - bpp] : 0;
      int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      int predicted[5] = {0, a, b, (a + b) / 2, paeth};
      raw += char(row[i] - predicted[filter % 5]);
    }
  }
  return raw;
}

std::string Plain(const Header& h, const std::vector<uint8_t>& filters) {
  return Marked(Ihdr(h), Zlib(Rows(h, filters)));
}

// A zlib stream whose Adler-32 does not fit its data.
std::string WrongChecksum(std::string stream) {
  stream.back() = char(stream.back() ^ 0x5A);
  return stream;
}

// ---------------------------------------------------------------------------------------
// Deflate streams written bit by bit: the streams no compressor writes.

class DeflateBits {
 public:
  // A value's bits, lowest first.
  DeflateBits& Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) Bit(value >> i & 1);
    return *this;
  }
  // A Huffman code, highest bit first.
  DeflateBits& Code(uint32_t code, int bits) {
    for (int i = bits - 1; i >= 0; --i) Bit(code >> i & 1);
    return *this;
  }
  // To the next whole byte.
  DeflateBits& Align() {
    used_ = (used_ + 7) / 8 * 8;
    return *this;
  }
  // Wrapped as zlib wraps it, with a window of 2^windowBits bytes, the checksum of raw.
  std::string Zlib(const std::string& raw, int windowBits = 15) const {
    uint32_t method = uint32_t(windowBits - 8) << 4 | 8;
    uint32_t flags = (31 - method * 256 % 31) % 31;
    uint32_t adler = uint32_t(adler32(
        adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data()), uInt(raw.size())));
    return std::string{char(method), char(flags)} + bytes_ + Be32(adler);
  }

 private:
  void Bit(uint32_t bit) {
    if (used_ % 8 == 0) bytes_ += '\0';
    bytes_.back() = char(uint8_t(bytes_.back()) | bit << (used_ % 8));
    ++used_;
  }
  std::string bytes_;
  size_t used_ = 0;
};

// The canonical codes of a code's lengths.
std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  uint32_t count[16] = {}, next[16] = {};
  for (uint8_t length : lengths) ++count[length];
  count[0] = 0;
  for (int bits = 1, code = 0; bits < 16; ++bits) next[bits] = code = (code + count[bits - 1]) << 1;
  std::vector<uint32_t> codes(lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i)
    if (lengths[i]) codes[i] = next[lengths[i]]++;
  return codes;
}

// A symbol of the fixed codes.
void FixedSymbol(DeflateBits& out, int symbol) {
  if (symbol < 144)
    out.Code(0x30 + uint32_t(symbol), 8);
  else if (symbol < 256)
    out.Code(0x190 + uint32_t(symbol - 144), 9);
  else if (symbol < 280)
    out.Code(uint32_t(symbol - 256), 7);
  else
    out.Code(0xC0 + uint32_t(symbol - 280), 8);
}

// One last block of fixed codes: the bytes as literals, then the end code.
DeflateBits FixedLiterals(const std::string& bytes) {
  DeflateBits out;
  out.Put(1, 1).Put(1, 2);
  for (char c : bytes) FixedSymbol(out, uint8_t(c));
  return out;
}

// A complete code for every byte, the end code and, with `match`, the length code 257 (a
// length of 3): 8 bits each, 9 bits for 254 and up.
std::vector<uint8_t> ByteCodeLengths(size_t count, bool match = false) {
  std::vector<uint8_t> lengths(count, 0);
  std::fill(lengths.begin(), lengths.begin() + 257, uint8_t(8));
  lengths[254] = lengths[255] = 9;
  if (match) lengths[256] = lengths[257] = 9;
  return lengths;
}

// The header of a last block of dynamic codes. The first `plain` code lengths are written
// by a precode of a four-bit code for each length (or, when `extra` is given, five bits
// from 13 on and for the repeats); then `extra`: precode symbols with their extra bits, as
// (symbol, value, bits).
DeflateBits DynamicHeader(const std::vector<uint8_t>& literals,
                          const std::vector<uint8_t>& distances,
                          const std::vector<std::array<int, 3>>& extra = {},
                          size_t plain = size_t(-1)) {
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::vector<uint8_t> precode(19, 4);
  if (extra.empty())
    precode[16] = precode[17] = precode[18] = 0;
  else
    std::fill(precode.begin() + 13, precode.end(), uint8_t(5));
  std::vector<uint32_t> precodeCodes = CanonicalCodes(precode);
  DeflateBits out;
  out.Put(1, 1).Put(2, 2);
  out.Put(uint32_t(literals.size() - 257), 5).Put(uint32_t(distances.size() - 1), 5).Put(19 - 4, 4);
  for (int symbol : kOrder) out.Put(precode[size_t(symbol)], 3);
  std::vector<uint8_t> all = literals;
  all.insert(all.end(), distances.begin(), distances.end());
  all.resize(std::min(plain, all.size()));
  for (uint8_t length : all) out.Code(precodeCodes[length], precode[length]);
  for (const auto& [symbol, value, bits] : extra)
    out.Code(precodeCodes[size_t(symbol)], precode[size_t(symbol)]).Put(uint32_t(value), bits);
  return out;
}

// Bytes through a dynamic code of those lengths.
void DynamicLiterals(DeflateBits& out, const std::vector<uint8_t>& lengths,
                     const std::string& bytes) {
  std::vector<uint32_t> codes = CanonicalCodes(lengths);
  for (char c : bytes) out.Code(codes[uint8_t(c)], lengths[uint8_t(c)]);
}

void DynamicSymbol(DeflateBits& out, const std::vector<uint8_t>& lengths, int symbol) {
  out.Code(CanonicalCodes(lengths)[size_t(symbol)], lengths[size_t(symbol)]);
}

}  // namespace

TEST(OwnPngDecode, EverySampleGamePictureDecodesQuicklyAsLibpngDoes) {
  size_t pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SAMPLE_GAME_DIR)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!own_picture::IsMarked(reinterpret_cast<const uint8_t*>(png.data()), png.size())) continue;
    SCOPED_TRACE(entry.path().string());
    ++pictures;
    Decoded fast = Fast(png);
    ASSERT_TRUE(fast.ok);
    ExpectSame(fast, ByLibpng(png));
    if (png[25] == 0) {  // grey: the alpha of a jpng pair
      Grey quick = FastGrey(png), reference = GreyByLibpng(png);
      ASSERT_TRUE(quick.ok);
      EXPECT_EQ(quick.width, reference.width);
      EXPECT_EQ(quick.height, reference.height);
      EXPECT_EQ(quick.values, reference.values);
    }
  }
  // The program folder has its pictures (a build without them would prove nothing).
  EXPECT_GT(pictures, 0u);
}

TEST(OwnPngDecode, HandMadeFilesDecodeAsLibpngDoesOrGoToIt) {
  const Header rgb{7, 5, 2}, rgba{9, 4, 6}, grey{13, 3, 0};
  const std::vector<uint8_t> allFilters{0, 1, 2, 3, 4};
  const std::string rgbRows = Rows(rgb, allFilters);
  const std::string rgbStream = Zlib(rgbRows);
  std::string tooFew = rgbRows.substr(0, rgbRows.size() - 1);
  std::string tooMany = rgbRows + std::string(4, '\0');
  std::string badFilter = rgbRows;
  badFilter[(1 + 7 * 3) * 2] = 5;
  std::string hugeChunk = Be32(0xFFFFFFF0u) + "teXt";

  // Streams that a lenient inflater takes and zlib refuses, and a few zlib takes. Each
  // ends with the end code; the lengths of a match are meant as 3, its distance as 1.
  const std::string greyRow("\0abcd", 5), greyRowRepeated("\0abcdddd", 8);
  auto finished = [](DeflateBits bits, int endCode) {
    FixedSymbol(bits, endCode);
    return bits;
  };
  std::vector<uint8_t> withMatch = ByteCodeLengths(258, true);
  auto dynamic = [&](const std::vector<uint8_t>& literals, const std::vector<uint8_t>& distances,
                     const std::string& bytes, const std::string& then,
                     const std::vector<std::array<int, 3>>& extra = {}, size_t plain = size_t(-1)) {
    DeflateBits bits = DynamicHeader(literals, distances, extra, plain);
    DynamicLiterals(bits, literals, bytes);
    if (!then.empty()) {
      DynamicSymbol(bits, literals, 257);
      if (then == "1" || then == "0") bits.Put(then == "1", 1);
    }
    DynamicSymbol(bits, literals, 256);
    return bits;
  };
  // 288 literal and length codes and 32 distance codes declared, where deflate has 286 and 30.
  std::string tooManyCodes =
      dynamic(ByteCodeLengths(288), std::vector<uint8_t>(32, 0), rgbRows, "").Zlib(rgbRows);
  // A window of 256 bytes, and the second row a copy of the first, 301 bytes back.
  const Header wide{100, 2, 2};
  const std::string wideRow = Rows(wide, {0}).substr(0, 301);
  DeflateBits farBack = FixedLiterals(wideRow);
  for (auto [symbol, extra, bits] : {std::array<int, 3>{285, 0, 0}, {274, 0, 3}}) {
    FixedSymbol(farBack, symbol);
    farBack.Put(uint32_t(extra), bits).Code(16, 5).Put(301 - 257, 7);
  }
  // A fixed block's length code 286 and distance code 30, which deflate does not have.
  DeflateBits length286 = FixedLiterals(greyRow);
  FixedSymbol(length286, 286);
  length286.Code(0, 5);
  DeflateBits distance30 = FixedLiterals(greyRow);
  FixedSymbol(distance30, 257);
  distance30.Code(30, 5).Put(0, 13);
  // Code lengths that repeat past the count declared.
  std::string repeatPastEnd =
      dynamic(ByteCodeLengths(257), {0, 0}, rgbRows, "", {{17, 0, 3}}, 257).Zlib(rgbRows);
  // One distance code of one bit: zlib gives it the code 0 and no symbol the code 1.
  std::string oneBitDistance = dynamic(withMatch, {1}, greyRow, "0").Zlib(greyRowRepeated);
  std::string unassignedDistance = dynamic(withMatch, {1}, greyRow, "1").Zlib(greyRowRepeated);
  // A match where the block has no distance codes.
  std::string noDistanceCodes = dynamic(withMatch, {0}, greyRow, "-").Zlib(greyRowRepeated);
  // In chunks no longer than libpng allows for such small pictures.
  auto InChunks = [](const std::string& ihdr, const std::string& stream) {
    return Marked(ihdr, stream, 16);
  };
  // Stored, not compressed.
  DeflateBits stored;
  stored.Put(1, 1)
      .Put(0, 2)
      .Align()
      .Put(uint32_t(rgbRows.size()), 16)
      .Put(~uint32_t(rgbRows.size()), 16);
  for (char c : rgbRows) stored.Put(uint8_t(c), 8);
  struct Case {
    const char* name;
    std::string png;
    bool quick;  // whether the quick way takes it
  } cases[] = {
      // Each filter on the first row (nothing above) and on rows below every other.
      {"RGB, each filter", Plain(rgb, allFilters), true},
      {"RGB, Average and Paeth", Plain(rgb, {3, 4, 4, 3}), true},
      {"RGB, Paeth and Average meeting ties",
       Marked(Ihdr({16, 6, 2}), Zlib(Rows({16, 6, 2}, {4, 3, 4}, 5))), true},
      {"RGBA, each filter", Plain(rgba, allFilters), true},
      {"RGBA, Paeth meeting ties", Marked(Ihdr({16, 6, 6}), Zlib(Rows({16, 6, 6}, {4}, 5))), true},
      {"RGBA, Paeth then Sub", Plain(rgba, {4, 1}), true},
      {"grey, each filter", Plain(grey, {4, 3, 2, 1, 0}), true},
      {"one pixel wide", Plain({1, 6, 6}, {1, 4, 3, 2, 0, 1}), true},
      {"RGB wide enough for whole vector steps", Plain({37, 3, 2}, {1, 2, 1}), true},
      {"RGBA wide enough for whole vector steps", Plain({37, 3, 6}, {1, 2, 1}), true},
      {"RGBA, all opaque", Marked(Ihdr({2, 1, 6}), Zlib(std::string("\0\1\2\3\xff\4\5\6\xff", 9))),
       true},
      {"data in many chunks", Marked(Ihdr(rgb), rgbStream, 5), true},
      {"an ancillary chunk skipped", Marked(Ihdr(rgb), rgbStream, 1 << 20, Chunk("teXt", "a=b")),
       true},
      {"the data's checksum wrong", Marked(Ihdr(rgb), WrongChecksum(rgbStream)), true},
      {"truncated data", Marked(Ihdr(rgb), rgbStream).substr(0, 60), false},
      {"data missing", Marked(Ihdr(rgb), ""), false},
      {"inflates to too few bytes", Marked(Ihdr(rgb), Zlib(tooFew)), false},
      {"inflates to too many bytes", Marked(Ihdr(rgb), Zlib(tooMany)), false},
      {"data after the stream", Marked(Ihdr(rgb), rgbStream + "xyz"), false},
      {"stream cut before its checksum",
       Marked(Ihdr(rgb), rgbStream.substr(0, rgbStream.size() - 4)), false},
      {"a filter that is none", Marked(Ihdr(rgb), Zlib(badFilter)), false},
      {"transparency chunk", Marked(Ihdr(rgb), rgbStream, 1 << 20, Chunk("tRNS", "\0\1\0\2\0\3")),
       false},
      {"an unknown critical chunk", Marked(Ihdr(rgb), rgbStream, 1 << 20, Chunk("CRIT", "x")),
       false},
      {"a chunk longer than the file", Marked(Ihdr(rgb), rgbStream, 1 << 20, hugeChunk), false},
      {"header too short", Marked(Chunk("IHDR", Ihdr(rgb).substr(8, 12)), rgbStream), false},
      {"16 bits a sample", Marked(Ihdr({7, 5, 2, 16}), Zlib(Rows({7, 10, 2}, {0}))), false},
      {"interlaced", Marked(Ihdr({7, 5, 2, 8, 1}), rgbStream), false},
      {"palette", Marked(Ihdr({7, 5, 3}), rgbStream), false},
      {"grey with alpha", Marked(Ihdr({7, 5, 4}), rgbStream), false},
      {"no width", Marked(Ihdr({0, 5, 2}), rgbStream), false},
      {"wider than allowed", Marked(Ihdr({20000, 1, 0}), Zlib(Rows({20000, 1, 0}, {0}))), false},
      {"more pixels than a surface holds",
       Marked(Ihdr({16384, 16384, 0}), Zlib(std::string(16385, '\0'))), false},
      {"a side beyond 31 bits", Marked(Ihdr({0x80000000u, 1, 0}), rgbStream), false},
      {"too many length or distance codes", InChunks(Ihdr(rgb), tooManyCodes), false},
      {"a match beyond the window",
       InChunks(Ihdr(wide), finished(farBack, 256).Zlib(wideRow + wideRow, 8)), false},
      {"a window that holds all",
       InChunks(Ihdr(rgb), finished(FixedLiterals(rgbRows), 256).Zlib(rgbRows, 8)), true},
      {"length code 286",
       InChunks(Ihdr({262, 1, 0}), finished(length286, 256).Zlib(greyRow + std::string(258, 'd'))),
       false},
      {"distance code 30",
       InChunks(Ihdr({7, 1, 0}), finished(distance30, 256).Zlib(greyRowRepeated)), false},
      {"code lengths repeated past their end", InChunks(Ihdr(rgb), repeatPastEnd), false},
      {"a distance code of one bit", InChunks(Ihdr({7, 1, 0}), oneBitDistance), true},
      {"a distance code zlib leaves unassigned", InChunks(Ihdr({7, 1, 0}), unassignedDistance),
       false},
      {"a match without distance codes", InChunks(Ihdr({7, 1, 0}), noDistanceCodes), false},
      {"literals without distance codes",
       InChunks(Ihdr(rgb), dynamic(ByteCodeLengths(257), {0}, rgbRows, "").Zlib(rgbRows)), true},
      {"stored", InChunks(Ihdr(rgb), stored.Zlib(rgbRows)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded fast = Fast(c.png), reference = ByLibpng(c.png);
    EXPECT_EQ(fast.ok, c.quick);
    if (fast.ok) ExpectSame(fast, reference);
    // Whichever way it goes, the answer is libpng's.
    ExpectSame(Either(c.png), reference);
  }
}

TEST(OwnPngDecode, GreyPicturesDecodeAsLibpngDoesOrGoToIt) {
  const Header grey{13, 3, 0};
  struct Case {
    const char* name;
    std::string png;
    bool quick;
  } cases[] = {
      {"each filter", Plain(grey, {4, 3, 2, 1, 0}), true},
      {"in many chunks", Marked(Ihdr(grey), Zlib(Rows(grey, {1, 2})), 3), true},
      {"RGB, refused", Plain({4, 2, 2}, {1}), false},
      {"grey with alpha, to libpng", Marked(Ihdr({4, 2, 4}), Zlib(Rows({8, 2, 0}, {0}))), false},
      {"truncated", Plain(grey, {1}).substr(0, 70), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grey fast = FastGrey(c.png), reference = GreyByLibpng(c.png);
    EXPECT_EQ(fast.ok, c.quick);
    if (fast.ok) {
      EXPECT_EQ(fast.width, reference.width);
      EXPECT_EQ(fast.height, reference.height);
      EXPECT_EQ(fast.values, reference.values);
    }
    Grey either;
    either.ok = DecodeGreyPng(c.png, either.values, either.width, either.height, kMaxSide);
    EXPECT_EQ(either.ok, reference.ok);
    EXPECT_EQ(either.width, reference.width);
    EXPECT_EQ(either.values, reference.values);
  }
}

namespace {

// A zlib stream of `rows` rows of `rowBytes` zeros, each led by filter byte 0 but the row
// `bad`, whose filter byte is 5 (no filter): deflated a row at a time, never held whole.
std::string ZeroRowsFailingAt(size_t rowBytes, size_t rows, size_t bad) {
  z_stream z{};
  deflateInit(&z, 9);
  std::string row(rowBytes + 1, '\0'), out;
  char buffer[1 << 16];
  for (size_t y = 0; y < rows; ++y) {
    row[0] = y == bad ? 5 : 0;
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = uInt(row.size());
    const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

// Kilobytes of the process's memory now ("VmRSS") and at its peak ("VmHWM").
long MemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// Starts the peak of the process's memory afresh; false where the system does not let it.
bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good() && MemoryKb("VmHWM") > 0;
}

}  // namespace

// A small file may claim a large picture: 135 KB of data that inflate to 128 MB of rows
// (or 32 MB of grey rows).
// When its first row already fails, neither decoder fills (and so holds) the memory of
// the picture first: what a decode costs grows with the rows its data proves.
TEST(OwnPngDecode, AFileClaimingALargePictureCostsOnlyTheRowsItProves) {
  if (!ResetPeakMemory()) GTEST_SKIP() << "the peak of the process's memory cannot be reset";
  const std::string colour = Marked(Ihdr({16384, 2048, 6}), ZeroRowsFailingAt(16384 * 4, 2048, 0));
  // A text chunk makes the grey file as large as its claim needs.
  const std::string grey = Marked(Ihdr({16384, 2048, 0}), ZeroRowsFailingAt(16384, 2048, 0),
                                  1 << 20, Chunk("tEXt", "a" + std::string(64 << 10, 'b')));
  for (const std::string* png : {&colour, &grey}) {
    EXPECT_LT(png->size(), 250u << 10);
    EXPECT_EQ(PngSizeProblem(*png, kMaxSide), "") << "a claim its data could fill";
  }
  struct Case {
    const char* decoder;
    std::function<bool()> decode;
  } cases[] = {
      {"quick, colour", [&] { return Fast(colour).ok; }},
      {"libpng, colour", [&] { return ByLibpng(colour).ok; }},
      {"either, colour", [&] { return Either(colour).ok; }},
      {"quick, grey", [&] { return FastGrey(grey).ok; }},
      {"libpng, grey", [&] { return GreyByLibpng(grey).ok; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decoder);
    ASSERT_TRUE(ResetPeakMemory());
    const long before = MemoryKb("VmRSS");
    EXPECT_FALSE(c.decode());
    EXPECT_LT(MemoryKb("VmHWM") - before, 8 * 1024) << "kB taken for a picture of 32 or 128 MB";
  }
}
