#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsSaveData.h"
#include "engagement/deals/DealsSettings.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/CurrencyPack.h"
#include "game/state/GameStateManager.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchaseResult.h"
#include "support/HeadlessGame.h"
#include "support/SaveFiles.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engagement::Deals::DealsModule;
using Engagement::Deals::EDealState;

template <typename T>
T* Module(const char* key)
{
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

EDealState StateOf(const char* key)
{
    DealsModule* deals = Module<DealsModule>("Deals");
    if (deals == nullptr || deals->Controller() == nullptr)
    {
        return EDealState::None;
    }
    const auto* deal = deals->Controller()->GetDealByKey(key);
    return deal != nullptr ? deal->State() : EDealState::None;
}

bool Unlocked(const char* key)
{
    DealsModule* deals = Module<DealsModule>("Deals");
    return deals != nullptr && deals->Controller() != nullptr && deals->Controller()->GetDealByKey(key) != nullptr;
}

/// The shipped deals across sessions: the starter deal from the second session, the no-adverts
/// deal from the third and gone for good once adverts are removed, the weekend deal after its
/// first cooldown; the record survives every restart.
TEST(EngagementHeadless, TheShippedDealsFollowTheSessionsAcrossRestarts)
{
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    const double start = 3'900'000'000.0 - 2'208'988'800.0; // a Unix time in 2093
    game.Wall().Set(start);
    auto host = game.Boot();
    ASSERT_NE(Module<DealsModule>("Deals"), nullptr);
    EXPECT_TRUE(Module<DealsModule>("Deals")->IsInitialized());
    EXPECT_TRUE(Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->IsInitialized());
    EXPECT_TRUE(Module<Engagement::Badges::BadgesModule>("Badges")->IsSetup());
    EXPECT_TRUE(
        Module<Engagement::DynamicInteractiveElements::DynamicInteractiveElementsModule>("DynamicInteractiveElements")
            ->IsInitialized());
    EXPECT_FALSE(Unlocked("Starter"));
    EXPECT_FALSE(Unlocked("NoAds"));
    EXPECT_EQ(StateOf("Weekend"), EDealState::Cooldown);
    for (const std::string& line : log.Lines())
    {
        // The shipped data of these features loads without a fault.
        const bool ours = line.find("Deal") != std::string::npos || line.find("PiggyBank") != std::string::npos
            || line.find("Badge") != std::string::npos || line.find("DynamicInteractive") != std::string::npos;
        EXPECT_FALSE(ours && (line.rfind("[ERROR]", 0) == 0 || line.rfind("[WARN]", 0) == 0)) << line;
    }

    const auto restart = [&](double away) {
        Testing::HeadlessGame::Quit(*host);
        host.reset();
        game.Wall().Set(game.Wall().UtcNowUnixSeconds() + away);
        host = game.Boot();
    };
    restart(7200.0); // a second session
    EXPECT_EQ(StateOf("Starter"), EDealState::Active);
    EXPECT_FALSE(Unlocked("NoAds"));
    Module<DealsModule>("Deals")->Controller()->GetDealByKey("Starter")->Purchase();
    EXPECT_EQ(StateOf("Starter"), EDealState::End);

    restart(7200.0); // a third session
    EXPECT_EQ(StateOf("Starter"), EDealState::End);
    EXPECT_EQ(StateOf("NoAds"), EDealState::Active);
    Game::GameStateManager::SetNoAds(true);
    EXPECT_EQ(StateOf("NoAds"), EDealState::End);

    restart(5.0 * 86400.0); // the weekend deal's cooldown has passed while away
    EXPECT_EQ(StateOf("NoAds"), EDealState::End);
    EXPECT_EQ(StateOf("Weekend"), EDealState::Active);
    EXPECT_EQ(StateOf("Starter"), EDealState::End);

    Testing::HeadlessGame::Quit(*host);
    host.reset();
    const auto record = Testing::ReadRecord<Engagement::Deals::DealsSaveData>(game.DataDir() / "Deals_2.gd");
    ASSERT_NE(record.GetDealByKey("NoAds"), nullptr);
    EXPECT_EQ(record.GetDealByKey("NoAds")->state, 3);
    EXPECT_EQ(record.GetDealByKey("Weekend")->state, 2);
}

Services::Purchases::InAppPurchaseProduct* WeekendDealProduct()
{
    return Module<DealsModule>("Deals")->Controller()->GetDealByKey("Weekend")->Model().IapProduct();
}

Services::Purchases::InAppPurchaseProduct* PiggyBankProduct()
{
    return Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->Settings().IapProduct();
}

/// How many of the game's deals, shop packs and the piggy bank sell `product`.
int SellersOf(const Services::Purchases::InAppPurchaseProduct* product)
{
    int sellers = 0;
    for (const Engagement::Deals::Deal* deal : Module<DealsModule>("Deals")->Settings()->Deals())
    {
        sellers += deal->IapProduct() == product ? 1 : 0;
    }
    const Game::ShopSettings* shop = Module<Game::ShopModule>("Shop")->Settings();
    for (const auto* packs : {&shop->HardCurrencyPacks(), &shop->SpinWheelTicketsPacks()})
    {
        for (const Game::CurrencyPack* pack : *packs)
        {
            sellers += pack->IapProduct() == product ? 1 : 0;
        }
    }
    return sellers + (PiggyBankProduct() == product ? 1 : 0);
}

double Pearls()
{
    return Module<Economy::EconomyModule>("Economy")->GetCurrency("Pearls")->FrameCurrencyValue();
}

int PiggyBankLevel()
{
    return Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->Controller()->CurrentLevelIndex();
}

/// A pending payment is granted from the product alone, so a product bought for a deal or for
/// the piggy bank must be sold by nothing else and grant what was sold: paid while the game is
/// closed, it pays once, at the next start.
TEST(EngagementHeadless, APaymentThatArrivesLaterGrantsWhatWasSoldOnce)
{
    struct Case
    {
        const char* name;
        Services::Purchases::InAppPurchaseProduct* (*product)();
        double piggyBankContent;
        double pearlsPaid;
        int levelsUp;
    };

    const std::vector<Case> cases{
        {"TheWeekendDealPaysItsReward", WeekendDealProduct, 40.0, 800.0, 0},
        {"ThePiggyBankCracks", PiggyBankProduct, 40.0, 40.0 * 1.5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        using Services::Purchases::EInAppPurchaseState;
        Testing::CapturingLogSink log;
        Testing::HeadlessGame game;
        game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
        std::ofstream(game.DataDir() / "store.json")
            << R"({"outcome": "deferred", "deferredPaymentDelay": 30, "answerDelay": 0, "initializeDelay": 0})";
        auto host = game.Boot();
        Services::Purchases::InAppPurchaseProduct* product = c.product();
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(SellersOf(product), 1);
        Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->Controller()->AddCurrency(c.piggyBankContent);
        const double pearls = Pearls();
        const int level = PiggyBankLevel();

        std::vector<EInAppPurchaseState> results;
        product->Purchase(
            [&](const Services::Purchases::InAppPurchaseResult& result) { results.push_back(result.State()); });
        for (int i = 0; i < 20 && results.empty(); i++)
        {
            host->Step();
        }
        ASSERT_EQ(results, std::vector<EInAppPurchaseState>{EInAppPurchaseState::Deferred});
        EXPECT_EQ(Pearls(), pearls);

        // The payment goes through while the game is closed; each later start looks at the store.
        for (int start = 0; start < 2; start++)
        {
            Testing::HeadlessGame::Quit(*host);
            host.reset();
            game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 60.0);
            host = game.Boot();
            for (int i = 0; i < 10; i++)
            {
                host->Step();
            }
            EXPECT_DOUBLE_EQ(Pearls(), pearls + c.pearlsPaid) << "start " << start;
            EXPECT_EQ(PiggyBankLevel(), level + c.levelsUp) << "start " << start;
        }
    }
}

/// A weekend deal paid for in its active period, whose payment arrives while the game is
/// closed, is granted at the next start before the deals run: it pays once and still counts,
/// so its limit of one ends the period and the deal cannot be bought again in it.
TEST(EngagementHeadless, AWeekendDealPaidLaterCountsTowardsItsLimit)
{
    using Services::Purchases::EInAppPurchaseState;
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
    std::ofstream(game.DataDir() / "store.json")
        << R"({"outcome": "deferred", "deferredPaymentDelay": 30, "answerDelay": 0, "initializeDelay": 0})";
    auto host = game.Boot();
    const auto restart = [&](double away) {
        Testing::HeadlessGame::Quit(*host);
        host.reset();
        game.Wall().Set(game.Wall().UtcNowUnixSeconds() + away);
        host = game.Boot();
        for (int i = 0; i < 10; i++)
        {
            host->Step();
        }
    };
    restart(5.0 * 86400.0); // the first cooldown has passed
    ASSERT_EQ(StateOf("Weekend"), EDealState::Active);
    const double pearls = Pearls();

    std::vector<EInAppPurchaseState> results;
    WeekendDealProduct()->Purchase(
        [&](const Services::Purchases::InAppPurchaseResult& result) { results.push_back(result.State()); });
    for (int i = 0; i < 20 && results.empty(); i++)
    {
        host->Step();
    }
    ASSERT_EQ(results, std::vector<EInAppPurchaseState>{EInAppPurchaseState::Deferred});
    EXPECT_EQ(StateOf("Weekend"), EDealState::Active);

    for (int start = 0; start < 2; start++)
    {
        restart(60.0);
        EXPECT_DOUBLE_EQ(Pearls(), pearls + 800.0) << "start " << start;
        EXPECT_EQ(StateOf("Weekend"), EDealState::Cooldown) << "start " << start;
    }
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    const auto record = Testing::ReadRecord<Engagement::Deals::DealsSaveData>(game.DataDir() / "Deals_2.gd");
    ASSERT_NE(record.GetDealByKey("Weekend"), nullptr);
    EXPECT_EQ(record.GetDealByKey("Weekend")->state, 1);
    EXPECT_EQ(record.GetDealByKey("Weekend")->timesPurchased, 0);
}

} // namespace
