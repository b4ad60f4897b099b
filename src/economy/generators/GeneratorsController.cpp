/*
 * Owns the runtime generators and drives them as one group: it creates them from the settings,
 * hands them their saved data, ticks them and passes shared multipliers and purchase sizes on to
 * each. The total income is cached behind a dirty flag, and is summed again only when someone
 * reads it after a change. Init joins the frame updates and Dispose leaves them before the
 * generators are destroyed. Time jumps and restarts build on the same list and then ask the
 * persistence manager to save.
 */
#include "economy/generators/GeneratorsController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"

#include <cmath>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorsController";
}

GeneratorsController::GeneratorsController(GeneratorsModule& context)
    : _context(context)
{
    const auto& models = context.Settings().Generators();
    _generators.reserve(models.size());
    for (size_t i = 0; i < models.size(); i++)
    {
        if (models[i] == nullptr)
        {
            continue;
        }
        auto generator = models[i]->GetController();
        // The index is the place in this list, not in the settings. With models A, null, B the
        // generator of B gets index 1, which is also what GetGenerator expects.
        generator->Setup(context, static_cast<int>(_generators.size()));
        _generators.push_back(std::move(generator));
    }
}

GeneratorsController::~GeneratorsController()
{
    Dispose();
}

Generator* GeneratorsController::GetGenerator(size_t index) const
{
    return index < _generators.size() ? _generators[index].get() : nullptr;
}

void GeneratorsController::SetData()
{
    GeneratorsPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    const auto& list = persistence->Data().List();
    if (!list)
    {
        return;
    }
    if (list->size() < _generators.size())
    {
        Framework::Log::Notice(
            kLogClass,
            "the save holds {0} floors of {1}; the new floors start unowned",
            list->size(),
            _generators.size());
    }
    // Entries are matched by position alone. Reordering the floors in the settings would therefore
    // hand a floor the entry of another one; saved entries beyond the last floor are ignored.
    const size_t count = std::min(list->size(), _generators.size());
    for (size_t i = 0; i < count; i++)
    {
        _generators[i]->SetData((*list)[i]);
    }
}

void GeneratorsController::SetProgressionValues()
{
    for (auto& generator : _generators)
    {
        generator->SetProgressionValues();
    }
    // Marks the cached sum as stale without raising the change event, unlike
    // SetPowerPerSecondDirty.
    _totalPowerPerSecondDirty = true;
}

void GeneratorsController::Init(float offlineSeconds)
{
    for (auto& generator : _generators)
    {
        generator->Init(offlineSeconds);
    }
    // Without an update manager the generators are still initialised, but no frame updates arrive
    // and Tick has to be called directly. The flag lets Dispose leave only what was joined.
    if (auto* updates = Framework::UpdateManager::Instance())
    {
        updates->Add(*this);
        _joinedUpdates = true;
    }
}

void GeneratorsController::OnUpdate()
{
    const auto* updates = Framework::UpdateManager::Instance();
    Tick(updates != nullptr ? updates->RealDeltaTime() : 0.0f);
}

void GeneratorsController::Tick(float deltaTime)
{
    // Time spent paused is dropped here, not added to a later tick. Without a current engine there
    // is no pause to ask about and ticking goes on.
    if (Platform::Engine::HasCurrent() && Platform::Engine::Current().GetApplication().IsPaused())
    {
        return;
    }
    for (auto& generator : _generators)
    {
        generator->Tick(deltaTime);
    }
}

void GeneratorsController::Dispose()
{
    if (_joinedUpdates)
    {
        _joinedUpdates = false;
        // The manager may be gone before this object, so its presence is checked before it is
        // asked to remove anything.
        if (Framework::UpdateManager::HasInstance())
        {
            Framework::UpdateManager::Instance()->Remove(this);
        }
    }
    // All generators are disposed while the whole list still exists, and only then destroyed. A
    // second call, such as the destructor's after an explicit Dispose, finds an empty list.
    for (auto& generator : _generators)
    {
        generator->Dispose();
    }
    _generators.clear();
    _onTotalPowerPerSecondChange.Clear();
}

double GeneratorsController::TotalPowerPerSecond()
{
    if (_totalPowerPerSecondDirty)
    {
        double total = 0.0;
        for (auto& generator : _generators)
        {
            total += generator->PowerPerSecond();
        }
        _totalPowerPerSecond = total;
        _totalPowerPerSecondDirty = false;
    }
    return _totalPowerPerSecond;
}

double GeneratorsController::GetTotalPowerPerSecond(bool discardTemporary)
{
    // The cache holds the total with temporary boosts included, so only that variant can use it.
    // The other one is summed afresh on each call.
    if (!discardTemporary)
    {
        return TotalPowerPerSecond();
    }
    double total = 0.0;
    for (auto& generator : _generators)
    {
        total += generator->GetPowerPerSecond(true);
    }
    return total;
}

