#include "engine/OwnPngInflate.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace own_png {

namespace {

static_assert(std::endian::native == std::endian::little, "the bit reader loads words as they lie");

// The bits of a deflate stream, first bit lowest. Bits past the end read as zeros and are
// counted, so that a stream that needs them is found out.
struct Bits {
  const uint8_t* at;
  const uint8_t* end;
  uint64_t buffer = 0;
  int count = 0;      // bits in the buffer
  size_t beyond = 0;  // zero bytes put in past the end

  // At least 56 bits in the buffer. Bits above the count hold the bytes that come next,
  // which the next load puts in the same places again.
  void Refill() {
    if (end - at >= 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      buffer |= word << count;
      at += (63 - count) >> 3;
      count |= 56;
      return;
    }
    while (count <= 56) {
      uint64_t byte = 0;
      if (at < end)
        byte = *at++;
      else
        ++beyond;
      buffer |= byte << count;
      count += 8;
    }
  }
  uint32_t Take(int n) {
    uint32_t value = uint32_t(buffer & ((uint64_t(1) << n) - 1));
    buffer >>= n;
    count -= n;
    return value;
  }
  void ToByte() { Take(count & 7); }
  // Whether more was taken than the stream holds.
  bool Overrun() const { return 8 * beyond > size_t(count); }
  // The whole bytes left after what was taken.
  size_t BytesLeft() const { return size_t(end - at) + size_t(count / 8) - beyond; }
};

constexpr int kMaxCodeBits = 15;

// Which code a table is for: zlib takes an incomplete code only for literals and lengths
// or distances, and only a single code of one bit.
enum class CodeKind { Precode, Literals, Distances };

// A canonical Huffman code as zlib builds it and decodes it: a table of the codes of up to
// kFastBits bits, the rest decoded bit by bit. A code zlib leaves unassigned decodes to -1.
class Huffman {
 public:
  bool Build(const uint8_t* lengths, int n, CodeKind kind) {
    std::fill(std::begin(count_), std::end(count_), uint16_t(0));
    for (int i = 0; i < n; ++i) ++count_[lengths[i]];
    count_[0] = 0;
    int longest = kMaxCodeBits;
    while (longest > 0 && count_[longest] == 0) --longest;
    std::memset(fast_, 0, sizeof fast_);
    // No codes at all: zlib takes that for distances (a block of literals); for the other
    // two it ends in a block without its end code, which zlib refuses.
    if (longest == 0) return kind == CodeKind::Distances;
    int left = 1;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      left = 2 * left - count_[length];
      if (left < 0) return false;  // more codes than the lengths allow
    }
    if (left > 0 && (kind == CodeKind::Precode || longest != 1)) return false;
    uint16_t next[kMaxCodeBits + 2] = {};
    for (int length = 1; length <= kMaxCodeBits; ++length)
      next[length + 1] = uint16_t(next[length] + count_[length]);
    for (int symbol = 0; symbol < n; ++symbol)
      if (lengths[symbol]) symbols_[next[lengths[symbol]]++] = uint16_t(symbol);
    uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= kFastBits; ++length, code <<= 1) {
      for (int k = 0; k < count_[length]; ++k, ++code) {
        uint32_t reversed = Reverse(code, length);
        uint16_t entry = uint16_t(symbols_[index++] << 4 | length);
        for (uint32_t at = reversed; at < (1u << kFastBits); at += 1u << length) fast_[at] = entry;
      }
    }
    return true;
  }

  // The next symbol, or -1; the buffer holds at least 15 bits.
  int Decode(Bits& bits) const {
    if (uint16_t entry = fast_[bits.buffer & ((1u << kFastBits) - 1)]) {
      bits.Take(entry & 15);
      return entry >> 4;
    }
    uint64_t buffer = bits.buffer;
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      code |= int(buffer & 1);
      buffer >>= 1;
      if (code - first < count_[length]) {
        bits.Take(length);
        return symbols_[index + code - first];
      }
      index += count_[length];
      first = (first + count_[length]) << 1;
      code <<= 1;
    }
    return -1;
  }

 private:
  static constexpr int kFastBits = 10;
  static uint32_t Reverse(uint32_t code, int length) {
    uint32_t out = 0;
    for (int i = 0; i < length; ++i, code >>= 1) out = out << 1 | (code & 1);
    return out;
  }
  uint16_t fast_[1 << kFastBits];  // symbol << 4 | length, 0 for longer codes and none
  uint16_t count_[kMaxCodeBits + 1];
  uint16_t symbols_[288];  // by code
};

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The codes of a block of fixed codes: 288 literal and length codes and 32 distance codes,
// of which zlib refuses the last two of each when they come.
struct FixedCodes {
  Huffman literals, distances;
  FixedCodes() {
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, uint8_t(8));
    std::fill(lengths + 144, lengths + 256, uint8_t(9));
    std::fill(lengths + 256, lengths + 280, uint8_t(7));
    std::fill(lengths + 280, lengths + 288, uint8_t(8));
    literals.Build(lengths, 288, CodeKind::Literals);
    std::fill(lengths, lengths + 32, uint8_t(5));
    distances.Build(lengths, 32, CodeKind::Distances);
  }
};

