/*
 * Keeps a list of current missions filled up to a count, drawing them from an ordered row of sets
 * and asking for a save as missions are drawn or taken and sets change. Setup must run first,
 * since it picks the set and the count that Init then uses to restore or draw missions. Taking a
 * reward frees a place, and GenerateMissions refills it; when the set has nothing left, its change
 * mode decides whether NextMissionsSet runs. Events are raised in the middle of these steps, so
 * handlers can re-enter the controller, and much of the ordering exists for that.
 */
#include "engagement/missions/MissionsController.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsProvider.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace Engagement::Missions {

namespace {
constexpr std::string_view kLogClass = "MissionsController";

/// A count from a dynamic value, kept within what the settings allow.
int CountOf(double value)
{
    // NaN would pass through the clamp unchanged, and converting it to int is undefined, so it
    // counts as 0, as do both infinities. Finite values are clamped and then truncated: -1 gives 0
    // and 2.9 gives 2.
    if (!std::isfinite(value))
    {
        return 0;
    }
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(MissionsSettings::kMaxMissionsCount)));
}

// Lets callers skip a null check: modules without settings all share one default object, so
// nothing specific to a module may be written to it.
MissionsSettings& SettingsOf(MissionsModule& module)
{
    static MissionsSettings s_none;
    return module.Settings() != nullptr ? *module.Settings() : s_none;
}
} // namespace

MissionsController::MissionsController(MissionsModule& context)
    : _context(context)
{ }

MissionsController::~MissionsController()
{
    Dispose();
}

void MissionsController::Setup(Framework::Callback callback)
{
    MissionsSettings& settings = SettingsOf(_context);
    const std::vector<MissionsProvider*> sets = settings.MissionsSets();
    for (size_t i = 0; i < sets.size(); i++)
    {
        sets[i]->Setup(_context, static_cast<int>(i));
    }
    // Dropped first so that a repeated set-up does not keep following a value the settings no
    // longer use.
    _missionsCountValueController.reset();
    if (settings.UseDynamicValue() && settings.MissionsCountValue() != nullptr)
    {
        _missionsCountValueController = settings.MissionsCountValue()->GetController();
    }
    if (_missionsCountValueController)
    {
        _missionsCount = CountOf(_missionsCountValueController->Value());
    }
    else
    {
        if (settings.UseDynamicValue())
        {
            Framework::Log::Error(kLogClass, "{0} uses a dynamic missions count but has none", _context.Key());
        }
        _missionsCount = std::clamp(settings.MissionsCount(), 0, MissionsSettings::kMaxMissionsCount);
    }
    // The persistence manager must already exist here; unlike WaitAndSave, this does not check for
    // null.
    const MissionsSaveData& record = _context.Persistence()->Data();
    _currentMissionsSetIndex = record.currentMissionsSetIndex;
    if (_currentMissionsSetIndex < 0)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: saved set index {1} is not a set; starting from the first",
            _context.Key(),
            _currentMissionsSetIndex);
        _currentMissionsSetIndex = 0;
    }
    // An index at or past the end is a valid state meaning every set is done: with three sets, a
    // saved 3 gives a null set, and Init then draws nothing.
    _currentMissionsSet = _currentMissionsSetIndex < static_cast<int>(sets.size())
        ? sets[static_cast<size_t>(_currentMissionsSetIndex)]
        : nullptr;
    if (callback)
    {
        callback();
    }
}

void MissionsController::Init()
{
    if (_currentMissionsSet != nullptr)
    {
        const MissionsSaveData& record = _context.Persistence()->Data();
        // A missing list means no missions were ever recorded, so a first batch is drawn; a list
        // that is present but empty still goes through the restore, which also hands the set its
        // saved indices.
        if (record.currentMissions)
        {
            RestoreMissions();
        }
        else
        {
            _currentMissions.reserve(static_cast<size_t>(_missionsCount));
            GenerateMissions();
        }
    }
    // Subscribed only after the restore, so a change of value cannot draw missions ahead of the
    // saved ones. Raising the count from 3 to 5 draws up to two more; lowering it removes nothing,
    // and the surplus shrinks as rewards are taken.
    if (_missionsCountValueController)
    {
        _countSubscription = _missionsCountValueController->OnValueChange().Subscribe([this](double) {
            _missionsCount = CountOf(_missionsCountValueController->Value());
            GenerateMissions();
        });
    }
}

