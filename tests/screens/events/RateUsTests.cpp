/*
 * Runs the rating popup inside the whole game, first for when it may open and then for what each
 * answer pays and leaves behind. The timing test needs three sessions on one HeadlessGame, because
 * the prompt counts sessions across boots. The answer test skips those rules: it sets the prompt's
 * state, shows the popup directly and clicks through it, then compares the Pearls balance and the
 * final state with its case. The helpers look modules and nodes up on each call, so they need a
 * booted host and stay valid across a reboot.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using ERateState = Engagement::RateUs::RateUsController::ERateState;
using Game::ViewManager;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kPanel = "Screens/RateUsView/RateUs/Panel/";
// Pearls paid for taking the reward; the popup's text is also searched for this number.
constexpr double kGift = 10.0;

Engagement::RateUs::RateUsController& Prompt()
{
    auto* module = dynamic_cast<Engagement::RateUs::RateUsModule*>(Framework::ModulesManager::Get("RateUs"));
    // EXPECT rather than ASSERT, which can only be used in a function returning void. It records
    // the failure but does not stop the dereference below.
    EXPECT_TRUE(module != nullptr && module->Controller() != nullptr);
    return *module->Controller();
}

Economy::CurrencyController& Currency(const char* key)
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    EXPECT_NE(economy, nullptr);
    return *economy->GetCurrency(key);
}

// A missing node and an inactive one both give false, so a false result does not prove that the
// node exists.
bool Shown(const std::string& node)
{
    const auto state = UiTestHooks::Read(kPanel + node);
    return state.has_value() && state->active;
}

bool PopupOpen()
{
    Game::ScreenView* view = Game::ScreenView::Find("RateUsPopup");
    return view != nullptr && view->IsVisible();
}

// Runs a single step, enough for the key to be handled; callers add the time the popup needs to
// open or close.
void PressBack(App::GameHost& host)
{
    host.GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
    host.Step();
}

// The prompt's own rules let it show from the third session, once ten levels have been bought;
// the popup then waits for every screen to close and opens a second after the last one did.
TEST(RateUsHeadless, OpensWhenThePromptAllowsItButNeverOverAnotherScreen)
{
    Testing::HeadlessGame game;
    // Two full sessions, each quit properly, make the boot below the third.
    for (int session = 0; session < 2; session++)
    {
        auto host = game.Boot();
        Testing::HeadlessGame::Quit(*host);
    }
    auto host = game.Boot();
    ASSERT_TRUE(Prompt().IsWaitingToShow());
    // Opened before the levels are bought, so that a screen is already in the way when the prompt
    // becomes allowed.
    PressBack(*host);
    host->RunFor(0.6);
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 1u) << "the exit confirmation is open";

    auto* tower = dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    ASSERT_TRUE(tower != nullptr && tower->Controller() != nullptr);
    // Enough coins for the ten upgrades below, whose results are ignored; too few levels would
    // show up as the popup failing to open.
    Currency("Coins").Add(1e6);
    for (int level = 0; level < 10; level++)
    {
        (void)tower->Controller()->GetGenerator(0)->Upgrade();
    }
    // Well past the one-second delay, so only the open screen can be holding the popup back.
    host->RunFor(3.0);
    EXPECT_FALSE(PopupOpen()) << "not over the exit confirmation";

    PressBack(*host);
    host->RunFor(0.9);
    EXPECT_FALSE(PopupOpen()) << "a second after the last screen has closed";
    // 0.9 and 0.6 make 1.5 seconds since the close, which brackets the one-second wait from both
    // sides.
    host->RunFor(0.6);
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::RateUs);
    EXPECT_EQ(Prompt().TimesDisplayed(), 1);
    EXPECT_EQ(Prompt().RateState(), ERateState::Active);
    Testing::HeadlessGame::Quit(*host);
}

/// One way through the popup, from the prompt's state before it opened.
struct AnswerCase
{
    const char* name;
    // Put into the prompt before the popup is shown; it decides whether Like offers the gift.
    ERateState before;
    // "Dislike" and "LikeThenClose" are compared by the test; any other text goes on to the
    // rating, taking the gift first if there is one.
    const char* answer;
    double paid;
    ERateState after;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateUsAnswer : public ::testing::TestWithParam<AnswerCase>
{ };

TEST_P(RateUsAnswer, PaysTheGiftOnceAndKeepsTheAnswer)
{
    const AnswerCase& c = GetParam();
    Testing::HeadlessGame game;
    auto host = game.Boot();
    Prompt().SetState(c.before);
    const double pearls = Currency("Pearls").FrameCurrencyValue();
    // Shown directly, without waiting for the prompt's session and level rules.
    Game::ScreenView::Find("RateUsPopup")->Show();
    host->RunFor(1.0);
    ASSERT_TRUE(PopupOpen());
    EXPECT_TRUE(Shown("Like") && Shown("Dislike"));
    EXPECT_FALSE(Shown("TakeReward") || Shown("Rate"));
    const std::string answer = c.answer;

    if (answer == "Dislike")
    {
        EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Dislike"), EClickResult::Clicked);
    }
    else
    {
        EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Like"), EClickResult::Clicked);
        host->RunFor(0.5);
        EXPECT_FALSE(Shown("Like") || Shown("Dislike"));
        // Relies on the order of the enum: states before Later still have the gift to come, so New
        // gives true and Later itself false.
        const bool gift = c.before < ERateState::Later;
        EXPECT_EQ(Shown("TakeReward"), gift);
        EXPECT_EQ(Shown("Rate"), !gift) << "a player who had the gift is asked for the rating at once";
        if (gift)
        {
            EXPECT_NE(UiTestHooks::Read(std::string(kPanel) + "Content")->text.find("10"), std::string::npos);
        }
        if (answer == "LikeThenClose")
        {
            PressBack(*host);
        }
        else
        {
            if (gift)
            {
                // The second click, its result ignored, tries to collect twice; the balance check
                // at the end would then find 20 pearls more instead of 10.
                EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "TakeReward"), EClickResult::Clicked);
                (void)UiTestHooks::Click(std::string(kPanel) + "TakeReward");
                host->RunFor(0.5);
            }
            ASSERT_TRUE(Shown("Rate"));
            EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "Rate"), EClickResult::Clicked);
        }
    }
    host->RunFor(1.0);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    // Measured against the balance read before the popup, so the starting amount does not matter.
    EXPECT_EQ(Currency("Pearls").FrameCurrencyValue(), pearls + c.paid);
    EXPECT_EQ(Prompt().RateState(), c.after);
    Testing::HeadlessGame::Quit(*host);
}

// Traced for the first case: New is before Later, so Like offers the gift, taking it adds 10
// pearls, and Rate leaves the prompt Rated. Closing at the gift instead pays nothing and leaves it
// Active.
INSTANTIATE_TEST_SUITE_P(
    RateUs, RateUsAnswer,
    ::testing::Values(
        AnswerCase{"TheGiftThenTheRating", ERateState::New, "LikeTakeRate", kGift, ERateState::Rated},
        AnswerCase{"ClosedBeforeTakingTheGift", ERateState::New, "LikeThenClose", 0.0, ERateState::Active},
        AnswerCase{"NoSecondGift", ERateState::Later, "LikeTakeRate", 0.0, ERateState::Rated},
        AnswerCase{"Dislike", ERateState::Active, "Dislike", 0.0, ERateState::Dislike}));

} // namespace
