// The base of every entity's save record: the definition id and the unique id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Engine/Serialization/NrbfClass.h"

namespace Tessera::Entity {

// Abstract; a derived record lists its own fields in its table, then calls AddFields, so the
// stream carries the base fields under their plain names after the derived ones, as the standard
// serializer writes inherited public fields.
class EntitySaveData {
public:
    virtual ~EntitySaveData() = 0;

    int32_t definitionId = 0;       // the entity's definition; the framework never sets it
    std::optional<std::string> uid; // the record's key in its repository

    template <class T>
    static void AddFields(Engine::Nrbf::ClassTable<T>& table) {
        table.template Field<&EntitySaveData::definitionId>("definitionId");
        table.template Field<&EntitySaveData::uid>("uid");
    }

protected:
    EntitySaveData() = default;
    EntitySaveData(const EntitySaveData&) = default;
    EntitySaveData& operator=(const EntitySaveData&) = default;
};

inline EntitySaveData::~EntitySaveData() = default;

// A fresh random uid: a version-4 GUID as 32 lowercase hexadecimal digits, no hyphens.
[[nodiscard]] std::string NewUid();

} // namespace Tessera::Entity
