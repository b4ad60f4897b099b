#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/conditions/FrameworkConditions.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Framework {
class IRewardController;
}

namespace Engagement::Missions {

class Mission;
class MissionsModule;

/// Registers the missions' condition records.
void RegisterMissionsConditions();

/// Met once a given mission of a missions module has been completed and rewarded. Keeps no
/// progress, so it cannot be a mission's own goal.
class MissionCompletedCondition final : public Framework::ICondition
{
public:
    /// `moduleKey` is kept for the record when the module itself is missing.
    MissionCompletedCondition(
        MissionsModule* module, std::string moduleKey, int missionSetIndex, int missionIndex, bool completed);

    /// Null when there is no such module or it is gone.
    MissionsModule* GetMissionsModule() const { return _missionsModule.Get(); }

    int MissionSetIndex() const { return _missionSetIndex; }

    int MissionIndex() const { return _missionIndex; }

    bool Completed() const { return _completed; }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<MissionsModule> _missionsModule;
    std::string _moduleKey;
    int _missionSetIndex = 0;
    int _missionIndex = 0;
    bool _completed = false;
};

/// Watches one mission: met at once when its set is already behind the current one or the
/// mission was rewarded, else when its reward is taken. Destroying it disposes it.
class MissionCompletedConditionController final : public Framework::ConditionControllerBase
{
public:
    explicit MissionCompletedConditionController(MissionCompletedCondition& condition);
    ~MissionCompletedConditionController() override;
    MissionCompletedConditionController(const MissionCompletedConditionController&) = delete;
    MissionCompletedConditionController& operator=(const MissionCompletedConditionController&) = delete;

    double Progress() const override { return _completed ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return _completed; }

    /// Answers whether met now; waits for the module's initialisation when it has not happened.
    bool Start() override;
    void Stop() override;

    void Reset() override { }

    void Dispose() override;

private:
    void Evaluate();
    void MissionRewarded(Mission& mission);
    void Met();

    MissionCompletedCondition& _condition;
    bool _completed = false;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _rewardSubscription;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

/// {"missionsModule": module key, "missionSetIndex": int, "missionIndex": int, "completed": bool}.
class MissionCompletedConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Missions.MissionCompletedConditionConfig";

    std::string missionsModule;
    int missionSetIndex = 0;
    int missionIndex = 0;
    bool completed = false;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Met after N mission rewards taken in a missions module, counted from its start; N is the
/// equation's value with no variables. Keeps no restorable progress.
class MissionsTakeRewardCondition final : public Framework::ICondition
{
public:
    MissionsTakeRewardCondition(
        MissionsModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> missionsNeeded);

    MissionsModule* GetMissionsModule() const { return _missionsModule.Get(); }

    const Framework::IEquation* MissionsNeeded() const { return _missionsNeeded.get(); }

    /// N; 1 (logged) without an equation or when it gives no count.
    double NeededCount() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<MissionsModule> _missionsModule;
    std::string _moduleKey;
    std::unique_ptr<Framework::IEquation> _missionsNeeded;
};

/// Counts mission rewards taken. `Reset` starts the count again. Destroying it disposes it.
class MissionsTakeRewardConditionController final : public Framework::ConditionControllerBase
{
public:
    explicit MissionsTakeRewardConditionController(MissionsTakeRewardCondition& condition);
    ~MissionsTakeRewardConditionController() override;
    MissionsTakeRewardConditionController(const MissionsTakeRewardConditionController&) = delete;
    MissionsTakeRewardConditionController& operator=(const MissionsTakeRewardConditionController&) = delete;

    double Progress() const override { return _progress; }

    double CompleteValue() const override { return _completeValue; }

    bool Check() override { return _progress >= _completeValue; }

    bool Start() override;
    void Stop() override;
    void Reset() override;
    void Dispose() override;

private:
    void Evaluate();
    void MissionRewarded();

    MissionsTakeRewardCondition& _condition;
    double _completeValue = 0.0;
    double _progress = 0.0;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _rewardSubscription;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

/// {"missionsModule": module key, "missionsNeeded": an equation record}.
class MissionsTakeRewardConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.Missions.MissionsTakeRewardConditionConfig";

    std::string missionsModule;
    Framework::EquationConfig missionsNeeded;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Engagement::Missions
