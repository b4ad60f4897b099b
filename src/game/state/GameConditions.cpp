/*
 * Decides when a gate on play time, payer status or first-time-flow progress opens, and turns such
 * gates into config records and back. A config's Get builds a condition, which hands out
 * controllers that do the watching: Start checks once, and if unmet subscribes to an event that
 * leads to further checks until Stop or Dispose. The values judged are process-wide ones in
 * GameStateManager and FtueStateController, so the controllers hold little more than subscriptions
 * and a cached result. Controllers keep a plain reference to their condition, so the condition
 * must outlive them. The days and payer controllers also have to wait for a game-state module to
 * be found and initialised before they may check.
 */
#include "game/state/GameConditions.h"

#include "economy/currencies/TermsTable.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateBinding.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>

namespace Game {

namespace {
constexpr std::string_view kNotForMissions = "The sessions conditions have no mission description";

// Callers return an empty string after this, so a mission built on such a condition shows no text
// and leaves an error under the controller's name.
void LogNotForMissions(std::string_view className)
{
    Framework::Log::Error(className, kNotForMissions);
}
} // namespace

// --- Controllers that wait for the game-state module ---

GameStateWatchingController::~GameStateWatchingController()
{
    // The callbacks capture this, so they are dropped before the object goes. The qualified call
    // names the version that runs, since virtual dispatch no longer reaches derived classes in a
    // destructor.
    GameStateWatchingController::Stop();
}

// True means met by the time of return. False means either still waiting or impossible to judge,
// and a later completion is then reported only through OnComplete.
bool GameStateWatchingController::Start()
{
    // Clears what an earlier Start left, so that calling Start twice does not leave two sets of
    // callbacks.
    Stop();
    GameStateModule* module = _binding ? _binding->Module() : nullptr;
    if (module != nullptr)
    {
        if (module->IsInitialized())
        {
            return CheckAndWatch();
        }
        // The module exists but its values are not ready, so the check is put off. The callback
        // drops its subscription first, which makes it run for one initialisation only.
        _initSubscription = module->OnInitialize().Subscribe([this]() {
            _initSubscription.Reset();
            CheckAndWatch();
        });
        // Still the result of an earlier run, if there was one: Stop does not clear it.
        return _completed;
    }
    // Only a lookup still under way is worth waiting for. A binding that has resolved to no module
    // falls through.
    if (_binding && !_binding->IsResolved())
    {
        WaitForModule();
    }
    // No game-state module: the condition cannot be judged and stays as it is.
    return _completed;
}

// Takes up to two waits in turn: first for the lookup, then for the module's initialisation if
// that is not done yet. Start has returned by then, so the result of CheckAndWatch is dropped here
// and the owner learns of success from the events that Check raises.
void GameStateWatchingController::WaitForModule()
{
    _resolvedSubscription = _binding->OnResolved().Subscribe([this]() {
        _resolvedSubscription.Reset();
        GameStateModule* module = _binding->Module();
        // The lookup ended without a module: nothing more is subscribed and the condition stays as
        // it was.
        if (module == nullptr)
        {
            return;
        }
        if (module->IsInitialized())
        {
            CheckAndWatch();
            return;
        }
        _initSubscription = module->OnInitialize().Subscribe([this]() {
            _initSubscription.Reset();
            CheckAndWatch();
        });
    });
}

// A condition met at once gets no re-check subscription, so its state then holds until the next
// Start. One that is unmet keeps listening even after a later check succeeds, which lets the payer
// condition change again, while the days condition ignores further checks through its completed
// flag.
bool GameStateWatchingController::CheckAndWatch()
{
    const bool met = Check();
    if (!met)
    {
        _recheckSubscription = RecheckEvent().Subscribe([this]() { Check(); });
    }
    return met;
}

// Covers all three stages of waiting, since Stop may come at any of them. The completed flag is
// kept.
void GameStateWatchingController::Stop()
{
    _recheckSubscription.Reset();
    _initSubscription.Reset();
    _resolvedSubscription.Reset();
}

// Goes further than Stop: those listening for progress and completion are dropped too, so a later
// Start would raise events to nobody until they subscribe again.
void GameStateWatchingController::Dispose()
{
    DropSubscribers();
    Stop();
}

// --- Exact days played ---

ExactDaysPlayedCondition::ExactDaysPlayedCondition(const ExactDaysPlayedConditionConfig& config)
    : _gameStateModule(GameStateBinding::Resolve(config.gameStateModule))
    , _days(config.days)
{ }

ExactDaysPlayedCondition::ExactDaysPlayedCondition(GameStateModule* gameStateModule, int days)
    : _gameStateModule(GameStateBinding::Of(gameStateModule))
    , _days(days)
{ }

std::unique_ptr<Framework::IConditionController> ExactDaysPlayedCondition::GetController()
{
    return std::make_unique<ExactDaysPlayedConditionController>(*this);
}

std::unique_ptr<Framework::IConditionConfig> ExactDaysPlayedCondition::GetConfig() const
{
    auto config = std::make_unique<ExactDaysPlayedConditionConfig>();
    // Stores the module's key rather than the module, so a condition built from this config looks
    // the module up again.
    config->gameStateModule = _gameStateModule->ModuleKey();
    config->days = _days;
    return config;
}

ExactDaysPlayedConditionController::ExactDaysPlayedConditionController(ExactDaysPlayedCondition& condition)
    : GameStateWatchingController(condition.Binding())
    , _condition(condition)
{ }

// With 3 days asked for, this gives 0 on day 2 and 1 on day 3. On day 4 it gives 1 if a Check ran
// on day 3, else 0.
double ExactDaysPlayedConditionController::Progress() const
{
    const bool met = _completed || static_cast<int64_t>(GameStateManager::DaysPlayed()) == _condition.Days();
    return met ? 1.0 : 0.0;
}

// Needs an exact match, so a player who goes from day 2 to day 4 never meets a condition for day
// 3. The events are raised once in the controller's life; later calls just return true.
bool ExactDaysPlayedConditionController::Check()
{
    if (_completed)
    {
        return true;
    }
    if (static_cast<int64_t>(GameStateManager::DaysPlayed()) != _condition.Days())
    {
        return false;
    }
    // Set before raising, so that a handler which calls Check or Progress already finds the
    // condition met and does not set off the events a second time.
    _completed = true;
    RaiseProgress();
    RaiseComplete();
    return true;
}

std::string ExactDaysPlayedConditionController::MissionDescriptionKey() const
{
    return "Condition_ExactDaysPlayed_Description";
}

std::string ExactDaysPlayedConditionController::MissionDescription() const
{
    return Framework::Log::Format(
        Economy::TermsTable::Translate(MissionDescriptionKey()), {std::to_string(_condition.Days())});
}

Platform::Sink<> ExactDaysPlayedConditionController::RecheckEvent() const
{
    // The day is compared again only when the session changes, not at the moment the day itself
    // does.
    return GameStateManager::OnSessionChange();
}

// --- Is a payer ---

IsAPayerCondition::IsAPayerCondition(const IsAPayerConditionConfig& config)
    : _gameStateModule(GameStateBinding::Resolve(config.gameStateModule))
{ }

IsAPayerCondition::IsAPayerCondition(GameStateModule* gameStateModule, bool isAPayer)
    : _gameStateModule(GameStateBinding::Of(gameStateModule))
    , _isAPayer(isAPayer)
{ }

std::unique_ptr<Framework::IConditionController> IsAPayerCondition::GetController()
{
    return std::make_unique<IsAPayerConditionController>(*this);
}

std::unique_ptr<Framework::IConditionConfig> IsAPayerCondition::GetConfig() const
{
    auto config = std::make_unique<IsAPayerConditionConfig>();
    // The module's key is all this record holds; the wanted payer state is not part of it.
    config->gameStateModule = _gameStateModule->ModuleKey();
    return config;
}

IsAPayerConditionController::IsAPayerConditionController(IsAPayerCondition& condition)
    : GameStateWatchingController(condition.Binding())
    , _condition(condition)
{ }

// Reads the payer flag live, so it can be ahead of the completed flag until the next Check.
double IsAPayerConditionController::Progress() const
{
    return GameStateManager::IsPayer() == _condition.IsAPayer() ? 1.0 : 0.0;
}

// Acts on changes only. Going from unmet to met raises progress and completion, going back raises
// progress alone, and a repeated check with the same answer raises nothing.
bool IsAPayerConditionController::Check()
{
    const bool met = GameStateManager::IsPayer() == _condition.IsAPayer();
    if (met != _completed)
    {
        _completed = met;
        RaiseProgress();
        if (met)
        {
            RaiseComplete();
        }
    }
    return _completed;
}

std::string IsAPayerConditionController::MissionDescriptionKey() const
{
    return "Condition_Pay_Description";
}

std::string IsAPayerConditionController::MissionDescription() const
{
    return Economy::TermsTable::Translate(MissionDescriptionKey());
}

Platform::Sink<> IsAPayerConditionController::RecheckEvent() const
{
    return GameStateManager::OnBecomePayer();
}

// --- Sessions count ---

std::unique_ptr<Framework::IConditionController> SessionsCountCondition::GetController()
{
    return std::make_unique<SessionsCountConditionController>(*this);
}

std::unique_ptr<Framework::IConditionController> SessionsCountCondition::GetController(double, double)
{
    return GetController();
}

std::unique_ptr<Framework::IConditionConfig> SessionsCountCondition::GetConfig() const
{
    auto config = std::make_unique<SessionsCountConditionConfig>();
    config->sessionsNeeded = _sessionsNeeded;
    return config;
}

SessionsCountConditionController::~SessionsCountConditionController()
{
    // Ends the session callback, which captures this, before the members are destroyed.
    SessionsCountConditionController::Dispose();
}

double SessionsCountConditionController::Progress() const
{
    return GameStateManager::SessionsCount();
}

// With 3 sessions needed, a count of 2 returns false and raises nothing; 3 or more raises
// completion. There is no completed flag, so calling this again raises it again.
bool SessionsCountConditionController::Check()
{
    if (GameStateManager::SessionsCount() < _condition.SessionsNeeded())
    {
        return false;
    }
    // Listening ends before completion is raised, so handlers run with the controller already
    // idle.
    _sessionSubscription.Reset();
    RaiseComplete();
    return true;
}

// When the count is already reached, the caller gets both OnComplete, raised inside this call, and
// true as the result.
bool SessionsCountConditionController::Start()
{
    Stop();
    if (Check())
    {
        return true;
    }
    _sessionSubscription = GameStateManager::OnSessionChange().Subscribe([this]() {
        // Progress goes out first, so listeners have the new count before they hear of completion.
        RaiseProgress();
        Check();
    });
    return false;
}

void SessionsCountConditionController::Stop()
{
    _sessionSubscription.Reset();
}

void SessionsCountConditionController::Dispose()
{
    Stop();
    DropSubscribers();
}

std::string SessionsCountConditionController::MissionDescriptionKey() const
{
    LogNotForMissions("SessionsCountConditionController");
    return {};
}

std::string SessionsCountConditionController::MissionDescription() const
{
    LogNotForMissions("SessionsCountConditionController");
    return {};
}

// --- Sessions interval ---

std::unique_ptr<Framework::IConditionController> SessionsIntervalCondition::GetController()
{
    return std::make_unique<SessionsIntervalConditionController>(*this);
}

// The stored values are ignored, because the controller works out its progress from the session
// count when it is built.
std::unique_ptr<Framework::IConditionController> SessionsIntervalCondition::GetController(double, double)
{
    return GetController();
}

std::unique_ptr<Framework::IConditionConfig> SessionsIntervalCondition::GetConfig() const
{
    auto config = std::make_unique<SessionsIntervalConditionConfig>();
    config->sessionsInterval = _sessionsInterval;
    return config;
}

SessionsIntervalConditionController::SessionsIntervalConditionController(SessionsIntervalCondition& condition)
    : _condition(condition)
{
    if (_condition.SessionsInterval() <= 0)
    {
        Framework::Log::Error(
            "SessionsIntervalConditionController",
            "A sessions interval of {0} is never met",
            _condition.SessionsInterval());
    }
    // Start goes straight to Check, which reads the cached progress, so a first value must be in
    // place before then.
    ComputeProgress();
}

SessionsIntervalConditionController::~SessionsIntervalConditionController()
{
    SessionsIntervalConditionController::Dispose();
}

// The result runs from 1 to the interval and is never 0. With an interval of 5, a count of 7
// leaves remainder 2 and gives 3, while a count of 10 leaves 0 and gives 5. The full interval is
// therefore the mark of a session that falls on a multiple, and it is also the value CompleteValue
// reports.
void SessionsIntervalConditionController::ComputeProgress()
{
    const int interval = _condition.SessionsInterval();
    if (interval <= 0)
    {
        // Leaves early because a remainder by zero is undefined.
        _progress = 0.0;
        return;
    }
    const int count = GameStateManager::SessionsCount();
    // A count below zero cannot be saved, but the remainder must stay in [0, interval).
    const int remainder = ((count % interval) + interval) % interval;
    _progress = interval - remainder;
}

// Judges the cached progress, not the live count, so ComputeProgress has to run after a session
// change and before this. It keeps no record of having completed: calling it twice on the same
// multiple raises completion twice.
bool SessionsIntervalConditionController::Check()
{
    const int interval = _condition.SessionsInterval();
    if (interval <= 0 || _progress < interval)
    {
        return false;
    }
    RaiseComplete();
    return true;
}

bool SessionsIntervalConditionController::Start()
{
    Stop();
    if (Check())
    {
        return true;
    }
    _sessionSubscription = GameStateManager::OnSessionChange().Subscribe([this]() {
        // Must come first, since both Progress and Check read the value it stores. The
        // subscription is kept after completion, so later multiples complete as well.
        ComputeProgress();
        RaiseProgress();
        Check();
    });
    return false;
}

void SessionsIntervalConditionController::Stop()
{
    _sessionSubscription.Reset();
}

void SessionsIntervalConditionController::Dispose()
{
    Stop();
    DropSubscribers();
}

std::string SessionsIntervalConditionController::MissionDescriptionKey() const
{
    LogNotForMissions("SessionsIntervalConditionController");
    return {};
}

std::string SessionsIntervalConditionController::MissionDescription() const
{
    LogNotForMissions("SessionsIntervalConditionController");
    return {};
}

// --- Records ---

bool ExactDaysPlayedConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("gameStateModule", gameStateModule);
    fields("days", days);
    return fields.Ok();
}

