// What every entity offers its owner: committing its state to its repository.
#pragma once

namespace Tessera::Entity {

class IEntity {
public:
    virtual ~IEntity() = default;
    virtual void Save() = 0;
};

} // namespace Tessera::Entity
