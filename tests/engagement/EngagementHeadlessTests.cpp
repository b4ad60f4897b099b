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
    std::ifstream in(game.DataDir() / "Deals_2.gd", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Engagement::Deals::DealsSaveData record;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), record));
    ASSERT_NE(record.GetDealByKey("NoAds"), nullptr);
    EXPECT_EQ(record.GetDealByKey("NoAds")->state, 3);
    EXPECT_EQ(record.GetDealByKey("Weekend")->state, 2);
}

/// A pending payment is granted from the product alone, so a deal's product must be its own and
/// give what the deal gives: the weekend deal paid while the game is closed pays the deal's
/// reward once.
TEST(EngagementHeadless, TheWeekendDealPaidLaterPaysTheDealsRewardOnce)
{
    using Services::Purchases::EInAppPurchaseState;
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    game.Wall().Set(3'900'000'000.0 - 2'208'988'800.0);
    std::ofstream(game.DataDir() / "store.json")
        << R"({"outcome": "deferred", "deferredPaymentDelay": 30, "answerDelay": 0, "initializeDelay": 0})";
    auto host = game.Boot();
    DealsModule* deals = Module<DealsModule>("Deals");
    ASSERT_TRUE(deals != nullptr && deals->Controller() != nullptr);
    Engagement::Deals::DealController* weekend = deals->Controller()->GetDealByKey("Weekend");
    ASSERT_NE(weekend, nullptr);
    Services::Purchases::InAppPurchaseProduct* product = weekend->Model().IapProduct();
    ASSERT_NE(product, nullptr);
    const auto* dealReward = dynamic_cast<const Economy::CurrencyReward*>(weekend->Model().Reward());
    ASSERT_NE(dealReward, nullptr);

    // Nothing else in the game sells the deal's product.
    for (const Engagement::Deals::Deal* other : deals->Settings()->Deals())
    {
        EXPECT_TRUE(other == &weekend->Model() || other->IapProduct() != product) << other->Key();
    }
    const Game::ShopSettings* shop = Module<Game::ShopModule>("Shop")->Settings();
    ASSERT_NE(shop, nullptr);
    for (const auto* packs : {&shop->HardCurrencyPacks(), &shop->SpinWheelTicketsPacks()})
    {
        for (const Game::CurrencyPack* pack : *packs)
        {
            EXPECT_NE(pack->IapProduct(), product) << pack->Key();
        }
    }
    EXPECT_NE(Module<Engagement::PiggyBank::PiggyBankModule>("PiggyBank")->Settings().IapProduct(), product);

    const auto pearls = [] {
        return Module<Economy::EconomyModule>("Economy")->GetCurrency("Pearls")->FrameCurrencyValue();
    };
    const double before = pearls();
    const double dealPearls = dealReward->CurrencyValue(); // the assets are read afresh at each start
    std::vector<EInAppPurchaseState> results;
    product->Purchase(
        [&](const Services::Purchases::InAppPurchaseResult& result) { results.push_back(result.State()); });
    for (int i = 0; i < 20 && results.empty(); i++)
    {
        host->Step();
    }
    ASSERT_EQ(results, std::vector<EInAppPurchaseState>{EInAppPurchaseState::Deferred});
    EXPECT_EQ(pearls(), before);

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
        EXPECT_EQ(pearls(), before + dealPearls) << "start " << start;
    }
}

} // namespace
