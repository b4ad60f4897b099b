/*
 * Pays for time away on two paths that meet in EarnOfflineReward: once when the modules have
 * loaded, and again on each resume that follows a pause. The seconds are capped, each floor turns
 * them into an amount from its countdown, listeners may change the sum, and the multiplier applies
 * last. After loading the countdowns come from the saved entries; after a pause they come from the
 * running floors, which are then moved forward. Init has to run for either path to fire, and
 * Dispose ends both.
 */
#include "economy/generators/OfflineGeneratorsController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/pause/PauseManager.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "OfflineGeneratorsController";
}

// The multiplier and the cap are copies, so the Improve methods change this controller and leave
// the settings as they are. A later change to the settings does not reach it either.
OfflineGeneratorsController::OfflineGeneratorsController(GeneratorsModule& context)
    : _context(context)
    , _offlineRewardMultiplier(context.Settings().OfflineRewardMultiplier())
    , _maxOfflineTime(context.Settings().MaxOfflineTime())
{ }

OfflineGeneratorsController::~OfflineGeneratorsController()
{
    Dispose();
}

void OfflineGeneratorsController::Init()
{
    if (Framework::ModulesManager* manager = _context.GetModulesManager())
    {
        // The handler drops its own subscription before paying, so a second load notification
        // cannot pay the same absence twice.
        _loadCompleteSubscription = manager->OnLoadComplete().Subscribe([this]() {
            _loadCompleteSubscription.Reset();
            EarnOfflineReward(false);
        });
    }
    if (Framework::PauseManager* pause = Framework::PauseManager::Instance())
    {
        _pauseSubscription = pause->OnPauseChange().Subscribe([this](bool paused) { OnPauseChange(paused); });
    }
}

// Both subscriptions hold lambdas that capture this, so they must be gone before the object is;
// the destructor calls this for that reason. Listeners are cleared too and would have to subscribe
// again after another Init.
void OfflineGeneratorsController::Dispose()
{
    _pauseSubscription.Reset();
    _loadCompleteSubscription.Reset();
    _onBeforeOfflineRewardEarn.Clear();
    _onOfflineRewardEarn.Clear();
}

void OfflineGeneratorsController::OnPauseChange(bool paused)
{
    if (paused)
    {
        _pauseTime = Platform::Engine::Current().GetTime().RealtimeSinceStartup();
        _sawPause = true;
        return;
    }
    // A resume without a pause before it (a repeated notification) has no time away to pay.
    if (!_sawPause)
    {
        return;
    }
    _sawPause = false;
    const Framework::ModulesManager* manager = _context.GetModulesManager();
    // A resume while modules are still loading pays nothing here, because the payment at the end
    // of loading is still to come.
    if (manager != nullptr && manager->IsLoaded())
    {
        EarnOfflineReward(true);
    }
}

// With a cap of 86400, 100000 seconds become 86400 and 50 stay 50. Zero, negative and non-finite
// times give 0. The cap itself can fall below 0 through ImproveOfflineTime and then counts as 0.
float OfflineGeneratorsController::CappedTime(float seconds) const
{
    if (!std::isfinite(seconds) || seconds <= 0.0f)
    {
        return 0.0f;
    }
    return std::min(seconds, std::max(_maxOfflineTime, 0.0f));
}

// Changes nothing, so it can also serve as a preview. The pause path asks the live floors for
// their countdowns; the other path matches saved entry i with floor i, so the order of the floors
// must agree with the order of the save.
double OfflineGeneratorsController::ComputeOfflineReward(float seconds, bool fromPause) const
{
    const GeneratorsController* controller = _context.Controller();
    if (controller == nullptr)
    {
        return 0.0;
    }
    const float capped = CappedTime(seconds);
    double sum = 0.0;
    if (fromPause)
    {
        for (const auto& generator : controller->Generators())
        {
            sum += generator->GetOfflineGeneration(capped, generator->NextGenerationTimeLeft());
        }
        return sum;
    }
    GeneratorsPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr || !persistence->Data().List())
    {
        return 0.0;
    }
    // Floors without a saved entry were not owned when the game closed: they earned nothing.
    const auto& list = *persistence->Data().List();
    const size_t count = std::min(list.size(), controller->Generators().size());
    for (size_t i = 0; i < count; i++)
    {
        float countdown = list[i]._nextGenerationTimeLeft;
        // A damaged countdown is read as a cycle that is just due, which keeps one bad entry from
        // spoiling the whole sum.
        if (!std::isfinite(countdown) || countdown < 0.0f)
        {
            countdown = 0.0f;
        }
        const Generator& generator = *controller->Generators()[i];
        // A cycle may be shorter now than when the countdown was saved: with 50 seconds saved and
        // a cycle of 8, the wait is 8. A cycle of 0 or less sets no limit.
        if (const float cycle = generator.ActualRate(); cycle > 0.0f)
        {
            countdown = std::min(countdown, cycle);
        }
        sum += generator.GetOfflineGeneration(capped, countdown);
    }
    return sum;
}

