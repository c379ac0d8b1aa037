#include "effect/XorShift.h"

#include <array>

namespace {

constexpr int kStateBits = 96;

/// The 96 bits of a state: x in bits 0-31, y in 32-63, z in 64-95.
struct StateBits {
  uint32_t words[3];
};

/// A linear map of states, kept as the images of the 96 single-bit states.
struct StepMatrix {
  StateBits images[kStateBits];
};

StateBits Apply(const StepMatrix& matrix, const StateBits& state) {
  StateBits result{};
  for (int bit = 0; bit < kStateBits; ++bit) {
    const uint32_t mask = 0u - ((state.words[bit / 32] >> (bit % 32)) & 1u);
    for (int word = 0; word < 3; ++word) result.words[word] ^= matrix.images[bit].words[word] & mask;
  }
  return result;
}

StateBits SingleStep(StateBits bits) {
  XorShiftState state{bits.words[0], bits.words[1], bits.words[2]};
  XorShiftStep(state);
  return {{state.x, state.y, state.z}};
}

/// Entry k maps a state to the state 2^k steps later, for every bit of a 64-bit step count.
using PowerTable = std::array<StepMatrix, 64>;

PowerTable MakePowers() {
  PowerTable powers{};
  for (int bit = 0; bit < kStateBits; ++bit) {
    StateBits single{};
    single.words[bit / 32] = 1u << (bit % 32);
    powers[0].images[bit] = SingleStep(single);
  }
  for (std::size_t k = 1; k < powers.size(); ++k) {
    for (int bit = 0; bit < kStateBits; ++bit)
      powers[k].images[bit] = Apply(powers[k - 1], powers[k - 1].images[bit]);
  }
  return powers;
}

// Built once when the library is loaded (about a millisecond), never on an audio thread.
const PowerTable kPowers = MakePowers();

}  // namespace

XorShiftState XorShiftAdvance(XorShiftState state, uint64_t steps) noexcept {
  StateBits bits{{state.x, state.y, state.z}};
  for (std::size_t k = 0; steps != 0; ++k, steps >>= 1) {
    if (steps & 1u) bits = Apply(kPowers[k], bits);
  }
  return {bits.words[0], bits.words[1], bits.words[2]};
}
