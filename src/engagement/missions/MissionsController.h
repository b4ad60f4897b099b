#pragma once

#include "framework/blocks/IDynamicValue.h"
#include "framework/blocks/IReward.h"
#include "framework/modules/ModuleInterfaces.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Engagement::Missions {

class Mission;
class MissionModel;
class MissionsModule;
class MissionsProvider;

/// Keeps the current missions drawn from the current set, replaces a mission once its reward
/// is taken and moves on to the next set by the set's change mode. Main thread only.
class MissionsController final
{
public:
    explicit MissionsController(MissionsModule& context);
    ~MissionsController();
    MissionsController(const MissionsController&) = delete;
    MissionsController& operator=(const MissionsController&) = delete;

    /// Attaches the sets, reads the missions count and the save record; calls back once.
    void Setup(Framework::Callback callback);
    /// Restores the saved missions and draws the missing ones.
    void Init();
    /// Disposes every current mission and stops following the dynamic count.
    void Dispose();

    /// Grants the mission's reward and replaces the mission. Screens offer it for completed
    /// missions only. Null (logged) when the mission is not current.
    std::unique_ptr<Framework::IRewardController> TakeMissionReward(Mission& mission);
    /// Grants the current set's reward (once per call); screens offer it when the set is
    /// finished. Null without a current set or a set reward.
    Framework::IRewardController* TakeCurrentMissionsSetReward();

    int CurrentMissionsSetIndex() const { return _currentMissionsSetIndex; }

    /// Null once every set is done.
    MissionsProvider* CurrentMissionsSet() const { return _currentMissionsSet; }

    bool HasMissionsSets() const { return _currentMissionsSet != nullptr; }

    /// In the order they were added; empty before `Init` and once every set is done.
    const std::vector<std::unique_ptr<Mission>>& CurrentMissions() const { return _currentMissions; }

    int MissionsCount() const { return _missionsCount; }

    int CurrentSetMissionsCompleted() const { return _currentSetMissionsCompleted; }

    void SendMissionCreate(Mission& mission, MissionModel* cycledModel, double cycledValue)
    {
        _onMissionCreate.Raise(mission, cycledModel, cycledValue);
    }

    void SendMissionBegin(Mission& mission) { _onMissionBegin.Raise(mission); }

    void SendMissionProgress(Mission& mission) { _onMissionProgress.Raise(mission); }

    /// Also counts the mission as completed in the current set.
    void SendMissionEnd(Mission& mission)
    {
        _currentSetMissionsCompleted++;
        _onMissionEnd.Raise(mission);
    }

    /// Announces a reward taken outside `TakeMissionReward` (screens that grant it themselves).
    void SendTakeMissionReward(Mission& mission, Framework::IRewardController* reward)
    {
        _onTakeMissionReward.Raise(mission, reward);
    }

    /// A newly drawn mission begins (before `OnMissionBegin`); the cycled model is always null.
    Platform::Sink<Mission&, MissionModel*, double> OnMissionCreate()
    {
        return Platform::Sink<Mission&, MissionModel*, double>(_onMissionCreate);
    }

    /// A mission begins, newly drawn or restored.
    Platform::Sink<Mission&> OnMissionBegin() { return Platform::Sink<Mission&>(_onMissionBegin); }

    /// A mission's goal moved (not for models with silent progress).
    Platform::Sink<Mission&> OnMissionProgress() { return Platform::Sink<Mission&>(_onMissionProgress); }

    /// A mission was completed, or restored complete.
    Platform::Sink<Mission&> OnMissionEnd() { return Platform::Sink<Mission&>(_onMissionEnd); }

    /// A mission's reward was taken, before the mission is removed.
    Platform::Sink<Mission&, Framework::IRewardController*> OnTakeMissionReward()
    {
        return Platform::Sink<Mission&, Framework::IRewardController*>(_onTakeMissionReward);
    }

    /// The current set's reward was taken.
    Platform::Sink<MissionsProvider&, Framework::IRewardController*> OnTakeMissionsSetReward()
    {
        return Platform::Sink<MissionsProvider&, Framework::IRewardController*>(_onTakeMissionsSetReward);
    }

    /// The current set changed and its missions were drawn; null once every set is done.
    Platform::Sink<MissionsProvider*> OnMissionProviderChange()
    {
        return Platform::Sink<MissionsProvider*>(_onMissionProviderChange);
    }

private:
    void GenerateMissions();
    void CheckSetAndCreateMission();
    void NextMissionsSet();
    void RestoreMissions();
    void WaitAndSave();
    /// Keeps missions taken out of the list until the next frame: the goal that completed one
    /// may still be raising its events when a handler takes the mission's reward.
    void Retire(std::unique_ptr<Mission> mission);

    MissionsModule& _context;
    int _currentMissionsSetIndex = 0;
    MissionsProvider* _currentMissionsSet = nullptr;
    std::vector<std::unique_ptr<Mission>> _currentMissions;
    std::vector<std::unique_ptr<Mission>> _retired;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    std::unique_ptr<Framework::IDynamicValueController> _missionsCountValueController;
    Platform::Subscription _countSubscription;
    int _missionsCount = 0;
    int _currentSetMissionsCompleted = 0;
    Platform::Event<Mission&, MissionModel*, double> _onMissionCreate;
    Platform::Event<Mission&> _onMissionBegin;
    Platform::Event<Mission&> _onMissionProgress;
    Platform::Event<Mission&> _onMissionEnd;
    Platform::Event<Mission&, Framework::IRewardController*> _onTakeMissionReward;
    Platform::Event<MissionsProvider&, Framework::IRewardController*> _onTakeMissionsSetReward;
    Platform::Event<MissionsProvider*> _onMissionProviderChange;
};

} // namespace Engagement::Missions
