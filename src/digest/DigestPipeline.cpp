#include "digest/DigestPipeline.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr size_t kBlockAlignment = 64;
constexpr size_t kPooledBlockBytes = DigestPipelineShape{}.blockBytes;

struct AlignedDelete {
    void operator()(uint8_t* block) const {
        ::operator delete[](block, std::align_val_t(kBlockAlignment));
    }
};
using Block = std::unique_ptr<uint8_t[], AlignedDelete>;

// Read buffers are lent and given back, not made per input: a folder scan
// digests many small files, and a fresh 1 MiB allocation per file costs more
// than reading and hashing a small file does. Not a thread_local buffer:
// under the Windows build's static runtime its destructor runs when the
// thread's storage is already freed, and frees whatever it then reads there.
class BlockPool {
  public:
    Block Lend() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                Block block = std::move(spare_.back());
                spare_.pop_back();
                return block;
            }
        }
        return Block(static_cast<uint8_t*>(
            ::operator new[](kPooledBlockBytes, std::align_val_t(kBlockAlignment))));
    }
    void GiveBack(Block block) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.size() < kKept)
            spare_.push_back(std::move(block));
    }

  private:
    // Two pipelines' rings and the first blocks of a few small inputs:
    // more rarely run at once.
    static constexpr size_t kKept = 16;
    std::mutex mutex_;
    std::vector<Block> spare_;
};

// Never destroyed: a digest may still run on another thread at exit.
BlockPool& Pool() {
    static auto* pool = new BlockPool;
    return *pool;
}

// A buffer of the pipeline's block size, from the pool when it has that size.
class LentBlock {
  public:
    explicit LentBlock(size_t bytes)
        : block_(bytes == kPooledBlockBytes ? Pool().Lend()
                                            : Block(static_cast<uint8_t*>(::operator new[](
                                                  bytes, std::align_val_t(kBlockAlignment))))),
          bytes_(bytes) {}
    LentBlock(LentBlock&&) = default;
    LentBlock& operator=(LentBlock&&) = default;
    ~LentBlock() {
        if (block_ && bytes_ == kPooledBlockBytes)
            Pool().GiveBack(std::move(block_));
    }
    uint8_t* get() const { return block_.get(); }

  private:
    Block block_;
    size_t bytes_;
};

// Fills the buffer as far as the source goes: the bytes read, fewer than
// capacity only at the end; nothing on a read error.
std::optional<size_t> Fill(ByteSource& source, uint8_t* buffer, size_t capacity) {
    size_t have = 0;
    while (have < capacity) {
        const std::optional<size_t> got = source.Read(buffer + have, capacity - have);
        if (!got || *got > capacity - have)
            return std::nullopt; // a source that claims more than it was given is broken
        if (*got == 0)
            break;
        have += *got;
    }
    return have;
}

bool Cancelled(const DigestControl* control) {
    return control && control->cancel.load(std::memory_order_relaxed);
}

void Published(DigestControl* control, uint64_t bytes) {
    if (control)
        control->done.fetch_add(bytes, std::memory_order_relaxed);
}

// The hashers of the algorithms asked for, in a fixed order.
struct Hashers {
    std::array<std::optional<Hasher>, kDigestAlgorithmCount> slots;
    std::vector<Hasher*> chosen;

    explicit Hashers(DigestSet algorithms) {
        for (DigestAlgorithm a : kAllDigestAlgorithms) {
            if (algorithms.Has(a))
                chosen.push_back(&slots[size_t(a)].emplace(a));
        }
    }
    void Update(const uint8_t* data, size_t size) {
        for (Hasher* h : chosen)
            h->Update(data, size);
    }
    DigestResults Final() {
        DigestResults results;
        for (Hasher* h : chosen)
            results[h->Algorithm()] = h->Final();
        return results;
    }
};

SourceDigests Finished(DigestOutcome outcome, Hashers& hashers) {
    SourceDigests digests;
    digests.outcome = outcome;
    if (outcome == DigestOutcome::Done)
        digests.results = hashers.Final();
    return digests;
}

