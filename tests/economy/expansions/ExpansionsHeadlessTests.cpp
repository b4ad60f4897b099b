/*
 * Runs the whole game on the shipped assets to check that floors, expansions, special improvements
 * and prestige work together. Each test boots a host, reaches the modules by name through a static
 * lookup and acts on their controllers, stepping frames where a change must be published first.
 * One test then quits and boots again, another reloads the scene after a prestige, and both
 * compare what was kept with what was there before.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/expansions/IExpansionComponent.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "support/HeadlessGame.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

using Economy::Expansions::GeneratorsExpansionsModule;
using Economy::SpecialImprovements::SpecialImprovementsModule;

namespace {

/// The game itself, headless, on the shipped assets.
class ExpansionsHeadless : public testing::Test, protected Testing::HeadlessGame
{
protected:
    /// The floors' world objects in the loaded scenes.
    static size_t TankCount(App::GameHost& host)
    {
        // Covers all loaded scenes, so an object left behind in an old scene would raise the
        // count. Objects that are destroyed but still listed are left out by the IsAlive check.
        size_t count = 0;
        for (Platform::LoadedScene* scene : host.GetEngine().AllScenes())
        {
            for (const auto& object : scene->Objects())
            {
                if (object->IsAlive() && object->GetComponent<Economy::Expansions::GeneratorExpansionsController>())
                {
                    count++;
                }
            }
        }
        return count;
    }

    static void Quit(App::GameHost& host)
    {
        // The quit is only requested here; the step gives the game a frame to act on it before the
        // host is destroyed.
        host.GetEngine().GetApplication().Quit();
        host.Step();
    }

    // Needs a booted game: the result of the lookup is dereferenced unchecked, as in the two
    // accessors below.
    static Economy::Generators::GeneratorsModule& Tower()
    {
        return *dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    }

    static GeneratorsExpansionsModule& Expansions()
    {
        return *dynamic_cast<GeneratorsExpansionsModule*>(Framework::ModulesManager::Get("GeneratorsExpansions"));
    }

    static SpecialImprovementsModule& Special()
    {
        return *dynamic_cast<SpecialImprovementsModule*>(Framework::ModulesManager::Get("SpecialImprovements"));
    }
};

TEST_F(ExpansionsHeadless, EveryFloorHasThreeExpansionsAndSixImprovementsArePricedInPearls)
{
    // Created before the boot, because the error checks at the end are also about messages logged
    // while the assets load.
    Testing::CapturingLogSink log;
    auto host = Boot();
    // Comes first because Expansions() dereferences the same lookup.
    ASSERT_NE(Framework::ModulesManager::Get("GeneratorsExpansions"), nullptr);
    ASSERT_TRUE(Expansions().IsInitialized());
    const auto& floors = Tower().Controller()->Generators();
    ASSERT_EQ(Expansions().Controllers().size(), floors.size());
    ASSERT_EQ(Expansions().RewardCurrency()->Key(), "Pearls");
    for (size_t i = 0; i < floors.size(); i++)
    {
        const auto* tank = Expansions().GetController(i);
        ASSERT_NE(tank, nullptr);
        ASSERT_EQ(tank->Expansions().size(), 3u) << i;
        EXPECT_EQ(tank->ExpansionsComponents().size(), 3u) << i;
        for (size_t e = 0; e < 3; e++)
        {
            const auto& expansion = tank->Expansions()[e];
            EXPECT_GT(expansion.CurrencyReward(), 0.0);
            EXPECT_GE(expansion.GeneratorPowerMultiplicator(), 1.0);
            EXPECT_FALSE(expansion.VisibleObjects().empty());
            // The first expansion may leave the power as it is, with a factor of 1. Each later one
            // has to need a higher level than the one before and have a factor above 1, though the
            // factors themselves need not grow from step to step.
            if (e > 0)
            {
                EXPECT_GT(expansion.LevelRequired(), tank->Expansions()[e - 1].LevelRequired());
                EXPECT_GT(expansion.GeneratorPowerMultiplicator(), 1.0);
            }
        }
    }

    ASSERT_TRUE(Special().IsInitialized());
    const auto& improvements = Special().Controller()->SpecialImprovements();
    ASSERT_EQ(improvements.size(), 6u);
    EXPECT_EQ(Special().Settings().UpgradeCurrency()->Key(), "Pearls");
    std::set<std::string> mechanics;
    for (const auto& improvement : improvements)
    {
        const auto& model = improvement->Model();
        ASSERT_NE(model.Mechanic(), nullptr) << model.Key();
        // A set keeps distinct names only, so a size of six after the loop means that no two of
        // the six improvements share a kind of mechanic.
        mechanics.insert(std::string(model.Mechanic()->GetConfig()->TypeName()));
        EXPECT_GT(improvement->NextLevelUpgradeCost(), 0.0) << model.Key();
        // An infinite cost would pass the check for being above zero, so it is ruled out
        // separately.
        EXPECT_TRUE(std::isfinite(improvement->NextLevelUpgradeCost())) << model.Key();
        EXPECT_GT(model.MaxLevel(), 0) << model.Key();
        // A name equal to its own term would mean that the raw term is shown in place of a text;
        // the same goes for the description.
        EXPECT_NE(model.DisplayName(), model.NameTerm()) << model.Key();
        EXPECT_NE(model.Description(), model.DescriptionTerm()) << model.Key();
    }
    EXPECT_EQ(mechanics.size(), 6u) << "one improvement per kind of mechanic";
    // The patterns stop before the closing bracket, so they also match longer tags that begin with
    // these names.
    EXPECT_FALSE(log.Contains("[ERROR][GeneratorsExpansions"));
    EXPECT_FALSE(log.Contains("[ERROR][SpecialImprovement"));
    EXPECT_FALSE(log.Contains("[ERROR][Expansion"));
    Quit(*host);
}

TEST_F(ExpansionsHeadless, AnOpenedFloorAndABoughtImprovementAreThereAfterARestart)
{
    double power = 0.0;
    {
        auto host = Boot();
        auto& guppies = *Tower().Controller()->GetGenerator(0);
        ASSERT_EQ(guppies.Upgrade(), Economy::EPurchaseResult::Bought) << "the starting coins buy the first floor";
        auto& tank = *Expansions().GetController(0);
        // Expanding goes in stages: open the floor's object, prepare its components, then expand
        // them. The reward is claimed only after that.
        tank.Open();
        tank.PrepareExpandComponents();
        tank.ExpandComponents();
        auto* pearls = Expansions().RewardCurrency();
        // The frame value shows a claim at once, so no step is needed between the two readings.
        const double before = pearls->FrameCurrencyValue();
        EXPECT_EQ(tank.ClaimReward(), 1.0);
        EXPECT_EQ(pearls->FrameCurrencyValue(), before + 1.0);

        // Read after the expansion, so that the doubling below can come from the improvement
        // alone.
        const double opened = guppies.Power();
        // Far more pearls than the floor's reward gives, so that the purchase doesn't depend on
        // income. The step publishes the amount before the upgrade is tried.
        pearls->Set(1000.0);
        host->Step();
        auto* catchMore = Special().Controller()->GetByKey("BiggerCatch");
        ASSERT_NE(catchMore, nullptr);
        ASSERT_EQ(catchMore->Upgrade(), Economy::EPurchaseResult::Bought);
        EXPECT_DOUBLE_EQ(guppies.Power(), opened * 2.0) << "the income mechanic acts in the game";
        power = guppies.Power();
        host->RunFor(2.0);
        Quit(*host);
    }
    // The first host has been destroyed with its scope, so the lookups below reach the modules of
    // the second run.
    auto host = Boot();
    const auto& tank = *Expansions().GetController(0);
    EXPECT_EQ(tank.CurrentExpansionIndex(), 0);
    // The reward index has moved past the claimed expansion 0 to 1, which isn't reached yet. That
    // position has to survive the restart, or the same reward could be claimed twice.
    EXPECT_EQ(tank.CurrentRewardIndex(), 1);
    EXPECT_FALSE(tank.CanClaimReward());
    EXPECT_EQ(Special().Controller()->GetByKey("BiggerCatch")->Level(), 1);
    EXPECT_DOUBLE_EQ(Tower().Controller()->GetGenerator(0)->Power(), power);
    // -1 marks a floor on which no expansion has been opened.
    EXPECT_EQ(Expansions().GetController(1)->CurrentExpansionIndex(), -1);
    Quit(*host);
}

TEST_F(ExpansionsHeadless, APrestigeKeepsTheExpansionsAndTheImprovements)
{
    auto host = Boot();
    auto& guppies = *Tower().Controller()->GetGenerator(0);
    ASSERT_EQ(guppies.Upgrade(), Economy::EPurchaseResult::Bought);
    Expansions().GetController(0)->Open();
    // Setting the level directly costs no coins and lets the floor expand once more, to index 1,
    // which the checks after the reload expect.
    guppies.SetLevel(25);
    Expansions().GetController(0)->Expand();
    Expansions().RewardCurrency()->Set(1000.0);
    host->Step();
    ASSERT_EQ(Special().Controller()->GetByKey("BiggerCatch")->Upgrade(), Economy::EPurchaseResult::Bought);

    // Latches to true the first time the scenes manager reports that it is inactive. Being a
    // subscriber, it also catches a short inactive phase that begins and ends within one step, and
    // it has to be in place before the reload is asked for.
    bool left = false;
    auto subscription = Framework::ScenesManager::OnStateChange().Subscribe(
        [&] { left = left || !Framework::ScenesManager::IsActive(); });
    auto* prestige = dynamic_cast<Economy::Prestige::PrestigeModule*>(Framework::ModulesManager::Get("Prestige"));
    ASSERT_NE(prestige, nullptr);
    ASSERT_EQ(prestige->Controller()->Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    Framework::ScenesManager::ReloadScene();
    // The limit of 2000 frames turns a reload that never begins into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 2000 && !left; i++)
    {
        host->Step();
    }
    ASSERT_TRUE(left) << "the scene reloads after a prestige";
    // Waiting for the loaded state alone could be satisfied by the old scene, hence the wait for
    // leaving it first.
    ASSERT_TRUE(WaitUntilLoaded(*host));

    const auto& floors = Tower().Controller()->Generators();
    ASSERT_EQ(Expansions().Controllers().size(), floors.size());
    EXPECT_EQ(TankCount(*host), floors.size()) << "one world object per floor, the old ones went with their scene";
    // Fetched again after the reload, since the floors' world objects from before went with their
    // scene and references to their controllers would dangle.
    auto& tank = *Expansions().GetController(0);
    EXPECT_EQ(Tower().Controller()->GetGenerator(0)->Level(), 0u);
    EXPECT_EQ(tank.CurrentExpansionIndex(), 1);
    // The prestige puts the level back to 0, which allows no expansion, so the allowed index is -1
    // while the reached index stays at 1.
    EXPECT_EQ(tank.AllowedExpansionIndex(), -1);
    // With the floor back at level 0 its parts are hidden, even though expansion 1 is still
    // recorded. The list holds interface pointers, so a cast to the component type is needed to
    // reach the game object.
    for (auto* component : tank.ExpansionsComponents())
    {
        EXPECT_FALSE(dynamic_cast<Platform::Component*>(component)->GetGameObject().ActiveSelf());
    }
    // The three factors multiply and don't add up: a prestige multiplier of 3, for example, would
    // give 3 * 2 * 2 = 12.
    const double multiplier = Tower().Controller()->GetGenerator(0)->PowerMultiplier();
    // The prestige's multiplier, the expansion's factor 2 and the first level of the income
    // improvement (2), restored at the reload.
    EXPECT_DOUBLE_EQ(multiplier, prestige->Controller()->CurrentPrestigeMultiplier() * 2.0 * 2.0);
    EXPECT_EQ(Special().Controller()->GetByKey("BiggerCatch")->Level(), 1);
    Quit(*host);
}

} // namespace
