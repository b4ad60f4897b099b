/*
 * Tests the floor information popup and the fish popup above it, from pure layout arithmetic up to
 * real taps in a headless game. The arithmetic tests call static functions and need no game; the
 * others use a fixture that boots one, buys the first floor and sets it to level 30. From there a
 * tap on the floor's icon opens the popup, and the checks compare scene nodes, read by path, with
 * figures taken from the live modules. Time moves only when the host runs, so a check on an
 * animated change follows a short run.
 */
#include "app/GameHost.h"
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/FilterTick.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/offers/FishPanels.h"
#include "screens/offers/GeneratorInfoScreen.h"
#include "screens/offers/NumberTexts.h"
#include "support/HeadlessGame.h"
#include "toolkit/buttons/StylePreset.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Offers::GeneratorInfoScreen;

constexpr const char* kPanel = "Screens/GeneratorInfoView/GeneratorInfo/Panel";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

// An absent node gives a marker text, so the failed comparison itself says that the node was not
// there.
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
    // Without a container the loop runs over an empty vector and the count is 0. The conditional
    // yields a temporary, which the range-for keeps alive until the loop ends.
    for (Platform::Transform* child :
         object != nullptr ? object->GetTransform().Children() : std::vector<Platform::Transform*>{})
    {
        // Children that are dead or switched off are left out, so the count is of the tiles in use
        // and not of everything under the container.
        count += child->GetGameObject().IsAlive() && child->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return count;
}

// One row of the milestone table: a level between the last and the next milestone, with the bar's
// fill and the completed flag expected for it.
struct MilestoneCase
{
    const char* name;
    uint32_t level;
    uint32_t last;
    uint32_t next;
    float progress;
    bool completed;
};

// googletest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MilestoneCase& row, std::ostream* os)
{
    *os << row.name;
}

class GeneratorInfoMilestone : public testing::TestWithParam<MilestoneCase>
{ };

// The flag comes back through a reference parameter. It starts as false, so a row that expects
// true proves that the function sets it.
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

// The expected values fit (level - last) / (next - last - 1): level 37 between 25 and 50 gives 12
// / 24 = 0.5, and level 49 gives 24 / 24 = 1. The bar is therefore full one level before the
// milestone, which is also where completed turns true.
INSTANTIATE_TEST_SUITE_P(
    Offers, GeneratorInfoMilestone,
    testing::Values(
        MilestoneCase{"Halfway", 37, 25, 50, 0.5f, false}, MilestoneCase{"JustBelowIsComplete", 49, 25, 50, 1.0f, true},
        MilestoneCase{"FromTheStart", 0, 0, 10, 0.0f, false},
        MilestoneCase{"NextLevelIsComplete", 9, 0, 10, 1.0f, true}));

TEST(GeneratorInfoLayout, FishListsAndTheirImprovements)
{
    // Rows are rounded up: 7 fishes in 4 columns need 2 rows, 2 * 216 = 432, and 11 in 5 columns
    // need 3 rows, 3 * 180 = 540. An empty list takes no height.
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(7, 4, 216.0f), 432.0f);
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(11, 5, 180.0f), 540.0f);
    EXPECT_FLOAT_EQ(GeneratorInfoScreen::ListHeight(0, 4, 216.0f), 0.0f);
    // The arguments are the fish's place in the list, the floor's index and the number of floors.
    // Place 0 has no improvement behind it, hence -1. The 9 below fits (2 - 1) * (5 + 1) + 3: each
    // round holds one improvement per floor plus one for all floors.
    EXPECT_EQ(GeneratorInfoScreen::FishImprovementIndex(0, 3, 5), -1) << "the floor's own fish";
    EXPECT_EQ(GeneratorInfoScreen::FishImprovementIndex(2, 3, 5), 9);
}

