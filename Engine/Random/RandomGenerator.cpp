// Xorshift128 random numbers and Perlin noise.
#include "Engine/Random/RandomGenerator.h"

#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Engine {

// Produces repeatable random numbers from four 32-bit state words, plus a noise function that
// needs no state. Seed fills the words, NextUInt advances them, and the other draws take their
// bits from it, directly or through value(). An added, removed or reordered draw therefore changes
// what later calls return for the same seed. PerlinNoise reads only a fixed table, so the seed has
// no effect on it.
void RandomGenerator::Seed(uint32_t seed) {
    // The state is filled from the seed by splitmix64, whose every output depends on every bit
    // of the seed: nearby seeds (0, 1, 2 ...) start in unrelated states, and the first numbers
    // drawn are as well mixed as the later ones. splitmix64 never yields an all-zero state here,
    // which xorshift could not leave.
    uint64_t state = seed;
    auto next = [&state] {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const uint64_t a = next(), b = next();
    _x = static_cast<uint32_t>(a);
    _y = static_cast<uint32_t>(a >> 32);
    _z = static_cast<uint32_t>(b);
    _w = static_cast<uint32_t>(b >> 32);
    if ((_x | _y | _z | _w) == 0) _w = 1;
}

uint32_t RandomGenerator::NextUInt() {
    // The oldest word is mixed into t before the shift overwrites it. The newest word changes
    // last, after its old value has moved to _z.
    uint32_t t = _x ^ (_x << 11);
    _x = _y;
    _y = _z;
    _z = _w;
    _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
    return _w;
}

int RandomGenerator::Range(int min, int max) {
    // Avoids a remainder by zero below, and returns without drawing, so the sequence does not
    // advance.
    if (min == max) return min;
    if (min < max) {
        // The 64-bit difference cannot overflow, and even the full int range gives 4294967295,
        // which fits the span. Range(3, 7) has span 4, remainders 0 to 3 and results 3 to 6.
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    // Counts down from min: Range(7, 3) gives 7 to 4 and leaves out 3.
    return static_cast<int>(min - static_cast<int64_t>(NextUInt() % span));
}

// The divisor equals the mask, so all bits set gives exactly 1. Both fit a float without rounding.
float RandomGenerator::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float RandomGenerator::Range(float min, float max) {
    float t = value();
    // Written so that t = 0 gives exactly min and t = 1 exactly max.
    return min * (1.0f - t) + max * t;
}

Vector2 RandomGenerator::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // The area inside a radius grows with its square, so the root keeps points evenly spread
    // instead of crowded at the centre: 0.25 becomes radius 0.5, which encloses a quarter of the
    // area.
    float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 RandomGenerator::onUnitSphere() {
    // Slices of a sphere with equal height have equal surface, so a uniform z spreads points
    // evenly. For z = 0.6 the ring radius is 0.8.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, hence the cube root: 0.125 gives radius 0.5.
Vector3 RandomGenerator::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion RandomGenerator::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
    // The squares of a and b add up to 1, so the quaternion already has unit length apart from
    // rounding.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

namespace {

// Ken Perlin's reference permutation.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so neighbouring cells join without
// a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Gradient(int hash, float x, float y) {
    // The low three bits pick one of eight directions; the result is its dot product with the
    // offset from the corner.
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

// The mask wraps sums past the table's end, so 256 reads entry 0 and the noise repeats every 256
// units.
int Perm(int i) { return kPermutation[i & 255]; }

} // namespace

float PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // Floor and mask also work below zero: x = -0.25 gives cell 255 and fraction 0.75.
    int xi = static_cast<int>(static_cast<int64_t>(fx) & 255), yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    x -= fx;
    y -= fy;
    float u = Fade(x), v = Fade(y);
    // The first letter is the x side and the second the y side. Adjacent cells hash a shared
    // corner alike, which keeps the noise continuous.
    int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    float top = Mathf::LerpUnclamped(Gradient(aa, x, y), Gradient(ba, x - 1.0f, y), u);
    float bottom = Mathf::LerpUnclamped(Gradient(ab, x, y - 1.0f), Gradient(bb, x - 1.0f, y - 1.0f), u);
    float n = Mathf::LerpUnclamped(top, bottom, v); // in about [-1, 1]
    // At whole coordinates the blend is 0, so the result there is 0.5.
    return Mathf::Clamp01((n + 1.0f) * 0.5f);
}

} // namespace Engine
