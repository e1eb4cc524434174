#include "digest/DigestPipeline.h"

#include "digest/BlockPool.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr size_t kPooledBlockBytes = DigestPipelineShape{}.blockBytes;

using digestblocks::Block;
using digestblocks::BlockPool;

// Never destroyed: a digest may still run on another thread at exit.
BlockPool& Pool() {
    static auto* pool = new BlockPool(kPooledBlockBytes);
    return *pool;
}

// A buffer of the pipeline's block size, from the pool when it has that size.
class LentBlock {
  public:
    explicit LentBlock(size_t bytes)
        : block_(bytes == kPooledBlockBytes ? Pool().Lend() : digestblocks::NewBlock(bytes)),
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

// The threaded pipeline: blocks handed round. Each worker (the calling
// thread is one) takes the next block, reads it into a buffer of its own
// and digests it with every algorithm, so the block is digested by the
// core that read it and still holds it in its cache; handing a megabyte to
// another core cost a third of the time of the quicker algorithms. The
// blocks are read in order, one worker after the other, while the others
// digest theirs. Each algorithm is a lane that must see the blocks in
// order: a worker digests its block in a lane once the lane has passed the
// block before, so the workers follow each other through the lanes.
class Pipeline {
  public:
    Pipeline(ByteSource& source, Hashers& hashers, DigestControl* control,
             const DigestPipelineShape& shape, bool endSeen)
        : source_(source), control_(control), shape_(shape), readEnded_(endSeen) {
        for (Hasher* h : hashers.chosen)
            lanes_.push_back(Lane{h});
    }

    ~Pipeline() {
        Stop(DigestOutcome::Cancelled);
        JoinWorkers();
    }

    // Digests the blocks read already (numbered from 0, in order), then the
    // rest of the source, with up to `workers` threads: this one and the
    // ones it starts. Without any other (the system refused) this thread
    // does it all.
    DigestOutcome Run(std::vector<LentBlock>& read, const std::vector<size_t>& sizes,
                      unsigned workers) {
        nextToRead_ = read.size();
        std::vector<Held> mine;
        for (size_t i = 0; i < read.size(); ++i)
            mine.push_back(Held{std::move(read[i]), i, sizes[i]});
        read.clear();
        // A block read already goes to each new worker, the first stays here.
        // The blocks wait in handed_ until the worker takes them: a thread
        // that cannot be started leaves them there for this one.
        handed_.resize(workers);
        for (unsigned i = 1; i < workers; ++i) {
            if (mine.size() > 1) {
                handed_[i].push_back(std::move(mine.back()));
                mine.pop_back();
            }
            try {
                threads_.emplace_back([this, i] {
                    // Nothing may escape a thread: a failure stops the whole
                    // digest and goes on from the calling thread.
                    try {
                        Work(handed_[i]);
                    } catch (...) {
                        Failed(std::current_exception());
                    }
                });
            } catch (...) {
                // Fewer workers: this thread keeps the blocks it could not give.
                for (Held& held : handed_[i])
                    mine.push_back(std::move(held));
                handed_[i].clear();
                break;
            }
        }
        try {
            Work(mine);
        } catch (...) {
            Stop(DigestOutcome::Cancelled);
            JoinWorkers();
            throw;
        }
        JoinWorkers();
        std::lock_guard<std::mutex> lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
        return stopped_ ? outcome_ : DigestOutcome::Done;
    }

  private:
    struct Lane {
        Hasher* hasher;
        uint64_t next = 0; // the block this lane digests next
    };
    struct Held {
        LentBlock block;
        uint64_t number;
        size_t size;
    };

