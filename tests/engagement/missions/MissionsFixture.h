/*
 * Builds a missions module from a short description of its sets, lets a test drive the goals by
 * mission key and records what the controller announces. Boot turns a Layout into JSON resources,
 * loads the module from them and then sets the goals and rewards on the models in code. Scores run
 * from `goals.onScore` through the fake conditions to the missions; grants end up in `taken`,
 * controller events in `journal`. Boot has to come before the helpers that reach the controller,
 * and Restart repeats it with the same layout.
 */
#pragma once

#include "../EngagementFakes.h"
#include "../EngagementModuleFixture.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsSaveData.h"
#include "engagement/missions/ProgressiveMissionsProvider.h"
#include "engagement/missions/RandomMissionsProvider.h"
#include "support/RecordingReward.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace MissionsTesting {

/// What the test does to the goals: `Score(key)` moves the goal of the mission with that key.
struct Goals
{
    // A std::map keeps its elements in place as keys are added, so the event handed to one goal
    // stays the same object while Boot adds the events of later missions.
    std::map<std::string, Platform::Event<>> onScore;
};

/// A goal met after `needed` scores of one mission; `Kind` makes goals of different kinds.
template <int Kind>
using FakeGoal = Testing::CountingCondition<Kind>;

/// A reward that counts its grants under `key`.
inline std::unique_ptr<Framework::IReward> CountedReward(std::map<std::string, int>& taken, std::string key)
{
    // The lambda holds `taken` by reference, so the map must outlive the reward. The first grant
    // of a key creates its entry at 0 and counts it to 1; the amount passed in is ignored.
    return std::make_unique<Testing::RecordingReward>(
        [&taken, key = std::move(key)](std::optional<float>) { taken[key]++; }, false);
}

/// A count that the test moves.
class FakeCount final : public Framework::IDynamicValue
{
public:
    // Writing this field directly raises no event, which Boot uses to seed the count before the
    // module gets it; Set is the way to announce a change.
    double value = 0.0;
    Platform::Event<double> onChange;

    void Set(double next)
    {
        // Taken before the value is overwritten, because listeners get the difference and not the
        // new value: going from 1 to 3 raises 2. Setting the same value again still raises, with
        // 0.
        const double delta = next - value;
        value = next;
        onChange.Raise(delta);
    }

    std::unique_ptr<Framework::IDynamicValueController> GetController() override
    {
        // Controllers share this object's value and event by reference, so the count has to
        // outlive them.
        return std::make_unique<Controller>(*this);
    }

private:
    class Controller final : public Framework::IDynamicValueController
    {
    public:
        explicit Controller(FakeCount& count)
            : _count(count)
        { }

        double Value() const override { return _count.value; }

        Platform::Sink<double> OnValueChange() override { return Platform::Sink<double>(_count.onChange); }

    private:
        FakeCount& _count;
    };
};

/// One set of the layout: its missions are named after it ("A0", "A1", ...).
struct SetSpec
{
    // Also the resource key of the set, in the same key space as the missions: a set "A1" would
    // clash with mission 1 of a set "A".
    std::string name;
    bool random = false;
    Engagement::Missions::EChangeSetMode mode = Engagement::Missions::EChangeSetMode::OnEnd;
    int missions = 3;
    bool cyclic = false;
    /// Goal kind (0 to 3) per mission; kind 0 for all when empty.
    std::vector<int> kinds = {};
    /// Scores needed per mission; 1 when empty.
    std::vector<double> needed = {};
};

// The sets are listed in the settings in this order. `count` becomes `_missionsCount` and, with
// `dynamicCount`, also the starting value of the FakeCount.
struct Layout
{
    std::vector<SetSpec> sets;
    int count = 1;
    bool dynamicCount = false;
};

/// A missions module on the given sets in its own data folder; `Restart` is a new process on
/// the same folder.
class MissionsFixture : public Testing::EngagementModuleFixture
{
protected:
    /// The module lets its missions go while the models their goals belong to still exist.
    void TearDown() override
    {
        // A test that never booted, or whose module failed to load, has nothing to stop.
        if (_engine && module != nullptr)
        {
            module->Stop();
        }
    }

