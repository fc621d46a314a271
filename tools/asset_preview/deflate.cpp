/*
 * Turns bytes into a zlib stream: ZlibCompress walks the data once, looks up earlier places with
 * the same three-byte hash, and sends either a literal or a length and distance pair through
 * BitWriter, then adds the checksum of the uncompressed data. BitWriter holds back a partial byte,
 * so it must be flushed before anything is appended to the same vector directly.
 */
#include "tools/asset_preview/deflate.h"

#include <algorithm>
#include <array>

namespace zolt::preview {

constexpr int32_t kMinMatch = 3;
constexpr int32_t kMaxMatch = 258;
constexpr int32_t kWindow = 32768;
constexpr int32_t kHashBits = 15;
constexpr int32_t kChainTries = 32;

// Base lengths (codes 257..285) and distances (codes 0..29) with their extra bit counts.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go into bytes from the lowest bit up, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // The low `count` bits of value, lowest first (extra bits and header fields).
  void Bits(uint32_t value, int32_t count) {
    for (int32_t i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code of `length` bits, highest first.
  void Code(uint32_t code, int32_t length) {
    for (int32_t i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Leaves the unused high bits of a partial byte zero and does nothing when no bits wait. Bit
  // also comes here for each full byte.
  void Flush() {
    if (used_ > 0) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(uint32_t bit) {
    current_ = static_cast<uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) Flush();
  }
  std::vector<uint8_t>& out_;
  uint8_t current_ = 0;
  int32_t used_ = 0;
};

// The fixed code of a literal/length symbol (0..287).
static void WriteSymbol(BitWriter& bits, int32_t symbol) {
  if (symbol < 144) {
    bits.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.Code(symbol - 256, 7);
  } else {
    bits.Code(0xC0 + symbol - 280, 8);
  }
}

static void WriteMatch(BitWriter& bits, int32_t length, int32_t distance) {
  // The bases ascend, so the search down stops at the code whose range holds the length: 20 stops
  // at base 19, symbol 269, with 20 - 19 = 1 in two extra bits. The length must be at least 3 for
  // the search to end inside the table.
  int32_t l = 28;
  while (kLengthBase[l] > length) --l;
  WriteSymbol(bits, 257 + l);
  bits.Bits(length - kLengthBase[l], kLengthExtra[l]);
  // Likewise a distance of 100 stops at base 97, code 13, with 3 in five extra bits.
  int32_t d = 29;
  while (kDistanceBase[d] > distance) --d;
  bits.Code(d, 5);
  bits.Bits(distance - kDistanceBase[d], kDistanceExtra[d]);
}

// Needs three readable bytes at p. The product wraps at 32 bits, and its top 15 bits index head.
static uint32_t Hash3(const uint8_t* p) {
  const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

uint32_t Adler32(const uint8_t* data, std::size_t size) {
  constexpr uint32_t kModulus = 65521;
  uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data) {
  // Deflate with a 32 KB window, no dictionary, header check bits making 0x7801 a multiple
  // of 31.
  std::vector<uint8_t> out = {0x78, 0x01};
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed Huffman codes
  const auto size = static_cast<int32_t>(data.size());
  // head holds the latest position of each hash and previous links a position to the one before
  // it; -1 ends the chain.
  std::vector<int32_t> head(std::size_t{1} << kHashBits, -1);
  std::vector<int32_t> previous(data.size(), -1);
  const auto insert = [&](int32_t at) {
    if (at + kMinMatch > size) return;
    const uint32_t h = Hash3(&data[at]);
    previous[at] = head[h];
    head[h] = at;
  };
  int32_t at = 0;
  while (at < size) {
    int32_t bestLength = 0, bestDistance = 0;
    if (at + kMinMatch <= size) {
      const int32_t limit = std::min(kMaxMatch, size - at);
      int32_t candidate = head[Hash3(&data[at])];
      // Goes from newest to oldest, so the first candidate beyond the window ends the walk.
      // Different triples can share a hash, so the bytes themselves are compared. The comparison
      // may run past at: in "aaaaa", one literal is followed by a match of length 4 at distance 1.
      for (int32_t tries = 0; candidate >= 0 && at - candidate <= kWindow && tries < kChainTries;
           ++tries, candidate = previous[candidate]) {
        int32_t length = 0;
        while (length < limit && data[candidate + length] == data[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = at - candidate;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      WriteMatch(bits, bestLength, bestDistance);
      // Enters the positions the match covers too, so that later matches can begin inside it.
      for (int32_t i = 0; i < bestLength; ++i) insert(at + i);
      at += bestLength;
    } else {
      WriteSymbol(bits, data[at]);
      insert(at);
      ++at;
    }
  }
  WriteSymbol(bits, 256);  // end of block
  bits.Flush();
  const uint32_t adler = Adler32(data.data(), data.size());
  // The checksum goes high byte first, as zlib requires.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}

}  // namespace zolt::preview
