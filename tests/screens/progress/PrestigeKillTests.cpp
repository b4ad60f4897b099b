/*
 * Cuts a prestige short with SIGKILL at chosen frames and checks what the next start reads from
 * disk. In each round the test forks a child, which boots a game, buys a floor, confirms the move
 * and kills itself. The parent waits for that death, boots its own game on the same data folder
 * and checks that count, floor levels and currencies belong to one tower. Each round has its own
 * folder and quits its game before the next fork, so nothing carries over.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/MapScreen.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Parent and child boot with the same options, so the second start reads the folder as the first
// one wrote it. Null when the boot fails or loading does not finish.
std::unique_ptr<App::GameHost> Boot(const std::filesystem::path& dataDir)
{
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = dataDir;
    options.inlineWorker = true;
    options.listenForDeepLinks = false;
    auto host = std::make_unique<App::GameHost>(options);
    if (!host->Boot() || !Testing::HeadlessGame::WaitUntilLoaded(*host))
    {
        return nullptr;
    }
    host->RunFor(1.0);
    return host;
}

Economy::Prestige::PrestigeController* Prestige()
{
    // A dynamic_cast of null gives null, so a module that is not found and one of another type end
    // the same way.
    auto* module = dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get("Prestige"));
    return module != nullptr ? module->Controller() : nullptr;
}

Economy::Generators::GeneratorsController* Tower()
{
    auto* module = dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    return module != nullptr ? module->Controller() : nullptr;
}

double Currency(const char* key)
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    // No check expects a negative amount, so -1 for a missing economy fails them all.
    return economy != nullptr ? economy->GetCurrency(key)->Value() : -1.0;
}

/// The child: buys the first tank, confirms a prestige on the map and dies `frames` frames later
/// (-1: the moment the prestige has been made).
[[noreturn]] void PrestigeAndDie(const std::filesystem::path& dataDir, int frames)
{
    auto host = Boot(dataDir);
    // Each failed step leaves with its own code, 3 to 8, which the parent prints. _exit skips
    // destructors and exit handlers, so the child does not run the test program's own shutdown.
    if (host == nullptr || Prestige() == nullptr || Tower() == nullptr)
    {
        _exit(3);
    }
    host->RunFor(1.0);
    // A floor above level 0 is what later tells the old tower from the new one.
    if (Tower()->Generators()[0]->Upgrade() != Economy::EPurchaseResult::Bought)
    {
        _exit(4);
    }
    // The parent expects this purchase on disk even when the kill comes one frame into the move,
    // so it needs time to be saved first.
    host->RunFor(2.0);
    Prestige()->SetCurrentExchangeCurrency(Prestige()->MinExchangeCurrencyNeeded() * 50.0);
    // Declared outside the branch so that the subscription lasts through the frames below.
    Platform::Subscription dieAtPrestige;
    if (frames < 0)
    {
        // Kills from inside the prestige event, before another frame can run.
        dieAtPrestige = Prestige()->OnPrestige().Subscribe([] { ::raise(SIGKILL); });
    }
    Screens::Menu::MenuView::Current()->ShowTab("Map");
    host->RunFor(1.0);
    auto* map = Game::ScreenView::Find("Map")->ScreenAs<Screens::Progress::MapScreen>();
    if (map == nullptr)
    {
        _exit(5);
    }
    map->ShowConfirmPrestige();
    host->RunFor(1.0);
    if (Platform::UI::UiTestHooks::Click("Screens/PrestigeConfirmationView/PrestigeConfirmation/Panel/Confirm")
        != Platform::UI::EClickResult::Clicked)
    {
        _exit(6);
    }
    // With -1 the loop has no end of its own and waits for the handler above. With 30 it steps
    // thirty times and falls through to the kill.
    for (int frame = 0; frames < 0 || frame < frames; frame++)
    {
        host->Step();
        // Gives up after 3600 frames if the prestige never comes, so the parent is not left
        // waiting.
        if (frames < 0 && frame > 60 * 60)
        {
            _exit(7);
        }
    }
    ::raise(SIGKILL);
    _exit(8);
}

} // namespace

// Killed at any moment of the move, the next start finds the tower of before the prestige or
// the one after it, never a mix: the count, the floors, the coins and the shells agree.
TEST(PrestigeKill, AMoveCutShortLeavesTheOldOrTheNewTowerWhole)
{
    // -1 stands for the moment of the prestige itself; the others run from the first frame after
    // the tap to well into the sequence.
    for (const int frames : {-1, 1, 30, 90, 150, 210, 240, 270, 300, 330, 420, 600})
    {
        SCOPED_TRACE("killed after " + std::to_string(frames) + " frames");
        // Declared before the host, so it is destroyed after it and the folder outlives the game
        // that uses it.
        Testing::TempDir data;
        Testing::HeadlessGame::AcceptTermsOfUse(data.Path());
        Testing::HeadlessGame::LeaveTutorialsFinished(data.Path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Does not return, so the child never reaches the parent's checks or the next round.
            PrestigeAndDie(data.Path(), frames);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Only death by signal counts. An ordinary exit means the child failed at a step before
        // the kill, and its code says which.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);

        auto host = Boot(data.Path());
        ASSERT_NE(host, nullptr);
        const int count = Prestige()->PrestigesCount();
        uint32_t levels = 0;
        for (const auto& floor : Tower()->Generators())
        {
            levels += floor->Level();
        }
        // Either outcome is allowed, but everything below must match the count: no prestige goes
        // with the old floors and exactly 100 shells, one prestige with empty floors, more shells
        // and 10 coins.
        if (count == 0)
        {
            EXPECT_GE(levels, 1u) << "the old tower keeps its first tank";
            EXPECT_DOUBLE_EQ(Currency("Shells"), 100.0);
        }
        else
        {
            EXPECT_EQ(count, 1) << "one prestige";
            EXPECT_EQ(levels, 0u) << "the new tower starts again";
            EXPECT_GT(Currency("Shells"), 100.0) << "with the shells it earned";
            EXPECT_DOUBLE_EQ(Currency("Coins"), 10.0);
        }
        if (frames < 0)
        {
            EXPECT_EQ(count, 1) << "killed right after the prestige: it is on disk";
        }
        if (frames == 1)
        {
            EXPECT_EQ(count, 0) << "killed as the move starts: nothing is made yet";
        }
        Testing::HeadlessGame::Quit(*host);
    }
}
