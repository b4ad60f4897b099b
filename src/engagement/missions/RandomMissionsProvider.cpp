/*
 * Draws missions at random from those eligible at that moment. PickMission gathers the candidates
 * through IsElegible, draws one and, in cyclic mode, notes its position in _pickedIndices. Those
 * positions keep a mission from being repeated within a cycle, and they are what MissionsIndices
 * saves and SetData restores.
 */
#include "engagement/missions/RandomMissionsProvider.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Engagement::Missions {

std::optional<std::vector<int32_t>> RandomMissionsProvider::MissionsIndices() const
{
    if (!_cyclicMode)
    {
        // With no state to save, the inherited MissionsClosed gives 0 outside cyclic mode.
        return std::nullopt;
    }
    return std::vector<int32_t>(_pickedIndices.begin(), _pickedIndices.end());
}

bool RandomMissionsProvider::HasMissions() const
{
    if (_cyclicMode)
    {
        // Only the picks are counted, not eligibility, so CreateMission may still return null when
        // this is true.
        return static_cast<int>(_pickedIndices.size()) < MissionsCount();
    }
    return MissionsProvider::HasMissions();
}

void RandomMissionsProvider::Setup(MissionsModule& context, int index)
{
    MissionsProvider::Setup(context, index);
    if (_cyclicMode)
    {
        // Set-up starts a new cycle, so saved picks have to be restored with SetData after it, not
        // before.
        _pickedIndices.clear();
    }
}

void RandomMissionsProvider::SetData(const std::optional<std::vector<int32_t>>& missionsIndices)
{
    _pickedIndices.clear();
    if (!missionsIndices)
    {
        return;
    }
    for (int32_t index : *missionsIndices)
    {
        // Positions of missions since removed from the set, and repeats from a damaged file,
        // are ignored.
        if (index >= 0 && index < MissionsCount()
            && std::find(_pickedIndices.begin(), _pickedIndices.end(), index) == _pickedIndices.end())
        {
            // IsElegible uses these positions to index the mission list without a check of its
            // own, so only positions within the list may be stored.
            _pickedIndices.push_back(index);
        }
    }
}

std::unique_ptr<Mission> RandomMissionsProvider::CreateMission()
{
    MissionModel* model = PickMission();
    if (model == nullptr)
    {
        return nullptr;
    }
    // The mission gets -1 instead of a list position, and IsMissionComplete accordingly answers
    // false for every position.
    return BeginMission(*model, -1);
}

bool RandomMissionsProvider::IsMissionComplete(int /*missionIndex*/) const
{
    return false;
}

MissionModel* RandomMissionsProvider::PickMission()
{
    std::vector<int> candidates;
    const std::vector<MissionModel*>& missions = Missions();
    for (size_t i = 0; i < missions.size(); i++)
    {
        if (missions[i] != nullptr && IsElegible(*missions[i]))
        {
            candidates.push_back(static_cast<int>(i));
        }
    }
    if (candidates.empty())
    {
        return nullptr;
    }
    // The upper bound has to be exclusive here: with 3 candidates the draw must give 0, 1 or 2.
    const int picked =
        candidates[static_cast<size_t>(Framework::RandomHelper::Range(0, static_cast<int>(candidates.size())))];
    if (_cyclicMode)
    {
        _pickedIndices.push_back(picked);
        // In a looping set of 4, the fourth pick empties the list and opens the next cycle. The
        // mission just picked can then be drawn again straight away.
        if (ChangeSetMode() == EChangeSetMode::Loop && !HasMissions())
        {
            _pickedIndices.clear();
        }
    }
    return missions[static_cast<size_t>(picked)];
}

bool RandomMissionsProvider::IsElegible(const MissionModel& model) const
{
    const std::vector<MissionModel*>& missions = Missions();
    if (_cyclicMode)
    {
        for (int index : _pickedIndices)
        {
            if (missions[static_cast<size_t>(index)] == &model)
            {
                return false;
            }
        }
    }
    if (Framework::ICondition* unlock = model.UnlockCondition())
    {
        // The unlock condition is tested with a temporary controller: the result of Start is the
        // answer, and Dispose follows either way. A condition that yields no controller counts as
        // locked.
        std::unique_ptr<Framework::IConditionController> controller = unlock->GetController();
        const bool unlocked = controller && controller->Start();
        if (controller)
        {
            controller->Dispose();
        }
        if (!unlocked)
        {
            return false;
        }
    }
    const MissionsModule* context = Context();
    const MissionsController* controller = context != nullptr ? context->Controller() : nullptr;
    if (controller != nullptr)
    {
        // Looks at all current missions, including those of other sets. One without a model blocks
        // nothing.
        for (const auto& mission : controller->CurrentMissions())
        {
            if (mission->Model() != nullptr && mission->Model()->IsNotCompatibleWith(model))
            {
                return false;
            }
        }
    }
    return true;
}

void RandomMissionsProvider::Deserialize(const Platform::FieldReader& fields)
{
    MissionsProvider::Deserialize(fields);
    fields.Read("_cyclicMode", _cyclicMode);
}

} // namespace Engagement::Missions
