// Uids of new entities.
#include "Tessera/Scripts/Entity/EntitySaveData.h"

#include <array>
#include <random>

namespace Tessera::Entity {

std::string NewUid() {
    // The operating system's entropy, not the engine's seeded generator: uids must differ across
    // runs that share a seed, or a later run would reuse the keys of saved records.
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = device();
        for (std::size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uid;
    uid.reserve(32);
    for (uint8_t b : bytes) {
        uid += kHex[b >> 4];
        uid += kHex[b & 0x0F];
    }
    return uid;
}

} // namespace Tessera::Entity
