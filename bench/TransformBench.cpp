// Throughput of the chunk transform, the key schedule and the permutation
// build, with memcpy in the same run so the transform can be stated as a
// ratio to it: once for a chunk-sized copy that stays in the caches (the
// transform's own case: one chunk at a time in the same buffers), once for a
// copy too large for any cache (what moving a file's bytes costs).
//
// After the usual table the program prints the ratios, from the best
// repetition of each benchmark (the least disturbed by other work on the
// machine); run with --benchmark_repetitions=N for N > 1 to get them from
// more than one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cipher/CipherEngine.h"

using namespace zub;

namespace {

const size_t kLargeCopy = 256u << 20;  // as large as the file the benchmark script seals

struct Engine : CipherEngine {
    Engine() {
        Initialize();
        SetPassword("benchmark phrase");
        PrepareKey();
        for (uint32_t i = 0; i < kMaxPiece; ++i)
            plainView[8 + i] = (uint8_t)(i * 167u + 13u);
    }
    using CipherEngine::BuildPermutation;
};

void CopyBench(benchmark::State& state, size_t size) {
    std::vector<uint8_t> from(size, 1), to(size, 2);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)(state.iterations() * size));
}

void BM_MemcpyChunk(benchmark::State& state) {
    CopyBench(state, kMaxPiece);
}

void BM_MemcpyLarge(benchmark::State& state) {
    CopyBench(state, kLargeCopy);
}

// Full 65536-byte pieces, as every chunk but a file's last one.
void BM_EncryptChunk(benchmark::State& state) {
    Engine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.EncryptChunkWithPad(kMaxPiece));
    state.SetBytesProcessed(state.iterations() * kMaxPiece);
}

// Decrypting the same chunk again fails its check (the key table has moved
// on), but every step still runs in full, which is what is measured.
void BM_DecryptChunk(benchmark::State& state) {
    Engine e;
    e.EncryptChunkWithPad(kMaxPiece);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.DecryptChunk(kMaxChunk));
    state.SetBytesProcessed(state.iterations() * kMaxPiece);
}

// Once per file and per attempt.
void BM_KeySchedule(benchmark::State& state) {
    Engine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.PrepareKey());
}

// At most twice per file: for the full chunks and for a shorter last one.
void BM_PermutationBuild(benchmark::State& state) {
    Engine e;
    for (auto _ : state) {
        e.permutationLength = 0;  // force a rebuild every time
        e.BuildPermutation(kMaxChunk);
        benchmark::DoNotOptimize(e.permutation);
    }
}

// Prints the table as usual, keeps each benchmark's best repetition, and
// ends with the transform as a ratio to both copies.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Best& best = bests[run.run_name.function_name];
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end() && rate->second > best.rate)
                best.rate = rate->second;
            double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (best.seconds == 0 || seconds < best.seconds)
                best.seconds = seconds;
            ++best.repetitions;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const char* copies[] = {"BM_MemcpyChunk", "BM_MemcpyLarge"};
        const char* steps[] = {"BM_EncryptChunk", "BM_DecryptChunk"};
        const char* timings[] = {"BM_KeySchedule", "BM_PermutationBuild"};
        printf("\nbest of %d repetition(s), MB/s = 10^6 bytes per second\n",
               bests.empty() ? 0 : bests.begin()->second.repetitions);
        for (const char* name : copies)
            if (bests.count(name))
                printf("%-16s %10.0f MB/s\n", name + 3, bests[name].rate / 1e6);
        for (const char* step : steps) {
            if (!bests.count(step))
                continue;
            double rate = bests[step].rate;
            printf("%-16s %10.0f MB/s", step + 3, rate / 1e6);
            for (const char* copy : copies)
                if (bests.count(copy))
                    printf("   %.3fx %s", rate / bests[copy].rate, copy + 3);
            printf("\n");
        }
        for (const char* name : timings)
            if (bests.count(name))
                printf("%-16s %10.1f us\n", name + 3, bests[name].seconds * 1e6);
    }

private:
    struct Best {
        double rate = 0;     // bytes per second, the highest
        double seconds = 0;  // CPU time per iteration, the lowest
        int repetitions = 0;
    };
    std::map<std::string, Best> bests;
};

BENCHMARK(BM_MemcpyChunk);
BENCHMARK(BM_MemcpyLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecryptChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeySchedule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PermutationBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
