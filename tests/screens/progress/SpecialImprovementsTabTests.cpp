/*
 * Checks the upgrades tab from its plain calculations up to the running screen. Two parameterised
 * suites feed tables of values to FormatEffect and Rank, which need no game. The fixture's tests
 * boot the whole game, act on a row, an improvement or the boost, and read the nodes' text, terms
 * and active state back. Rows exist once the tab has been opened and its build has begun, so a
 * test that wants the finished tab calls OpenUpgrades before it uses Row or Panels.
 */
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/FilterTick.h"
#include "screens/progress/GlobalInfoPanel.h"
#include "screens/progress/ProgressTestGame.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/progress/SpecialImprovementsScreen.h"

#include <string>
#include <vector>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Progress::GlobalInfoPanel;
using Screens::Progress::SpecialImprovementPanel;
using Screens::Progress::SpecialImprovementsScreen;
using EEffect = SpecialImprovementPanel::EEffect;

// One row of the effect table: FormatEffect gets effect, current and level, and must give exactly
// text. The level matters beside the value, because at level 0 the value is ignored.
struct EffectCase
{
    const char* name;
    EEffect effect;
    double current;
    int level;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EffectCase. Without it a failure would print the row as raw bytes.
void PrintTo(const EffectCase& row, std::ostream* os)
{
    *os << row.name;
}

class SpecialImprovementEffect : public testing::TestWithParam<EffectCase>
{ };

TEST_P(SpecialImprovementEffect, ReadsAsTheRowShowsIt)
{
    const EffectCase& row = GetParam();
    EXPECT_EQ(SpecialImprovementPanel::FormatEffect(row.effect, row.current, row.level), row.text);
}

// Both Faster rows fit twice the shortfall from 1: 0.95 gives 2 * 5% = 10%, and 0.9375 gives 2 *
// 6.25% = 12.5%, which goes to the even 12 rather than 13. Cheaper takes the shortfall once, so
// 0.9 reads -10%. At level 0 a factor of 2.0 still reads x0 and a saving of 0.9 reads 0%, as
// nothing has been bought.
INSTANTIATE_TEST_SUITE_P(
    Progress, SpecialImprovementEffect,
    testing::Values(
        EffectCase{"FasterAtAFifth", EEffect::Faster, 0.95, 1, "+10%"},
        EffectCase{"FasterHalfRoundsToEven", EEffect::Faster, 0.9375, 2, "+12%"},
        EffectCase{"CheaperByATenth", EEffect::Cheaper, 0.9, 2, "-10%"},
        EffectCase{"FactorBeforeTheFirstLevel", EEffect::Factor, 2.0, 0, "x0"},
        EffectCase{"PercentBeforeTheFirstLevel", EEffect::Cheaper, 0.9, 0, "0%"},
        EffectCase{"Factor", EEffect::Factor, 2.5, 3, "x2.5"}));

// One row of the ranking table: the figures, then the zero-based positions expected for the
// highest and the lowest of them.
struct RankCase
{
    const char* name;
    std::vector<double> figures;
    int most;
    int least;
};

void PrintTo(const RankCase& row, std::ostream* os)
{
    *os << row.name;
}

class GlobalInfoRanking : public testing::TestWithParam<RankCase>
{ };

TEST_P(GlobalInfoRanking, PicksTheMostAndLeastProfitable)
{
    // -1 is no valid position, so a Rank that left an output unwritten would fail against any row.
    int most = -1;
    int least = -1;
    GlobalInfoPanel::Rank(GetParam().figures, most, least);
    EXPECT_EQ(most, GetParam().most);
    EXPECT_EQ(least, GetParam().least);
}

// A figure of zero takes part like the others, so in {0, 4, 9, 2} the least is position 0, not the
// 2 at position 3. Equal figures go to the earlier one: {3, 7, 7, 3} gives 1 and 0. When all are
// equal, both answers are position 0.
INSTANTIATE_TEST_SUITE_P(
    Progress, GlobalInfoRanking,
    testing::Values(
        RankCase{"FirstEarnsNothing", {0.0, 4.0, 9.0, 2.0}, 2, 0},
        RankCase{"EarlierWinsTies", {3.0, 7.0, 7.0, 3.0}, 1, 0}, RankCase{"Ordered", {5.0, 2.0, 8.0}, 2, 1},
        RankCase{"NothingEarns", {0.0, 0.0}, 0, 0}));

class SpecialImprovementsTab : public Testing::ProgressTestGame
{
protected:
    // Looked up afresh on each call and null while the tab has no view, which the test that hides
    // the tab relies on.
    static SpecialImprovementsScreen* Screen()
    {
        Game::ScreenView* view = Game::ScreenView::Find("SpecialImprovementsTab");
        return view != nullptr ? view->ScreenAs<SpecialImprovementsScreen>() : nullptr;
    }

    static Economy::SpecialImprovements::SpecialImprovementsController& Improvements()
    {
        return *Module<Economy::SpecialImprovements::SpecialImprovementsModule>("SpecialImprovements")->Controller();
    }

