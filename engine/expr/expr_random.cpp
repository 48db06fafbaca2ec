// A splitmix64 generator; its top 15 bits give the 0..32767 integer. Not for anything that needs
// unpredictability: it only has to spread RANDOM's values evenly.
#include "engine/expr/expr_random.h"

namespace {
std::uint64_t randomState = 0x853C49E6748FEA9BULL;
}

void seedRandomGenerator(std::uint64_t seed) { randomState = seed; }

std::int32_t nextRandomInteger() {
    randomState += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = randomState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<std::int32_t>(z >> 49);  // 15 bits
}
