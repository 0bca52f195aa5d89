// The base of a resource kind that a resource wallet holds (coins, wood, gems ...).
#pragma once

#include <string>
#include <typeinfo>

namespace Tessera::Wallet {

// One subclass per resource kind, constructible without arguments: the wallet keys the kind by
// its class and keeps one instance of it as the kind's definition.
class WalletItemType {
public:
    virtual ~WalletItemType() = default;

    [[nodiscard]] virtual std::string GetFullName() const = 0;
    [[nodiscard]] virtual std::string GetShortName() const = 0;
    // What the resource is for; empty unless a kind says.
    [[nodiscard]] virtual std::string GetUsageDescription() const { return {}; }

    // Whether this definition is of exactly the kind T.
    template <class T> [[nodiscard]] bool Is() const { return typeid(*this) == typeid(T); }
};

} // namespace Tessera::Wallet