    // Needs an open tab with a row at this index. The tests pass 0; since the rows share their
    // names, a later row is better read from its own object, as the description test does.
    static std::string Row(size_t index, const std::string& child)
    {
        Platform::GameObject& row = Screen()->Panels()[index]->GetGameObject();
        return UiTestHooks::PathOf(row) + "/" + child;
    }

    // The second that OpenTab runs is long enough for the rows to be built, and IsBuilt confirms
    // it before a test counts or reads them.
    void OpenUpgrades()
    {
        OpenTab("SpecialImprovements", 1.0);
        ASSERT_NE(Screen(), nullptr);
        ASSERT_TRUE(Screen()->IsBuilt());
    }
};

TEST_F(SpecialImprovementsTab, UpgradesARowForPearlsOrOffersPearls)
{
    OpenUpgrades();
    ASSERT_EQ(Screen()->Panels().size(), Improvements().SpecialImprovements().size());
    SpecialImprovementPanel* first = Screen()->Panels()[0];
    Economy::SpecialImprovements::SpecialImprovement& improvement = *first->Improvement();
    ASSERT_EQ(improvement.Level(), 0);
    EXPECT_EQ(UiTestHooks::Read(Row(0, "Header/Level"))->term, "SpecialImprovement_Level_0");
    const double cost = improvement.NextLevelUpgradeCost();
    std::vector<double> paid;
    // Declared after paid, so the subscription is destroyed before the vector that its callback
    // writes to.
    auto sub = SpecialImprovementPanel::OnPurchase().Subscribe(
        [&paid](Economy::SpecialImprovements::SpecialImprovement&, double price) { paid.push_back(price); });

    // Short of pearls: the offer of pearls opens and nothing changes.
    SetCurrency("Pearls", cost - 1.0);
    first->Upgrade();
    _host->RunFor(0.6);
    EXPECT_TRUE(IsOpen("NoHardCurrency"));
    EXPECT_EQ(improvement.Level(), 0);
    EXPECT_TRUE(paid.empty());
    Game::ScreenView::Find("NoHardCurrency")->Hide();
    _host->RunFor(0.6);

    // Five pearls above the price, so exactly 5 must be left. A wrong price or a second payment
    // would show in the balance and in paid.
    SetCurrency("Pearls", cost + 5.0);
    first->Upgrade();
    _host->Step();
    EXPECT_EQ(improvement.Level(), 1);
    EXPECT_NEAR(Currency("Pearls").Value(), 5.0, 1e-9);
    EXPECT_EQ(paid, std::vector<double>{cost});
    EXPECT_EQ(UiTestHooks::Read(Row(0, "Header/Level"))->term, "SpecialImprovement_Level");
    // The level term changes with the first purchase: level 0 has a term of its own, and from
    // level 1 the number travels in the LEVEL parameter.
    EXPECT_EQ(UiTestHooks::Read(Row(0, "Header/Level"))->parameters.at("LEVEL"), "1");
    EXPECT_EQ(
        UiTestHooks::Read(Row(0, "Effect"))->text,
        SpecialImprovementPanel::EffectText(improvement.MechanicController(), 1));
}

// A multiplier's levels add up: the description names the whole multiplier the next level
// leaves, as the row's effect shows it once bought (not the level's share, cut to a whole number).
TEST_F(SpecialImprovementsTab, ADescriptionNamesTheMultiplierTheNextLevelLeaves)
{
    // beforeFirst is the multiplier described at level 0, and the effect shown once level 1 is
    // bought; afterFirst is what the description then promises for level 2. Night Shift goes from
    // 1.5 to 1.5 + 0.5 = 2, Bigger Catch from 2 to 2 + 3 = 5.
    struct Step
    {
        const char* key;
        const char* beforeFirst;
        const char* afterFirst;
    };

    // Night Shift's shares are 1.5, then 0.5 a level; Bigger Catch's are 1 + the level.
    const std::vector<Step> steps{{"NightShift", "1.5", "2"}, {"BiggerCatch", "2", "5"}};
    OpenUpgrades();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.key);
        SpecialImprovementPanel* panel = nullptr;
        for (SpecialImprovementPanel* candidate : Screen()->Panels())
        {
            panel = candidate->Improvement()->Model().Key() == step.key ? candidate : panel;
        }
        ASSERT_NE(panel, nullptr);
        // The rows share their names, so their parts are read below the row itself.
        auto part = [panel](const char* name) {
            for (Platform::Transform* child : panel->GetGameObject().GetTransform().Children())
            {
                if (child->GetGameObject().Name() == name)
                {
                    return UiTestHooks::ReadNode(child->GetGameObject());
                }
            }
            // A missing part gives an empty state, so the comparison that follows fails instead of
            // a null being read.
            return Platform::UI::NodeState{};
        };
        EXPECT_EQ(part("Description").parameters["MULTIPLIER"], step.beforeFirst);
        SetCurrency("Pearls", panel->Improvement()->NextLevelUpgradeCost());
        panel->Upgrade();
        _host->Step();
        ASSERT_EQ(panel->Improvement()->Level(), 1);
        EXPECT_EQ(part("Effect").text, std::string("x") + step.beforeFirst);
        EXPECT_EQ(part("Description").parameters["MULTIPLIER"], step.afterFirst);
    }
}

