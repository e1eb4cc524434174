// The digest pipeline's block pool gives blocks back from destructors,
// which must not throw: giving back may not allocate. Its own program,
// because it replaces operator new to make allocations fail on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "digest/BlockPool.h"

namespace {
bool allocationsFail = false;
}

void* operator new(size_t bytes) {
    if (allocationsFail)
        throw std::bad_alloc();
    if (void* p = std::malloc(bytes ? bytes : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

using digestblocks::Block;
using digestblocks::BlockPool;

// Allocation fails within the scope: memory is exhausted.
struct NoMemory {
    NoMemory() { allocationsFail = true; }
    ~NoMemory() { allocationsFail = false; }
};

TEST(BlockPool, GivingBackNeverAllocates) {
    BlockPool pool(4096);
    std::vector<Block> lent;
    lent.reserve(BlockPool::kKept + 2);
    for (size_t i = 0; i < BlockPool::kKept + 2; ++i)
        lent.push_back(pool.Lend());
    {
        NoMemory exhausted;
        for (Block& block : lent)
            EXPECT_NO_THROW(pool.GiveBack(std::move(block)));
    }
    // The kept blocks are lent again, the ones past the limit were freed.
    for (size_t i = 0; i < BlockPool::kKept; ++i) {
        NoMemory exhausted;
        EXPECT_NE(pool.Lend(), nullptr);
    }
}

} // namespace
