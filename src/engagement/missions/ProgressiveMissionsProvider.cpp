/*
 * Hands missions out in list order, with the position of the next one as its whole state.
 * CreateMission moves that position on, MissionsIndices saves it as a list of one element and
 * SetData restores it. Which missions are closed or complete isn't stored: it follows from the
 * position and the controller's current missions.
 */
#include "engagement/missions/ProgressiveMissionsProvider.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Engagement::Missions {

std::optional<std::vector<int32_t>> ProgressiveMissionsProvider::MissionsIndices() const
{
    return std::vector<int32_t>{_currentMissionIndex};
}

bool ProgressiveMissionsProvider::HasMissions() const
{
    return _currentMissionIndex < MissionsCount();
}

int ProgressiveMissionsProvider::MissionsClosed() const
{
    const MissionsModule* context = Context();
    const MissionsController* controller = context != nullptr ? context->Controller() : nullptr;
    if (controller == nullptr)
    {
        return 0;
    }
    // Only this set's missions still current are open; a previous set's may linger in the list.
    int open = 0;
    for (const auto& mission : controller->CurrentMissions())
    {
        if (mission->Set() == this)
        {
            open++;
        }
    }
    // With position 3 and one mission still open, 2 are closed. After a loop has wrapped to 0 with
    // one open, the difference is -1, hence the floor of 0.
    return std::max(0, _currentMissionIndex - open);
}

void ProgressiveMissionsProvider::SetData(const std::optional<std::vector<int32_t>>& missionsIndices)
{
    if (!missionsIndices || missionsIndices->empty())
    {
        return;
    }
    const int32_t saved = missionsIndices->front();
    // The count itself is valid and means the set is used up: with 5 missions, 5 is accepted and 6
    // is refused.
    if (saved < 0 || saved > MissionsCount())
    {
        Framework::Log::Error(
            "ProgressiveMissionsProvider",
            "{0}: saved position {1} is not in the set; kept at {2}",
            Key(),
            saved,
            _currentMissionIndex);
        return;
    }
    _currentMissionIndex = saved;
}

std::unique_ptr<Mission> ProgressiveMissionsProvider::CreateMission()
{
    if (!HasMissions())
    {
        return nullptr;
    }
    const int index = _currentMissionIndex;
    MissionModel* model = Missions()[static_cast<size_t>(index)];
    // Moves on before the model is checked, so a null entry is passed over and not met again at
    // the next call.
    _currentMissionIndex++;
    if (ChangeSetMode() == EChangeSetMode::Loop && !HasMissions())
    {
        // With 3 missions, handing out position 2 takes the counter to 3 and back to 0, so a
        // looping set doesn't run out.
        _currentMissionIndex = 0;
    }
    if (model == nullptr)
    {
        return nullptr;
    }
    return BeginMission(*model, index);
}

bool ProgressiveMissionsProvider::IsMissionComplete(int missionIndex) const
{
    // Positions at or after the next one haven't been handed out in this pass.
    if (missionIndex >= _currentMissionIndex)
    {
        return false;
    }
    const MissionsModule* context = Context();
    const MissionsController* controller = context != nullptr ? context->Controller() : nullptr;
    if (controller != nullptr)
    {
        for (const auto& mission : controller->CurrentMissions())
        {
            if (mission->Set() == this && mission->Index() == missionIndex)
            {
                return false;
            }
        }
    }
    return true;
}

void ProgressiveMissionsProvider::Deserialize(const Platform::FieldReader& fields)
{
    MissionsProvider::Deserialize(fields);
    fields.Read("_currentMissionIndex", _currentMissionIndex);
    // The clamp needs the mission count, so the base class must have read the list first.
    _currentMissionIndex = std::clamp(_currentMissionIndex, 0, MissionsCount());
}

} // namespace Engagement::Missions