// The codes a block of dynamic codes declares, read as zlib reads them.
bool ReadDynamicCodes(Bits& bits, Huffman& literals, Huffman& distances) {
  bits.Refill();
  int literalCount = 257 + int(bits.Take(5));
  int distanceCount = 1 + int(bits.Take(5));
  int precodeCount = 4 + int(bits.Take(4));
  // zlib: "too many length or distance symbols".
  if (literalCount > 286 || distanceCount > 30) return false;
  static constexpr uint8_t kPrecodeOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
  uint8_t precodeLengths[19] = {};
  for (int i = 0; i < precodeCount; ++i) {
    if (bits.count < 3) bits.Refill();
    precodeLengths[kPrecodeOrder[i]] = uint8_t(bits.Take(3));
  }
  Huffman precode;
  if (!precode.Build(precodeLengths, 19, CodeKind::Precode)) return false;
  uint8_t lengths[286 + 30];
  const int total = literalCount + distanceCount;
  for (int have = 0; have < total;) {
    bits.Refill();
    int symbol = precode.Decode(bits);
    if (symbol < 0) return false;
    if (symbol < 16) {
      lengths[have++] = uint8_t(symbol);
      continue;
    }
    uint8_t length = 0;
    int repeat;
    if (symbol == 16) {
      if (have == 0) return false;
      length = lengths[have - 1];
      repeat = 3 + int(bits.Take(2));
    } else if (symbol == 17) {
      repeat = 3 + int(bits.Take(3));
    } else {
      repeat = 11 + int(bits.Take(7));
    }
    if (repeat > total - have) return false;
    std::fill_n(lengths + have, repeat, length);
    have += repeat;
  }
  if (bits.Overrun() || lengths[256] == 0) return false;
  return literals.Build(lengths, literalCount, CodeKind::Literals) &&
         distances.Build(lengths + literalCount, distanceCount, CodeKind::Distances);
}

// A match of `length` bytes from `distance` back, which may overlap what it makes. Whole
// words are copied where the output has room for a word past the match's end.
inline void CopyMatch(uint8_t* to, size_t distance, size_t length, const uint8_t* end) {
  const uint8_t* from = to - distance;
  uint8_t* stop = to + length;
  if (distance >= 16 && size_t(end - stop) >= 16) {
    for (; to < stop; to += 16, from += 16) std::memcpy(to, from, 16);
    return;
  }
  if (size_t(end - stop) >= 8) {
    if (distance == 1) {
      std::memset(to, *from, length);
      return;
    }
    if (distance < 8) {
      // A short period: its first bytes one by one, then words from whole periods back,
      // eight bytes or more, which no longer overlap.
      size_t period = distance;
      while (period < 8) period += distance;
      for (uint8_t* head = to + std::min(period, length); to < head;) *to++ = *from++;
      if (to == stop) return;
      from = to - period;
    }
    for (; to < stop; to += 8, from += 8) std::memcpy(to, from, 8);
    return;
  }
  while (to < stop) *to++ = *from++;
}

enum class BlockEnd { Ended, Failed, Paused };