// Reading and digesting in turn on this thread: inputs of a block or two,
// and the way on when no thread can be started.
SourceDigests DigestSerially(ByteSource& source, Hashers& hashers, DigestControl* control,
                             const DigestPipelineShape& shape, std::vector<LentBlock>& read,
                             std::vector<size_t>& sizes, bool endSeen) {
    for (size_t i = 0; i < read.size(); ++i) {
        if (Cancelled(control))
            return Finished(DigestOutcome::Cancelled, hashers);
        hashers.Update(read[i].get(), sizes[i]);
        Published(control, sizes[i]);
    }
    if (endSeen)
        return Finished(DigestOutcome::Done, hashers);
    if (read.empty())
        read.emplace_back(shape.blockBytes);
    uint8_t* buffer = read.front().get();
    for (;;) {
        if (Cancelled(control))
            return Finished(DigestOutcome::Cancelled, hashers);
        const std::optional<size_t> got = Fill(source, buffer, shape.blockBytes);
        if (!got)
            return Finished(DigestOutcome::Unreadable, hashers);
        if (*got == 0)
            return Finished(DigestOutcome::Done, hashers);
        hashers.Update(buffer, *got);
        Published(control, *got);
        if (*got < shape.blockBytes)
            return Finished(DigestOutcome::Done, hashers);
    }
}

// The threaded pipeline. The calling thread reads blocks into a ring; each
// algorithm is a lane that digests the blocks in order; workers take turns
// at the lanes, always the one furthest behind first, so the slowest
// algorithm keeps a thread busy and the quicker ones share what is left.
// A block's slot is read into again once every lane has passed it.
class Pipeline {
  public:
    // Takes the blocks the caller has read already as the ring's first ones.
    Pipeline(ByteSource& source, Hashers& hashers, DigestControl* control,
             const DigestPipelineShape& shape, std::vector<LentBlock>& read,
             const std::vector<size_t>& sizes, bool endSeen)
        : source_(source), control_(control), shape_(shape) {
        for (Hasher* h : hashers.chosen)
            lanes_.push_back(Lane{h});
        for (LentBlock& block : read)
            ring_.push_back(std::move(block));
        read.clear();
        while (ring_.size() < shape.ringBlocks)
            ring_.emplace_back(shape.blockBytes);
        sizes_ = sizes;
        sizes_.resize(ring_.size());
        produced_ = sizes.size();
        ended_ = endSeen;
    }

    ~Pipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!AllCaughtUp())
                StopLocked(DigestOutcome::Cancelled);
        }
        JoinWorkers();
    }

    // Starts up to `workers` threads. Without any (the system refused) this
    // thread digests each block itself once it is read.
    void Start(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this] { Work(); });
            } catch (...) {
                break; // fewer workers; each of them can take any lane
            }
        }
    }

    // Reads to the end on this thread, then waits for the lanes to finish.
    DigestOutcome Run() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            DigestHereWithoutWorkers();
            while (!ended_ && !stopped_) {
                space_.wait(lock,
                            [this] { return stopped_ || produced_ - released_ < ring_.size(); });
                if (stopped_)
                    break;
                const size_t slot = size_t(produced_ % ring_.size());
                lock.unlock();
                if (Cancelled(control_)) {
                    lock.lock();
                    StopLocked(DigestOutcome::Cancelled);
                    break;
                }
                // The slot is no lane's until produced_ moves past it.
                const std::optional<size_t> got =
                    Fill(source_, ring_[slot].get(), shape_.blockBytes);
                lock.lock();
                if (!got) {
                    StopLocked(DigestOutcome::Unreadable);
                    break;
                }
                if (*got > 0) {
                    sizes_[slot] = *got;
                    ++produced_;
                }
                ended_ = *got < shape_.blockBytes;
                work_.notify_all();
                DigestHereWithoutWorkers();
            }
            space_.wait(lock, [this] { return stopped_ || AllCaughtUp(); });
        }
        JoinWorkers();
        return outcome_;
    }

  private:
    struct Lane {
        Hasher* hasher;
        uint64_t next = 0; // the next block this lane digests
        bool busy = false; // a worker is digesting a block of it
    };

    bool AllCaughtUp() const {
        return ended_ && std::all_of(lanes_.begin(), lanes_.end(),
                                     [this](const Lane& l) { return l.next == produced_; });
    }

    // The free lane with a block to digest that is furthest behind.
    Lane* NextLane() {
        Lane* best = nullptr;
        for (Lane& lane : lanes_) {
            if (!lane.busy && lane.next < produced_ && (!best || lane.next < best->next))
                best = &lane;
        }
        return best;
    }

    void DigestHereWithoutWorkers() {
        if (!threads_.empty())
            return;
        for (Lane& lane : lanes_) {
            for (; lane.next < produced_ && !stopped_; ++lane.next) {
                if (Cancelled(control_)) {
                    StopLocked(DigestOutcome::Cancelled);
                    return;
                }
                const size_t slot = size_t(lane.next % ring_.size());
                lane.hasher->Update(ring_[slot].get(), sizes_[slot]);
            }
        }
        Release();
    }

    void Work() {
        // Nothing may escape a thread: a failure stops the whole digest.
        try {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                Lane* lane = nullptr;
                work_.wait(lock, [&] {
                    return stopped_ || (lane = NextLane()) != nullptr || AllCaughtUp();
                });
                if (!lane)
                    return;
                lane->busy = true;
                const size_t slot = size_t(lane->next % ring_.size());
                lock.unlock();
                const bool cancel = Cancelled(control_);
                if (!cancel)
                    lane->hasher->Update(ring_[slot].get(), sizes_[slot]);
                lock.lock();
                lane->busy = false;
                if (cancel) {
                    StopLocked(DigestOutcome::Cancelled);
                    return;
                }
                ++lane->next;
                Release();
                if (lane->next < produced_)
                    work_.notify_one(); // this lane has more, for whichever worker is free
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            StopLocked(DigestOutcome::Unreadable);
        }
    }

    // Gives back the slots that every lane has passed.
    void Release() {
        uint64_t passed = produced_;
        for (const Lane& lane : lanes_)
            passed = std::min(passed, lane.next);
        uint64_t bytes = 0;
        for (; released_ < passed; ++released_)
            bytes += sizes_[size_t(released_ % ring_.size())];
        if (bytes == 0 && !AllCaughtUp())
            return;
        Published(control_, bytes);
        space_.notify_one();
        if (AllCaughtUp())
            work_.notify_all();
    }

    void StopLocked(DigestOutcome why) {
        if (!stopped_) {
            stopped_ = true;
            outcome_ = why;
        }
        work_.notify_all();
        space_.notify_all();
    }

    void JoinWorkers() {
        for (std::thread& t : threads_) {
            if (t.joinable())
                t.join();
        }
    }

    ByteSource& source_;
    DigestControl* control_;
    DigestPipelineShape shape_;
    std::vector<Lane> lanes_;
    std::vector<LentBlock> ring_;
    std::vector<size_t> sizes_;
    std::vector<std::thread> threads_;

    std::mutex mutex_;
    std::condition_variable work_;  // a block to digest, or the end
    std::condition_variable space_; // a slot to read into, or the end
    uint64_t produced_ = 0;         // blocks read
    uint64_t released_ = 0;         // blocks every lane has digested
    bool ended_ = false;            // the source has no more
    bool stopped_ = false;          // cancelled or failed: everyone leaves
    DigestOutcome outcome_ = DigestOutcome::Done;
};

