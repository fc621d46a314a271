// A small deflate compressor: one block with the fixed Huffman codes, and matches found by a
// greedy search over a short hash chain. Pictures that are mostly one colour shrink well.
#pragma once

#include <cstdint>
#include <vector>

namespace zolt::preview {

// The data as a zlib stream (header, one fixed-code deflate block, Adler-32).
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);
// The Adler-32 checksum that ends a zlib stream.
uint32_t Adler32(const uint8_t* data, std::size_t size);

}  // namespace zolt::preview
