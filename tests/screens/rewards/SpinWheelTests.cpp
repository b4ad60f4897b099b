/*
 * Tests the spin wheel from its angle formulas up to whole turns played through the UI. The plain
 * tests call the static functions for sectors, landing and the icon's idle turn with fixed
 * numbers. The fixture boots a game, opens the second floor so that the wheel's link shows, and
 * listens for the taken reward, noting how many came, which prize was picked and where the wheel
 * stood. The tests then press the ticket or advert button, run the host long enough for the turn,
 * and compare the notes with the wallet, the free spins and the wheel's final angle. The prize is
 * settled before the wheel moves, so the order of these checks matters.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/rewards/NotifyIcon.h"
#include "screens/rewards/SpinWheelScreen.h"
#include "screens/shop/NoSpinWheelTicketsScreen.h"
#include "screens/store/WatchVideoButton.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Rewards::SpinWheelScreen;

constexpr const char* kLink = "HUD/LinksSidePanel/SpinWheelLink";
constexpr const char* kPanel = "Screens/SpinWheelView/SpinWheel/Panel";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

// A path with no node counts as not shown.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

/// The spin wheel's link shows from the second floor on.
void OpenTheSecondFloor(App::GameHost& host)
{
    auto* generators =
        dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    ASSERT_NE(generators, nullptr);
    ASSERT_NE(generators->Controller(), nullptr);
    EXPECT_FALSE(Shown(kLink)) << "hidden before";
    // Generators are counted from zero, so index 1 is the second floor. The check above needs the
    // link still hidden, so this helper works once per booted game.
    generators->Controller()->GetGenerator(1)->SetLevel(1);
    host.RunFor(0.1);
    ASSERT_TRUE(Shown(kLink));
}

/// The HUD's shop link on a counter ("Coins", "Pearls").
Game::LinkToStore* HudLink(const std::string& counter)
{
    // Returns the first live link whose object has the counter's name, or null when none has.
    for (Game::LinkToStore* link : Game::LinkToStore::Live())
    {
        if (link->GetGameObject().Name() == counter)
        {
            return link;
        }
    }
    return nullptr;
}

// The placeholder keeps a missing node apart from one whose text is empty.
std::string Text(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() ? node->text : std::string("<missing>");
}

// The `wheel` value is the wheel's rotation in degrees, and `expected` is the sector's angle
// clockwise from the top.
struct SectorCase
{
    const char* name;
    int index;
    float wheel;
    float expected;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SectorCase& row, std::ostream* out)
{
    *out << row.name;
}

class SpinWheelSectors : public testing::TestWithParam<SectorCase>
{ };

// A sector sits clockwise from the top by its index; the wheel turning counter-clockwise brings
// later sectors up, and every landing angle puts the picked sector back at the top.
TEST_P(SpinWheelSectors, SitWhereTheWheelHasTurnedThem)
{
    const SectorCase& row = GetParam();
    EXPECT_NEAR(SpinWheelScreen::SectorAngle(row.index, 45.0f, row.wheel), row.expected, 1e-3f);
}

// The rows fit index * 45 - wheel, brought into the range from 0 up to 360. The first sector with
// the wheel at 45 gives -45, so 315; the second with the wheel at -1035 gives 1080, three full
// turns, so 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, SpinWheelSectors,
    testing::Values(
        SectorCase{"first at the top", 0, 0.0f, 0.0f}, SectorCase{"third to the right", 2, 0.0f, 90.0f},
        SectorCase{"wheel turned one step", 1, 45.0f, 0.0f}, SectorCase{"before the first", 0, 45.0f, 315.0f},
        SectorCase{"landed on the last", 7, SpinWheelScreen::LandingAngle(7), 0.0f},
        SectorCase{"landed on the fourth", 3, SpinWheelScreen::LandingAngle(3), 0.0f},
        SectorCase{"many turns back", 1, -1035.0f, 0.0f}));

TEST(SpinWheelLanding, TurnsTwoToFourTimesFromAnyStart)
{
    for (int index = 0; index < 8; ++index)
    {
        // A wheel starting at 359 degrees travels turn - 359, the shortest way, and one starting
        // at 0 travels the whole turn. The two bounds therefore keep the travel between 720 and
        // 1440 degrees, two to four turns, whatever the start.
        const float turn = SpinWheelScreen::LandingAngle(index);
        EXPECT_GE(turn - 359.0f, 720.0f) << index;
        EXPECT_LE(turn, 1440.0f) << index;
    }
}

// The HUD icon's idle turn: three turns, then still, again and again.
TEST(SpinWheelIconTurn, TurnsThreeTimesThenRestsInLoops)
{
    using Screens::Rewards::WheelFace;
    EXPECT_FLOAT_EQ(WheelFace::LoopAngle(0.0), 0.0f);
    EXPECT_GT(WheelFace::LoopAngle(1.5), 0.0f);
    // Three turns are 1080 degrees, so halfway through the motion the angle lies strictly between
    // 0 and that.
    EXPECT_LT(WheelFace::LoopAngle(1.5), 1080.0f);
    EXPECT_FLOAT_EQ(WheelFace::LoopAngle(4.0), 0.0f) << "resting";
    // A time one loop later gives the same angle, so the motion repeats without drifting.
    EXPECT_FLOAT_EQ(WheelFace::LoopAngle(WheelFace::kLoopLength + 1.5), WheelFace::LoopAngle(1.5));
    EXPECT_FLOAT_EQ(WheelFace::LoopAngle(-1.0), 0.0f);
}

// Keeps a booted game with the wheel's link open, and pointers to the modules' objects. Those
// pointers belong to the current host: a test that boots again has to look them up anew.
class SpinWheel : public testing::Test
{
protected:
    void SetUp() override
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        _spins = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
            Framework::ModulesManager::Get("SpinWheel"));
        ASSERT_NE(_spins, nullptr);
        ASSERT_NE(_spins->Controller(), nullptr);
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        _tickets = economy->GetCurrency("Tickets");
        ASSERT_NE(_tickets, nullptr);
        OpenTheSecondFloor(*_host);
        // Runs at the moment the prize is taken, so the angle kept here is the wheel's angle
        // before or during the turn, not the one it lands on. It reads the wheel node, which means
        // the wheel's screen has to be open whenever a reward is taken.
        _takenSubscription = SpinWheelScreen::OnTakeReward().Subscribe([this](Framework::IRewardController& reward) {
            ++_taken;
            auto* random = dynamic_cast<Framework::RandomRewardController*>(&reward);
            // Stays at -1 when the reward isn't a random one or has picked nothing;
            // ExpectPickedAtTop refuses that value.
            _picked = random != nullptr && random->PickedReward() != nullptr ? random->PickedReward()->Index() : -1;
            _rotationAtTake = Wheel().GetTransform().LocalRotation();
        });
    }

    // The run after the tap gives the screen time to come up before the panel is looked for.
    // Failed assertions end only this helper.
    void Open()
    {
        ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
        _host->RunFor(0.6);
        ASSERT_TRUE(Shown(kPanel));
        ASSERT_NE(Screen(), nullptr);
    }

    // Dereferences the lookup, so the wheel's screen must be open.
    Platform::GameObject& Wheel() const { return *UiTestHooks::Find(Node("Wheel")); }

    SpinWheelScreen* Screen() const
    {
        Platform::GameObject* root = UiTestHooks::Find("Screens/SpinWheelView/SpinWheel");
        return root != nullptr ? root->GetComponent<SpinWheelScreen>() : nullptr;
    }

    bool CanWatch() const
    {
        auto* object = UiTestHooks::Find(Node("Watch"));
        auto* button = object != nullptr ? object->GetComponent<Screens::Store::WatchVideoButton>() : nullptr;
        // The advert counts as offered only when its button exists, is active together with its
        // parents, and is enabled.
        return button != nullptr && object->ActiveInHierarchy() && button->Enabled();
    }

    /// The picked sector's label sits at the top of the wheel (right under the pointer).
    void ExpectPickedAtTop() const
    {
        ASSERT_GE(_picked, 0);
        // Whole turns are dropped first. For sector 3, a rotation of 1215 leaves 135 after three
        // turns, and 3 * 45 is 135.
        EXPECT_NEAR(std::fmod(Wheel().GetTransform().LocalRotation(), 360.0f), _picked * 45.0f, 0.01f);
        const auto sector = UiTestHooks::Read(Node("Wheel/Sector" + std::to_string(_picked)));
        const auto wheel = UiTestHooks::Read(Node("Wheel"));
        ASSERT_TRUE(sector.has_value() && wheel.has_value());
        // Being centred isn't enough, because the sector at the very bottom is centred too; the
        // vertical check below rules that one out.
        EXPECT_NEAR(sector->rect.x + sector->rect.w / 2, wheel->rect.x + wheel->rect.w / 2, 1.0f);
        EXPECT_LT(sector->rect.y, wheel->rect.y + wheel->rect.h / 2) << "above the centre";
    }

    // Members are destroyed in reverse order: the subscription ends first, then the host goes, and
    // the game it was booted from goes last.
    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
    Engagement::RewardedActions::TimerActionRewardedModule* _spins = nullptr;
    Economy::CurrencyController* _tickets = nullptr;
    Platform::Subscription _takenSubscription;
    int _taken = 0;
    int _picked = -1;
    float _rotationAtTake = -1.0f;
};

// A ticket pays one turn and leaves the free spins alone; the prize is taken before the wheel
// moves, and the wheel stops with the prize's sector under the pointer.
TEST_F(SpinWheel, ATicketTurnPaysOneTicketAndLandsOnThePrize)
{
    _tickets->Add(2.0);
    _host->RunFor(0.1);
    // Read after the grant has had a few frames, so later changes are measured from a settled
    // balance.
    const double tickets = _tickets->Value();
    const int freeSpins = _spins->Controller()->RewardsLeft();
    Open();
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::SpinWheel);
    EXPECT_EQ(Text(Node("TicketsCount")), "Your tickets: " + std::to_string(static_cast<int>(tickets)));
    EXPECT_NE(Text(Node("Wheel/Sector0/Sector0Text")), "") << "each sector names its prize";
    const std::string shopLink = Node("TicketsCount/TicketsShopLink");
    EXPECT_TRUE(Shown(shopLink)) << "the tickets' shop link is offered";
    Game::LinkToStore* pearlsLink = HudLink("Pearls");
    ASSERT_NE(pearlsLink, nullptr);
    EXPECT_TRUE(pearlsLink->IsOffered());

    // Only asks that the button exists; whether the tap worked shows in the prize count and the
    // balance below.
    ASSERT_NE(UiTestHooks::Click(Node("Purchase")), EClickResult::NotFound);
    _host->RunFor(0.2);
    EXPECT_EQ(_taken, 1);
    EXPECT_NEAR(_rotationAtTake, 0.0f, 0.01f) << "paid before the wheel moved";
    // The fourth prize is a ticket back.
    const double spent = _picked == 3 ? tickets : tickets - 1.0;
    // With 2 tickets at the start, a turn leaves 1, or 2 when the prize gives the ticket back.
    EXPECT_DOUBLE_EQ(_tickets->Value(), spent);
    EXPECT_EQ(_spins->Controller()->RewardsLeft(), freeSpins);
    EXPECT_TRUE(Screen()->IsSpinning());
    EXPECT_FALSE(Shown(shopLink)) << "the shop would take the wheel away mid-turn";
    EXPECT_FALSE(pearlsLink->IsOffered()) << "the HUD's counters open no shop mid-turn either";

    // The back key and the close button do nothing while the wheel turns.
    Game::ViewManager::Back();
    EXPECT_NE(UiTestHooks::Click(Node("Close")), EClickResult::Clicked);
    // A second tap in mid-turn. Its result isn't looked at, since the prize count and the balance
    // after the turn show whether it did anything.
    UiTestHooks::Click(Node("Purchase"));
    // Long enough for the turn that began above to end, so the wheel can be measured at rest.
    _host->RunFor(3.5);
    EXPECT_FALSE(Screen()->IsSpinning());
    EXPECT_EQ(_taken, 1) << "one prize for one ticket";
    EXPECT_DOUBLE_EQ(_tickets->Value(), spent) << "the second tap paid nothing";
    ExpectPickedAtTop();
    EXPECT_EQ(Text(Node("TicketsCount")), "Your tickets: " + std::to_string(static_cast<int>(_tickets->Value())));
    EXPECT_TRUE(Shown(shopLink)) << "back once the prize has landed";
    EXPECT_TRUE(pearlsLink->IsOffered());

    ASSERT_EQ(UiTestHooks::Click(Node("Close")), EClickResult::Clicked);
    _host->RunFor(0.6);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());

    // A tap on the pearls counter opens the shop.
    ASSERT_EQ(UiTestHooks::Click("HUD/TopBar/Pearls"), EClickResult::Clicked);
    _host->RunFor(1.0);
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::Shop);
}

// The ticket and the prize are on disk before the wheel has stopped: a process killed mid-turn
// comes back with the ticket spent and the prize kept.
TEST_F(SpinWheel, AProcessKilledMidTurnKeepsTheTicketSpentAndThePrize)
{
    _tickets->Add(1.0);
    _host->RunFor(0.1);
    Open();
    ASSERT_NE(UiTestHooks::Click(Node("Purchase")), EClickResult::NotFound);
    _host->RunFor(1.0);
    ASSERT_EQ(_taken, 1);
    ASSERT_TRUE(Screen()->IsSpinning());
    // The balances are read in mid-turn, after the ticket was paid and the prize taken; the next
    // boot has to bring back exactly these.
    const double tickets = _tickets->Value();
    const double pearls = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"))
                              ->GetCurrency("Pearls")
                              ->Value();
    const int freeSpins = _spins->Controller()->RewardsLeft();
    _takenSubscription.Reset();
    // Destroying the host without the Quit call used elsewhere stands for the kill, so the values
    // must have been stored earlier.
    _host.reset();

    _host = _game.Boot();
    ASSERT_TRUE(_host);
    // The fixture's pointers led into the host that is gone, so the modules are fetched from the
    // new one.
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    EXPECT_DOUBLE_EQ(economy->GetCurrency("Tickets")->Value(), tickets);
    EXPECT_DOUBLE_EQ(economy->GetCurrency("Pearls")->Value(), pearls);
    auto* spins = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
        Framework::ModulesManager::Get("SpinWheel"));
    ASSERT_NE(spins, nullptr);
    EXPECT_EQ(spins->Controller()->RewardsLeft(), freeSpins);
}

TEST_F(SpinWheel, WithoutATicketNothingIsPaidAndNoTurnStarts)
{
    _tickets->Substract(_tickets->Value());
    _host->RunFor(0.1);
    Open();
    UiTestHooks::Click(Node("Purchase"));
    // Longer than a whole turn takes, so a turn started by mistake would have given its prize by
    // now.
    _host->RunFor(4.0);
    EXPECT_EQ(_taken, 0);
    EXPECT_DOUBLE_EQ(_tickets->Value(), 0.0);
    const Game::ScreenView* offer = Game::ScreenView::Find(Screens::Shop::NoSpinWheelTicketsScreen::kAssetKey);
    EXPECT_TRUE(offer != nullptr && offer->IsVisible()) << "the ticket offer opens instead";

    // Bought there, the tickets count on the wheel at once.
    std::ofstream(_game.DataDir() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
    // The stream that wrote the store settings is a temporary and closes at the end of its
    // statement, so the file is complete before this tap.
    ASSERT_NE(
        UiTestHooks::Click("Screens/NoSpinWheelTicketsView/NoSpinWheelTickets/Panel/Buy"), EClickResult::NotFound);
    _host->RunFor(3.0);
    // The balance was zero, so all five tickets come from the purchase.
    EXPECT_DOUBLE_EQ(_tickets->Value(), 5.0);
    EXPECT_EQ(Text(Node("TicketsCount")), "Your tickets: 5");
}

// An advert turn uses one free spin, the countdown shows at once, and the advert is offered
// again while free spins are left.
TEST_F(SpinWheel, AnAdvertTurnUsesAFreeSpinAndStartsTheCountdown)
{
    auto* allowance = _spins->Controller();
    ASSERT_TRUE(allowance->CanTakeReward());
    // Taken before any spin is used, this number stands on both sides of the slash in the text:
    // the spins left and the full allowance.
    const int freeSpins = allowance->RewardsLeft();
    const double tickets = _tickets->Value();
    Open();
    EXPECT_EQ(Text(Node("Spins")), "Free spins: " + std::to_string(freeSpins) + "/" + std::to_string(freeSpins));
    EXPECT_FALSE(Shown(Node("Cooldown")));
    ASSERT_TRUE(CanWatch());
    Platform::GameObject* videos = UiTestHooks::Find("Screens/SpinWheelView/SpinWheel/WatchVideoRewardedWidget");
    ASSERT_NE(videos, nullptr);

    EXPECT_NE(UiTestHooks::Click(Node("Watch")), EClickResult::NotFound);
    // Covers the advert as well as the turn that follows it.
    _host->RunFor(20.0);
    EXPECT_EQ(_taken, 1);
    EXPECT_TRUE(videos->ActiveInHierarchy()) << "the video counted towards the watch-videos reward";
    EXPECT_EQ(allowance->RewardsLeft(), freeSpins - 1);
    // Not an exact match, because the prize itself may be a ticket.
    EXPECT_GE(_tickets->Value(), tickets) << "no ticket spent";
    EXPECT_TRUE(Shown(Node("Cooldown")));
    EXPECT_EQ(Text(Node("Spins")), "Free spins: " + std::to_string(freeSpins - 1) + "/" + std::to_string(freeSpins));
    ExpectPickedAtTop();
    // Whether another spin can be taken right away is the controller's decision; the button only
    // has to agree with it.
    EXPECT_EQ(CanWatch(), allowance->CanTakeReward());

    // Spending the rest leaves only the ticket spin.
    while (allowance->RewardsLeft() > 0)
    {
        // Also stops the loop: if the advert weren't offered, the taps would use no spin and the
        // count would never reach zero.
        ASSERT_TRUE(CanWatch());
        UiTestHooks::Click(Node("Watch"));
        _host->RunFor(20.0);
    }
    EXPECT_FALSE(CanWatch());
    EXPECT_EQ(_taken, freeSpins);
}

// The link's mark bounces and its wheel turns exactly while a spin is free; the mark goes back
// to its place when it stops.
TEST_F(SpinWheel, TheLinksMarkShowsWhileASpinIsFree)
{
    const std::string badge = std::string(kLink) + "/SpinWheelLinkBadge";
    auto* icon = UiTestHooks::Find(kLink)->GetComponent<Screens::Rewards::SpinWheelIcon>();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(_spins->Controller()->CanTakeReward());
    EXPECT_TRUE(Shown(badge));
    EXPECT_TRUE(icon->IsPlaying());
    auto* mark = UiTestHooks::Find(badge)->GetComponent<Screens::Rewards::NotifyIcon>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsBouncing());
    auto* rect = dynamic_cast<Platform::RectTransform*>(&mark->GetGameObject().GetTransform());
    ASSERT_NE(rect, nullptr);
    // The height the mark has to return to once the last free spin is gone.
    const float rest = rect->AnchoredPosition().y;

    Open();
    // Each pass watches one advert and waits for its turn to end before the next tap.
    while (_spins->Controller()->RewardsLeft() > 0)
    {
        UiTestHooks::Click(Node("Watch"));
        _host->RunFor(20.0);
    }
    EXPECT_FALSE(Shown(badge));
    EXPECT_FALSE(icon->IsPlaying());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, rest);
}

// The refill timer giving back a spin while none was left offers the advert again at once.
TEST(SpinWheelRefill, ASpinBackFromNoneOffersTheAdvert)
{
    Testing::HeadlessGame game;
    // A coarser step means fewer frames for the long wait until the refill.
    game.SetFrameStep(0.25);
    auto host = game.Boot();
    ASSERT_TRUE(host);
    host->RunFor(1.0);
    auto* spins = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
        Framework::ModulesManager::Get("SpinWheel"));
    ASSERT_NE(spins, nullptr);
    auto* allowance = spins->Controller();
    while (allowance->RewardsLeft() > 0)
    {
        // The spins are taken straight from the controller, without the wheel. A null reward ends
        // the test here, where the loop would otherwise go on with the count unchanged.
        ASSERT_NE(allowance->TakeReward(false, 1.0f), nullptr);
    }
    // Done after the spins are used up, so the screen opens with none left and the button starts
    // disabled.
    OpenTheSecondFloor(*host);
    ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
    host->RunFor(1.0);
    auto* object = UiTestHooks::Find(Node("Watch"));
    ASSERT_NE(object, nullptr);
    auto* watch = object->GetComponent<Screens::Store::WatchVideoButton>();
    EXPECT_FALSE(watch->Enabled());
    EXPECT_TRUE(Shown(Node("Cooldown")));
    EXPECT_NE(Text(Node("Cooldown")).find("Next free spin in"), std::string::npos);

    ASSERT_NE(allowance->RefreshTimer(), nullptr);
    // Waits one second past the time left, enough for one refill; the count must then be exactly
    // one.
    host->RunFor(allowance->RefreshTimer()->TimeLeft() + 1.0);
    EXPECT_EQ(allowance->RewardsLeft(), 1);
    // This is the same button that was disabled above. The screen isn't opened again, so the
    // button has to react to the refill by itself.
    EXPECT_TRUE(watch->Enabled());
    EXPECT_EQ(watch->AdKey(), "spinWheel");
}

} // namespace
