#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engagement::Missions {

class Mission;
class MissionModel;
class MissionsModule;

/// When the missions controller leaves a set. Stored by value.
enum class EChangeSetMode : int
{
    /// Never left.
    Manual = 0,
    /// Starts over after its last mission; never left.
    Loop = 1,
    /// Left during a refill as soon as it has nothing more to hand out.
    OnEnd = 2,
    /// Left during a refill when it has nothing more to hand out and no mission is current.
    OnComplete = 3,
    /// Left when its reward is taken.
    OnTakeReward = 4,
};

/// A set of missions: which mission comes next, when the set is used up and the reward of the
/// whole set. Fields: "_changeSetMode", "_reward" (a reward record), "_missions" (mission asset
/// names, in order). Main thread only.
class MissionsProvider : public Platform::DataAsset
{
public:
    EChangeSetMode ChangeSetMode() const { return _changeSetMode; }

    Framework::IReward* Reward() const { return _reward.get(); }

    /// The set's missions, in order (unknown names in the asset are skipped).
    const std::vector<MissionModel*>& Missions() const { return _missions; }

    int MissionsCount() const { return static_cast<int>(_missions.size()); }

    MissionsModule* Context() const { return _context.Get(); }

    /// The set's position in its module's sets.
    int Index() const { return _index; }

    /// The set's own state, saved with the missions; none when it keeps none.
    virtual std::optional<std::vector<int32_t>> MissionsIndices() const = 0;

    /// Whether the set can hand out a mission now.
    virtual bool HasMissions() const { return !_missions.empty(); }

    /// How many of its missions are closed (handed out and no longer current).
    virtual int MissionsClosed() const;
    /// Attaches the set to its module at position `index`; the reward controller starts afresh.
    virtual void Setup(MissionsModule& context, int index);
    /// Restores the set's own state from the save record.
    virtual void SetData(const std::optional<std::vector<int32_t>>& missionsIndices) = 0;
    /// Hands out the next mission, begun; null when there is none to give.
    virtual std::unique_ptr<Mission> CreateMission() = 0;
    /// Whether the mission at that position was completed and rewarded.
    virtual bool IsMissionComplete(int missionIndex) const = 0;

    bool AllMissionsClosed() const { return MissionsClosed() == MissionsCount(); }

    /// The first model with that key and its position; null and -1 when there is none.
    MissionModel* GetMissionByKey(std::string_view key, int& index) const;

    /// The controller of the set's reward, made on first use and kept until the next set-up;
    /// null when the set has no reward.
    Framework::IRewardController* RewardController();
    /// Grants the set's reward through `RewardController` (once per call); null without a reward.
    Framework::IRewardController* TakeReward();

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetChangeSetMode(EChangeSetMode mode) { _changeSetMode = mode; }

    void SetReward(std::unique_ptr<Framework::IReward> reward) { _reward = std::move(reward); }

    void SetMissions(std::vector<MissionModel*> missions) { _missions = std::move(missions); }

protected:
    /// A new mission of this set, begun.
    std::unique_ptr<Mission> BeginMission(MissionModel& model, int index);

private:
    EChangeSetMode _changeSetMode = EChangeSetMode::Manual;
    std::unique_ptr<Framework::IReward> _reward;
    std::vector<MissionModel*> _missions;
    Platform::Ref<MissionsModule> _context;
    int _index = 0;
    std::unique_ptr<Framework::IRewardController> _rewardController;
};

} // namespace Engagement::Missions
