#pragma once

#include "engagement/missions/MissionsProvider.h"

namespace Engagement::Missions {

/// A set that hands its missions out in their listed order; its state is the position of the
/// next one. Extra field: "_currentMissionIndex" (0 in the asset). Main thread only.
class ProgressiveMissionsProvider final : public MissionsProvider
{
public:
    int CurrentMissionIndex() const { return _currentMissionIndex; }

    std::optional<std::vector<int32_t>> MissionsIndices() const override;
    bool HasMissions() const override;
    int MissionsClosed() const override;
    void SetData(const std::optional<std::vector<int32_t>>& missionsIndices) override;
    std::unique_ptr<Mission> CreateMission() override;
    bool IsMissionComplete(int missionIndex) const override;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    int _currentMissionIndex = 0;
};

} // namespace Engagement::Missions
