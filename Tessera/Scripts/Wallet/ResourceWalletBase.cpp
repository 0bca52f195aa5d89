// The resource wallet's storage, saving and kind names.
#include "Tessera/Scripts/Wallet/ResourceWalletBase.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Engine/Storage/PlayerPrefs.h"

namespace Tessera::Wallet {

void ResourceWalletBase::Register(std::type_index type, std::unique_ptr<WalletItemType> definition, LoadAmountDelegate load,
                                  SaveAmountDelegate save) {
    // Checked before anything is loaded or stored, so a repeated kind leaves the first
    // registration untouched and its load function uncalled.
    if (_storage.count(type)) throw std::invalid_argument("Resource type " + ClassName(type) + " is registered twice");
    // A kind without a load function starts at 0.
    const float amount = load ? load() : 0.0f;
    _storage.emplace(type, amount);
    _itemTypeDefinitions.emplace(type, std::move(definition));
    _itemTypeSaveFunctions.emplace(type, std::move(save));
    // The three maps and this list must hold the same kinds, because AddAmount and SaveAll look
    // each kind up with at(), which throws on a missing entry.
    _order.push_back(type);
}

void ResourceWalletBase::AddAmount(std::type_index type, float amount, bool instantSave) {
    float& current = _storage.at(type);
    current += amount;
    OnChangeResourceAmount(*_itemTypeDefinitions.at(type), current, amount);
    // SaveAmount reads the stored amount afresh, so a change made inside OnChangeResourceAmount is
    // saved too.
    if (instantSave) SaveAmount(type);
}

void ResourceWalletBase::SaveAmount(std::type_index type) {
    const float amount = _storage.at(type);
    // An empty save function is skipped, so such a kind is simply not kept.
    if (const SaveAmountDelegate& save = _itemTypeSaveFunctions.at(type)) save(amount);
}

void ResourceWalletBase::SaveAll() {
    // Walks the list because the maps are sorted by type_index, not by registration.
    for (const std::type_index& type : _order) SaveAmount(type);
}

const WalletItemType& ResourceWalletBase::GetItemTypeDefinition(std::type_index itemType) const {
    auto it = _itemTypeDefinitions.find(itemType);
    if (it == _itemTypeDefinitions.end()) throw std::out_of_range("Resource type " + ClassName(itemType) + "is not initialized");
    return *it->second;
}

ResourceWalletBase::LoadAmountDelegate ResourceWalletBase::FromUserPrefs(std::string key) {
    // The lambda owns its copy of the key, and the store is read when the lambda is called, not
    // when it is made.
    return [key = std::move(key)] { return Engine::PlayerPrefs::GetFloat(key, 0.0f); };
}

ResourceWalletBase::SaveAmountDelegate ResourceWalletBase::ToUserPrefs(std::string key) {
    return [key = std::move(key)](float amount) { Engine::PlayerPrefs::SetFloat(key, amount); };
}

std::string ResourceWalletBase::ClassName(std::type_index type) {
    int status = 0;
    // The demangled text is allocated with malloc, hence the free below, which accepts null. On
    // failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Cuts through the last "::", so "Game::Items::Coin" becomes "Coin".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace Tessera::Wallet