// Starts each test with the first floor bought and at level 30. The tests use live objects of this
// game, so what they hold is good only while _host exists.
class GeneratorInfo : public testing::Test
{
protected:
    // A fatal failure in here makes googletest skip the test body, so the tests can rely on a
    // booted game and an opened first floor.
    void SetUp() override
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(3.0);
        ASSERT_TRUE(Tap("Floor0_Guppies/ClosedPanel/BuyButton"));
        _host->RunFor(1.5);
        // Level 30 lies past the milestone of 25 and short of 50, and the figures expected in the
        // first popup test are worked out from it.
        Guppies().SetLevel(30);
        _host->RunFor(1.0);
    }

    /// A real tap on the centre of a node, as a player's finger.
    bool Tap(const std::string& path) { return Testing::HeadlessGame::Tap(*_host, path); }

    // Looks the module up on each call and returns the running game's own first generator, so a
    // change made through it is a change to the game.
    static Economy::Generators::Generator& Guppies()
    {
        auto* module =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        return *module->Controller()->Generators()[0];
    }

    /// A real tap on the centre of an object.
    bool Tap(Platform::GameObject& object) { return Tap(UiTestHooks::PathOf(object)); }

    /// The tiles of a fish list, in their order.
    static std::vector<Platform::GameObject*> TileObjects(const std::string& container)
    {
        std::vector<Platform::GameObject*> tiles;
        if (Platform::GameObject* object = UiTestHooks::Find(Node(container)))
        {
            for (Platform::Transform* child : object->GetTransform().Children())
            {
                // The same filter as in Tiles(), so the size of this list agrees with the count
                // given there.
                if (child->GetGameObject().IsAlive() && child->GetGameObject().ActiveSelf())
                {
                    tiles.push_back(&child->GetGameObject());
                }
            }
        }
        return tiles;
    }

    // A view that exists but is not visible counts as no popup, so null means closed as well as
    // not found.
    static Screens::Offers::FishInfoScreen* FishPopup()
    {
        Game::ScreenView* view = Game::ScreenView::Find(Screens::Offers::FishInfoScreen::kAssetKey);
        return view != nullptr && view->IsVisible() ? view->ScreenAs<Screens::Offers::FishInfoScreen>() : nullptr;
    }

    // Takes a path below the fish popup's panel and reads it afresh, so the state returned is a
    // snapshot of that moment; read again after running the host.
    static std::optional<Platform::UI::NodeState> Fish(const std::string& child)
    {
        return UiTestHooks::Read("Screens/FishInfoView/FishInfo/Panel/" + child);
    }

    // Uses EXPECT for the tap because googletest's ASSERT macros need a function that returns
    // void. The run of 0.6 s gives the popup time to open, and a null result leaves the caller to
    // stop the test.
    GeneratorInfoScreen* OpenFromTheFloor()
    {
        EXPECT_TRUE(Tap("Floor0_Guppies/OpenedPanel/IconBack"));
        _host->RunFor(0.6);
        Game::ScreenView* view = Game::ScreenView::Find("GeneratorInfo");
        return view != nullptr && view->IsVisible() ? view->ScreenAs<GeneratorInfoScreen>() : nullptr;
    }

    // Declared before _host so that it is destroyed after it: the host is booted from this object.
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
    // Level 30 between 25 and 50 gives (30 - 25) / (50 - 25 - 1) = 5 / 24, about 0.208. A bar
    // without a value reads as -1 and fails.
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
    // Counts the open screens, so a second request that pushed the popup again would show up as 2
    // even with the tiles unchanged.
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 1u);

    // Closing has to empty the screen stack and also release the camera lock taken on opening;
    // opening it once more shows that nothing is left in the way.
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
    // With a factor of 1 the boosted and the plain income would be equal, and the comparisons
    // below would prove nothing.
    ASSERT_GT(factor, 1.0);

    auto* boostTick = UiTestHooks::Find(Node("BoostTick"))->GetComponent<Screens::Offers::FilterTick>();
    // The tick starts selected, so this first switch clears it. The boost is then added while it
    // is clear, and the shown income must stay where it was.
    boostTick->SwitchSelected();
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income) << "no boost to take out";
    boost.AddActiveBoost(60.0f);
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income) << "an unticked boost is not counted";
    // Selecting the tick again brings in the boost that is already running. No frame runs in
    // between, so the popup has to recalculate within the call.
    boostTick->SwitchSelected();
    EXPECT_DOUBLE_EQ(popup->ShownIncome(), income * factor);
    EXPECT_EQ(
        Parameter(Node("BoostTick/BoostTickLabel"), "MULTIPLIER"),
        Framework::BigNumbersHelper::FormatNumber(factor, "F0"));

    // Every tick off and on again gives the figures back.
    const double boosted = popup->ShownIncome();
    const float rate = popup->ShownRate();
    // Four switches clear all the ticks and the second loop sets them again. The mark checked in
    // between proves that the first loop did change the state, without which the round trip would
    // pass trivially.
    for (const char* tick : {"BoostTick", "PrestigeTick", "ImprovementsTick", "SpecialTick"})
    {
        UiTestHooks::Find(Node(tick))->GetComponent<Screens::Offers::FilterTick>()->SwitchSelected();
    }
    EXPECT_FALSE(UiTestHooks::Read(Node("BoostTick/BoostTickBox/BoostTickMark"))->active);
    for (const char* tick : {"BoostTick", "PrestigeTick", "ImprovementsTick", "SpecialTick"})
    {
        UiTestHooks::Find(Node(tick))->GetComponent<Screens::Offers::FilterTick>()->SwitchSelected();
    }
    // The tolerance is relative, one part in a billion: an income of 1000 may differ by 0.000001.
    // It leaves room for rounding in the doubles on the way out and back.
    EXPECT_NEAR(popup->ShownIncome(), boosted, boosted * 1e-9);
    EXPECT_FLOAT_EQ(popup->ShownRate(), rate);
}

