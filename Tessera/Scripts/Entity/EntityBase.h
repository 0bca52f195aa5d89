// A live entity with a static definition and a save record that it commits to its repository.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Tessera/Scripts/Entity/EntityRepository.h"
#include "Tessera/Scripts/Entity/EntitySaveData.h"
#include "Tessera/Scripts/Entity/IEntity.h"

namespace Tessera::Entity {

// The repository must outlive the entity. The entity and the repository hold the same record.
template <class TDefinition, class TSave>
class EntityBase : public IEntity {
public:
    // A new entity: a fresh record with a new uid, not yet in the repository.
    EntityBase(EntityRepository<TSave>& repository, TDefinition definition)
        : _saveData(std::make_shared<TSave>()), _repository(repository), _definition(std::move(definition)) {
        _saveData->uid = NewUid();
    }

    // An entity revived from a record the repository loaded.
    EntityBase(EntityRepository<TSave>& repository, TDefinition definition, std::shared_ptr<TSave> saveData)
        : _saveData(std::move(saveData)), _repository(repository), _definition(std::move(definition)) {}

    [[nodiscard]] const std::optional<std::string>& Uid() const { return _saveData->uid; }
    [[nodiscard]] const TDefinition& Definition() const { return _definition; }

    // Copies the live state into the record and commits it (the repository may write).
    void Save() final {
        UpdateSaveData(*_saveData);
        _repository.SetItemData(_saveData, true);
    }

    // As Save, but without marking the repository changed (an instant repository still writes).
    void SaveWithoutCommitting() {
        UpdateSaveData(*_saveData);
        _repository.SetItemData(_saveData, false);
    }

    void Delete() { _repository.DeleteItem(*_saveData, true); }

protected:
    // Copies the entity's live state into its record.
    virtual void UpdateSaveData(TSave& saveData) = 0;

    std::shared_ptr<TSave> _saveData;
    EntityRepository<TSave>& _repository;

private:
    const TDefinition _definition;
};

} // namespace Tessera::Entity