void MissionsController::RestoreMissions()
{
    // Copied: restoring a mission may save, and a save may drop the loaded record.
    const MissionsSaveData record = _context.Persistence()->Data();
    const std::vector<MissionsProvider*> sets = SettingsOf(_context).MissionsSets();
    _currentMissionsSet->SetData(record.currentSetMissionsIndices);
    const std::vector<MissionData>& saved = *record.currentMissions;
    // The saved list can be longer than the count, for example after the count was lowered.
    _currentMissions.reserve(std::max(static_cast<size_t>(_missionsCount), saved.size()));
    _currentSetMissionsCompleted = 0;
    for (const MissionData& data : saved)
    {
        // A mission left over from an earlier set is found in its own set, not the current one.
        MissionsProvider* set = data.setIndex >= 0 && data.setIndex < static_cast<int>(sets.size())
            ? sets[static_cast<size_t>(data.setIndex)]
            : _currentMissionsSet;
        const std::string key = data.key.value_or("");
        int index = -1;
        MissionModel* model = set->GetMissionByKey(key, index);
        if (model == nullptr)
        {
            Framework::Log::Error(kLogClass, "Mission {0} does not found", key);
            continue;
        }
        auto mission = std::make_unique<Mission>(&_context, set, model, index);
        Mission& restored = *mission;
        // Listed before Restore runs, because restoring can raise events whose handlers look for
        // the mission among the current ones.
        _currentMissions.push_back(std::move(mission));
        restored.Restore(data);
        // Events raised by Restore can lead past the last set, which empties the list; going on
        // would add missions again and use a null set below.
        if (_currentMissionsSet == nullptr)
        {
            return;
        }
    }
    // Added rather than assigned, because missions restored as complete have already been counted
    // through SendMissionEnd during the loop.
    _currentSetMissionsCompleted += _currentMissionsSet->MissionsClosed();
    if (_missionsCount > static_cast<int>(saved.size()))
    {
        GenerateMissions();
    }
}

// Can be called repeatedly, as the destructor does after an earlier call. The subscription goes
// first because its handler captures this, and the list is emptied before its missions are
// disposed.
void MissionsController::Dispose()
{
    _countSubscription.Reset();
    _retired.clear();
    std::vector<std::unique_ptr<Mission>> missions = std::move(_currentMissions);
    _currentMissions.clear();
    for (auto& mission : missions)
    {
        mission->Dispose();
    }
}

std::unique_ptr<Framework::IRewardController> MissionsController::TakeMissionReward(Mission& mission)
{
    auto found = std::find_if(_currentMissions.begin(), _currentMissions.end(), [&](const auto& current) {
        return current.get() == &mission;
    });
    if (found == _currentMissions.end())
    {
        Framework::Log::Error(kLogClass, "A mission that is not current cannot give its reward");
        return nullptr;
    }
    // Held until the events are over, so that their handlers may read it.
    std::unique_ptr<Mission> taken = std::move(*found);
    _currentMissions.erase(found);
    std::unique_ptr<Framework::IRewardController> reward = taken->TakeReward();
    _onTakeMissionReward.Raise(*taken, reward.get());
    taken->Dispose();
    Retire(std::move(taken));
    GenerateMissions();
    WaitAndSave();
    return reward;
}

Framework::IRewardController* MissionsController::TakeCurrentMissionsSetReward()
{
    MissionsProvider* set = _currentMissionsSet;
    if (set == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no current set to reward", _context.Key());
        return nullptr;
    }
    Framework::IRewardController* reward = set->TakeReward();
    _onTakeMissionsSetReward.Raise(*set, reward);
    // The set is compared again because a handler of the event may already have moved on;
    // advancing once more would skip a set.
    if (set->ChangeSetMode() == EChangeSetMode::OnTakeReward && set == _currentMissionsSet)
    {
        NextMissionsSet();
    }
    return reward;
}

