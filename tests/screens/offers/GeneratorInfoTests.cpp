#include "app/GameHost.h"
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/FilterTick.h"
#include "screens/offers/GeneratorInfoScreen.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Offers::GeneratorInfoScreen;

constexpr const char* kPanel = "Screens/GeneratorInfoView/GeneratorInfo/Panel";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

std::string Text(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() ? node->text : std::string("<missing>");
}

std::string Parameter(const std::string& path, const std::string& name)
{
    const auto node = UiTestHooks::Read(path);
    if (!node.has_value())
    {
        return "<missing>";
    }
    const auto found = node->parameters.find(name);
    return found != node->parameters.end() ? found->second : std::string("<none>");
}

/// The live tiles of a fish list.
int Tiles(const std::string& container)
{
    Platform::GameObject* object = UiTestHooks::Find(Node(container));
    int count = 0;
    for (Platform::Transform* child :
         object != nullptr ? object->GetTransform().Children() : std::vector<Platform::Transform*>{})
    {
        count += child->GetGameObject().IsAlive() && child->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return count;
}

struct MilestoneCase
{
    const char* name;
    uint32_t level;
    uint32_t last;
    uint32_t next;
    float progress;
    bool completed;
};

void PrintTo(const MilestoneCase& row, std::ostream* os)
{
    *os << row.name;
}

class GeneratorInfoMilestone : public testing::TestWithParam<MilestoneCase>
{ };

TEST_P(GeneratorInfoMilestone, FillsTheBarTowardsTheNextMilestone)
{
    const MilestoneCase& row = GetParam();
    GeneratorInfoScreen::Milestone milestone;
    milestone.level = row.next;
    milestone.last = row.last;
    bool completed = false;
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::MilestoneProgress(row.level, milestone, completed), row.progress);
    EXPECT_EQ(completed, row.completed);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, GeneratorInfoMilestone,
    testing::Values(
        MilestoneCase{"Halfway", 37, 25, 50, 0.5f, false}, MilestoneCase{"JustBelowIsComplete", 49, 25, 50, 1.0f, true},
        MilestoneCase{"FromTheStart", 0, 0, 10, 0.0f, false},
        MilestoneCase{"NextLevelIsComplete", 9, 0, 10, 1.0f, true}));

TEST(GeneratorInfoLayout, FishListsAndTheirImprovements)
{
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(7, 4, 216.0f), 432.0f);
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(11, 5, 180.0f), 540.0f);
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(0, 4, 216.0f), 0.0f);
    EXPECT_EQ(GeneratorInfoScreen::FishImprovementIndex(0, 3, 5), -1) << "the floor's own fish";
    EXPECT_EQ(GeneratorInfoScreen::FishImprovementIndex(2, 3, 5), 9);
}

class GeneratorInfo : public testing::Test
{
protected:
    void SetUp() override
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(3.0);
        ASSERT_TRUE(Tap("Floor0_Guppies/ClosedPanel/BuyButton"));
        _host->RunFor(1.5);
        Guppies().SetLevel(30);
        _host->RunFor(1.0);
    }

    /// A real tap on the centre of a node, as a player's finger.
    bool Tap(const std::string& path)
    {
        const auto node = UiTestHooks::Read(path);
        if (!node || !node->active)
        {
            return false;
        }
        const Platform::Vector2 centre{node->rect.x + node->rect.w * 0.5f, node->rect.y + node->rect.h * 0.5f};
        auto& input = _host->GetEngine().GetInput();
        input.InjectPointerDown(0, centre);
        _host->Step();
        input.InjectPointerUp(0, centre);
        _host->Step();
        return true;
    }

    static Economy::Generators::Generator& Guppies()
    {
        auto* module =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        return *module->Controller()->Generators()[0];
    }

    GeneratorInfoScreen* OpenFromTheFloor()
    {
        EXPECT_TRUE(Tap("Floor0_Guppies/OpenedPanel/IconBack"));
        _host->RunFor(0.6);
        Game::ScreenView* view = Game::ScreenView::Find("GeneratorInfo");
        return view != nullptr && view->IsVisible() ? view->ScreenAs<GeneratorInfoScreen>() : nullptr;
    }

    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
};

