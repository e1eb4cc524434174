// The digest pipeline's read buffers, lent and given back rather than made
// per input. Portable: no platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace digestblocks {

inline constexpr size_t kBlockAlignment = 64;

struct AlignedDelete {
    void operator()(uint8_t* block) const {
        ::operator delete[](block, std::align_val_t(kBlockAlignment));
    }
};
using Block = std::unique_ptr<uint8_t[], AlignedDelete>;

inline Block NewBlock(size_t bytes) {
    return Block(static_cast<uint8_t*>(::operator new[](bytes, std::align_val_t(kBlockAlignment))));
}

// A folder scan digests many small files, and a fresh 1 MiB allocation per
// file costs more than reading and hashing a small file does. Not a
// thread_local buffer: under the Windows build's static runtime its
// destructor runs when the thread's storage is already freed, and frees
// whatever it then reads there.
class BlockPool {
  public:
    explicit BlockPool(size_t blockBytes) : blockBytes_(blockBytes) {
        // Room for every block kept, made now: giving a block back runs in
        // destructors, where a failed allocation could only end the program.
        spare_.reserve(kKept);
    }
    size_t BlockBytes() const { return blockBytes_; }
    Block Lend() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                Block block = std::move(spare_.back());
                spare_.pop_back();
                return block;
            }
        }
        return NewBlock(blockBytes_);
    }
    // Keeps the block for the next Lend, or frees it when enough are kept.
    void GiveBack(Block block) noexcept {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.size() < kKept)
            spare_.push_back(std::move(block)); // within the reserved room: never allocates
    }

    // A block for each worker of a few digests running side by side; more
    // rarely run at once.
    static constexpr size_t kKept = 16;

  private:
    size_t blockBytes_;
    std::mutex mutex_;
    std::vector<Block> spare_;
};

} // namespace digestblocks
