/*
 * Loads the missions' settings and converts the list of sets between references and plain
 * pointers. MissionsSets builds a new list at each call and leaves out sets that are gone, so the
 * later ones move up a position.
 */
#include "engagement/missions/MissionsSettings.h"

#include "engagement/missions/MissionsProvider.h"
#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Engagement::Missions {

std::vector<MissionsProvider*> MissionsSettings::MissionsSets() const
{
    std::vector<MissionsProvider*> sets;
    for (const auto& set : _missionsSets)
    {
        if (set.Get() != nullptr)
        {
            sets.push_back(set.Get());
        }
    }
    return sets;
}

void MissionsSettings::SetMissionsSets(const std::vector<MissionsProvider*>& sets)
{
    _missionsSets.clear();
    for (MissionsProvider* set : sets)
    {
        _missionsSets.emplace_back(set);
    }
}

void MissionsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    fields.Read("_useDynamicValue", _useDynamicValue);
    // A bad count is reported but still made usable: 250 becomes 100 and -3 becomes 0.
    if (fields.Read("_missionsCount", _missionsCount) && (_missionsCount < 0 || _missionsCount > kMaxMissionsCount))
    {
        fields.Error("_missionsCount is out of range");
        _missionsCount = std::clamp(_missionsCount, 0, kMaxMissionsCount);
    }
    Platform::DataAsset* value = nullptr;
    if (fields.Has("_missionsCountValue") && fields.ReadAsset("_missionsCountValue", value))
    {
        // The plain interface pointer can't tell when its asset goes away. The reference and the
        // flag stored beside it let MissionsCountValue return null then.
        _missionsCountValue = dynamic_cast<Framework::IDynamicValue*>(value);
        _missionsCountValueAsset = value;
        _countValueFromAsset = true;
        if (value != nullptr && _missionsCountValue == nullptr)
        {
            fields.Error("_missionsCountValue is not a dynamic value");
        }
    }
    std::vector<MissionsProvider*> sets;
    // The sets held so far are replaced only if the list could be read.
    if (fields.ReadAssetList("_missionsSets", sets))
    {
        SetMissionsSets(sets);
    }
}

} // namespace Engagement::Missions
