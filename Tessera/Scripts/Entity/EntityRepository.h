// The save records of all entities of one kind, keyed by uid, written together into one file.
//
// Lifecycle: not loaded (Saved true) -> the first GetAllSavedItems reads the file (loaded, Saved
// true) -> a change with invalidate (Saved false) -> a write (Saved true). A repository never
// writes before it has read its file, so an unread file is never replaced by a partial set, and
// a file it cannot use is moved aside, never overwritten.
// Owners: construct, call GetAllSavedItems once and revive an entity per record, Save() new
// entities, and SaveAll() whenever everything must reach the disk.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Debug/Log.h"
#include "Engine/Serialization/NrbfClass.h"
#include "Tessera/Scripts/Basic/FileSystemIO.h"
#include "Tessera/Scripts/Entity/EntitySaveData.h"

namespace Tessera::Entity {

template <class TSave>
class EntityRepository {
    static_assert(std::is_base_of_v<EntitySaveData, TSave>, "repositories hold EntitySaveData records");
    static_assert(Engine::Nrbf::Record<TSave>, "a save record describes its fields (NrbfClass) and has a default constructor");

public:
    using SaveFolder = Basic::FileSystemIO::SaveFolder;

    EntityRepository(SaveFolder saveFolder, std::string fileName) : _saveFolder(saveFolder), _fileName(std::move(fileName)) {}
    virtual ~EntityRepository() = default;
    EntityRepository(const EntityRepository&) = delete;
    EntityRepository& operator=(const EntityRepository&) = delete;

    // True when no change is waiting to be written.
    [[nodiscard]] bool Saved() const { return _saved; }

    // Reads the file on the first call that finds it readable (the only place that loads), then
    // returns every record. A missing file loads as empty. A file that reads but holds no array
    // of TSave (damaged, foreign, over the size limit) is moved aside to "<name>.broken-<time>"
    // with one log line, and the repository starts empty. A file that cannot be read at all (no
    // permission, an I/O error) is logged and left unloaded, so nothing is written over it; the
    // next call tries again. A file holding a record without a uid, or a uid twice (or one already
    // recorded here), throws std::runtime_error; the repository then stays unloaded and unchanged.
    std::vector<std::shared_ptr<TSave>> GetAllSavedItems() {
        Load();
        std::vector<std::shared_ptr<TSave>> items;
        items.reserve(_savesByUid.size());
        for (const auto& [uid, record] : _savesByUid) items.push_back(record);
        return items;
    }

    // Writes every record (once loaded); file-system errors escape and Saved stays false.
    virtual void SaveAll() {
        if (!_loaded) return;
        std::vector<TSave> records;
        records.reserve(_savesByUid.size());
        for (const auto& [uid, record] : _savesByUid) records.push_back(*record);
        Basic::FileSystemIO::Save(records, _saveFolder, _fileName);
        _saved = true;
    }

    // Stores the record under its uid (replacing one with that uid); holds the same object.
    virtual void SetItemData(std::shared_ptr<TSave> saveData, bool invalidate) {
        if (!saveData || !saveData->uid) throw std::invalid_argument("EntityRepository: a record without a uid cannot be stored");
        std::string uid = *saveData->uid;
        _savesByUid[std::move(uid)] = std::move(saveData);
        if (invalidate) _saved = false;
    }

    // Removes the record with this record's uid, if present.
    virtual void DeleteItem(const TSave& saveData, bool invalidate) {
        if (saveData.uid) _savesByUid.erase(*saveData.uid);
        if (invalidate) _saved = false;
    }

protected:
    std::map<std::string, std::shared_ptr<TSave>> _savesByUid;
    const SaveFolder _saveFolder;
    const std::string _fileName;
    bool _loaded = false;
    bool _saved = true;

private:
    void Load() {
        if (_loaded) return;
        using Basic::FileSystemIO;
        FileSystemIO::LoadResult<TSave> found = FileSystemIO::TryLoad<TSave>(_saveFolder, _fileName);
        switch (found.status) {
        case FileSystemIO::LoadStatus::Missing: break;
        case FileSystemIO::LoadStatus::Unreadable:
            // It may hold good records: stay unloaded, so nothing is written over it, and let the
            // next GetAllSavedItems try again.
            Engine::Debug::LogError("EntityRepository: cannot read " + found.path + " (" + found.reason +
                                    "); not saving to it until it can be read");
            return;
        case FileSystemIO::LoadStatus::Unusable: {
            std::string error;
            std::optional<std::string> aside = FileSystemIO::MoveAside(_saveFolder, _fileName, error);
            if (!aside) {
                Engine::Debug::LogError("EntityRepository: " + found.path + " cannot be loaded (" + found.reason +
                                        ") nor moved aside (" + error + "); not saving to it");
                return;
            }
            Engine::Debug::LogError("EntityRepository: " + found.path + " cannot be loaded (" + found.reason + "); moved it to " +
                                    *aside + " and started empty");
            break;
        }
        case FileSystemIO::LoadStatus::Loaded: {
            // Check every record before adding any, so a refused file changes nothing.
            std::set<std::string> seen;
            for (const TSave& record : found.records) {
                if (!record.uid) throw std::runtime_error("EntityRepository: " + _fileName + " holds a record without a uid");
                if (_savesByUid.count(*record.uid) || !seen.insert(*record.uid).second)
                    throw std::runtime_error("EntityRepository: " + _fileName + " holds a second record with uid " + *record.uid);
            }
            for (TSave& record : found.records) {
                std::string uid = *record.uid;
                _savesByUid.emplace(std::move(uid), std::make_shared<TSave>(std::move(record)));
            }
            break;
        }
        }
        _loaded = true;
        _saved = true;
    }
};

} // namespace Tessera::Entity
