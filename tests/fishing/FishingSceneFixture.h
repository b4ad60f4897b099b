/*
 * Boots the game, changes to the fishing scene and gives a test what it needs to play a trip
 * there. SetUp runs in a fixed order: the remote settings are written to the data folder, the host
 * boots on it, the scene and its module load, the view builds its fishables, and only then are
 * state changes recorded. A derived fixture changes the sea through RemoteSettings or the kind of
 * host through MakeHost. After that a test moves time with StepUntil and makes catches with Touch,
 * reading the outcome from the trip, the pearls balance and the recorded states.
 */
#pragma once

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishableModel.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingHook.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// The shipped game booted headless, then taken into the fishing scene. Remote configuration
/// makes the trip short and its sea known: a dive to 6, a limit of two catches, pearl fishes
/// (2 pearls each) between 1 and 4, tickets from 5 (too close to the bottom to be filled) and one
/// coin fish from 4.9.
class FishingSceneFixture : public testing::Test
{
protected:
    /// The text sent under "FishingGameSettings"; none plays the shipped settings.
    virtual std::string RemoteSettings() const
    {
        // This fragment leaves its outer object open; each use adds its own value and the closing
        // brace, as in {"value": 6}}.
        const std::string equation = R"({"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": )";
        // Each tier has equal minimum and maximum quantities and a single fishable to choose, so
        // the number and kind of catches do not depend on chance.
        const std::string settings = R"({"fishingDepthEquationConfig": )" + equation + R"({"value": 6}}, )"
            + R"("maxRewardsEquationConfig": )" + equation + R"({"value": 2}}, "fishableDepthTierConfigs": [)"
            + R"({"minDepth": 1, "maxDepth": 4, "minQuantity": 3, "maxQuantity": 3, "fishableChances": [{"key": "PearlFish", "chances": 1}]}, )"
            + R"({"minDepth": 5, "maxDepth": 5.5, "minQuantity": 2, "maxQuantity": 2, "fishableChances": [{"key": "TicketFish", "chances": 1}]}, )"
            + R"({"minDepth": 4.9, "maxDepth": 5.5, "minQuantity": 1, "maxQuantity": 1, "fishableChances": [{"key": "CoinFish", "chances": 1}]}]})";
        return settings;
    }

    void SetUp() override
    {
        const std::string settings = RemoteSettings();
        // The settings travel as a JSON string inside another JSON object, so each quote gets a
        // backslash: {"value": 6} becomes {\"value\": 6}. Quotes are the one character escaped
        // here, so the settings text has to do without backslashes and line breaks.
        std::string quoted;
        for (const char c : settings)
        {
            if (c == '"')
            {
                quoted += '\\';
            }
            quoted += c;
        }
        if (!settings.empty())
        {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before the host boots.
            std::ofstream(game.DataDir() / "remote-config.json") << R"({"FishingGameSettings": ")" << quoted << R"("})";
        }
        host = MakeHost();
        ASSERT_TRUE(host);
        auto* scene = Resources().Load<Framework::Scene>("Fishing");
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(Framework::ScenesManager::ChangeScene(*scene));
        // Changing the scene takes many frames. The wait ends when the modules are loaded, the
        // scenes manager is active and the sea's object can be found, which the lookups below
        // depend on.
        ASSERT_TRUE(StepUntil([&] {
            auto* manager = Resources().Load<Framework::ModulesManager>("FishingModules");
            return manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive()
                && Root("DeepSea") != nullptr;
        }));
        module = Resources().Load<Fishing::FishingGameModule>("FishingGame");
        ASSERT_NE(module, nullptr);
        ASSERT_NE(module->Controller(), nullptr);
        view = Root("DeepSea")->GetComponent<Fishing::DeepSeaView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(StepUntil([&] { return view->GetFishablesManager() != nullptr; }));
        // The fishables' templates arrive over the next frames.
        for (int i = 0; i < 10; i++)
        {
            host->Step();
        }
        // Subscribed last, so the list starts empty and its first entry is the first change the
        // test itself causes.
        _states = Trip().OnStateChange().Subscribe(
            [this](Fishing::FishingGameController::EState state) { states.push_back(state); });
    }

    /// The game booted on the fixture's data folder.
    virtual std::unique_ptr<App::GameHost> MakeHost() { return game.Boot(); }

    // Goes through the current host on each call, so it still works after a test has booted a
    // second one.
    Platform::Resources& Resources() { return host->GetEngine().GetResources(); }

    Fishing::FishingGameController& Trip() { return *module->Controller(); }

    // The list is returned by value, so a test can loop over it while its touches change what is
    // hooked.
    std::vector<Fishing::Fishable*> Fishables() { return view->GetFishablesManager()->CurrentFishables(); }

    // Finds the first object with this name in the scene at build index 2. The result is null
    // while that scene is not loaded, which lets SetUp poll with it.
    Platform::GameObject* Root(std::string_view name)
    {
        Platform::LoadedScene* scene = host->GetEngine().GetScenes().GetSceneByBuildIndex(2);
        if (scene == nullptr)
        {
            return nullptr;
        }
        for (const auto& object : scene->Objects())
        {
            if (object->Name() == name)
            {
                return object.get();
            }
        }
        return nullptr;
    }

    // Needs the fishing scene to be loaded, as both lookups are dereferenced without a check. The
    // hook is found while it is inactive too, so tests can ask whether it is in the water.
    Fishing::FishingHook& Hook() { return *Root("FishingCamera")->GetComponentInChildren<Fishing::FishingHook>(); }

    // The condition is checked before each step and once more after the last, so one that already
    // holds costs no frame. With 120 frames there are at most 120 steps and 121 checks.
    bool StepUntil(const std::function<bool()>& done, int frames = 4000)
    {
        for (int i = 0; i < frames; i++)
        {
            if (done())
            {
                return true;
            }
            host->Step();
        }
        return done();
    }

    /// Puts the fishable on the hook's point, as a touch of the two would.
    void Touch(Fishing::Fishable& fishable)
    {
        // Movement stops first, or the fishable could swim off the hook during the step below.
        fishable.StopMovement();
        const Platform::Vector3 hook = Hook().Transform().Position();
        fishable.Transform().SetPosition({hook.x, hook.y - 0.06f, fishable.Transform().Position().z});
        // One frame lets the game notice the contact, so callers can check the catch as soon as
        // this returns.
        host->Step();
    }

    double Pearls() { return Resources().Load<Economy::CurrencyController>("PearlsCurrency")->FrameCurrencyValue(); }

    Testing::HeadlessGame game;
    // Declared after the game whose data folder it runs on, and therefore destroyed before it.
    std::unique_ptr<App::GameHost> host;
    // The module and the view belong to the running host; neither pointer may be used once that
    // host is gone.
    Fishing::FishingGameModule* module = nullptr;
    Fishing::DeepSeaView* view = nullptr;
    std::vector<Fishing::FishingGameController::EState> states;

private:
    // As the last member it is destroyed first, before the list its handler writes to.
    Platform::Subscription _states;
};

} // namespace Testing
