/*
 * Draws the random deviations of each sample. A 64-bit state advances by a fixed increment and is
 * scrambled by mix, and uniform and normal deviates are built from those draws. part_deviation
 * scales them by a tolerance.
 */
#include "parts/sampling.h"

#include <cmath>
#include <numbers>

namespace {

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t golden_gamma = 0x9e3779b97f4a7c15ULL;

}  // namespace

// mix(0) is 0, so the +1 keeps sample 0's part from vanishing before the two parts are joined by
// xor.
TSampleRandom::TSampleRandom(std::uint64_t seed, std::uint64_t sample)
    : state_(mix(seed + golden_gamma) ^ mix(sample * golden_gamma + 1))
{
}

std::uint64_t TSampleRandom::next()
{
    state_ += golden_gamma;
    return mix(state_);
}

extended TSampleRandom::unit()
{
    // 2^-64 · (64 random bits): extended's 64-bit mantissa holds them exactly.
    return static_cast<extended>(next()) * 0x1p-64L;
}

extended TSampleRandom::symmetric()
{
    // Maps [0, 1) onto [−1, 1): a draw of 0 gives −1, and a draw of 0.75 gives 0.5.
    return 2 * unit() - 1;
}

extended TSampleRandom::gaussian()
{
    // 1 − u lies in (0, 1]: its logarithm is finite.
    const extended u1 = 1 - unit();
    const extended u2 = unit();
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi_v<extended> * u2);
}

extended part_deviation(TSampleRandom& random, TDistribution distribution, extended tolerance)
{
    if (distribution == TDistribution::normal)
        return tolerance / 3 * random.gaussian();
    return tolerance * random.symmetric();
}