TEST_F(GeneratorInfo, AnOwnedFishsTileOpensTheFishPopupAboveItAndALockedOneDoesNot)
{
    auto* sunny = _host->GetEngine().GetResources().Load<Game::SpecialFishModel>("SunnyGuppy");
    ASSERT_NE(sunny, nullptr);
    // Set before the popup opens, so that its list is built with this fish already owned. The tile
    // is later expected to hold this very object, which is why the comparison there is by pointer.
    sunny->Setup(true);
    ASSERT_NE(OpenFromTheFloor(), nullptr);

    // The floor's own first fish comes with it: nothing to describe but the fish.
    const std::vector<Platform::GameObject*> fishes = TileObjects("Fishes");
    ASSERT_GE(fishes.size(), 2u);
    auto* second = fishes[1]->GetComponent<Screens::Offers::GeneralImprovementFishPanel>();
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->Unlocked()) << "no improvement bought yet";
    EXPECT_FALSE(UiTestHooks::Read(UiTestHooks::PathOf(*fishes[1]) + "/Info")->active);
    // The tap itself must land, so that the missing popup below is due to the locked fish and not
    // to a tap that hit nothing.
    ASSERT_TRUE(Tap(*fishes[1]));
    _host->RunFor(0.6);
    EXPECT_EQ(FishPopup(), nullptr) << "a locked fish tells nothing";

    ASSERT_TRUE(Tap(*fishes[0]));
    _host->RunFor(0.6);
    ASSERT_NE(FishPopup(), nullptr);
    EXPECT_EQ(Fish("Ribbon/Name")->term, "Fish_GuppiesFish1_Name");
    // The term is the key of the text and the text is what is displayed; if the two were equal,
    // the key would be showing untranslated.
    EXPECT_NE(Fish("Ribbon/Name")->text, "Fish_GuppiesFish1_Name") << "its name in words";
    EXPECT_EQ(Fish("MechanicPanel/MechanicDescription")->term, Screens::Offers::FishInfoScreen::kEmptyDescriptionTerm);
    EXPECT_FALSE(Fish("MechanicPanel/MechanicIcon")->active);
    EXPECT_EQ(Fish("PicturePanel/GeneratorIcon")->sprite, "GuppiesIcon");
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 2u) << "above the floor's popup";
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::FishInfo);

    // A special fish shown while it is open fills it again, in its rarity's colours.
    const std::vector<Platform::GameObject*> special = TileObjects("SpecialFishes");
    ASSERT_FALSE(special.empty());
    auto* tile = special[0]->GetComponent<Screens::Offers::SpecialFishPanel>();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->Fish(), sunny);
    // Called on the tile directly while the fish popup is already open. The stack must stay at 2,
    // the floor's popup and this one, with the contents replaced.
    tile->ShowFishInfo();
    _host->RunFor(0.6);
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 2u) << "pushed once";
    EXPECT_EQ(Fish("Ribbon/Name")->term, "Fish_SunnyGuppy_Name");
    EXPECT_EQ(Fish("Header/Rarity")->term, "Rarity_CommonRarity_Name");
    EXPECT_EQ(Fish("SentencePanel/Sentence")->term, "Fish_SunnyGuppy_Sentence");
    EXPECT_EQ(Fish("MechanicPanel/MechanicDescription")->term, "FishMechanic_ImproveGeneratorsIncome_Description");
    // Reading with at() makes an absent parameter throw, which fails the test instead of comparing
    // an empty text.
    EXPECT_EQ(Fish("MechanicPanel/MechanicDescription")->parameters.at("IMPROVE_VALUE"), "1.1");
    EXPECT_EQ(Fish("PicturePanel/Picture")->sprite, "SunnyGuppyIcon_Large");
    const auto* style = _host->GetEngine().GetResources().Load<Toolkit::StylePreset>("CommonRarityStyle");
    ASSERT_NE(style, nullptr);
    const Platform::Render::Color header =
        UiTestHooks::Find("Screens/FishInfoView/FishInfo/Panel/Header")->GetComponent<Platform::UI::Graphic>()->Color();
    EXPECT_EQ(header, style->InnerPanelColor());

    // The fish an improvement brings says what the improvement gives; the template's look is back.
    auto* improvements = dynamic_cast<Economy::Improvements::GeneralImprovementsModule*>(
        Framework::ModulesManager::Get("GeneralImprovements"));
    ASSERT_NE(improvements, nullptr);
    const int generators = static_cast<int>(Guppies().Context()->Controller()->Generators().size());
    // The second fish of floor 0. By the arithmetic that fits the layout test this is (1 - 1) *
    // (generators + 1) + 0 = 0, the first improvement.
    const int index = GeneratorInfoScreen::FishImprovementIndex(1, 0, generators);
    const Economy::Improvements::Improvement improvement(*improvements, index);
    ASSERT_TRUE(Screens::Offers::FishInfoScreen::Show(*Guppies().Model().GeneralImprovesFishes()[1], Guppies(), index));
    _host->RunFor(0.1);
    EXPECT_EQ(Fish("Ribbon/Name")->term, "Fish_GuppiesFish2_Name");
    EXPECT_EQ(Fish("MechanicPanel/MechanicDescription")->parameters.at("GENERATOR"), "Guppy Tank");
    EXPECT_EQ(
        Fish("MechanicPanel/MechanicDescription")->parameters.at("MULTIPLIER"),
        Screens::Offers::GeneralNumber(improvement.PowerMultiplier()));
    EXPECT_FALSE(Fish("Header")->active) << "no rarity for a fish of a floor";
    // The header kept its object and was coloured for the rarity before, so hiding it is not
    // enough: the colour must be gone too, or it would carry over to the next fish.
    EXPECT_NE(
        UiTestHooks::Find("Screens/FishInfoView/FishInfo/Panel/Header")->GetComponent<Platform::UI::Graphic>()->Color(),
        style->InnerPanelColor());

    // The improvement of every floor.
    const Economy::Improvements::Improvement all(*improvements, generators);
    ASSERT_EQ(all.Target(), nullptr);
    ASSERT_TRUE(Screens::Offers::FishInfoScreen::Show(all));
    _host->RunFor(0.1);
    EXPECT_EQ(Fish("Ribbon/Name")->term, "Improves_AllGenerators_Title");
    EXPECT_TRUE(Fish("PicturePanel/GlobalMultiplier")->active);
    EXPECT_EQ(
        Fish("PicturePanel/GlobalMultiplier")->text,
        "x" + Framework::BigNumbersHelper::FormatNumber(all.PowerMultiplier(), "F0"));
    EXPECT_FALSE(Fish("PicturePanel/GeneratorIcon")->active);
    EXPECT_EQ(Fish("SentencePanel/Sentence")->term, "GlobalImprove_Sentence");

    // The back key closes the fish popup only.
    _host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
    _host->RunFor(0.6);
    EXPECT_EQ(FishPopup(), nullptr);
    EXPECT_NE(Game::ScreenView::Find("GeneratorInfo")->ScreenAs<GeneratorInfoScreen>(), nullptr);
    EXPECT_EQ(Game::ViewManager::CurrentScreens().size(), 1u);
}

