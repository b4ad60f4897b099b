#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"

#include <memory>

namespace Engagement::Missions {

class MissionModel;
class MissionsModule;
class MissionsProvider;
struct MissionData;

/// One current mission: the model it runs, the set it came from and its running goal. A mission
/// is begun by its set (`Begin`) or restored from a save record (`Restore`); it announces itself
/// through the module's missions controller. Main thread only.
class Mission final
{
public:
    /// A mission of `set` at position `index` (-1 for a random set's), not begun yet. Without a
    /// module the mission only carries its data (previews).
    Mission(MissionsModule* context, MissionsProvider* set, MissionModel* model, int index);
    ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    /// Starts a newly drawn mission: `OnMissionCreate`, `OnMissionBegin`, then it completes at
    /// once when its goal is already met.
    void Begin();
    /// Resumes a saved mission with its saved progress: `OnMissionBegin`, then `OnMissionEnd`
    /// when it was already complete.
    void Restore(const MissionData& record);

    MissionsProvider* Set() const { return _set; }

    MissionModel* Model() const { return _model; }

    /// The running goal; still readable after completion (then disposed). Null without a goal.
    Framework::IConditionController* CompleteConditionController() const { return _completeConditionController.get(); }

    /// Position in a progressive set; -1 for a random set's mission.
    int Index() const { return _index; }

    bool Completed() const { return _completed; }

    bool Cycled() const { return _cycled; }

    bool Viewed() const { return _viewed; }

    /// Always none in this game; carried with `OnMissionCreate`.
    MissionModel* CycledMissionModel() const { return nullptr; }

    double CycledMissionValue() const { return 0.0; }

    /// Marks the mission seen (saved at once); only the first call does anything.
    void View();
    /// Grants the model's reward once per call; null (logged) when the model has no reward.
    std::unique_ptr<Framework::IRewardController> TakeReward();
    /// Disposes the goal and drops the subscribers of `OnView`, `OnProgress` and `OnComplete`.
    void Dispose();

    Platform::Sink<Mission&> OnView() { return Platform::Sink<Mission&>(_onView); }

    Platform::Sink<Mission&> OnProgress() { return Platform::Sink<Mission&>(_onProgress); }

    Platform::Sink<Mission&> OnComplete() { return Platform::Sink<Mission&>(_onComplete); }

    Platform::Sink<Mission&> OnTakeReward() { return Platform::Sink<Mission&>(_onTakeReward); }

private:
    void Listen();
    void GoalProgress();
    void Complete();
    void SaveAsyncAndClear();

    MissionsModule* _context = nullptr;
    MissionsProvider* _set = nullptr;
    MissionModel* _model = nullptr;
    std::unique_ptr<Framework::IConditionController> _completeConditionController;
    int _index = -1;
    bool _completed = false;
    bool _cycled = false;
    bool _viewed = false;
    Platform::Subscription _progressSubscription;
    Platform::Subscription _completeSubscription;
    Platform::Event<Mission&> _onView;
    Platform::Event<Mission&> _onProgress;
    Platform::Event<Mission&> _onComplete;
    Platform::Event<Mission&> _onTakeReward;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Engagement::Missions
