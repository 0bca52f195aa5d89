// A game's entity record for the tests: fields of several kinds over the framework's base, in the
// library of the C# peer, which defines the same class.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Serialization/NrbfClass.h"
#include "Tessera/Scripts/Entity/EntitySaveData.h"

namespace Samples {

enum class Shift : int8_t { Day = 1, Night = -1 };

struct WorkerSaveData : Tessera::Entity::EntitySaveData {
    std::optional<std::string> name;
    int64_t coins = 0;
    double rate = 0.0;
    uint8_t level = 0;
    std::optional<std::vector<int32_t>> history;
    Shift shift = static_cast<Shift>(0);
    int16_t _mood = 0;

    static const Engine::Nrbf::ClassTable<WorkerSaveData>& NrbfClass() {
        static const auto table = [] {
            Engine::Nrbf::ClassTable<WorkerSaveData> t("Samples.WorkerSaveData",
                                                       "SkirmishPeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
            t.Field<&WorkerSaveData::name>("name")
                .Field<&WorkerSaveData::coins>("coins")
                .Field<&WorkerSaveData::rate>("rate")
                .Field<&WorkerSaveData::level>("level")
                .Field<&WorkerSaveData::history>("history")
                .Field<&WorkerSaveData::shift>("shift")
                .Field<&WorkerSaveData::_mood>("_mood");
            EntitySaveData::AddFields(t);
            return t;
        }();
        return table;
    }
};

} // namespace Samples