void GeneratorsController::SetPowerPerSecondDirty()
{
    // The flag must be set before the event: a listener that reads the total in its handler would
    // otherwise get the old cached sum.
    _totalPowerPerSecondDirty = true;
    _onTotalPowerPerSecondChange.Raise();
}

float GeneratorsController::MaxRate() const
{
    return _context.Settings().MaxRate();
}

float GeneratorsController::ConstantRate() const
{
    return _context.Settings().ConstantRate();
}

void GeneratorsController::SetNextUpgradeLevels(uint32_t levels)
{
    for (auto& generator : _generators)
    {
        generator->SetNextUpgradeLevels(levels);
    }
}

void GeneratorsController::SetNextUpgradeLevelsAsMaxLevel(double money)
{
    for (auto& generator : _generators)
    {
        // Each floor is asked about the full amount, and nothing is set aside for the others. With
        // 1000 each answer is what that floor could do with all 1000, so the answers do not add up
        // to one affordable purchase.
        generator->SetNextUpgradeLevels(generator->GetNextUpgradeLevels(money));
    }
}

void GeneratorsController::SetMaxUpgradeLevelsAsMaxLevel(double money)
{
    for (auto& generator : _generators)
    {
        generator->SetNextUpgradeLevels(generator->GetMaxUpgradeLevels(money));
    }
}

void GeneratorsController::AddGlobalPowerMultiplier(double m, bool isTemporary)
{
    for (auto& generator : _generators)
    {
        // The cached total is not marked here, so a change of income has to be reported back
        // through SetPowerPerSecondDirty.
        generator->ImprovePowerMultiplier(m, isTemporary);
    }
}

void GeneratorsController::SubstractGlobalPowerMultiplier(double d, bool isTemporary)
{
    for (auto& generator : _generators)
    {
        generator->DecreasePowerMultiplier(d, isTemporary);
    }
}

void GeneratorsController::AddGlobalRateMultiplier(float m, bool isTemporary)
{
    for (auto& generator : _generators)
    {
        generator->ImproveRateMultiplier(m, isTemporary);
    }
}

void GeneratorsController::AddGlobalUpgradeCostMultiplier(float m, bool isTemporary)
{
    for (auto& generator : _generators)
    {
        generator->ImproveUpgradeCostMultiplier(m, isTemporary);
    }
}

void GeneratorsController::Restart()
{
    if (GeneratorsProgression* progression = _context.Progression())
    {
        progression->Restart();
    }
    for (auto& generator : _generators)
    {
        generator->Restart();
    }
    // The cached sum dates from before the reset and must not be served again.
    _totalPowerPerSecondDirty = true;
    GeneratorsPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    // The save may finish after the module has gone. The callback holds the persistence manager as
    // a bare pointer, so it first checks through this token that the runtime still exists.
    std::weak_ptr<const bool> alive = _context.RuntimeToken();
    persistence->SaveAsync([alive, persistence](bool written) {
        // Only a written file may replace the record in memory: after a failed write the reset
        // tower would otherwise be read back from the old file.
        if (written && !alive.expired())
        {
            persistence->Clear();
        }
    });
}

double GeneratorsController::GetTimeJumpPower(float seconds)
{
    // Zero, negative, infinite and NaN durations earn nothing.
    if (!std::isfinite(seconds) || !(seconds > 0.0f))
    {
        return 0.0;
    }
    double amount = 0.0;
    // The negated comparison also takes the minimum reward for a NaN total, not just for 0.
    if (_context.Settings().UseMinRewardOnTimeJumps() && !(TotalPowerPerSecond() > 0.0))
    {
        // A new player gets what the first floor would earn after its next purchase.
        if (!_generators.empty())
        {
            amount = _generators.front()->GetNextLevelPowerPerSecond(true) * static_cast<double>(seconds);
        }
    }
    else
    {
        // The current total is taken as constant over the whole jump: 25 per second for 3600
        // seconds gives 90000.
        amount = TotalPowerPerSecond() * static_cast<double>(seconds);
    }
    // A product that overflowed to infinity or became NaN counts as 0, so TimeJump cannot add such
    // an amount to the currency.
    return std::isfinite(amount) && amount > 0.0 ? amount : 0.0;
}

double GeneratorsController::TimeJump(float seconds)
{
    // Computed once before the currency changes, so the amount added and the amount returned are
    // the same. It is returned even when no collect currency is set and nothing was added.
    const double amount = GetTimeJumpPower(seconds);
    if (CurrencyController* currency = _context.Settings().CollectCurrency())
    {
        currency->Add(amount);
    }
    if (GeneratorsPersistenceManager* persistence = _context.Persistence())
    {
        // Requested after the money has been added, so that the save is not started ahead of the
        // reward.
        persistence->WaitAndSaveAsync();
    }
    return amount;
}

} // namespace Economy::Generators