void OfflineGeneratorsController::EarnOfflineReward(bool fromPause)
{
    float away = 0.0f;
    if (fromPause)
    {
        away = static_cast<float>(Platform::Engine::Current().GetTime().RealtimeSinceStartup() - _pauseTime);
    }
    else if (_timeAwayAtStart)
    {
        away = *_timeAwayAtStart;
    }
    else if (_context.Persistence() != nullptr)
    {
        away = _context.Persistence()->TimeSinceLastSave();
    }
    if (!std::isfinite(away))
    {
        Framework::Log::Warn(kLogClass, "the time away ({0}) is not a number; nothing is paid", away);
        away = 0.0f;
    }
    GeneratorsController* controller = _context.Controller();
    if (controller == nullptr || controller->Generators().empty())
    {
        return;
    }
    // The sum must be taken before the floors advance, since it reads the countdowns as they stood
    // when the pause began.
    double sum = ComputeOfflineReward(away, fromPause);
    if (fromPause)
    {
        // The tower stood still while paused: its cycles catch up with the time away.
        const float capped = CappedTime(away);
        for (const auto& generator : controller->Generators())
        {
            generator->AdvanceOffline(capped);
        }
    }
    // This exit comes after the floors have advanced, so their cycles move on even when there is
    // nothing to pay.
    if (!std::isfinite(sum) || !(sum > 0.0))
    {
        return;
    }
    _onBeforeOfflineRewardEarn.Raise(away, sum);
    // The sum is read again after the handlers, which hold it by reference. If it was 500, a
    // handler doubles it and the multiplier is 1.5, then 1500 is paid. The check below repeats
    // because a handler can make it zero or non-finite.
    const double paid = sum * static_cast<double>(_offlineRewardMultiplier);
    if (!std::isfinite(paid) || !(paid > 0.0))
    {
        Framework::Log::Warn(kLogClass, "an offline income of {0} is not paid", paid);
        return;
    }
    CurrencyController* currency = _context.Settings().CollectCurrency();
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "the tower has no collect currency; the offline income is lost");
        return;
    }
    currency->Add(paid);
    _onOfflineRewardEarn.Raise(away, paid);
    GeneratorsPersistenceManager* tower = _context.Persistence();
    if (tower != nullptr && tower->IsPaired())
    {
        // One grouped write: the payment and the timestamp it was measured from.
        tower->SaveAsync();
        return;
    }
    // Without pairing, the currency and the tower are saved by two separate requests.
    currency->RequestSave(ESaveTiming::Async);
    if (tower != nullptr)
    {
        tower->SaveAsync();
    }
}

// Factors multiply: starting from 1, calls with 2 and 3 give 6. Zero and negative factors are
// refused because they would stop the payment for good.
void OfflineGeneratorsController::ImproveOfflineRewardMultiplier(float m)
{
    if (!std::isfinite(m) || m <= 0.0f)
    {
        Framework::Log::Warn(kLogClass, "an offline multiplier of {0} is ignored", m);
        return;
    }
    _offlineRewardMultiplier *= m;
}

void OfflineGeneratorsController::ImproveOfflineTime(float seconds)
{
    if (!std::isfinite(seconds))
    {
        Framework::Log::Warn(kLogClass, "an offline time increment of {0} is ignored", seconds);
        return;
    }
    _maxOfflineTime += seconds;
}

} // namespace Economy::Generators
