/*
 * Exercises the HUD's missions column and the mission popup, from a single text function up to a
 * whole booted game. The text cases use a stub condition, the picture test a ScreenFixture, and
 * the rest a headless game moved past its opening tutorials so that missions exist. Those tests
 * cause an event through a click or a controller call, let game time pass with RunFor, then read
 * UI nodes by path and the state of the mission's button. The mission they share is
 * GuidedChallenge1, completed by raising one generator's level.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/blocks/ICondition.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/rewards/MissionButton.h"
#include "screens/rewards/MissionScreen.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/ScreenFixture.h"
#include "toolkit/buttons/StyledButton.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Rewards::MissionButton;

constexpr const char* kColumn = "HUD/MissionsSidePanel";
constexpr const char* kPopup = "Screens/MissionView/Mission/Panel";

// A missing node and an inactive one both give false, so an EXPECT_FALSE on a path does not prove
// that the path exists.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

/// A condition that writes whatever description it is given.
class WrittenCondition final : public Framework::IConditionController
{
public:
    WrittenCondition(std::string key, std::string text)
        : _key(std::move(key))
        , _text(std::move(text))
    { }

    // Both sinks wrap the same event, which nothing here raises, so a subscriber to this condition
    // is not called back.
    Platform::Sink<Framework::IConditionController&> OnProgress() override
    {
        return Platform::Sink<Framework::IConditionController&>(_event);
    }

    Platform::Sink<Framework::IConditionController&> OnComplete() override
    {
        return Platform::Sink<Framework::IConditionController&>(_event);
    }

    // Progress stays at 0 of 1 and Check is false, so the condition stands unfinished and just its
    // two strings matter to the tests.
    double Progress() const override { return 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return false; }

    bool Start() override { return false; }

    void Stop() override { }

    void Reset() override { }

    void Dispose() override { }

    // The term that is expected back whenever the text below cannot be used.
    std::string MissionDescriptionKey() const override { return _key; }

    std::string MissionDescription() const override { return _text; }

private:
    std::string _key;
    std::string _text;
    Platform::Event<Framework::IConditionController&> _event;
};

// One row of the table: the key and text go into a WrittenCondition, and shown is the line
// expected out.
struct DescriptionCase
{
    const char* name;
    const char* key;
    const char* text;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row;
// without it the row would be printed as raw bytes.
void PrintTo(const DescriptionCase& row, std::ostream* out)
{
    *out << row.name;
}

class MissionDescription : public testing::TestWithParam<DescriptionCase>
{ };

// A description that cannot be written shows its term rather than a broken or empty line.
TEST_P(MissionDescription, ShowsTheTermWhenTheTextCannotBeWritten)
{
    const DescriptionCase& row = GetParam();
    const WrittenCondition condition(row.key, row.text);
    EXPECT_EQ(Screens::Rewards::MissionDescriptionText(&condition), row.shown);
}

// The first row passes its text through. The other three expect the key instead: for an empty
// text, for one still holding "{0}", and for one equal to its own key, which is how a missing
// translation looks.
INSTANTIATE_TEST_SUITE_P(
    Texts, MissionDescription,
    testing::Values(
        DescriptionCase{"written", "Mission_Spin", "Spin the wheel 3 times", "Spin the wheel 3 times"},
        DescriptionCase{"empty", "Mission_Spin", "", "Mission_Spin"},
        DescriptionCase{"number left unfilled", "Mission_Spin", "Spin the wheel {0} times", "Mission_Spin"},
        DescriptionCase{"untranslated", "Mission_Spin", "Mission_Spin", "Mission_Spin"}));

// A null condition has no key to fall back on, so the result is an empty string and the pointer
// must not be followed.
TEST(MissionDescriptionOf, NoConditionIsAnEmptyLine)
{
    EXPECT_EQ(Screens::Rewards::MissionDescriptionText(nullptr), "");
}

// The popup of a mission on its way: its character, title, goal, progress and reward.
TEST(MissionPicture, LooksAsStored)
{
    // Held by pointer so that it can be destroyed while the mission still lives. Locals go in
    // reverse order of declaration, so a plain local here would outlive the mission its popup
    // refers to.
    auto screens = std::make_unique<Testing::ScreenFixture>();
    auto* model = screens->Engine().GetResources().Load<Engagement::Missions::MissionModel>("DailySpin");
    ASSERT_NE(model, nullptr);
    // Built by hand, outside the missions controller, so the test owns it and must keep it alive
    // as long as the popup shows it.
    auto mission = std::make_unique<Engagement::Missions::Mission>(nullptr, nullptr, model, 0);
    mission->Begin();
    Game::ScreenView* view = screens->ViewOf(Screens::Rewards::MissionScreen::kAssetKey);
    ASSERT_NE(view, nullptr);
    view->Show<Screens::Rewards::MissionScreen>(
        [&mission](Screens::Rewards::MissionScreen& screen) { screen.SetMission(*mission); });
    screens->Advance(1.0);
    EXPECT_TRUE(Testing::MatchesStoredPicture(screens->Draw(), Testing::ScreenFixture::StoredPictures(), "Mission"));
    const auto problems = screens->Problems();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The popup lets go of the mission before the mission goes.
    screens.reset();
}

// Boots a game that already has current missions. Boot is separate from SetUp so that a test can
// start the game a second time on the same _game.
class Missions : public testing::Test
{
protected:
    void SetUp() override { Boot(); }

    // Sets every borrowed pointer afresh, so after a restart those from the earlier host must not
    // be used. A failed ASSERT leaves this method, and when that happens within SetUp GoogleTest
    // skips the test body.
    void Boot()
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        // The missions begin once the opening tutorials are over.
        auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
        ASSERT_NE(gameState, nullptr);
        ASSERT_NE(gameState->FtueState(), nullptr);
        using EStep = Game::FtueStateController::EFirstTimeFlowStep;
        // Starts one past the current step and includes the last one: from step 4 it would
        // register 5, 6 and so on. If the flow is already at or past the end, the loop does
        // nothing.
        for (int step = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1;
             step <= static_cast<int>(EStep::UpgradeTutorialEnds_Press);
             step++)
        {
            gameState->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
        }
        // The game needs time to react to the finished steps before its current missions are read
        // below.
        _host->RunFor(1.0);
        auto* module = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"));
        ASSERT_NE(module, nullptr);
        _missions = module->Controller();
        ASSERT_NE(_missions, nullptr);
        ASSERT_FALSE(_missions->CurrentMissions().empty());
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        _coins = economy->GetCurrency("Coins");
        _generators =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        ASSERT_NE(_generators, nullptr);
    }

    // Looked up on each call, so it stays right after a restart. It follows the result of Find
    // unchecked and so needs a booted game with the HUD in place.
    Screens::Rewards::MissionsSidePanelLink& Column() const
    {
        return *UiTestHooks::Find(kColumn)->GetComponent<Screens::Rewards::MissionsSidePanelLink>();
    }

    /// The current mission of a model, or null.
    Engagement::Missions::Mission* MissionOf(const std::string& model) const
    {
        // Missions without a model are passed over. The pointer returned is borrowed from the
        // controller's list, and callers must check it for null.
        for (const auto& mission : _missions->CurrentMissions())
        {
            if (mission->Model() != nullptr && mission->Model()->Key() == model)
            {
                return mission.get();
            }
        }
        return nullptr;
    }

    /// The first mission's: the second floor opened.
    void CompleteTheFirstMission()
    {
        // Generators are counted from zero, so index 1 is the second floor. The short run lets the
        // mission notice the change, and some callers check the screen straight after it.
        _generators->Controller()->GetGenerator(1)->SetLevel(1);
        _host->RunFor(0.1);
    }

    std::string PathOf(const MissionButton& button) const
    {
        return std::string(kColumn) + "/" + button.GetGameObject().Name();
    }

    Testing::HeadlessGame _game;
    // Declared after _game, so it is destroyed first and the host does not outlive the game it was
    // booted from.
    std::unique_ptr<App::GameHost> _host;
    Engagement::Missions::MissionsController* _missions = nullptr;
    Economy::CurrencyController* _coins = nullptr;
    Economy::Generators::GeneratorsModule* _generators = nullptr;
};

// A completed mission's button bounces and announces it; its popup pays it once, after the
// interstitial's turn, and the button goes to the next mission.
TEST_F(Missions, ACompletedMissionIsClaimedFromItsButtonOnce)
{
    Engagement::Missions::Mission* first = MissionOf("GuidedChallenge1");
    ASSERT_NE(first, nullptr);
    CompleteTheFirstMission();
    ASSERT_TRUE(first->Completed());
    _host->RunFor(1.0);
    MissionButton* button = Column().ButtonOf(*first);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), MissionButton::EState::Completed);
    EXPECT_TRUE(Shown(PathOf(*button) + "/Mark"));
    EXPECT_TRUE(button->BubbleUnfolded());

    // Taken before the claim so that the reward is checked as a difference, whatever the starting
    // balance.
    const double coins = _coins->Value();
    UiTestHooks::Click(PathOf(*button));
    _host->RunFor(1.0);
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/ProgressFull"));
    EXPECT_FALSE(Shown(std::string(kPopup) + "/Progress"));
    auto* screen = UiTestHooks::Find("Screens/MissionView/Mission")->GetComponent<Screens::Rewards::MissionScreen>();
    ASSERT_NE(screen, nullptr);
    // Two calls with no time between them stand for a double tap. Only one may pay: the balance
    // must rise by 60, not 120.
    screen->TakeReward();
    screen->TakeReward();
    _host->RunFor(1.0);
    EXPECT_DOUBLE_EQ(_coins->Value(), coins + 60.0);
    EXPECT_EQ(MissionOf("GuidedChallenge1"), nullptr);
    EXPECT_FALSE(Shown(kPopup));
    // The mission drawn as a replacement is at the end of the current list, and the column must
    // already have given it a button.
    EXPECT_EQ(Column().ButtonOf(*_missions->CurrentMissions().back()) != nullptr, true)
        << "the mission drawn next has a button";
}

// A new mission's bubble tells it for a while; opening its popup cuts the bubble short, and the
// mission completing while the popup is open makes it claimable there and then.
TEST_F(Missions, OpeningTheMissionCutsTheBubbleShortAndCompletingItThereMakesItClaimable)
{
    Engagement::Missions::Mission* first = MissionOf("GuidedChallenge1");
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->Viewed());
    MissionButton* button = Column().ButtonOf(*first);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), MissionButton::EState::New);
    // No click has happened yet, so the bubble is open because the mission is new, not because it
    // is completed.
    EXPECT_TRUE(button->BubbleUnfolded());

    UiTestHooks::Click(PathOf(*button));
    _host->RunFor(1.0);
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_TRUE(first->Viewed());
    EXPECT_EQ(button->State(), MissionButton::EState::Viewed);
    // One second after the click the bubble is already gone, while the mission itself is still
    // unfinished.
    EXPECT_FALSE(Shown(PathOf(*button) + "/Bubble"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Progress"));
    auto* claim = UiTestHooks::Find(std::string(kPopup) + "/Claim")->GetComponent<Toolkit::StyledButton>();
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->ButtonEnabled());

    // The 0.1 s run inside this call is all the open popup gets; the claim button found earlier
    // must become enabled without the popup being reopened.
    CompleteTheFirstMission();
    EXPECT_TRUE(Shown(std::string(kPopup) + "/ProgressFull"));
    EXPECT_TRUE(claim->ButtonEnabled());
    EXPECT_EQ(button->State(), MissionButton::EState::Completed);
}

// A mission drawn while a popup is open gets its button only once the popup has closed.
TEST_F(Missions, AMissionDrawnUnderAPopupAppearsOnceItCloses)
{
    Engagement::Missions::Mission* first = MissionOf("GuidedChallenge1");
    ASSERT_NE(first, nullptr);
    CompleteTheFirstMission();
    Game::ScreenView* daily = Game::ScreenView::Find("DailyRewardPopup");
    ASSERT_NE(daily, nullptr);
    // This popup has nothing to do with missions; it is there to keep the screen stack occupied.
    daily->Show();
    _host->RunFor(1.0);
    ASSERT_FALSE(Game::ViewManager::CurrentScreens().empty());
    // The reward is taken from the controller directly, since going through the mission popup
    // would change which screens are open.
    ASSERT_NE(_missions->TakeMissionReward(*first), nullptr);
    Engagement::Missions::Mission* drawn = _missions->CurrentMissions().back().get();
    // A long wait on purpose: if the button is still Appearing after 2 s, it is the popup that
    // holds it back and not its own timing.
    _host->RunFor(2.0);
    MissionButton* button = Column().ButtonOf(*drawn);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), MissionButton::EState::Appearing);

    daily->Hide();
    _host->RunFor(1.5);
    EXPECT_NE(button->State(), MissionButton::EState::Appearing);
    EXPECT_TRUE(Shown(PathOf(*button)));
}

// A mission completed but not paid before a restart announces its reward at once after it.
TEST_F(Missions, ACompletedMissionIsAnnouncedAfterARestart)
{
    Engagement::Missions::Mission* first = MissionOf("GuidedChallenge1");
    ASSERT_NE(first, nullptr);
    // The mission is viewed before it is completed, so both facts hold after the restart and the
    // button has to choose between them.
    UiTestHooks::Click(PathOf(*Column().ButtonOf(*first)));
    _host->RunFor(1.0);
    ASSERT_TRUE(first->Viewed());
    CompleteTheFirstMission();
    _host->RunFor(1.0);
    // The host is quit and then destroyed before the next Boot, while _game stays and carries the
    // progress across.
    Testing::HeadlessGame::Quit(*_host);
    _host.reset();

    Boot();
    // Looked up again because first belonged to the host that is gone.
    Engagement::Missions::Mission* again = MissionOf("GuidedChallenge1");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->Completed());
    _host->RunFor(1.0);
    MissionButton* button = Column().ButtonOf(*again);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->State(), MissionButton::EState::Completed) << "completed is told before viewed";
}

// The column has three buttons: missions beyond them get none, with one warning each, and a
// button freed by a claim serves the next mission.
TEST_F(Missions, MissionsBeyondTheButtonsGetNoneAndOneWarningEach)
{
    Engagement::Missions::Mission* first = MissionOf("GuidedChallenge1");
    ASSERT_NE(first, nullptr);
    // Set up before the extra missions are announced, so that their warnings are counted.
    Testing::CapturingLogSink log;
    // The test owns these missions; the controller is only given references to announce.
    std::vector<std::unique_ptr<Engagement::Missions::Mission>> extra;
    // With the first mission already on the column, four more make five for three buttons. The
    // first two extras take the free buttons, and the last two cause one warning each.
    for (int i = 0; i < 4; i++)
    {
        extra.push_back(
            std::make_unique<Engagement::Missions::Mission>(nullptr, first->Set(), first->Model(), 100 + i));
        _missions->SendMissionCreate(*extra.back(), nullptr, 0.0);
    }
    _host->RunFor(1.0);
    EXPECT_NE(Column().ButtonOf(*extra[0]), nullptr);
    EXPECT_NE(Column().ButtonOf(*extra[1]), nullptr);
    EXPECT_EQ(Column().ButtonOf(*extra[2]), nullptr);
    EXPECT_EQ(Column().ButtonOf(*extra[3]), nullptr);
    EXPECT_EQ(log.Count("There is more missions than missions buttons"), 2U);

    // Taking the first extra frees its button, so announcing the third again now finds a place for
    // it.
    _missions->SendTakeMissionReward(*extra[0], nullptr);
    _missions->SendMissionCreate(*extra[2], nullptr, 0.0);
    _host->RunFor(1.0);
    EXPECT_NE(Column().ButtonOf(*extra[2]), nullptr);
    // This mission never had a button, so taking it logs the other warning once.
    _missions->SendTakeMissionReward(*extra[3], nullptr);
    EXPECT_EQ(log.Count("Mission button not found"), 1U);
    // Lets the column drop the extras before the vector destroys them, as the host outlives this
    // test body. The warnings are counted before this loop because it also takes missions that
    // have no button.
    for (const auto& mission : extra)
    {
        _missions->SendTakeMissionReward(*mission, nullptr);
    }
}

} // namespace
