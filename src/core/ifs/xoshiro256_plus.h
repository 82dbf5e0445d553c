#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlith {

// SplitMix64: advances the state and returns the next output. Spreads any seed, even 0 or a
// count of clock ticks, into well-mixed 64-bit values.
constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// The xoshiro256+ generator of Blackman and Vigna: 256 bits of state, a period of 2^256 - 1 and
// a few cycles per number. Its upper bits are the strong ones, which is what ChooseRow uses.
class Xoshiro256Plus {
public:
    using State = std::array<std::uint64_t, 4>;

    // The state from four outputs of SplitMix64 started at seed, so that every seed gives a
    // state that is not all zero.
    explicit constexpr Xoshiro256Plus(std::uint64_t seed) : state_{} {
        for (std::uint64_t& word : state_) {
            word = SplitMix64(seed);
        }
    }

    // A given state, which must not be all zero.
    explicit constexpr Xoshiro256Plus(const State& state) : state_(state) {}

    constexpr std::uint64_t Next() {
        const std::uint64_t result = state_[0] + state_[3];
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = (state_[3] << 45) | (state_[3] >> 19);
        return result;
    }

    constexpr const State& CurrentState() const { return state_; }

private:
    State state_;
};

// A row of a table of `rows` rows (at least 1) from a 64-bit random number: the upper 64 bits of
// random * rows. Every row takes an equal share of the 2^64 numbers (to within one), and the
// result is always below rows, whatever the number.
constexpr std::size_t ChooseRow(std::uint64_t random, std::size_t rows) {
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::size_t>((static_cast<Wide>(random) * rows) >> 64);
}

} // namespace vorlith
