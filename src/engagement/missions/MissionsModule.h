#pragma once

#include "framework/blocks/IReward.h"
#include "framework/modules/Module.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engagement::Missions {

/// One current mission: its position in its set.
class Mission final
{
public:
    Mission(std::string key, int index)
        : _key(std::move(key))
        , _index(index)
    { }

    const std::string& Key() const { return _key; }

    int Index() const { return _index; }

private:
    std::string _key;
    int _index = 0;
};

/// A set of missions. Field: "_missions" (the mission asset names, in order).
class MissionsProvider : public Platform::DataAsset
{
public:
    int MissionsCount() const { return static_cast<int>(_missions.size()); }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetMissions(std::vector<std::string> missions) { _missions = std::move(missions); }

private:
    std::vector<std::string> _missions;
};

/// The missions' settings. Fields: "_missionsSets" (asset names; the first is the progressive
/// set), then the persistence fields.
class MissionsSettings : public Framework::PersistenceSettings
{
public:
    std::vector<MissionsProvider*> MissionsSets() const;

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetMissionsSets(const std::vector<MissionsProvider*>& sets);

private:
    std::vector<Platform::Ref<MissionsProvider>> _missionsSets;
};

/// Announces the life of the current missions.
class MissionsController final
{
public:
    Platform::Sink<Mission&> OnMissionBegin() { return Platform::Sink<Mission&>(_onMissionBegin); }

    Platform::Sink<Mission&> OnMissionEnd() { return Platform::Sink<Mission&>(_onMissionEnd); }

    Platform::Sink<Mission&, Framework::IRewardController*> OnTakeMissionReward()
    {
        return Platform::Sink<Mission&, Framework::IRewardController*>(_onTakeMissionReward);
    }

    void RaiseMissionBegin(Mission& mission) { _onMissionBegin.Raise(mission); }

    void RaiseMissionEnd(Mission& mission) { _onMissionEnd.Raise(mission); }

    void RaiseTakeMissionReward(Mission& mission, Framework::IRewardController* reward)
    {
        _onTakeMissionReward.Raise(mission, reward);
    }

private:
    Platform::Event<Mission&> _onMissionBegin;
    Platform::Event<Mission&> _onMissionEnd;
    Platform::Event<Mission&, Framework::IRewardController*> _onTakeMissionReward;
};

/// The missions module. Field: "_settings" (the `MissionsSettings` asset name). Main thread only.
class MissionsModule : public Framework::Module
{
public:
    MissionsModule();
    ~MissionsModule() override;

    MissionsSettings* Settings() const { return _settings.Get(); }

    /// Exists from set-up until the module is cleared.
    MissionsController* Controller() const { return _controller.get(); }

    std::string PersistenceKey() const override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetSettings(MissionsSettings* settings) { _settings = settings; }

protected:
    void RunSetup(Framework::Callback callback) override;

private:
    Platform::Ref<MissionsSettings> _settings;
    std::unique_ptr<MissionsController> _controller;
};

} // namespace Engagement::Missions
