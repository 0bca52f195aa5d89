// The framework's abstract resource wallet: one float amount per resource kind, loaded and saved
// through functions that each kind registers with.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Events/Event.h"
#include "Tessera/Scripts/Wallet/WalletItemType.h"

namespace Tessera::Wallet {

// A concrete wallet registers its kinds in Setup (called when the component is created) with
// AddItemType, usually with FromUserPrefs and ToUserPrefs made from one key, so that the amount
// survives between runs under that key. Amounts are plain floats with no bounds and no
// rounding; spending is adding a negative amount.
//
// Errors: registering a kind twice throws std::invalid_argument and keeps the first
// registration; GetAmount, AddAmount and SaveAmount of a kind never registered throw
// std::out_of_range; GetItemTypeDefinition of one throws std::out_of_range with
// "Resource type <Name>is not initialized".
class ResourceWalletBase : public Engine::Behaviour {
public:
    // Change events that concrete wallets may offer: (current amount, amount added). The base
    // raises none.
    using WalletEvent = Engine::Event<float, float>;
    using LoadAmountDelegate = std::function<float()>;
    using SaveAmountDelegate = std::function<void(float amount)>;

    template <class T> [[nodiscard]] float GetAmount() const { return _storage.at(Registered<T>()); }
    // Adds to the kind's amount, tells OnChangeResourceAmount (current amount, amount), and with
    // instantSave saves the kind at once.
    template <class T> void AddAmount(float amount, bool instantSave) { AddAmount(Registered<T>(), amount, instantSave); }
    // Calls the kind's save function with its current amount.
    template <class T> void SaveAmount() { SaveAmount(Registered<T>()); }
    // Saves every registered kind, in registration order.
    void SaveAll();
    template <class T> [[nodiscard]] const T& GetItemTypeDefinition() const {
        auto it = _itemTypeDefinitions.find(std::type_index(typeid(T)));
        if (it == _itemTypeDefinitions.end()) throw std::out_of_range("Resource type " + ClassName(typeid(T)) + "is not initialized");
        return static_cast<const T&>(*it->second);
    }

    // The kinds in registration order.
    [[nodiscard]] const std::vector<std::type_index>& itemTypes() const { return _order; }
    [[nodiscard]] float GetAmount(std::type_index itemType) const { return _storage.at(itemType); }
    [[nodiscard]] const WalletItemType& GetItemTypeDefinition(std::type_index itemType) const;

protected:
    // Registers the resource kinds with AddItemType.
    virtual void Setup() = 0;
    // Told after every AddAmount, with the kind's definition.
    virtual void OnChangeResourceAmount(const WalletItemType& itemType, float currentAmount, float addedAmount) = 0;

    // Registers T: its amount is loadAmountFunction() now, saves go through saveAmountFunction.
    template <class T> void AddItemType(LoadAmountDelegate loadAmountFunction, SaveAmountDelegate saveAmountFunction) {
        static_assert(std::is_base_of_v<WalletItemType, T>, "a resource kind derives from WalletItemType");
        static_assert(std::is_default_constructible_v<T>, "a resource kind is constructible without arguments");
        Register(std::type_index(typeid(T)), std::make_unique<T>(), std::move(loadAmountFunction), std::move(saveAmountFunction));
    }
    // The float stored under key in the persistent key-value store (0 when absent).
    [[nodiscard]] static LoadAmountDelegate FromUserPrefs(std::string key);
    // Writes the amount as a float under key in the persistent key-value store.
    [[nodiscard]] static SaveAmountDelegate ToUserPrefs(std::string key);

    // Calls Setup. A concrete wallet that overrides Awake calls this first.
    void Awake() override { Setup(); }

private:
    template <class T> std::type_index Registered() const {
        const std::type_index type(typeid(T));
        if (!_storage.count(type)) throw std::out_of_range("no entry for the resource type " + ClassName(type));
        return type;
    }
    void Register(std::type_index type, std::unique_ptr<WalletItemType> definition, LoadAmountDelegate load,
                  SaveAmountDelegate save);
    void AddAmount(std::type_index type, float amount, bool instantSave);
    void SaveAmount(std::type_index type);
    // The class's own name, without its namespaces.
    static std::string ClassName(std::type_index type);

    std::map<std::type_index, float> _storage;
    std::map<std::type_index, std::unique_ptr<WalletItemType>> _itemTypeDefinitions;
    std::map<std::type_index, SaveAmountDelegate> _itemTypeSaveFunctions;
    std::vector<std::type_index> _order;
};

} // namespace Tessera::Wallet
