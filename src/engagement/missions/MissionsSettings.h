#pragma once

#include "framework/blocks/IDynamicValue.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <vector>

namespace Engagement::Missions {

class MissionsProvider;

/// The missions' settings, all from the asset. Fields: "_useDynamicValue", "_missionsCount",
/// "_missionsCountValue" (a dynamic value asset's name), "_missionsSets" (set asset names, in
/// the order they become current), then the persistence fields.
class MissionsSettings : public Framework::PersistenceSettings
{
public:
    static constexpr int kMaxMissionsCount = 100;

    /// The sets that exist, in order.
    std::vector<MissionsProvider*> MissionsSets() const;

    bool UseDynamicValue() const { return _useDynamicValue; }

    /// How many missions are current at once (0 to `kMaxMissionsCount`).
    int MissionsCount() const { return _missionsCount; }

    /// Null when none is set or its asset is gone.
    Framework::IDynamicValue* MissionsCountValue() const
    {
        return _countValueFromAsset && _missionsCountValueAsset.Get() == nullptr ? nullptr : _missionsCountValue;
    }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetMissionsSets(const std::vector<MissionsProvider*>& sets);

    void SetMissionsCount(int count) { _missionsCount = count; }

    /// A dynamic count; null goes back to the fixed one.
    void SetMissionsCountValue(Framework::IDynamicValue* value)
    {
        _missionsCountValue = value;
        _missionsCountValueAsset.Reset();
        _countValueFromAsset = false;
        _useDynamicValue = value != nullptr;
    }

private:
    bool _useDynamicValue = false;
    int _missionsCount = 1;
    Framework::IDynamicValue* _missionsCountValue = nullptr;
    Platform::Ref<Platform::DataAsset> _missionsCountValueAsset;
    bool _countValueFromAsset = false;
    std::vector<Platform::Ref<MissionsProvider>> _missionsSets;
};

} // namespace Engagement::Missions
