// The resource wallet: kinds loaded from and saved to the key-value store under their keys,
// additions told to the concrete wallet, saving at once or later, and the errors of unknown kinds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Tessera/Scripts/Wallet/ResourceWalletBase.h"

using namespace Tessera::Wallet;

namespace {

// Each kind is a class of its own and is passed to the wallet as a template argument, so the type
// itself selects the entry. This one leaves the usage description out to show the inherited
// default.
class Wood : public WalletItemType {
public:
    std::string GetFullName() const override { return "Wood logs"; }
    std::string GetShortName() const override { return "wood"; }
};
class Stone : public WalletItemType {
public:
    std::string GetFullName() const override { return "Stone"; }
    std::string GetShortName() const override { return "stone"; }
    std::string GetUsageDescription() const override { return "walls"; }
};
// Neither wallet here registers this kind, which makes it the one for the error cases.
class Iron : public WalletItemType {
public:
    std::string GetFullName() const override { return "Iron"; }
    std::string GetShortName() const override { return "iron"; }
};

// Wood and stone under keys of their own; every change is recorded with its kind.
class TestWallet : public ResourceWalletBase {
public:
    // The defaulted comparison lets a test check the whole list of changes at once. It compares
    // floats exactly, which works because the amounts used are small whole numbers.
    struct Change {
        std::string kind;
        float current, added;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes;

    using ResourceWalletBase::AddItemType;

protected:
    // Each kind is registered with a function that loads its amount and one that saves it. This
    // has run by the time AddComponent returns, so the amounts can be read straight away.
    void Setup() override {
        AddItemType<Wood>(FromUserPrefs("Wood"), ToUserPrefs("Wood"));
        AddItemType<Stone>(FromUserPrefs("Stone"), ToUserPrefs("Stone"));
    }
    // The current amount already includes the addition: adding 5 to 0 records (5, 5), and adding
    // -2 after that records (3, -2).
    void OnChangeResourceAmount(const WalletItemType& itemType, float currentAmount, float addedAmount) override {
        changes.push_back({itemType.GetShortName(), currentAmount, addedAmount});
    }
};

TEST(ResourceWallet, KindsLoadTheirKeysAndAnAdditionIsStoredAtOnceOrWhenSaved) {
    Engine::Runtime runtime;
    // Must be stored before the wallet is created, because the amount is loaded during setup.
    Engine::PlayerPrefs::SetFloat("Stone", 7.5f);
    auto& wallet = runtime.CreateObject("Wallet").AddComponent<TestWallet>();
    EXPECT_EQ(wallet.GetAmount<Wood>(), 0.0f) << "nothing stored: 0";
    EXPECT_EQ(wallet.GetAmount<Stone>(), 7.5f);

    wallet.AddAmount<Wood>(5.0f, true);
    // The second argument decides whether the new amount is saved at once. Here memory goes to 5 -
    // 2 = 3 while the store keeps 5; the change is reported either way.
    wallet.AddAmount<Wood>(-2.0f, false);
    EXPECT_EQ(wallet.GetAmount<Wood>(), 3.0f);
    // The fallback of -1 would show up if the key were missing, which a fallback of 0 could hide.
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("Wood", -1.0f), 5.0f) << "the second addition is not saved yet";
    EXPECT_EQ(wallet.changes, (std::vector<TestWallet::Change>{{"wood", 5, 5}, {"wood", 3, -2}}));

    wallet.SaveAmount<Wood>();
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("Wood", -1.0f), 3.0f);
    wallet.AddAmount<Stone>(0.25f, false);
    wallet.AddAmount<Wood>(1.0f, false);
    // Both kinds have unsaved additions at this point: wood is 3 + 1 = 4 and stone is 7.5 + 0.25 =
    // 7.75.
    wallet.SaveAll();
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("Wood", -1.0f), 4.0f);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("Stone", -1.0f), 7.75f);

    // A new wallet over the same store starts where this one saved.
    auto& again = runtime.CreateObject("Again").AddComponent<TestWallet>();
    EXPECT_EQ(again.GetAmount<Wood>(), 4.0f);
    EXPECT_EQ(again.GetAmount<Stone>(), 7.75f);
}

TEST(ResourceWallet, SaveAllCallsEveryKindInRegistrationOrder) {
    class Ordered : public ResourceWalletBase {
    public:
        std::vector<std::pair<std::string, float>> saved;

    protected:
        void Setup() override {
            // Stone comes first, the reverse of TestWallet, and the two loaders return different
            // amounts, so the result shows both the order and that each save function receives the
            // amount of its own kind.
            AddItemType<Stone>([] { return 2.0f; }, [this](float a) { saved.emplace_back("stone", a); });
            AddItemType<Wood>([] { return 1.0f; }, [this](float a) { saved.emplace_back("wood", a); });
        }
        void OnChangeResourceAmount(const WalletItemType&, float, float) override {}
    };
    Engine::Runtime runtime;
    auto& wallet = runtime.CreateObject("Wallet").AddComponent<Ordered>();
    // Nothing was added beforehand, so amounts that never changed are saved too.
    wallet.SaveAll();
    EXPECT_EQ(wallet.saved, (std::vector<std::pair<std::string, float>>{{"stone", 2.0f}, {"wood", 1.0f}}));
}

TEST(ResourceWallet, DefinitionsAndTheErrorsOfKindsNeverRegistered) {
    Engine::Runtime runtime;
    auto& wallet = runtime.CreateObject("Wallet").AddComponent<TestWallet>();
    EXPECT_EQ(wallet.GetItemTypeDefinition<Wood>().GetFullName(), "Wood logs");
    EXPECT_EQ(wallet.GetItemTypeDefinition<Wood>().GetUsageDescription(), "") << "not overridden: empty";
    EXPECT_EQ(wallet.GetItemTypeDefinition<Stone>().GetUsageDescription(), "walls");

    EXPECT_THROW((void)wallet.GetAmount<Iron>(), std::out_of_range);
    EXPECT_THROW(wallet.AddAmount<Iron>(1.0f, true), std::out_of_range);
    EXPECT_THROW(wallet.SaveAmount<Iron>(), std::out_of_range);
    // The lookup fails before the change is reported, so the concrete wallet never hears of a
    // failed addition.
    EXPECT_TRUE(wallet.changes.empty()) << "an unknown kind tells nothing";
    try {
        (void)wallet.GetItemTypeDefinition<Iron>();
        // FAIL returns from the test, so reaching this line ends it; the try block is used because
        // the message is checked as well as the type.
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Resource type Ironis not initialized");
    }
}

TEST(ResourceWallet, ASecondRegistrationOfAKindFailsAndTheFirstStays) {
    Engine::Runtime runtime;
    Engine::PlayerPrefs::SetFloat("Wood", 4.0f);
    auto& wallet = runtime.CreateObject("Wallet").AddComponent<TestWallet>();
    // The loader returns 99 and there is no save function, so a replaced registration would show
    // in the amount or in the store. Instead the wallet stays usable: 4 is still there, and adding
    // 1 stores 5 under the first key.
    EXPECT_THROW(wallet.AddItemType<Wood>([] { return 99.0f; }, nullptr), std::invalid_argument);
    EXPECT_EQ(wallet.GetAmount<Wood>(), 4.0f);
    wallet.AddAmount<Wood>(1.0f, true);
    EXPECT_EQ(Engine::PlayerPrefs::GetFloat("Wood", 0.0f), 5.0f) << "the first save function stays";
}

} // namespace
