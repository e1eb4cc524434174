// Reads a stream of bytes once and digests it with several algorithms at
// once: every block goes to each algorithm asked for, the blocks are handed
// round the cores, and the next block is read while the current ones are
// digested. Portable: no platform headers; the platform's files come in as a
// ByteSource.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "digest/Digest.h"

// Lets another thread follow a digest and stop it between blocks.
struct DigestControl {
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> done{0}; // bytes that every algorithm has digested so far
};

// Where the bytes come from: a file, a memory block, a test's fixture. The
// pipeline calls Read from one thread at a time, not always the same one.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to capacity bytes into buffer: the count read, 0 at the end,
    // nothing on a read error. Fewer than capacity does not mean the end.
    virtual std::optional<size_t> Read(uint8_t* buffer, size_t capacity) = 0;
};

enum class DigestOutcome : uint8_t {
    Done,       // every byte up to the end was digested
    Unreadable, // a read failed: no digest, never one of part of the data
    Cancelled,  // control->cancel was set before the end
    Changed,    // a file's size changed while it was read: no digest, it is of no version of it
};

struct SourceDigests {
    DigestOutcome outcome = DigestOutcome::Unreadable;
    DigestResults results; // the algorithms asked for, when Done; nothing otherwise
    uint64_t bytes = 0;    // the bytes digested, when Done (set by the file reader)
};

// How the pipeline reads and digests. The defaults suit files; tests use
// small blocks and other worker counts to reach every path quickly.
struct DigestPipelineShape {
    size_t blockBytes = size_t(1) << 20;
    // Threads that read and digest, the calling one among them; 0 means one
    // per core.
    unsigned workers = 0;
    // False: read and digest in turn on the calling thread, for callers that
    // keep every core busy with inputs of their own already.
    bool threads = true;
};

// The cores of this machine, at least 1. Asked of the system once: the
// question is a trip to the system, too dear for every small file.
unsigned DigestCores();

// The digests of everything the source yields up to its end, with each
// algorithm of `algorithms`. An input that ends within the first block is
// read and digested on the calling thread alone: a folder scan digests tens
// of thousands of small files, and starting a thread costs more than
// digesting one of them. A longer input is read and digested by the calling
// thread and one more per core taking turns (unless shape.threads is false):
// while one digests a block, the next reads the block after it. Between
// blocks control->cancel is honoured and control->done grows; exceptions of
// the source reach the caller, and no thread outlives the call.
SourceDigests DigestSource(ByteSource& source, DigestSet algorithms,
                           DigestControl* control = nullptr, const DigestPipelineShape& shape = {});
