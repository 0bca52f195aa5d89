// The save commands.
#include "SavesCommands.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/KeyValueStore.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"

namespace {

namespace fs = std::filesystem;

// Taken from the class that owns the file, so showing and resetting follow a change of name there.
const char* kArmyFile = GAME::Player::PlayerArmyManager::kSaveFileName;

// Accepts the file itself, its journal and copies set aside as broken. For a base "a.db",
// "a.db.broken-1" and "a.db-journal" match, "a.db.bak" does not. ResetSaves deletes what this
// accepts, so a wider match deletes more.
bool IsOurs(const std::string& name, const std::string& base) {
    return name == base || name.rfind(base + ".broken-", 0) == 0 || name == base + "-journal";
}

nlohmann::json StoreJson(const fs::path& file) {
    const Engine::KeyValueStore::Peeked peeked = Engine::KeyValueStore::Peek(file);
    // Errors are returned as an object with the single key "error", so one bad file does not stop
    // the rest from being shown.
    if (!peeked.error.empty()) return {{"error", peeked.error}};
    nlohmann::json values = nlohmann::json::object();
    // The visitor assigns whichever type the entry holds, so numbers stay numbers and text stays
    // text in the JSON.
    for (const auto& entry : peeked.values) // no structured binding: clang 14 cannot capture one
        std::visit([&values, &entry](const auto& v) { values[entry.first] = v; }, entry.second);
    return values;
}

nlohmann::json ArmyJson(const fs::path& file) {
    auto text = Engine::Files::ReadText(file);
    if (!text) return {{"error", text.reason}};
    // With exceptions switched off, text that does not parse gives a discarded value, which the
    // next line tests.
    nlohmann::json army = nlohmann::json::parse(text.data, nullptr, false);
    if (army.is_discarded()) return {{"error", "not JSON"}};
    return army;
}

// The dump arrives as JSON text and is parsed again, so that it nests in the document as a tree
// and not as one long string.
nlohmann::json StreamJson(const fs::path& file) {
    auto bytes = Engine::Files::ReadBytes(file);
    if (!bytes) return {{"error", bytes.reason}};
    auto dump = Engine::Nrbf::DumpJson(bytes.data);
    if (!dump) return {{"error", dump.error().message}};
    return nlohmann::json::parse(dump.value(), nullptr, false);
}

// The regular files under the framework's save folders, sorted, skipping temporaries.
std::vector<fs::path> SaveFiles(const fs::path& dataDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path saves = dataDir / Engine::kSavesFolderName;
    // A missing folder sets ec and gives an empty list. increment(ec) is used because ++ would
    // throw on an error; here the walk just ends.
    for (auto it = fs::recursive_directory_iterator(saves, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename().string().find(".tmp-") == std::string::npos)
            files.push_back(it->path());
    // Directory order is unspecified; sorting makes repeated runs list the files alike.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int ShowSaves(const fs::path& dataDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) {
        err << "skirmish: saves show: there is no data folder at " << dataDir.string() << "\n";
        return 1;
    }
    // The ordered type prints the keys in the order they are added below; plain json would sort
    // them by name.
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    shown["dataDir"] = dataDir.string();
    const fs::path store = dataDir / Engine::kPrefsFileName;
    // Null means that the file does not exist, as distinct from an "error" object for one that
    // could not be read.
    shown["prefs"] = fs::exists(store, ec) ? StoreJson(store) : nlohmann::json(nullptr);
    const fs::path army = dataDir / kArmyFile;
    shown["savedArmy"] = fs::exists(army, ec) ? ArmyJson(army) : nlohmann::json(nullptr);
    nlohmann::json files = nlohmann::json::object();
    // Keys are paths relative to the data folder with forward slashes on every platform.
    for (const fs::path& file : SaveFiles(dataDir)) files[fs::relative(file, dataDir, ec).generic_string()] = StreamJson(file);
    shown["saves"] = files;
    // A store or army file may hold text that is not UTF-8 (a hostile or damaged file): shown
    // with U+FFFD in place of the bad bytes rather than refused.
    out << shown.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return 0;
}

int ResetSaves(const fs::path& dataDir, bool confirmed, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::vector<fs::path> doomed;
    // Looks only at direct children and collects them first, because deleting during the walk
    // could change what the iterator sees. A data folder that does not exist gives an empty list
    // and so exit code 0.
    for (auto it = fs::directory_iterator(dataDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsOurs(name, Engine::kPrefsFileName) || IsOurs(name, kArmyFile) || name == Engine::kSavesFolderName)
            doomed.push_back(it->path());
    }
    std::sort(doomed.begin(), doomed.end());
    if (doomed.empty()) {
        out << "saves reset: nothing to delete in " << dataDir.string() << "\n";
        return 0;
    }
    // Comes after the test for an empty list, so confirmation is asked for only when there is
    // something to delete.
    if (!confirmed) {
        err << "skirmish: saves reset deletes, in " << dataDir.string() << ":";
        for (const fs::path& path : doomed) err << " " << path.filename().string();
        err << "\nskirmish: add --yes to delete them\n";
        return 2;
    }
    int failed = 0;
    // A failure does not end the loop: the remaining paths are still tried, and a single failure
    // is enough for exit code 1.
    for (const fs::path& path : doomed) {
        std::error_code removeError;
        // remove_all takes single files as well as the save folder with its contents.
        fs::remove_all(path, removeError);
        if (removeError) {
            err << "skirmish: saves reset: cannot delete " << path.string() << ": " << removeError.message() << "\n";
            ++failed;
        } else {
            out << "deleted " << path.string() << "\n";
        }
    }
    return failed ? 1 : 0;
}