unsigned WorkersFor(size_t lanes, const DigestPipelineShape& shape) {
    if (shape.workers > 0)
        return shape.workers;
    return unsigned(std::min<size_t>(lanes, DigestCores()));
}

} // namespace

unsigned DigestCores() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}

SourceDigests DigestSource(ByteSource& source, DigestSet algorithms, DigestControl* control,
                           const DigestPipelineShape& requested) {
    DigestPipelineShape shape = requested;
    shape.blockBytes = std::max<size_t>(shape.blockBytes, 1);
    shape.ringBlocks = std::max<size_t>(shape.ringBlocks, 2);
    Hashers hashers(algorithms);

    // The first block, and a second one to learn whether there is more than
    // one, are read here: most inputs end there, and need no thread.
    std::vector<LentBlock> read;
    std::vector<size_t> sizes;
    bool endSeen = false;
    while (read.size() < 2 && !endSeen) {
        if (Cancelled(control))
            return Finished(DigestOutcome::Cancelled, hashers);
        read.emplace_back(shape.blockBytes);
        const std::optional<size_t> got = Fill(source, read.back().get(), shape.blockBytes);
        if (!got)
            return Finished(DigestOutcome::Unreadable, hashers);
        sizes.push_back(*got);
        endSeen = *got < shape.blockBytes;
    }
    if (sizes.back() == 0) {
        read.pop_back();
        sizes.pop_back();
    }
    // Two blocks and the end with one algorithm: nothing left to overlap.
    const bool worthThreads =
        shape.threads && (hashers.chosen.size() > 1 ? read.size() > 1 : !endSeen);
    if (!worthThreads || hashers.chosen.empty())
        return DigestSerially(source, hashers, control, shape, read, sizes, endSeen);

    Pipeline pipeline(source, hashers, control, shape, read, sizes, endSeen);
    pipeline.Start(WorkersFor(hashers.chosen.size(), shape));
    return Finished(pipeline.Run(), hashers);
}