    // Goals and rewards must be on the models before LoadModule, since the first missions are
    // drawn there. A failed ASSERT leaves just this function, so the calling test goes on.
    void Boot(Layout layout)
    {
        _layout = layout;
        auto& resources = StartEngine();
        std::string setNames;
        for (const SetSpec& set : layout.sets)
        {
            std::string missions;
            for (int i = 0; i < set.missions; i++)
            {
                const std::string key = set.name + std::to_string(i);
                resources.AddSource(key, R"({"type": "MissionModel", "fields": {}})");
                // Builds the quoted list piece by piece: a set "A" of three gives "A0", "A1",
                // "A2", with the comma put before each key but the first.
                missions += (i > 0 ? ", \"" : "\"") + key + "\"";
            }
            resources.AddSource(
                set.name,
                std::string(R"({"type": ")") + (set.random ? "RandomMissionsProvider" : "ProgressiveMissionsProvider")
                    + R"(", "fields": {"_changeSetMode": )" + std::to_string(static_cast<int>(set.mode))
                    + R"(, "_cyclicMode": )" + (set.cyclic ? "true" : "false") + R"(, "_missions": [)" + missions
                    + "]}}");
            setNames += (setNames.empty() ? "\"" : ", \"") + set.name + "\"";
        }
        resources.AddSource(
            "MissionsSettings",
            R"({"type": "MissionsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_missionsCount": )"
                + std::to_string(layout.count) + R"(, "_missionsSets": [)" + setNames + "]}}");
        resources.AddSource("Missions", R"({"type": "MissionsModule", "fields": {"_settings": "MissionsSettings"}})");
        module = resources.Load<Engagement::Missions::MissionsModule>("Missions");
        ASSERT_NE(module, nullptr);
        for (const SetSpec& set : layout.sets)
        {
            for (int i = 0; i < set.missions; i++)
            {
                const std::string key = set.name + std::to_string(i);
                // Goals set here reach the missions because the set refers to its models by this
                // same key.
                auto* model = resources.Load<Engagement::Missions::MissionModel>(key);
                ASSERT_NE(model, nullptr);
                // A list that is not empty needs an entry for each mission, as the index is not
                // checked: three missions with two kinds would read past the end.
                const int kind = set.kinds.empty() ? 0 : set.kinds[static_cast<size_t>(i)];
                const double needed = set.needed.empty() ? 1.0 : set.needed[static_cast<size_t>(i)];
                model->SetCompleteCondition(MakeGoal(kind, key, needed));
                model->SetReward(CountedReward(taken, key));
            }
        }
        if (layout.dynamicCount)
        {
            dynamicCount.value = layout.count;
            // The module gets a pointer to a fixture member, so later `dynamicCount.Set` calls act
            // on the running module.
            module->Settings()->SetMissionsCountValue(&dynamicCount);
        }
        // The controller exists from set-up on; the restored and first drawn missions follow.
        _setupSubscription = module->OnSetup().Subscribe([this]() { Subscribe(); });
        LoadModule(*module);
    }

    void Restart()
    {
        Quit();
        // Cleared after Quit, so entries written while the old module shuts down are dropped too
        // and the journal starts with the new run.
        _subscriptions.clear();
        journal.clear();
        Boot(_layout);
    }

    /// Writes a save record as the previous run would have left it.
    void WriteSave(const Engagement::Missions::MissionsSaveData& record) const
    {
        Testing::WriteRecord(SaveFile(), record);
    }

    Engagement::Missions::MissionsSaveData ReadSave() const
    {
        return Testing::ReadRecord<Engagement::Missions::MissionsSaveData>(SaveFile());
    }

    // Must name the file the persistence provider uses for this module; the key "Missions" and the
    // version "2" from Boot recur in it.
    std::filesystem::path SaveFile() const { return _data.Path() / "Missions_2.gd"; }

    Engagement::Missions::MissionsController& Controller() { return *module->Controller(); }