// The field names must stay the same as those in Read, or a written record would not read back.
void ExactDaysPlayedConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("gameStateModule", gameStateModule);
    data.Write("days", days);
}

std::unique_ptr<Framework::ICondition> ExactDaysPlayedConditionConfig::Get() const
{
    // Passes the whole config, as the condition needs the module's key to start its lookup as well
    // as the number of days.
    return std::make_unique<ExactDaysPlayedCondition>(*this);
}

bool IsAPayerConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("gameStateModule", gameStateModule);
    return fields.Ok();
}

void IsAPayerConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("gameStateModule", gameStateModule);
}

std::unique_ptr<Framework::ICondition> IsAPayerConditionConfig::Get() const
{
    return std::make_unique<IsAPayerCondition>(*this);
}

bool SessionsCountConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("sessionsNeeded", sessionsNeeded);
    return fields.Ok();
}

void SessionsCountConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("sessionsNeeded", sessionsNeeded);
}

std::unique_ptr<Framework::ICondition> SessionsCountConditionConfig::Get() const
{
    // The number is enough here: the session count is read from GameStateManager directly, with no
    // module to look up.
    return std::make_unique<SessionsCountCondition>(sessionsNeeded);
}

bool SessionsIntervalConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("sessionsInterval", sessionsInterval);
    return fields.Ok();
}

void SessionsIntervalConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("sessionsInterval", sessionsInterval);
}

std::unique_ptr<Framework::ICondition> SessionsIntervalConditionConfig::Get() const
{
    return std::make_unique<SessionsIntervalCondition>(sessionsInterval);
}

// --- First-time-flow step ---

std::unique_ptr<Framework::IConditionController> FirstTimeFlowStepCondition::GetController()
{
    return std::make_unique<FirstTimeFlowStepConditionController>(*this);
}

std::unique_ptr<Framework::IConditionController> FirstTimeFlowStepCondition::GetController(double, double)
{
    return GetController();
}

std::unique_ptr<Framework::IConditionConfig> FirstTimeFlowStepCondition::GetConfig() const
{
    auto config = std::make_unique<FirstTimeFlowStepConditionConfig>();
    config->step = _step;
    return config;
}

FirstTimeFlowStepConditionController::~FirstTimeFlowStepConditionController()
{
    // A completion may still be scheduled for the next frame with a pointer to this object, so it
    // has to be cancelled before destruction.
    FirstTimeFlowStepConditionController::Dispose();
}

// Capped so that it never passes CompleteValue: with step 10 needed, a flow at 7 gives 7 and a
// flow at 12 gives 10.
double FirstTimeFlowStepConditionController::Progress() const
{
    return std::min(
        static_cast<double>(FtueStateController::CurrentFirstTimeFlowStep()), static_cast<double>(_condition.Step()));
}

