#pragma once

#include "economy/currencies/EconomyFixture.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "framework/persistence/PersistenceManager.h"
#include "platform/services/LocalStore.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesPersistenceManager.h"
#include "services/purchases/InAppPurchasesSettings.h"
#include "services/purchases/StoreInAppPurchasesProvider.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// The economy of EconomyFixture with the purchase module "InAppPurchases" over three products:
/// "SmallPack" (0.99, 100 pearls), "BigPack" (4.99, 600 pearls) and "NoAdsDeal" (a non-consumable
/// with a discount item), sold through the local store on the engine's data folder. Tests change
/// `settings` (raw JSON per field) and the store's settings before `Start`.
class PurchasesFixture : public EconomyFixture
{
public:
    static constexpr const char* kSmallId = "tidemoor.pearls.small";
    static constexpr const char* kBigId = "tidemoor.pearls.big";

    PurchasesFixture()
    {
        settings = {
            {"_persistenceProvider", R"("TidemoorPersistenceProvider")"},
            {"_versionName", R"("2")"},
            {"_productsCatalog", R"(["SmallPack", "BigPack", "NoAdsDeal"])"},
            {"_provider", R"({"type": "StoreInAppPurchasesProvider", "fields": {}})"},
        };
        // The store answers at once unless a test says otherwise.
        storeSettings = R"({"answerDelay": 0, "initializeDelay": 0})";
    }

    static std::string PearlsReward(int amount)
    {
        return R"({"type": "com.Orvanta.VantrelFramework.Economy.CurrencyRewardConfig", "data": {"economyModule": "Economy", "currency": "Pearls", "currencyValue": )"
            + std::to_string(amount) + "}}";
    }

    /// Sets up and initialises economy and purchases through one modules manager.
    void Start(bool waitForConnection = true)
    {
        AddAssets();
        manager.SetItems({}, {}, {}, {economy, purchases});
        manager.Load();
        t.StepUntil([&] { return manager.IsLoaded(); });
        if (waitForConnection)
        {
            t.StepUntil([&] { return Provider().IsConnected(); });
        }
    }

    /// Puts the store's settings and the purchase assets in place and loads the module asset.
    void AddAssets()
    {
        if (purchases != nullptr)
        {
            return;
        }
        WriteStoreSettings(storeSettings);
        auto& resources = t.Engine().GetResources();
        resources.AddSource(
            "SmallPack",
            R"({"type": "InAppPurchaseProduct", "fields": {
                "_mainProductData": {"_id": "tidemoor.pearls.small", "_placeholderLocalizedPrice": 0.99, "_title": "Handful of pearls"},
                "_purchaseReward": )"
                + PearlsReward(100) + "}}");
        resources.AddSource(
            "BigPack",
            R"({"type": "InAppPurchaseProduct", "fields": {
                "_mainProductData": {"_id": "tidemoor.pearls.big", "_placeholderLocalizedPrice": 4.99},
                "_purchaseReward": )"
                + PearlsReward(600) + "}}");
        resources.AddSource("NoAdsDeal", R"({"type": "InAppPurchaseProduct", "fields": {
                "_type": 1,
                "_mainProductData": {"_id": "tidemoor.noads", "_placeholderLocalizedPrice": 3.99},
                "_hasDiscount": true,
                "_discountProductData": {"_id": "tidemoor.noads.sale", "_placeholderLocalizedPrice": 1.99}}})");
        for (const auto& [name, json] : extraSources)
        {
            resources.AddSource(name, json);
        }
        std::string fields;
        for (const auto& [key, value] : settings)
        {
            fields += (fields.empty() ? "\"" : ", \"") + key + "\": " + value;
        }
        resources.AddSource(
            "InAppPurchasesSettings", R"({"type": "InAppPurchasesSettings", "fields": {)" + fields + "}}");
        resources.AddSource(
            "InAppPurchases", R"({"type": "InAppPurchasesModule", "fields": {"_settings": "InAppPurchasesSettings"}})");
        purchases = resources.Load<Services::Purchases::InAppPurchasesModule>("InAppPurchases");
    }

    Services::Purchases::InAppPurchasesSettings& Settings() { return purchases->Settings(); }

    Services::Purchases::IInAppPurchasesProvider& Provider() { return purchases->Controller(); }

    Services::Purchases::InAppPurchaseProduct& Product(const char* key) { return *Settings().GetProductByKey(key); }

    /// Buys a product and keeps its result (and grants the product's reward on completion, as a
    /// purchase screen does).
    void Buy(const char* key, std::vector<Services::Purchases::InAppPurchaseResult>& results, bool grant = true)
    {
        auto* product = &Product(key);
        product->Purchase([&results, product, grant](const Services::Purchases::InAppPurchaseResult& result) {
            results.push_back(result);
            if (grant && result.IsComplete())
            {
                product->PurchaseReward()->GetController()->Take();
            }
        });
    }

    /// The pearls a save would write now.
    double Pearls() const { return pearls->FrameCurrencyValue(); }

    void WriteStoreSettings(const std::string& json) const { std::ofstream(t.DataDir() / "store.json") << json; }

    /// The local store's file: every purchase it knows of.
    std::vector<Platform::LocalStoreTransaction> StoreTransactions() const
    {
        std::string error;
        auto list = Platform::LocalStore::ReadTransactions(t.DataDir() / "store-purchases.json", error);
        return list ? *list : std::vector<Platform::LocalStoreTransaction>{};
    }

    size_t CountInState(Platform::LocalStoreTransaction::EState state) const
    {
        size_t count = 0;
        for (const auto& transaction : StoreTransactions())
        {
            count += transaction.state == state ? 1 : 0;
        }
        return count;
    }

    /// Copies every file of one data folder into another.
    static void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        for (const auto& entry : std::filesystem::directory_iterator(from))
        {
            if (entry.is_regular_file())
            {
                std::filesystem::copy_file(
                    entry.path(), to / entry.path().filename(), std::filesystem::copy_options::overwrite_existing);
            }
        }
    }

    /// The same player's files at a new start of the game.
    void CopyDataFrom(const std::filesystem::path& from) const { CopyFiles(from, t.DataDir()); }

    /// Seconds since 1900 of the manual wall clock's start (2026-01-01 00:00 UTC).
    static constexpr double kStartTimestamp = 3976214400.0;

    std::map<std::string, std::string> settings;
    /// More assets (discounts, products) by name.
    std::map<std::string, std::string> extraSources;
    std::string storeSettings;
    Services::Purchases::InAppPurchasesModule* purchases = nullptr;
};

} // namespace Testing