TEST_F(GeneratorInfo, ASpecialFishTileLooksOwnedOnlyWhenOwnedOrShownAsOwned)
{
    auto* sunny = _host->GetEngine().GetResources().Load<Game::SpecialFishModel>("SunnyGuppy");
    ASSERT_NE(sunny, nullptr);
    sunny->Setup(false);
    ASSERT_NE(OpenFromTheFloor(), nullptr);
    const std::vector<Platform::GameObject*> special = TileObjects("SpecialFishes");
    ASSERT_FALSE(special.empty());
    auto* tile = special[0]->GetComponent<Screens::Offers::SpecialFishPanel>();
    ASSERT_NE(tile, nullptr);
    const std::string path = UiTestHooks::PathOf(*special[0]);

    // The first three fields are the input and the last two the expected look. In the rows below,
    // looksOwned is owned or forceUnlocked, and button is looksOwned without forceHideButton.
    struct Case
    {
        bool owned;
        bool forceUnlocked;
        bool forceHideButton;
        bool looksOwned;
        bool button;
    };

    // The last row, for example, is a fish not owned but forced unlocked with its button hidden:
    // the icon is in full colour, yet there is no info button and the tile is disabled.
    for (const Case& c :
         {Case{false, false, false, false, false},
          Case{true, false, false, true, true},
          Case{false, true, false, true, true},
          Case{false, true, true, true, false}})
    {
        sunny->Setup(c.owned);
        // The same tile is set up again for each row, so a row also checks that nothing of the one
        // before it remains.
        tile->Setup(*sunny, c.forceUnlocked, c.forceHideButton);
        const auto icon = UiTestHooks::Find(path + "/FishIcon")->GetComponent<Platform::UI::Graphic>()->Color();
        // A white colour leaves the sprite untinted, which is how an owned fish looks; a locked
        // one has some other tint.
        EXPECT_EQ(icon == Platform::Render::Color::White(), c.looksOwned) << c.owned << c.forceUnlocked;
        EXPECT_EQ(UiTestHooks::Read(path + "/Info")->active, c.button)
            << c.owned << c.forceUnlocked << c.forceHideButton;
        EXPECT_EQ(UiTestHooks::Read(path)->enabled, c.button);
    }
}

} // namespace