// Only compares and raises nothing, unlike Check in the other controllers here. Step 0 is met from
// the start, as the flow begins at None, which is 0.
bool FirstTimeFlowStepConditionController::Check()
{
    return static_cast<int>(FtueStateController::CurrentFirstTimeFlowStep()) >= _condition.Step();
}

// A step already taken is reported by the return value alone, without OnComplete, so the caller
// must look at the result.
bool FirstTimeFlowStepConditionController::Start()
{
    Stop();
    if (Check())
    {
        return true;
    }
    _stepSubscription =
        FtueStateController::OnFirstTimeFlowStepRegister().Subscribe([this](FtueStateController::EFirstTimeFlowStep) {
            // Raised for steps before the needed one too. With step 15 needed and the flow at 12,
            // taking 13 and 14 raises progress and goes no further than the test below.
            RaiseProgress();
            // Also leaves when a completion is already scheduled, so it cannot be raised twice, or
            // when there is no engine whose scheduler could run it. In the last case the
            // subscription stays.
            if (!Check() || _completion.IsValid() || !Platform::Engine::HasCurrent())
            {
                return;
            }
            // The needed step is taken and the flow never goes back, so later steps have nothing
            // to add.
            _stepSubscription.Reset();
            // The flow raises the step before it arms its watcher for the next one: what this
            // condition lets start (the first mission) must come after that.
            _completion = Platform::Engine::Current().GetScheduler().NextFrame([this]() {
                // Cleared before raising, so a handler that calls Stop does not try to cancel the
                // task that is now running.
                _completion = {};
                RaiseComplete();
            });
        });
    return false;
}