    // Digests the blocks handed in, in order, then reads and digests more
    // until the source ends or the digest stops.
    void Work(std::vector<Held>& held) {
        for (const Held& h : held) {
            if (!DigestEverywhere(h))
                return;
        }
        // One buffer from here on: the last handed-in block's, or a new one.
        LentBlock buffer =
            held.empty() ? LentBlock(shape_.blockBytes) : std::move(held.back().block);
        for (;;) {
            Held next{std::move(buffer), 0, 0};
            if (!ReadNext(next) || !DigestEverywhere(next))
                return;
            buffer = std::move(next.block);
        }
    }

    // Reads the next block in order into held; false at the end, on a read
    // error or once stopped.
    bool ReadNext(Held& held) {
        std::lock_guard<std::mutex> reading(readMutex_);
        if (readEnded_ || stopped_.load())
            return false;
        if (Cancelled(control_)) {
            Stop(DigestOutcome::Cancelled);
            return false;
        }
        const std::optional<size_t> got = Fill(source_, held.block.get(), shape_.blockBytes);
        if (!got) {
            Stop(DigestOutcome::Unreadable);
            return false;
        }
        readEnded_ = *got < shape_.blockBytes;
        if (*got == 0)
            return false;
        held.number = nextToRead_++;
        held.size = *got;
        return true;
    }

    // Digests the block in every lane, each once the lane has passed the
    // block before; false once stopped.
    bool DigestEverywhere(const Held& held) {
        // What can be digested apart from the stream (BLAKE3's subtrees) is,
        // before the lanes are waited for: so the workers share even one
        // algorithm.
        std::array<std::optional<DigestPiece>, kDigestAlgorithmCount> pieces;
        for (size_t lane = 0; lane < lanes_.size(); ++lane) {
            const Hasher& h = *lanes_[lane].hasher;
            pieces[lane] = DigestPieceOf(h.Algorithm(), h.Path(), held.block.get(), held.size,
                                         held.number * shape_.blockBytes);
        }
        uint32_t left = (uint32_t(1) << lanes_.size()) - 1;
        std::unique_lock<std::mutex> lock(mutex_);
        while (left) {
            size_t lane = 0;
            turn_.wait(lock, [&] {
                if (stopped_)
                    return true;
                for (lane = 0; lane < lanes_.size(); ++lane) {
                    if (((left >> lane) & 1) && lanes_[lane].next == held.number)
                        return true;
                }
                return false;
            });
            if (stopped_)
                return false;
            lock.unlock();
            if (Cancelled(control_)) {
                Stop(DigestOutcome::Cancelled);
                return false;
            }
            if (pieces[lane])
                lanes_[lane].hasher->UpdateWithPiece(*pieces[lane]);
            else
                lanes_[lane].hasher->Update(held.block.get(), held.size);
            lock.lock();
            ++lanes_[lane].next;
            left &= ~(uint32_t(1) << lane);
            turn_.notify_all();
        }
        lock.unlock();
        Published(control_, held.size);
        return true;
    }

    void Stop(DigestOutcome why) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!stopped_) {
                outcome_ = why;
                stopped_ = true;
            }
        }
        turn_.notify_all();
    }

    void Failed(std::exception_ptr failure) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!failure_)
                failure_ = failure;
        }
        Stop(DigestOutcome::Unreadable);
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
    std::vector<std::vector<Held>> handed_; // the blocks read already, by worker
    std::vector<std::thread> threads_;

    std::mutex readMutex_; // one reader at a time, in the blocks' order
    uint64_t nextToRead_ = 0;
    bool readEnded_; // the source has no more

    std::mutex mutex_;
    std::condition_variable turn_; // a lane has passed a block, or the digest stopped
    std::atomic<bool> stopped_{false};
    DigestOutcome outcome_ = DigestOutcome::Done;
    std::exception_ptr failure_; // of a worker, for the calling thread
};

unsigned WorkersFor(const DigestPipelineShape& shape) {
    return shape.workers > 0 ? shape.workers : DigestCores();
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

    Pipeline pipeline(source, hashers, control, shape, endSeen);
    return Finished(pipeline.Run(read, sizes, WorkersFor(shape)), hashers);
}
