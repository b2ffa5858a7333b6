// Two batches in turn for the native programs' sealing and restoring: the
// worker thread transforms one batch while the calling thread hands over the
// results of the batch before and reads the batch after. Every read, write
// and message stays on the calling thread, in the order one batch after
// another would have them, so the same bytes are written and the same
// failure is met first.
#pragma once

#include <utility>

#include "WorkerThread.h"

namespace zub {

// Batch is a WorkerJob (its Run transforms what the last fill put in it)
// with bool Allocate() for its buffers.
template <class Batch>
class TwoBatchPipeline {
public:
    // Both batches are made with the same arguments.
    template <class... Args>
    explicit TwoBatchPipeline(Args&... args) : first_(args...), second_(args...) {}

    // False when memory runs short.
    bool Allocate() { return first_.Allocate() && second_.Allocate(); }

    // `fill(Batch&)` reads the next batch and returns whether it holds
    // anything to take: items, or a read that failed. After a failed read
    // it must read nothing more, so the failure stays the last thing taken.
    // `take(Batch&)` hands over what the worker made of a batch; false ends
    // the run. Batches are taken in the order they were filled, the first
    // one always (an empty content is one empty batch). Returns false when a
    // take did. What fill or take throws goes through, the worker done with
    // its batch first.
    template <class Fill, class Take>
    bool Run(Fill fill, Take take) {
        Batch* current = &first_;
        Batch* next = &second_;
        fill(*current);
        WorkerThread worker;  // however the run ends, waits for the batch in hand
        worker.Start(*current);
        for (;; std::swap(current, next)) {
            bool more = fill(*next);
            worker.Wait();
            if (more)
                worker.Start(*next);
            if (!take(*current))
                return false;
            if (!more)
                return true;
        }
    }

    TwoBatchPipeline(const TwoBatchPipeline&) = delete;
    TwoBatchPipeline& operator=(const TwoBatchPipeline&) = delete;

private:
    Batch first_, second_;
};

}  // namespace zub
