// A block of bytes that starts on a page, for the buffers that whole frames are copied into:
// copies between blocks at different offsets within their pages run much slower on some
// processors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/block_size.h"

namespace zolt::platform {

class PageBuffer {
 public:
  static constexpr std::size_t kPageBytes = 4096;

  // Makes the buffer `bytes` long, each byte `fill`; false (and empty) when no memory can be
  // had.
  bool Assign(std::size_t bytes, uint8_t fill) {
    const std::size_t rounded = (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    block_.reset(bytes > 0 ? static_cast<uint8_t*>(AllocatePageBlock(rounded)) : nullptr);
    size_ = block_ != nullptr ? bytes : 0;
    if (block_ != nullptr) std::memset(block_.get(), fill, size_);
    return block_ != nullptr || bytes == 0;
  }
  void Clear() {
    block_.reset();
    size_ = 0;
  }
  uint8_t* data() const { return block_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void Swap(PageBuffer& other) {
    std::swap(block_, other.block_);
    std::swap(size_, other.size_);
  }

 private:
  struct FreeBlock {
    void operator()(uint8_t* block) const { FreePageBlock(block); }
  };
  std::unique_ptr<uint8_t, FreeBlock> block_;
  std::size_t size_ = 0;
};

}  // namespace zolt::platform