TEST_F(GeneratorInfo, TheFloorsIconOpensItsFiguresMilestoneAndFishesOnce)
{
    GeneratorInfoScreen* popup = OpenFromTheFloor();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::GeneratorInfo);
    EXPECT_TRUE(Game::ViewManager::IsCameraLocked());
    const auto& guppies = Guppies();
    EXPECT_EQ(UiTestHooks::Read(Node("Ribbon/Title"))->term, "Generator_Guppies_Name");
    EXPECT_EQ(Text(Node("IconBack/LevelBadge/Level")), "30");
    EXPECT_EQ(Text(Node("IncomeValue")), Framework::BigNumbersHelper::FormatWithSuffix(guppies.Power(), true));
    EXPECT_EQ(Text(Node("CostValue")), Framework::BigNumbersHelper::FormatWithSuffix(guppies.UpgradeCost(), true));
    // Past the milestone of 25, the next one is the income milestone of 50.
    EXPECT_EQ(UiTestHooks::Read(Node("Milestone"))->term, GeneratorInfoScreen::kPowerMilestoneTerm);
    EXPECT_EQ(Parameter(Node("Milestone"), "LEVEL"), "50");
    EXPECT_NEAR(UiTestHooks::Read(Node("LevelBar"))->value.value_or(-1.0f), 5.0f / 24.0f, 0.001f);
    const int fishes = Tiles("Fishes");
    EXPECT_EQ(fishes, static_cast<int>(guppies.Model().GeneralImprovesFishes().size()));
    const int special = Tiles("SpecialFishes");

    // A second tap while it is open, and a second set-up, leave one set of tiles.
    auto* panel = _host->GetEngine().FindObjectOfType<Game::OpenedGeneratorPanel>();
    ASSERT_NE(panel, nullptr);
    panel->ShowGeneratorInfo();
    popup->SetGenerator(Guppies());
    _host->RunFor(0.1);
    EXPECT_EQ(Tiles("Fishes"), fishes);
    EXPECT_EQ(Tiles("SpecialFishes"), special);
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 1u);

    popup->Hide();
    _host->RunFor(0.6);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    EXPECT_FALSE(Game::ViewManager::IsCameraLocked());
    EXPECT_NE(OpenFromTheFloor(), nullptr) << "and it opens again";
}

TEST_F(GeneratorInfo, TicksTakeTheBoostOutAndBackAndABoostThatStartsCountsOnlyWhenTicked)
{
    GeneratorInfoScreen* popup = OpenFromTheFloor();
    ASSERT_NE(popup, nullptr);
    const double income = popup->ShownIncome();
    auto* boostModule =
        dynamic_cast<Economy::Boost::TemporaryBoostModule*>(Framework::ModulesManager::Get("TemporaryBoost"));
    ASSERT_NE(boostModule, nullptr);
    Economy::Boost::TemporaryBoostController& boost = *boostModule->Controller();
    ASSERT_FALSE(boost.IsBoostActive());
    const double factor = boost.PowerMultiplier();
    ASSERT_GT(factor, 1.0);

    auto* boostTick = UiTestHooks::Find(Node("BoostTick"))->GetComponent<Screens::Offers::FilterTick>();
    boostTick->SwitchSelected();
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income) << "no boost to take out";
    boost.AddActiveBoost(60.0f);
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income) << "an unticked boost is not counted";
    boostTick->SwitchSelected();
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income * factor);
    EXPECT_EQ(
        Parameter(Node("BoostTick/BoostTickLabel"), "MULTIPLIER"),
        Framework::BigNumbersHelper::FormatNumber(factor, "F0"));

    // Every tick off and on again gives the figures back.
    const double boosted = popup->ShownIncome();
    const float rate = popup->ShownRate();
    for (const char* tick : {"BoostTick", "PrestigeTick", "ImprovementsTick", "SpecialTick"})
    {
        UiTestHooks::Find(Node(tick))->GetComponent<Screens::Offers::FilterTick>()->SwitchSelected();
    }
    EXPECT_FALSE(UiTestHooks::Read(Node("BoostTick/BoostTickBox/BoostTickMark"))->active);
    for (const char* tick : {"BoostTick", "PrestigeTick", "ImprovementsTick", "SpecialTick"})
    {
        UiTestHooks::Find(Node(tick))->GetComponent<Screens::Offers::FilterTick>()->SwitchSelected();
    }
    EXPECT_NEAR(popup->ShownIncome(), boosted, boosted * 1e-9);
    EXPECT_FLOAT_EQ(popup->ShownRate(), rate);
}

} // namespace