    /// The keys of the current missions, in list order.
    std::vector<std::string> Current()
    {
        std::vector<std::string> keys;
        for (const auto& mission : Controller().CurrentMissions())
        {
            keys.push_back(mission->Model()->Key());
        }
        return keys;
    }

    // A missing key is a non-fatal failure. A reference still has to be returned, so the first
    // current mission stands in, which needs a list that is not empty.
    Engagement::Missions::Mission& Find(const std::string& key)
    {
        for (const auto& mission : Controller().CurrentMissions())
        {
            if (mission->Model()->Key() == key)
            {
                return *mission;
            }
        }
        ADD_FAILURE() << key << " is not current";
        return *Controller().CurrentMissions().front();
    }

    // An unknown key creates a fresh event with no listener, so a mistyped key scores nothing and
    // reports nothing.
    void Score(const std::string& key) { goals.onScore[key].Raise(); }

    /// Completes the mission and takes its reward.
    void Finish(const std::string& key)
    {
        // Adds a single score, so a mission that needs 3 must have had two Score calls before
        // Finish.
        Score(key);
        auto reward = Controller().TakeMissionReward(Find(key));
        EXPECT_NE(reward, nullptr);
    }

    /// Lets a debounced save reach the disk.
    void Settle() { Wait(3.0, 0.25); }

    // Runs from OnSetup, once per Boot. Entries read as a verb and a key, such as "begin A0", in
    // the order the controller raises them, so tests can compare whole sequences.
    void Subscribe()
    {
        auto& c = Controller();
        _subscriptions.push_back(c.OnMissionCreate().Subscribe(
            [this](Engagement::Missions::Mission& m, Engagement::Missions::MissionModel*, double) {
                journal.push_back("create " + m.Model()->Key());
            }));
        _subscriptions.push_back(c.OnMissionBegin().Subscribe(
            [this](Engagement::Missions::Mission& m) { journal.push_back("begin " + m.Model()->Key()); }));
        _subscriptions.push_back(c.OnMissionProgress().Subscribe(
            [this](Engagement::Missions::Mission& m) { journal.push_back("progress " + m.Model()->Key()); }));
        _subscriptions.push_back(c.OnMissionEnd().Subscribe(
            [this](Engagement::Missions::Mission& m) { journal.push_back("end " + m.Model()->Key()); }));
        _subscriptions.push_back(
            c.OnTakeMissionReward().Subscribe([this](Engagement::Missions::Mission& m, Framework::IRewardController*) {
                journal.push_back("reward " + m.Model()->Key());
            }));
        _subscriptions.push_back(
            c.OnMissionProviderChange().Subscribe([this](Engagement::Missions::MissionsProvider* set) {
                // The event may carry no set, which is logged as "set none".
                journal.push_back("set " + (set != nullptr ? set->Key() : std::string("none")));
            }));
    }

    // Each kind is its own template instance and so a distinct C++ type, while all kinds listen to
    // the same event of the key. Numbers outside 1 to 3 give kind 0.
    std::unique_ptr<Framework::ICondition> MakeGoal(int kind, const std::string& key, double needed)
    {
        switch (kind)
        {
            case 1:
                return std::make_unique<FakeGoal<1>>(goals.onScore[key], needed);
            case 2:
                return std::make_unique<FakeGoal<2>>(goals.onScore[key], needed);
            case 3:
                return std::make_unique<FakeGoal<3>>(goals.onScore[key], needed);
            default:
                return std::make_unique<FakeGoal<0>>(goals.onScore[key], needed);
        }
    }

    std::vector<Platform::Subscription> _subscriptions;
    Platform::Subscription _setupSubscription;
    Layout _layout;
    // Set anew by each Boot; a copy kept from before a Restart must not be used.
    Engagement::Missions::MissionsModule* module = nullptr;
    Goals goals;
    FakeCount dynamicCount;
    // Restart leaves these counts alone, so they add up over all runs of a test and show a reward
    // granted twice.
    std::map<std::string, int> taken;
    std::vector<std::string> journal;
};

} // namespace MissionsTesting
