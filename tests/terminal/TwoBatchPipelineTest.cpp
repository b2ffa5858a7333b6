// The pipeline's promise to the sealer and the readers: every batch filled is
// transformed before it is taken, batches are taken in the order they were
// filled, and a take that ends the run (by returning false or by throwing)
// is the last one, with nothing read beyond the batch already in hand.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "terminal/TwoBatchPipeline.h"

using namespace zub;

namespace {

// Holds one number; the worker's transform doubles it.
struct NumberBatch : WorkerJob {
    int number = 0;
    int doubled = -1;
    void Run() override { doubled = 2 * number; }
    bool Allocate() { return true; }
};

// Fills the numbers 1 to `count`, then nothing; a fill of nothing leaves the
// batch at 0.
struct Counting {
    explicit Counting(int n) : count(n) {}
    int count;
    int filled = 0;
    std::vector<int> taken;

    bool Fill(NumberBatch& batch) {
        batch.number = filled < count ? ++filled : 0;
        batch.doubled = -1;
        return batch.number != 0;
    }
    // Records the batch, which the worker must have finished.
    void Take(const NumberBatch& batch) {
        EXPECT_EQ(2 * batch.number, batch.doubled) << "taken before its transform ended";
        taken.push_back(batch.number);
    }
};

std::vector<int> OneTo(int n) {
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers.push_back(i);
    return numbers;
}

TEST(TwoBatchPipeline, TakesEveryBatchInTheOrderFilled) {
    // 0: an empty content still takes its one empty batch. 1 to 3: the first
    // batch alone, both, and the first batch used again.
    for (int count : {0, 1, 2, 3, 8}) {
        TwoBatchPipeline<NumberBatch> pipeline;
        ASSERT_TRUE(pipeline.Allocate());
        Counting run(count);
        bool done = pipeline.Run([&](NumberBatch& b) { return run.Fill(b); },
                                 [&](NumberBatch& b) {
                                     run.Take(b);
                                     return true;
                                 });
        EXPECT_TRUE(done) << count;
        EXPECT_EQ(count == 0 ? std::vector<int>{0} : OneTo(count), run.taken) << count;
    }
}

TEST(TwoBatchPipeline, ATakeThatEndsTheRunIsTheLast) {
    for (bool throws : {false, true}) {
        for (int last : {1, 2, 3, 5}) {
            TwoBatchPipeline<NumberBatch> pipeline;
            ASSERT_TRUE(pipeline.Allocate());
            Counting run(8);
            auto take = [&](NumberBatch& b) {
                run.Take(b);
                if (b.number == last && throws)
                    throw std::runtime_error("write failed");
                return b.number != last;
            };
            auto fill = [&](NumberBatch& b) { return run.Fill(b); };
            if (throws)
                EXPECT_THROW(pipeline.Run(fill, take), std::runtime_error) << last;
            else
                EXPECT_FALSE(pipeline.Run(fill, take)) << last;
            EXPECT_EQ(OneTo(last), run.taken) << last << (throws ? " (thrown)" : "");
            // One batch is read ahead of the one taken, never more.
            EXPECT_EQ(last + 1, run.filled) << last << (throws ? " (thrown)" : "");
        }
    }
}

}  // namespace
