#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/FtueStateController.h"
#include "platform/io/Preferences.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/events/TermsOfUse.h"
#include "support/HeadlessGame.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using Game::FtueStateController;
using Game::ViewManager;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using EStep = FtueStateController::EFirstTimeFlowStep;

constexpr const char* kAccept = "Screens/TermsOfUseView/TermsOfUse/Panel/Accept";

/// How a new player answers the popup.
struct AnswerCase
{
    const char* name;
    bool backKey;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class TermsOfUseAnswer : public ::testing::TestWithParam<AnswerCase>
{ };

int AcceptedPreference(App::GameHost& host)
{
    return host.GetEngine().GetPreferences().GetInt(Screens::Events::TermsOfUse::kAcceptedKey, 0);
}

// The whole game from a fresh data folder: the popup opens at the first start, either answer
// accepts it and lets the first-time flow on, and it never opens again.
TEST_P(TermsOfUseAnswer, TheFirstStartAsksOnceAndEitherAnswerLetsTheFlowOn)
{
    Testing::HeadlessGame game(false);
    {
        auto host = game.Boot();
        host->RunFor(1.0);
        Game::ScreenView* view = Game::ScreenView::Find("TermsOfUse");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsVisible()) << "a new player is asked first";
        EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::ConfirmTermsOfUse);
        EXPECT_TRUE(Game::CameraLock::IsLocked());
        EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::Load_OK) << "the flow waits for the answer";
        EXPECT_EQ(AcceptedPreference(*host), 0);

        if (GetParam().backKey)
        {
            host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
            host->Step();
        }
        else
        {
            EXPECT_EQ(UiTestHooks::Click(kAccept), EClickResult::Clicked);
        }
        EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::AcceptTermsOfUse);
        EXPECT_EQ(AcceptedPreference(*host), 1);
        host->RunFor(1.0);
        EXPECT_TRUE(ViewManager::CurrentScreens().empty());
        EXPECT_EQ(view->ScreenInstance(), nullptr) << "released once hidden";
        EXPECT_FALSE(Game::CameraLock::IsLocked());
        EXPECT_FALSE(host->IsQuitting()) << "the back key only answered the popup";
    }
    // A kill right after the answer: the preference and the step are on disk already.
    auto host = game.Boot();
    host->RunFor(1.0);
    EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::AcceptTermsOfUse);
    Game::ScreenView* view = Game::ScreenView::Find("TermsOfUse");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsVisible()) << "never asked again";
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());

    // The back key over the tower now asks whether to quit.
    host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
    host->RunFor(0.6);
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 1u);
    EXPECT_EQ(ViewManager::NameOf(*ViewManager::CurrentScreens().front()), "ExitConfirmation");
    Testing::HeadlessGame::Quit(*host);
}

INSTANTIATE_TEST_SUITE_P(
    TermsOfUse, TermsOfUseAnswer, ::testing::Values(AnswerCase{"AcceptButton", false}, AnswerCase{"BackKey", true}));

// An acceptance the flow did not take (the answer came before the game had loaded, or the process
// ended in between) is taken at the next start, without asking again.
TEST(TermsOfUse, AnAcceptanceTheFlowMissedIsTakenAtTheNextStart)
{
    Testing::HeadlessGame game; // accepted before the first boot, as an earlier session would leave it
    auto host = game.Boot();
    host->RunFor(0.5);
    EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::AcceptTermsOfUse);
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    Testing::HeadlessGame::Quit(*host);
}

TEST(TermsOfUse, ShowsTheTermsWithOneButtonAndNoOtherWayOut)
{
    Testing::ScreenFixture screens;
    const auto hooks = screens.Open("TermsOfUse");
    ASSERT_TRUE(hooks.IsOpen());
    EXPECT_EQ(hooks.Read("Panel/Ribbon/Title")->text, "Terms of use");
    EXPECT_NE(hooks.Read("Panel/Content")->text.find("Terms of Use"), std::string::npos);
    EXPECT_EQ(hooks.Read("Panel/Accept/AcceptText")->text, "Accept");
    EXPECT_EQ(hooks.Find("Panel/Close"), nullptr) << "closing it is accepting it";
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::ConfirmTermsOfUse);
}

} // namespace
