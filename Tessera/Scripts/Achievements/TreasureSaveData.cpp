// The stream description of TreasureSaveData.
#include "Tessera/Scripts/Achievements/TreasureSaveData.h"

#include "Tessera/Scripts/Basic/FileSystemIO.h"

namespace Tessera::Achievements {

// Describes the record to the serializer under a fixed class name and two field names. The table
// is built at the first call and shared by later ones, so the returned reference stays valid.
const Engine::Nrbf::ClassTable<TreasureSaveData>& TreasureSaveData::NrbfClass() {
    static const auto table = Engine::Nrbf::ClassTable<TreasureSaveData>("Tessera.Achievements.TreasureSaveData",
                                                                         std::string(Basic::FileSystemIO::kFrameworkLibrary),
                                                                         Engine::Nrbf::ClassKind::ValueType)
                                  .Field<&TreasureSaveData::id>("id")
                                  .Field<&TreasureSaveData::claimed>("claimed");
    return table;
}

} // namespace Tessera::Achievements