TEST_F(SpecialImprovementsTab, ARowAtItsMaximumShowsTheMarkInsteadOfTheButton)
{
    Economy::SpecialImprovements::SpecialImprovement& improvement = *Improvements().SpecialImprovements()[0];
    // Levelled directly, without pearls, and before the tab opens, so that the row is built from
    // an improvement already at its maximum.
    while (improvement.Level() < improvement.Model().MaxLevel())
    {
        improvement.LevelUp();
    }
    OpenUpgrades();
    EXPECT_FALSE(UiTestHooks::Read(Row(0, "Upgrade"))->active);
    EXPECT_TRUE(UiTestHooks::Read(Row(0, "MaxMark"))->active);
    EXPECT_TRUE(UiTestHooks::Read(Row(0, "Bar/BarDone"))->active);
    EXPECT_FALSE(UiTestHooks::Read(Row(0, "Bar/BarFill"))->active);
    EXPECT_EQ(UiTestHooks::Read(Row(0, "Header/Level"))->term, "SpecialImprovement_Level_Max");
}

TEST_F(SpecialImprovementsTab, HidingMidBuildStopsTheRows)
{
    // ShowTab is called directly because OpenTab would run a whole second and let the build
    // finish. The loop stops at the first frame that has a row, and the limit of 60 makes a build
    // that never starts fail rather than hang.
    Screens::Menu::MenuView::Current()->ShowTab("SpecialImprovements");
    for (int frame = 0; frame < 60 && (Screen() == nullptr || Screen()->Panels().empty()); frame++)
    {
        _host->Step();
    }
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->IsBuilt());
    CloseMenu();
    // A second after hiding, the view must be gone even though its rows were still being added
    // when the menu closed.
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(SpecialImprovementsTab, TheTowersFiguresFollowTheTicksAndTheBoost)
{
    _host->RunFor(2.0);
    // The floor is bought with a real tap so that the first figure is above zero; multiplying
    // zeros by the boost would prove nothing.
    ASSERT_TRUE(Tap("Floor0_Guppies/ClosedPanel/BuyButton"));
    _host->RunFor(1.5);
    OpenUpgrades();
    GlobalInfoPanel* info = Screen()->InfoPanel();
    ASSERT_NE(info, nullptr);
    const std::string panel = UiTestHooks::PathOf(info->GetGameObject());
    auto* generators = Module<Economy::Generators::GeneratorsModule>("Generators");
    const float maxOffline = generators->Offline()->MaxOfflineTime();
    // Adding 0.5 before the cast rounds to the nearest hour: 5400 seconds is 1.5 hours, and 1.5 +
    // 0.5 gives 2.
    EXPECT_EQ(
        UiTestHooks::Read(panel + "/Offline/OfflineLabel")->parameters.at("OFFLINE_HOURS"),
        std::to_string(static_cast<int>(maxOffline / 3600.0f + 0.5f)));

    auto* boost = Module<Economy::Boost::TemporaryBoostModule>("TemporaryBoost")->Controller();
    ASSERT_FALSE(boost->IsBoostActive());
    const std::vector<double> figures = info->Figures();
    ASSERT_GT(figures.at(0), 0.0) << "the guppies earn";
    auto tick = [&panel](const char* name) {
        return UiTestHooks::Find(panel + "/" + name)->GetComponent<Screens::Offers::FilterTick>();
    };
    tick("BoostTick")->SwitchSelected();
    EXPECT_EQ(info->Figures(), figures) << "no boost to take out";
    tick("BoostTick")->SwitchSelected();

    // No frame runs between adding the boost and the last reading, so it cannot run out midway,
    // and Figures has to reflect boost and ticks at once.
    boost->AddActiveBoost(60.0f);
    ASSERT_TRUE(boost->IsBoostActive());
    const double factor = boost->PowerMultiplier();
    for (size_t i = 0; i < figures.size(); i++)
    {
        EXPECT_DOUBLE_EQ(info->Figures()[i], figures[i] * factor);
    }
    // Every tick off and on again gives the figures back.
    for (const char* name : {"BoostTick", "PrestigeTick", "GeneralTick", "SpecialTick"})
    {
        tick(name)->SwitchSelected();
    }
    for (const char* name : {"BoostTick", "PrestigeTick", "GeneralTick", "SpecialTick"})
    {
        tick(name)->SwitchSelected();
    }
    for (size_t i = 0; i < figures.size(); i++)
    {
        // The tolerance grows with the figure, and the 1 keeps it above zero for a floor that
        // earns nothing. The boost is still active and its tick is on again, so the factor stays
        // in the expected value.
        EXPECT_NEAR(info->Figures()[i], figures[i] * factor, 1e-9 * (1.0 + figures[i]));
    }
}

} // namespace
