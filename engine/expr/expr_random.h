// The pseudo-random integers of RANDOM: 0..32767 from a small seedable generator of our own, so the
// range is the same on every platform and tests can fix the sequence. Start-up seeds it from the clock.
#pragma once

#include <cstdint>

constexpr std::int32_t RandomIntegerMax = 32767;

void seedRandomGenerator(std::uint64_t seed);
std::int32_t nextRandomInteger();  // uniform in 0..RandomIntegerMax