// Can be called between the step being taken and the next frame; the completion is then cancelled
// and OnComplete is not raised for it.
void FirstTimeFlowStepConditionController::Stop()
{
    _stepSubscription.Reset();
    // During shutdown the engine may be gone before this controller, and then there is no
    // scheduler to ask, so the handle is simply forgotten.
    if (_completion.IsValid() && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_completion);
    }
    _completion = {};
}

void FirstTimeFlowStepConditionController::Dispose()
{
    Stop();
    DropSubscribers();
}

std::string FirstTimeFlowStepConditionController::MissionDescriptionKey() const
{
    LogNotForMissions("FirstTimeFlowStepConditionController");
    return {};
}

std::string FirstTimeFlowStepConditionController::MissionDescription() const
{
    LogNotForMissions("FirstTimeFlowStepConditionController");
    return {};
}

bool FirstTimeFlowStepConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    // Read as a plain number, so it depends on the values of EFirstTimeFlowStep: renumbering those
    // steps would change what existing records wait for.
    fields("step", step);
    return fields.Ok();
}

void FirstTimeFlowStepConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("step", step);
}

std::unique_ptr<Framework::ICondition> FirstTimeFlowStepConditionConfig::Get() const
{
    return std::make_unique<FirstTimeFlowStepCondition>(step);
}

} // namespace Game
