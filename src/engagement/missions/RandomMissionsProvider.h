#pragma once

#include "engagement/missions/MissionsProvider.h"

namespace Engagement::Missions {

/// A set that draws an eligible mission at random: unlocked now and of another kind of goal
/// than every current mission. In cyclic mode each mission is handed out once per cycle. Extra
/// field: "_cyclicMode". Main thread only.
class RandomMissionsProvider final : public MissionsProvider
{
public:
    bool CyclicMode() const { return _cyclicMode; }

    void SetCyclicMode(bool cyclic) { _cyclicMode = cyclic; }

    /// Positions handed out in the current cycle, in picking order.
    const std::vector<int>& PickedIndices() const { return _pickedIndices; }

    std::optional<std::vector<int32_t>> MissionsIndices() const override;
    bool HasMissions() const override;
    void Setup(MissionsModule& context, int index) override;
    void SetData(const std::optional<std::vector<int32_t>>& missionsIndices) override;
    std::unique_ptr<Mission> CreateMission() override;
    bool IsMissionComplete(int missionIndex) const override;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    /// A model by weightless uniform draw among the eligible ones; null when none is.
    MissionModel* PickMission();
    bool IsElegible(const MissionModel& model) const;

    bool _cyclicMode = false;
    std::vector<int> _pickedIndices;
};

} // namespace Engagement::Missions
