// Grid coordinates: hash and text.
#include "Tessera/Scripts/Math/CellCoords.h"

namespace Tessera::Math {

std::size_t CellCoords::GetHashCode() const {
    // The usual hash_combine of the two hashes (the golden-ratio constant spreads the bits).
    std::size_t seed = std::hash<int32_t>{}(X);
    seed ^= std::hash<int32_t>{}(Y) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

std::string CellCoords::ToString() const { return "(x: " + std::to_string(X) + " y: " + std::to_string(Y) + ")"; }

} // namespace Tessera::Math