void MissionsController::GenerateMissions()
{
    // The number of attempts is fixed up front, so an exhausted set that stays current cannot loop
    // forever. With a count of 3 and one current mission there are two attempts; a surplus gives a
    // negative number and no attempt. The check inside the loop is still needed, since an attempt
    // may change the set and fill the list through a nested call.
    const int attempts = _missionsCount - static_cast<int>(_currentMissions.size());
    for (int i = 0; i < attempts; i++)
    {
        if (_currentMissionsSet == nullptr || static_cast<int>(_currentMissions.size()) >= _missionsCount)
        {
            return;
        }
        CheckSetAndCreateMission();
    }
}

// Makes one attempt to fill a place and may leave it empty. The current set must not be null,
// which GenerateMissions checks before each call.
void MissionsController::CheckSetAndCreateMission()
{
    MissionsProvider* set = _currentMissionsSet;
    if (set->HasMissions())
    {
        std::unique_ptr<Mission> mission = set->CreateMission();
        // A mission whose set was left while it began (every set done) is not kept.
        if (mission && _currentMissionsSet != nullptr)
        {
            _currentMissions.push_back(std::move(mission));
        }
        WaitAndSave();
        return;
    }
    switch (set->ChangeSetMode())
    {
        // Waits for the last current mission to go: with two left, taking the first reward keeps
        // the set and taking the second moves on. OnEnd does not wait, so missions of the earlier
        // set stay listed beside the new ones.
        case EChangeSetMode::OnComplete:
            if (_currentMissions.empty())
            {
                NextMissionsSet();
            }
            break;
        case EChangeSetMode::OnEnd:
            NextMissionsSet();
            break;
        // These modes leave the place empty here; OnTakeReward advances in
        // TakeCurrentMissionsSetReward instead.
        case EChangeSetMode::Manual:
        case EChangeSetMode::Loop:
        case EChangeSetMode::OnTakeReward:
            break;
    }
}

void MissionsController::NextMissionsSet()
{
    _currentMissionsSetIndex++;
    const std::vector<MissionsProvider*> sets = SettingsOf(_context).MissionsSets();
    _currentSetMissionsCompleted = 0;
    if (_currentMissionsSetIndex < static_cast<int>(sets.size()))
    {
        _currentMissionsSet = sets[static_cast<size_t>(_currentMissionsSetIndex)];
        GenerateMissions();
        _onMissionProviderChange.Raise(_currentMissionsSet);
    }
    else
    {
        // Held at one past the last set, so further calls cannot push it higher.
        _currentMissionsSetIndex = static_cast<int>(sets.size());
        _currentMissionsSet = nullptr;
        std::vector<std::unique_ptr<Mission>> dropped = std::move(_currentMissions);
        _currentMissions.clear();
        for (auto& mission : dropped)
        {
            mission->Dispose();
            Retire(std::move(mission));
        }
        _onMissionProviderChange.Raise(nullptr);
    }
    WaitAndSave();
}

void MissionsController::Retire(std::unique_ptr<Mission> mission)
{
    // Only the first mission added to an empty list schedules the clearing, and that one callback
    // frees all those retired in the meantime. Without a current engine they stay until Dispose.
    const bool first = _retired.empty();
    _retired.push_back(std::move(mission));
    if (!first || !Platform::Engine::HasCurrent())
    {
        return;
    }
    // The callback may outlive the controller; the weak pointer expires with it, so the captured
    // this is not used afterwards.
    std::weak_ptr<const bool> alive = _alive;
    Platform::Engine::Current().GetScheduler().NextFrame([this, alive]() {
        if (!alive.expired())
        {
            _retired.clear();
        }
    });
}

void MissionsController::WaitAndSave()
{
    if (MissionsPersistenceManager* persistence = _context.Persistence())
    {
        persistence->WaitAndSaveAsync();
    }
}

} // namespace Engagement::Missions
