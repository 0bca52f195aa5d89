// A repository that writes its file after every change.
#pragma once

#include "Tessera/Scripts/Entity/EntityRepository.h"

namespace Tessera::Entity {

template <class TSave>
class InstantEntityRepository : public EntityRepository<TSave> {
public:
    using EntityRepository<TSave>::EntityRepository;

    // The base step, then SaveAll() whatever `invalidate` says.
    void SetItemData(std::shared_ptr<TSave> saveData, bool invalidate) override {
        EntityRepository<TSave>::SetItemData(std::move(saveData), invalidate);
        this->SaveAll();
    }

    void DeleteItem(const TSave& saveData, bool invalidate) override {
        EntityRepository<TSave>::DeleteItem(saveData, invalidate);
        this->SaveAll();
    }
};

} // namespace Tessera::Entity
