// Throughput of the chunk transform, the key schedule and the permutation
// build, with a memcpy of the same size in the same run so the report can
// state the transform as a ratio to it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cipher/CipherEngine.h"

using namespace zub;

namespace {

struct Engine : CipherEngine {
    Engine() {
        Initialize();
        SetPassword("benchmark phrase");
        PrepareKey();
        memset(plainView + 8, 0x5A, kMaxPiece);
    }
    using CipherEngine::BuildPermutation;
};

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(kMaxChunk, 1), to(kMaxChunk);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), kMaxChunk);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMaxPiece);
}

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

void BM_KeySchedule(benchmark::State& state) {
    Engine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.PrepareKey());
}

void BM_PermutationBuild(benchmark::State& state) {
    Engine e;
    for (auto _ : state) {
        e.permutationLength = 0;  // force a rebuild every time
        e.BuildPermutation(kMaxChunk);
        benchmark::DoNotOptimize(e.permutation);
    }
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_EncryptChunk);
BENCHMARK(BM_DecryptChunk);
BENCHMARK(BM_KeySchedule);
BENCHMARK(BM_PermutationBuild);

}  // namespace

BENCHMARK_MAIN();
