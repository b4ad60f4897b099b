/*
 * Kills a running game in the middle of a shop purchase and checks that the next start leaves the
 * balance right. A forked child boots on a fresh data directory, buys a pack and raises SIGKILL at
 * a chosen moment; the parent waits for it, boots on the same directory and compares the pearls
 * with the store's transaction file. Apart from the exit status, that directory is what links the
 * two processes, so the second start has to recover from what had reached the disk.
 */
#include "app/GameHost.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/services/LocalStore.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/shop/ShopScreen.h"
#include "screens/shop/ShopTestGame.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "support/TestEngine.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using Services::Purchases::EPurchaseMoment;
using Services::Purchases::InAppPurchasesModule;
using Testing::ShopTestGame;

namespace {

constexpr double kStartingPearls = 5.0;
constexpr double kPackPearls = 80.0;
// Written from the scene root; BuyAndDie cuts off the leading "Screens/" because Tap takes paths
// without it.
constexpr const char* kSmallPackBuy =
    "Screens/ShopView/Shop/StorePanel/Scroll/Content/Pearls/PearlsRows/ShopLine/ShopPearlsPackRow/Buy";

// Used by both the child and the parent, so the two runs differ in nothing but their timing.
// Returns null if the boot or the loading fails, and otherwise runs one second to let the game
// settle.
std::unique_ptr<App::GameHost> Boot(const std::filesystem::path& dataDir)
{
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = dataDir;
    options.inlineWorker = true;
    auto host = std::make_unique<App::GameHost>(options);
    if (!host->Boot() || !Testing::HeadlessGame::WaitUntilLoaded(*host))
    {
        return nullptr;
    }
    host->RunFor(1.0);
    return host;
}

/// The child: buys the small pack from the shop and dies at the `killAt`-th moment of its grant
/// (0: as soon as the button is tapped, before the store has answered).
[[noreturn]] void BuyAndDie(const std::filesystem::path& dataDir, int killAt)
{
    int reached = 0;
    // Set before the boot so that no moment is missed. Capturing the counter by reference is sound
    // because this function does not return. With killAt at 0 the comparison can't match, as the
    // counter is already 1 at the first moment.
    InAppPurchasesModule::SetMomentHook([&reached, killAt](EPurchaseMoment) {
        if (++reached == killAt)
        {
            ::raise(SIGKILL);
        }
    });
    auto host = Boot(dataDir);
    Game::ScreenView* shop = host != nullptr ? Game::ScreenView::Find("ShopScreen") : nullptr;
    if (shop == nullptr)
    {
        // _exit skips the exit handlers and buffered output inherited from the test runner. The
        // codes 3 and 4 tell the parent which step failed.
        _exit(3);
    }
    shop->Show<Screens::Shop::ShopScreen>([](Screens::Shop::ShopScreen& screen) {
        screen.SetSnapToGroupOnShow(Screens::Shop::ShopScreen::EStoreGroup::HardCurrencyPacks);
    });
    host->RunFor(1.0);
    if (!ShopTestGame::Tap(std::string(kSmallPackBuy).substr(std::string_view("Screens/").size())))
    {
        _exit(4);
    }
    if (killAt == 0)
    {
        ::raise(SIGKILL);
    }
    host->RunFor(3.0);
    _exit(0);
}

} // namespace

// Killed at any moment of a pack bought in the shop, the next start grants the pack exactly once
// and the store hears that it was.
TEST(ShopPurchaseKill, APackBoughtInTheShopIsGrantedOnceWhereverTheGameDies)
{
    for (int killAt = 0; killAt <= 3; killAt++)
    {
        SCOPED_TRACE("killed at moment " + std::to_string(killAt));
        // A new directory per round keeps one round's purchase out of the next round's balance.
        Testing::TempDir data;
        std::ofstream(data.Path() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
        Testing::HeadlessGame::AcceptTermsOfUse(data.Path());
        Testing::HeadlessGame::LeaveTutorialsFinished(data.Path());
        // The parent holds no running host here: the previous round's host was destroyed at the
        // end of its loop body.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            BuyAndDie(data.Path(), killAt);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Death by signal is the normal end, and exit code 0 is accepted when the child outlived
        // its run. Codes 3 and 4 fail, since nothing was bought.
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

        auto host = Boot(data.Path());
        ASSERT_NE(host, nullptr);
        host->RunFor(2.0);
        // The books balance: every payment the store took is granted once and confirmed.
        std::string error;
        const auto transactions =
            Platform::LocalStore::ReadTransactions(data.Path() / Platform::LocalStore::kPurchasesFile, error);
        const size_t paid = transactions.has_value() ? transactions->size() : 0;
        for (const auto& transaction : transactions.value_or(std::vector<Platform::LocalStoreTransaction>{}))
        {
            EXPECT_EQ(transaction.state, Platform::LocalStoreTransaction::EState::Confirmed) << transaction.id;
        }
        EXPECT_LE(paid, 1u);
        // One recorded payment must give 5 + 80 = 85 pearls, and none must leave 5. With killAt at
        // 0 either is acceptable, as the child dies before the store's answer; from moment 1 on,
        // the payment must be there.
        EXPECT_EQ(ShopTestGame::Pearls(), kStartingPearls + kPackPearls * static_cast<double>(paid));
        if (killAt > 0)
        {
            EXPECT_EQ(paid, 1u) << "the store had taken the payment";
        }
        Testing::HeadlessGame::Quit(*host);
    }
}
