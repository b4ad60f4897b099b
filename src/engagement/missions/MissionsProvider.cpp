/*
 * Holds what all sets of missions share: lookup by key, the reward controller, the start of a
 * mission and the reading of the asset's fields. Derived sets choose a model and a position, then
 * leave construction to BeginMission. Setup has to come before that, because the module it stores
 * is handed to each new mission.
 */
#include "engagement/missions/MissionsProvider.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Missions {

int MissionsProvider::MissionsClosed() const
{
    // A set that keeps no state reports 0 closed missions, whatever it has handed out.
    const std::optional<std::vector<int32_t>> indices = MissionsIndices();
    return indices ? static_cast<int>(indices->size()) : 0;
}

void MissionsProvider::Setup(MissionsModule& context, int index)
{
    _context = &context;
    _index = index;
    // The next RewardController call builds a new controller from the reward.
    _rewardController.reset();
}

MissionModel* MissionsProvider::GetMissionByKey(std::string_view key, int& index) const
{
    for (size_t i = 0; i < _missions.size(); i++)
    {
        // The list may hold null entries, so each is tested before its key is read.
        if (_missions[i] != nullptr && _missions[i]->Key() == key)
        {
            index = static_cast<int>(i);
            return _missions[i];
        }
    }
    index = -1;
    return nullptr;
}

Framework::IRewardController* MissionsProvider::RewardController()
{
    if (!_rewardController && _reward)
    {
        _rewardController = _reward->GetController();
    }
    return _rewardController.get();
}

Framework::IRewardController* MissionsProvider::TakeReward()
{
    Framework::IRewardController* controller = RewardController();
    if (controller != nullptr)
    {
        controller->Take();
    }
    return controller;
}

std::unique_ptr<Mission> MissionsProvider::BeginMission(MissionModel& model, int index)
{
    auto mission = std::make_unique<Mission>(_context.Get(), this, &model, index);
    mission->Begin();
    return mission;
}

void MissionsProvider::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    int mode = static_cast<int>(_changeSetMode);
    if (fields.Read("_changeSetMode", mode))
    {
        // The bounds rely on Manual and OnTakeReward being the lowest and highest values. A stored
        // 5 is reported and the mode stays as it was.
        if (mode >= static_cast<int>(EChangeSetMode::Manual) && mode <= static_cast<int>(EChangeSetMode::OnTakeReward))
        {
            _changeSetMode = static_cast<EChangeSetMode>(mode);
        }
        else
        {
            fields.Error("_changeSetMode is not a known mode");
        }
    }
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    fields.ReadAssetList("_missions", _missions);
}

} // namespace Engagement::Missions
