/*
 * Prepares a data folder, boots the game on it and drives it frame by frame for tests. Boot first
 * writes the preferences and tutorial files a returning player would have, then creates the host
 * and steps it until the main scene's modules are loaded. The static helpers work on any folder or
 * host they are given, and those that take a host advance it through Step.
 */
#include "support/HeadlessGame.h"

#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Preferences.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/events/TermsOfUse.h"
#include "screens/specialevent/SpecialEventCommon.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#ifndef TIDEMOOR_ASSETS_DIR
    #error "the tests need the game's assets folder"
#endif

namespace Testing {

std::unique_ptr<App::GameHost> HeadlessGame::Boot()
{
    // The files must be in place before the host is created. The helpers write only what is
    // absent, so booting again on the same folder keeps what is already there.
    if (_termsAccepted)
    {
        AcceptTermsOfUse(_data.Path(), _eventNoticeSeen);
        LeaveTutorialsFinished(_data.Path());
    }
    else if (_eventNoticeSeen)
    {
        // A new player's first run never shows the notice, but a restart after it would.
        MarkSpecialEventNoticeSeen(_data.Path());
    }
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = _data.Path();
    options.inlineWorker = true;
    // Lent by address: this object has to outlive the hosts it boots.
    options.wallClock = &_wall;
    options.headlessStep = _frameStep;
    options.launchUrl = _launchUrl;
    options.rasteriseSprites = _rasteriseSprites;
    auto host = std::make_unique<App::GameHost>(options);
    // A failed expectation marks the test as failed but does not stop it, so the caller gets the
    // host either way.
    EXPECT_TRUE(host->Boot());
    EXPECT_TRUE(WaitUntilLoaded(*host)) << "the main scene did not load";
    return host;
}

bool HeadlessGame::WaitUntilLoaded(App::GameHost& host, bool mustLeaveFirst)
{
    bool left = !mustLeaveFirst;
    // The limit turns a load that never ends into false: at the default step of 1/60 s, 3000
    // frames are 50 virtual seconds.
    for (int i = 0; i < 3000 && !host.IsQuitting(); i++)
    {
        // Stays true once the scene has been inactive. With mustLeaveFirst, a wait begun just
        // after asking for a reload would otherwise see the old scene, still active and loaded,
        // and return at once.
        left = left || !Framework::ScenesManager::IsActive();
        auto* manager = host.GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        if (left && manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive())
        {
            return true;
        }
        host.Step();
    }
    return false;
}

void HeadlessGame::AcceptTermsOfUse(const std::filesystem::path& dataDir, bool eventNoticeSeen)
{
    Platform::Preferences preferences(dataDir / std::string(Platform::Preferences::kFileName));
    if (!preferences.HasKey(Screens::Events::TermsOfUse::kAcceptedKey))
    {
        preferences.SetInt(Screens::Events::TermsOfUse::kAcceptedKey, 1);
        EXPECT_TRUE(preferences.Save());
    }
    if (eventNoticeSeen)
    {
        MarkSpecialEventNoticeSeen(dataDir);
    }
}

void HeadlessGame::MarkSpecialEventNoticeSeen(const std::filesystem::path& dataDir)
{
    Platform::Preferences preferences(dataDir / std::string(Platform::Preferences::kFileName));
    const std::string notice = Screens::SpecialEvent::NoticeTimeKey("SpecialEvents");
    if (!preferences.HasKey(notice))
    {
        // Seen "in the future": the notice does not come back by itself in any test's time.
        preferences.SetString(notice, "1e12");
        EXPECT_TRUE(preferences.Save());
    }
}

void HeadlessGame::LeaveTutorialsFinished(const std::filesystem::path& dataDir)
{
    for (const char* key :
         {"PurchaseGeneratorTutorial",
          "CollectTutorial",
          "UpgradeGeneratorTutorial",
          "AutoCollectTutorial",
          "MissionsTutorial",
          "GeneralImprovementsTutorial",
          "PrestigeTutorial"})
    {
        const std::filesystem::path file = dataDir / (std::string(key) + "_2.gd");
        if (!std::filesystem::exists(file))
        {
            std::ofstream out(file, std::ios::binary);
            out.write("\x91\xc3", 2);
        }
    }
}

bool HeadlessGame::Tap(App::GameHost& host, const std::string& path)
{
    const auto node = Platform::UI::UiTestHooks::Read(path);
    if (!node || !node->active)
    {
        return false;
    }
    const Platform::Vector2 centre{node->rect.x + node->rect.w * 0.5f, node->rect.y + node->rect.h * 0.5f};
    auto& input = host.GetEngine().GetInput();
    input.InjectPointerDown(0, centre);
    // This frame separates press from release; without it both would reach the game in the same
    // frame.
    host.Step();
    input.InjectPointerUp(0, centre);
    host.Step();
    return true;
}

void HeadlessGame::Quit(App::GameHost& host)
{
    host.GetEngine().GetApplication().Quit();
    host.Step();
}

} // namespace Testing
