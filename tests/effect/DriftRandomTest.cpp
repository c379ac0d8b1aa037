// The drift's random sequence: one for the whole process, shared out between instances without a
// lock and without a data race.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "effect/DriftRandom.h"
#include "effect/XorShift.h"

namespace {

// The reference the drawn numbers are held against. The state is taken by value, so the caller's
// copy stays where it was.
std::vector<uint32_t> Sequence(XorShiftState state, int count) {
  std::vector<uint32_t> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(XorShiftStep(state));
  return numbers;
}

TEST(XorShiftTest, AdvancingEqualsSteppingOneByOne) {
  XorShiftState stepped = kXorShiftSeed;
  uint64_t taken = 0;
  // The counts must ascend: stepped is carried on from one to the next, so going from 97 to 1000
  // takes 903 further steps.
  for (uint64_t steps : {0ull, 1ull, 2ull, 31ull, 95ull, 96ull, 97ull, 1000ull, 65536ull,
                         123457ull, (1ull << 20) + 3}) {
    SCOPED_TRACE(steps);
    while (taken < steps) {
      XorShiftStep(stepped);
      ++taken;
    }
    const XorShiftState jumped = XorShiftAdvance(kXorShiftSeed, steps);
    EXPECT_EQ(jumped.x, stepped.x);
    EXPECT_EQ(jumped.y, stepped.y);
    EXPECT_EQ(jumped.z, stepped.z);
  }
}

TEST(XorShiftTest, AdvancingComposes) {
  // The distance exceeds 32 bits, so a count cut to 32 bits on the way would show.
  const XorShiftState once = XorShiftAdvance(kXorShiftSeed, 5000000123ull);
  const XorShiftState twice =
      XorShiftAdvance(XorShiftAdvance(kXorShiftSeed, 5000000000ull), 123);
  EXPECT_EQ(once.x, twice.x);
  EXPECT_EQ(once.y, twice.y);
  EXPECT_EQ(once.z, twice.z);
}

TEST(XorShiftTest, ShiftsAreLogicalOnUnsignedWords) {
  // With the top bit set, an arithmetic right shift would smear ones into the result.
  XorShiftState state{0x80000000u, 0u, 0u};
  const uint32_t u0 = 0x80000000u;              // x ^ (x << 16): the top bit only
  const uint32_t u1 = u0 ^ (u0 >> 5);           // 0x84000000
  const uint32_t u2 = u1 ^ (u1 << 1);           // 0x8C000000 (the top bit shifts out)
  // An arithmetic shift would make u1 0x7C000000 and the result 0x84000000.
  EXPECT_EQ(XorShiftStep(state), u2);
  EXPECT_EQ(u2, 0x8C000000u);
}

TEST(DriftRandomTest, TwoInstancesShareOutTheOneSequence) {
  // The sequence belongs to the process and earlier tests may have drawn from it, so the expected
  // numbers begin at the current position, not at the seed.
  const uint64_t start = DriftRandom::NumbersReserved();
  DriftRandom a, b;
  std::vector<uint32_t> drawn;
  // Each instance draws exactly what it reserved before the other reserves, so drawn keeps the
  // order of the sequence: 173 numbers for a and 178 for b, 351 in all.
  for (int block : {5, 3, 100, 1, 64}) {
    a.Reserve(block);
    for (int i = 0; i < block; ++i) drawn.push_back(a.Next());
    b.Reserve(block + 1);
    for (int i = 0; i < block + 1; ++i) drawn.push_back(b.Next());
  }
  EXPECT_EQ(drawn, Sequence(XorShiftAdvance(kXorShiftSeed, start), static_cast<int>(drawn.size())));
  EXPECT_EQ(DriftRandom::NumbersReserved(), start + drawn.size());
}

TEST(DriftRandomTest, ALoneInstanceDrawsTheSequenceInOrderWhateverItsBlocks) {
  const uint64_t start = DriftRandom::NumbersReserved();
  DriftRandom alone;
  std::vector<uint32_t> drawn;
  // The empty block must neither use up a number nor disturb the blocks around it.
  for (int block : {1, 512, 0, 7, 1024}) {
    alone.Reserve(block);
    for (int i = 0; i < block; ++i) drawn.push_back(alone.Next());
  }
  EXPECT_EQ(drawn, Sequence(XorShiftAdvance(kXorShiftSeed, start), static_cast<int>(drawn.size())));
}

TEST(DriftRandomTest, InstancesOnSeveralThreadsEachGetTheirOwnNumbers) {
  // Every number of the sequence goes to exactly one instance. ThreadSanitizer builds check that
  // nothing here races.
  constexpr int kThreads = 4, kBlocks = 300, kBlock = 97;
  const uint64_t start = DriftRandom::NumbersReserved();
  std::vector<std::vector<uint32_t>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread appends only to its own vector, and the outer one already has its full size, so
    // the test itself shares no written data. t is copied because the loop goes on changing it.
    threads.emplace_back([&drawn, t] {
      DriftRandom instance;
      for (int block = 0; block < kBlocks; ++block) {
        instance.Reserve(kBlock);
        for (int i = 0; i < kBlock; ++i) drawn[t].push_back(instance.Next());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<uint32_t> all;
  for (const auto& numbers : drawn) all.insert(all.end(), numbers.begin(), numbers.end());
  std::vector<uint32_t> expected =
      Sequence(XorShiftAdvance(kXorShiftSeed, start), kThreads * kBlocks * kBlock);
  // Which thread gets which block depends on scheduling, so only the collected numbers can be
  // compared, not their order. Sorting keeps duplicates, so a number handed out twice or left out
  // among the 116400 makes the vectors differ.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

}  // namespace
