/*
 * Kills the game in the middle of purchases and checks that each paid pack is granted exactly
 * once. Child processes made with fork run the real game on a shared data folder and die at a
 * chosen moment or file write; the parent waits for the death, then starts the game on what is
 * left. The first test spreads many kills over one growing history and compares the pearls with
 * the store's own records. The second replays one pending purchase from a saved folder and dies
 * after the first or second file of the grant.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "platform/services/LocalStore.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"
#include "support/TestEngine.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using Services::Purchases::EPurchaseMoment;
using Services::Purchases::InAppPurchaseResult;
using Services::Purchases::InAppPurchasesModule;

namespace {

// The pearls in one small pack; the expected balances below are built from it and the starting 5.
constexpr double kPackPearls = 80.0;
constexpr int kPurchasesPerRun = 4;

// Returns a game whose purchases module is initialised and connected, or null if booting fails or
// this takes more than 3000 frames. The caller owns the host, and the game ends with it.
std::unique_ptr<App::GameHost> BootGame(const std::filesystem::path& dataDir)
{
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = dataDir;
    options.inlineWorker = true;
    auto host = std::make_unique<App::GameHost>(options);
    if (!host->Boot())
    {
        return nullptr;
    }
    auto* purchases = dynamic_cast<InAppPurchasesModule*>(Framework::ModulesManager::Get("InAppPurchases"));
    for (int i = 0;
         i < 3000 && (purchases == nullptr || !purchases->IsInitialized() || !purchases->Controller().IsConnected());
         i++)
    {
        host->Step();
        // Looked up again after each frame, because the module may not exist yet when the loop
        // begins.
        purchases = dynamic_cast<InAppPurchasesModule*>(Framework::ModulesManager::Get("InAppPurchases"));
    }
    return purchases != nullptr && purchases->Controller().IsConnected() ? std::move(host) : nullptr;
}

/// The child: boots the game on the shared folder, lets it grant what is pending, then buys the
/// small pack a few times, granting each as the shop does. At the `stopAt`-th moment of a paid
/// purchase it tells the parent and waits to be killed.
[[noreturn]] void RunChild(const std::filesystem::path& dataDir, int stopAt, int signalFd)
{
    int reached = 0;
    // Set before booting, so moments reached while an earlier run's purchases are granted count as
    // well.
    InAppPurchasesModule::SetMomentHook([&](EPurchaseMoment) {
        if (++reached == stopAt)
        {
            // The byte tells the parent that the moment was reached. The child then stays exactly
            // there, with nothing further written, until the kill.
            const char byte = 1;
            (void)!write(signalFd, &byte, 1);
            // The call below returns after a handled signal, so the loop keeps the child from
            // going on with the purchase.
            for (;;)
            {
                pause();
            }
        }
    });
    auto host = BootGame(dataDir);
    if (!host)
    {
        // Leaves without running the destructors and exit handlers copied from the test process.
        // The parent accepts only code 0, so a failed boot fails the test.
        _exit(3);
    }
    for (int i = 0; i < 30; i++)
    {
        host->Step();
    }
    auto* purchases = dynamic_cast<InAppPurchasesModule*>(Framework::ModulesManager::Get("InAppPurchases"));
    auto* product = purchases->Settings().GetProductByKey("PearlsSmallProduct");
    for (int n = 0; n < kPurchasesPerRun; n++)
    {
        bool ended = false;
        product->Purchase([&](const InAppPurchaseResult& result) {
            ended = true;
            if (result.IsComplete())
            {
                // The reward is taken inside the callback, so a paid purchase and its grant belong
                // to the same step.
                product->PurchaseReward()->GetController()->Take();
            }
        });
        // Waits at most 600 frames for the result, so a purchase that never ends cannot hang the
        // child.
        for (int i = 0; i < 600 && !ended; i++)
        {
            host->Step();
        }
        // A few more frames let work that follows the callback run before the next purchase or the
        // exit.
        for (int i = 0; i < 3; i++)
        {
            host->Step();
        }
    }
    _exit(0);
}

} // namespace

TEST(PurchaseKill, EveryPaidPurchaseIsGrantedExactlyOnceWhereverTheProcessDies)
{
    Testing::TempDir data;
    // Zero delays keep the rounds short. The folder is shared by all rounds, so each child also
    // meets whatever the one before left unfinished.
    std::ofstream(data.Path() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(20260101);
    // Each run reaches three moments per purchase; a stop past them lets the run finish.
    std::uniform_int_distribution<int> stopAt(1, 3 * kPurchasesPerRun + 2);
    int kills = 0;
    for (int round = 0; round < 24; round++)
    {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The range is 1 to 14. If nothing was pending, moments 1 to 3 belong to the first
        // purchase and 4 to 6 to the second, so a stop of 5 is the middle moment of the second.
        // Stops 13 and 14 lie past the twelve moments of a full run.
        const int stop = stopAt(random);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(pipeFds[0]);
            RunChild(data.Path(), stop, pipeFds[1]);
        }
        // The parent must give up its own write end. While it stays open, the read below would
        // never see the end of file when a child finishes without a byte.
        close(pipeFds[1]);
        char byte = 0;
        // Either the child reached its moment (one byte), or it finished (end of file).
        if (read(pipeFds[0], &byte, 1) == 1)
        {
            // SIGKILL cannot be caught, so no cleanup or late save runs in the child.
            kill(child, SIGKILL);
            kills++;
        }
        close(pipeFds[0]);
        int status = 0;
        // Waiting makes sure the child is gone before the next process opens the same folder, and
        // leaves no zombie behind.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "round " << round << " ended with status " << status;
    }
    // Guards the test itself: with few kills the balance could be right without proving anything.
    EXPECT_GT(kills, 10);

    // A last start grants what is still pending; then the books must balance.
    InAppPurchasesModule::SetMomentHook(nullptr);
    auto host = BootGame(data.Path());
    ASSERT_NE(host, nullptr);
    for (int i = 0; i < 30; i++)
    {
        host->Step();
    }
    std::string error;
    // The count comes from the store's file, not from the game's saves, so the two sides are
    // independent.
    const auto transactions =
        Platform::LocalStore::ReadTransactions(data.Path() / Platform::LocalStore::kPurchasesFile, error);
    ASSERT_TRUE(transactions.has_value()) << error;
    size_t paid = 0;
    for (const auto& transaction : *transactions)
    {
        EXPECT_EQ(transaction.state, Platform::LocalStoreTransaction::EState::Confirmed) << transaction.id;
        paid++;
    }
    EXPECT_GT(paid, 10u);
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    const double startingPearls = 5.0;
    // With 20 paid packs the balance must be 5 + 80 * 20 = 1605. A lost grant would leave it 80
    // lower and a double one 80 higher.
    EXPECT_EQ(
        economy->GetCurrency("Pearls")->FrameCurrencyValue(), startingPearls + kPackPearls * static_cast<double>(paid));
}

namespace {

// Empties the target first, so files that only the last round created cannot leak into the next.
// The target folder itself must already exist.
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    for (const auto& entry : std::filesystem::directory_iterator(to))
    {
        std::filesystem::remove_all(entry.path());
    }
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Reads the balance of the game that is running now, so a host must be alive. Minus one stands for
// a missing economy module and cannot be taken for a real balance.
double Pearls()
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    return economy != nullptr ? economy->GetCurrency("Pearls")->FrameCurrencyValue() : -1.0;
}

} // namespace

// A grant writes the pearls and the mark that the purchase was granted: a kill right after
// either file is in place must leave the pack granted once, never twice, never not at all.
TEST(PurchaseKill, AKillRightAfterEitherFileOfAGrantLeavesThePackGrantedOnce)
{
    Testing::TempDir data;
    std::ofstream(data.Path() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
    {
        // A first start creates ordinary save files with 5 pearls. The block ends the game before
        // the store file is replaced and the folder is copied.
        auto host = BootGame(data.Path());
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(Pearls(), 5.0);
    }
    // One paid purchase of the small pack that the game has not confirmed: delivered at start.
    std::ofstream(data.Path() / Platform::LocalStore::kPurchasesFile)
        << R"({"transactions": [{"id": "T-1", "productId": "tidemoor.pearls.small", "state": "paid",)"
        << R"( "purchaseTime": 0}]})";
    Testing::TempDir saved;
    CopyFolder(data.Path(), saved.Path());

    for (int round = 0; round < 6; round++)
    {
        // Even rounds die after the first of the two files and odd rounds after the second, three
        // times each.
        const int killAt = 1 + round % 2;
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after write " + std::to_string(killAt));
        // Each round starts from the same state, with the purchase paid but not yet granted.
        CopyFolder(saved.Path(), data.Path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int writes = 0;
            // The write hook is installed only when the grant is about to begin, so saves made
            // earlier in the boot are not counted.
            InAppPurchasesModule::SetMomentHook([&writes, killAt](EPurchaseMoment moment) {
                if (moment != EPurchaseMoment::BeforeGrant)
                {
                    return;
                }
                Framework::MsgPackPersistenceProvider::SetWrittenHook(
                    [&writes, killAt](const std::filesystem::path& file) {
                        const auto name = file.filename();
                        // The name is tested first, so only these two files raise the count. The
                        // order in which they are written does not matter.
                        if ((name == "Economy_2.gd" || name == "InAppPurchases_2.gd") && ++writes == killAt)
                        {
                            ::raise(SIGKILL);
                        }
                    });
            });
            auto host = BootGame(data.Path());
            for (int i = 0; host && i < 60; i++)
            {
                host->Step();
            }
            // Reached only if the kill never came; the parent then fails the round, since it
            // accepts nothing but a death by SIGKILL.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;

        // The parent now plays the next start after the crash: it must finish or recognise the
        // half-saved grant and end at 5 + 80 = 85 pearls.
        auto host = BootGame(data.Path());
        ASSERT_NE(host, nullptr);
        for (int i = 0; i < 30; i++)
        {
            host->Step();
        }
        EXPECT_EQ(Pearls(), 5.0 + kPackPearls) << "twice is 165, never is 5";
        std::string error;
        const auto transactions =
            Platform::LocalStore::ReadTransactions(data.Path() / Platform::LocalStore::kPurchasesFile, error);
        ASSERT_TRUE(transactions.has_value()) << error;
        // The purchase must still be the only one in the store's file and be confirmed, so no
        // later start delivers it again.
        ASSERT_EQ(transactions->size(), 1u);
        EXPECT_EQ(transactions->front().state, Platform::LocalStoreTransaction::EState::Confirmed);
    }
}