// One block of codes into `out`, from `made` on (at most to `size`); Paused, between two
// codes, once `pause` bytes or more are made (the block goes on from there when called
// again with the same codes).
BlockEnd InflateBlock(Bits& stream, const Huffman& literals, const Huffman& distances, uint8_t* out,
                      size_t& made, size_t size, size_t pause) {
  // Kept here, where nothing else may change them behind the loop's back.
  Bits bits = stream;
  size_t count = made;
  BlockEnd end = BlockEnd::Failed;
  for (;;) {
    if (count >= pause) {
      end = BlockEnd::Paused;
      break;
    }
    bits.Refill();
    int symbol = literals.Decode(bits);
    if (symbol < 256) {
      if (symbol < 0 || count == size) break;
      out[count++] = uint8_t(symbol);
      // Two more literals fit in what the buffer holds.
      symbol = literals.Decode(bits);
      if (symbol < 256) {
        if (symbol < 0 || count == size) break;
        out[count++] = uint8_t(symbol);
        symbol = literals.Decode(bits);
        if (symbol < 256) {
          if (symbol < 0 || count == size) break;
          out[count++] = uint8_t(symbol);
          continue;
        }
      }
    }
    if (symbol == 256) {
      if (!bits.Overrun()) end = BlockEnd::Ended;
      break;
    }
    symbol -= 257;
    if (symbol >= 29) break;
    if (bits.count < 48) bits.Refill();
    size_t length = kLengthBase[symbol] + bits.Take(kLengthExtra[symbol]);
    int code = distances.Decode(bits);
    if (code < 0 || code >= 30) break;
    size_t distance = kDistanceBase[code] + bits.Take(kDistanceExtra[code]);
    // zlib: "invalid distance too far back".
    if (distance > count || length > size - count) break;
    CopyMatch(out + count, distance, length, out + size);
    count += length;
  }
  stream = bits;
  made = count;
  return end;
}

// A block of codes whole, with a look at what is made every so often.
bool InflateCodes(Bits& bits, const Huffman& literals, const Huffman& distances, uint8_t* out,
                  size_t& made, size_t size, const InflateWatch* watch, size_t& pause) {
  for (;;) {
    switch (InflateBlock(bits, literals, distances, out, made, size, pause)) {
      case BlockEnd::Ended:
        return true;
      case BlockEnd::Failed:
        return false;
      case BlockEnd::Paused:
        if (!watch->check(watch->context, made)) return false;
        pause = made + watch->every;
        break;
    }
  }
}

bool InflateStored(Bits& bits, uint8_t* out, size_t& made, size_t size) {
  bits.ToByte();
  bits.Refill();
  uint32_t length = bits.Take(16), complement = bits.Take(16);
  if (length != (~complement & 0xFFFFu) || length > size - made) return false;
  // First what the buffer holds, then straight from the stream.
  size_t buffered = std::min(size_t(bits.count / 8), size_t(length));
  for (size_t i = 0; i < buffered; ++i) out[made++] = uint8_t(bits.Take(8));
  if (bits.Overrun()) return false;
  size_t rest = length - buffered;
  if (rest == 0) return true;
  if (bits.beyond > 0 || rest > size_t(bits.end - bits.at)) return false;
  std::memcpy(out + made, bits.at, rest);
  made += rest;
  bits.at += rest;
  bits.buffer = 0;
  bits.count = 0;
  return true;
}

}  // namespace

bool InflateAsZlib(const uint8_t* z, size_t length, uint8_t* out, size_t size,
                   const InflateWatch* watch) {
  if (length < 2 + 4) return false;
  uint8_t method = z[0], flags = z[1];
  if ((method & 0x0F) != 8 || (method >> 4) > 7 || (uint32_t(method) << 8 | flags) % 31 != 0 ||
      (flags & 0x20) != 0) {
    return false;
  }
  // Within a window of the whole data (or of deflate's farthest reach) a match may reach
  // whatever was made before it, whichever pieces libpng asks for.
  size_t window = size_t(256) << (method >> 4);
  if (window < std::min(size, size_t(32768))) return false;
  static const FixedCodes kFixed;
  Huffman literals, distances;
  Bits bits{z + 2, z + length};
  size_t made = 0;
  size_t pause = watch && watch->every > 0 ? watch->every : SIZE_MAX;
  for (bool last = false; !last;) {
    bits.Refill();
    last = bits.Take(1) != 0;
    switch (bits.Take(2)) {
      case 0:
        if (!InflateStored(bits, out, made, size)) return false;
        if (made >= pause) {
          if (!watch->check(watch->context, made)) return false;
          pause = made + watch->every;
        }
        break;
      case 1:
        if (!InflateCodes(bits, kFixed.literals, kFixed.distances, out, made, size, watch, pause))
          return false;
        break;
      case 2:
        if (!ReadDynamicCodes(bits, literals, distances) ||
            !InflateCodes(bits, literals, distances, out, made, size, watch, pause)) {
          return false;
        }
        break;
      default:
        return false;
    }
  }
  bits.ToByte();
  // The checksum's four bytes end the data.
  return !bits.Overrun() && made == size && bits.BytesLeft() == 4;
}

}  // namespace own_png
