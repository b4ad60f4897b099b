/*
 * Keeps a running total of the exchange currency spent, converts it to prestige currency with the
 * settings' equations, and derives an income multiplier from the prestige currency held. The
 * constructor restores or starts the state, and Init works out the threshold, cap and multiplier
 * from it before subscribing to the exchange currency. From then on each spend raises the total,
 * and availability follows. Prestige ends that tracking, grants the currency, runs the resets and
 * writes the records before it raises its event, so subscribers see the finished state.
 */
#include "economy/prestige/PrestigeController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/prestige/PrestigePersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace Economy::Prestige {

namespace {
constexpr std::string_view kLogClass = "PrestigeController";

/// A loaded amount that is not a finite, non-negative number counts 0.
double SaneAmount(double value, std::string_view what)
{
    if (std::isfinite(value) && value >= 0.0)
    {
        return value;
    }
    Framework::Log::Warn(kLogClass, "The saved {0} ({1}) is not usable; 0 is used", std::string(what), value);
    return 0.0;
}

// The result shares no price object with the settings. It is null for a null price, and also when
// the config route below yields nothing that is a CurrencyPrice.
std::unique_ptr<CurrencyPrice> CopyPrice(const CurrencyPrice* price)
{
    if (price == nullptr)
    {
        return nullptr;
    }
    // With a currency at hand, the currency and base amount are enough to build the copy. Without
    // one, the copy goes through the price's config record instead.
    if (price->Currency() != nullptr)
    {
        return std::make_unique<CurrencyPrice>(price->Currency(), price->BaseAmount());
    }
    auto config = price->GetConfig();
    auto copy = config ? config->Get() : nullptr;
    auto* typed = dynamic_cast<CurrencyPrice*>(copy.get());
    if (typed == nullptr)
    {
        return nullptr;
    }
    // Both pointers refer to the same object here, so the first owner must let go before the
    // second takes over, or the price would be deleted twice.
    copy.release();
    return std::unique_ptr<CurrencyPrice>(typed);
}
} // namespace

// Only the state is set up here. The threshold and the cap stay 0 and no spending is followed
// until Init has run.
PrestigeController::PrestigeController(PrestigeModule& context)
    : _context(context)
{
    const PrestigeSettings& settings = Settings();
    _resetProgressOnPrestige = settings.ResetProgressOnPrestige();
    _noResetProgressOnPrestigePrice = CopyPrice(settings.NoResetProgressOnPrestigePrice());
    RestoreOrStartFirstRun();
}

PrestigeController::~PrestigeController()
{
    Dispose();
}

const PrestigeSettings& PrestigeController::Settings() const
{
    return _context.Settings();
}

void PrestigeController::RestoreOrStartFirstRun()
{
    PrestigeSaveData saved;
    if (PrestigePersistenceManager* persistence = _context.Persistence())
    {
        saved = persistence->Data();
    }
    // Restored before the count is looked at, so spending made before the first prestige survives
    // a reload too.
    _currentExchangeCurrency = SaneAmount(saved.CurrentExchangeCurrency(), "exchange currency spent");
    if (saved.PrestigeCount() >= 0)
    {
        _prestigesCount = saved.PrestigeCount();
        // A clamped count sits exactly at the limit, so Prestige answers AtLimit from then on.
        if (_prestigesCount > kMaxPrestigesCount)
        {
            Framework::Log::Warn(
                kLogClass,
                "The saved prestige count {0} is not believable; {1} is used",
                _prestigesCount,
                kMaxPrestigesCount);
            _prestigesCount = kMaxPrestigesCount;
        }
        _lastPrestigeCurrency = SaneAmount(saved.LastPrestigeCurrency(), "last prestige currency");
        return;
    }

    // No prestige so far: the held currency is set so that held × factor = 1.
    _prestigesCount = Settings().FirstPrestigeHasNoProgress() ? -1 : 0;
    // With a factor of 0.02 the currency becomes 50, and 50 × 0.02 = 1. FactorAt returns only
    // positive numbers, so there is always a divisor.
    const double firstRunCurrency = 1.0 / FactorAt(_prestigesCount);
    _lastPrestigeCurrency = firstRunCurrency;
    CurrencyController* currency = _context.PrestigeCurrency();
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no prestige currency", _context.Key());
        return;
    }
    // A lost or unreadable prestige file must not take away the prestige currency the economy
    // has kept: only a game that never saved any starts from the first-run amount.
    const CurrencyData* savedCurrency = nullptr;
    if (EconomyModule* economy = currency->Context())
    {
        if (EconomyPersistenceManager* economyPersistence = economy->Persistence())
        {
            savedCurrency = economyPersistence->Data().GetCurrencyDataByKey(currency->Key());
        }
    }
    if (savedCurrency != nullptr && std::isfinite(savedCurrency->Ammount()))
    {
        // This decides only whether a warning is logged; the saved amount is kept either way. The
        // tolerance is relative above 1 and absolute below: for a first-run amount of 50,
        // differences up to 0.00000005 pass as rounding.
        if (std::fabs(savedCurrency->Ammount() - firstRunCurrency) > 1e-9 * std::max(1.0, firstRunCurrency))
        {
            Framework::Log::Warn(
                kLogClass,
                "There is no prestige record, but the economy holds {0} {1}; the currency is kept and prestige starts "
                "from its first state",
                savedCurrency->Ammount(),
                currency->Key());
        }
        return;
    }
    currency->Set(firstRunCurrency);
    currency->SyncSilent();
}

// A missing equation or a result that is not finite counts as 0, so later comparisons and products
// never meet NaN from here.
double PrestigeController::EquationAt(const Framework::IEquation* equation, double first, double second) const
{
    if (equation == nullptr)
    {
        return 0.0;
    }
    const std::array<double, 2> vars{first, second};
    const double value = equation->Calc(vars);
    return std::isfinite(value) ? value : 0.0;
}

double PrestigeController::FactorAt(int count) const
{
    const Framework::IEquation* equation = Settings().PrestigeCurrencyMultiplierFactorEquation();
    double factor = 0.0;
    if (equation != nullptr)
    {
        const std::array<double, 1> vars{static_cast<double>(count)};
        factor = equation->Calc(vars);
    }
    // A missing equation leaves the factor at 0 and ends up here as well. The fallback of 1 leaves
    // a product unchanged and can be divided by.
    if (!std::isfinite(factor) || !(factor > 0.0))
    {
        Framework::Log::Error(
            kLogClass, "{0}: the prestige factor at {1} is not a positive number; 1 is used", _context.Key(), count);
        return 1.0;
    }
    return factor;
}

// At a factor of 0.02, 80 held gives 1.6, while 30 held gives 0.6 and is lifted to 1.
double PrestigeController::MultiplierFor(double heldPrestigeCurrency, int count) const
{
    const double multiplier = heldPrestigeCurrency * FactorAt(count);
    // Prestige only ever raises income: a lost or spent currency must not stop the tower.
    return std::isfinite(multiplier) && multiplier > 1.0 ? multiplier : 1.0;
}

void PrestigeController::SetCurrentExchangeCurrency(double value)
{
    if (value == _currentExchangeCurrency)
    {
        return;
    }
    _currentExchangeCurrency = value;
    const bool available = value >= _minExchangeCurrencyNeeded;
    // The event marks the step from unavailable to available only, so further spending above the
    // threshold does not raise it again.
    if (available != _prestigeAvailable)
    {
        _prestigeAvailable = available;
        if (available)
        {
            _onPrestigeAvailable.Raise();
        }
    }
}

// Sets the flag without comparing spending and threshold. The next changed amount given to
// SetCurrentExchangeCurrency works it out afresh.
void PrestigeController::SetPrestigeAvailable(bool value)
{
    if (value == _prestigeAvailable)
    {
        return;
    }
    _prestigeAvailable = value;
    if (value)
    {
        _onPrestigeAvailable.Raise();
    }
}

double PrestigeController::RoundHalfToEven(double value)
{
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(value);
}

double PrestigeController::CurrentPrestigeCurrency() const
{
    double p = EquationAt(Settings().Exchange2PrestigeCurrencyEquation(), _prestigesCount, _currentExchangeCurrency);
    if (Settings().UseMaxPrestigeFactor())
    {
        // The cap comes before the rounding: a conversion of 12.5 under a cap of 10.6 becomes 10.6
        // and then 11. Uncapped, 12.5 gives 12.
        p = std::min(p, _maxPrestigeCurrency);
    }
    return p > 0.0 ? RoundHalfToEven(p) : 0.0;
}

double PrestigeController::PrestigeMultiplier() const
{
    const CurrencyController* currency = _context.PrestigeCurrency();
    const double held = currency != nullptr ? currency->Value() : 0.0;
    return MultiplierFor(held + CurrentPrestigeCurrency(), _prestigesCount);
}

void PrestigeController::Init()
{
    CurrencyController* prestigeCurrency = _context.PrestigeCurrency();
    _currentPrestigeMultiplier =
        MultiplierFor(prestigeCurrency != nullptr ? prestigeCurrency->Value() : 0.0, _prestigesCount);

    const double minFactor = EquationAt(Settings().MinPrestigeFactorEquation(), _prestigesCount, 0.0);
    // The goal is a multiple of the last grant, turned back into spending by the reverse equation.
    // With a last grant of 50 and a minimum factor of 1.2, it is asked what 60 prestige currency
    // costs.
    _minExchangeCurrencyNeeded =
        EquationAt(Settings().Prestige2ExchangeCurrencyEquation(), _prestigesCount, _lastPrestigeCurrency * minFactor);
    if (Settings().UseMaxPrestigeFactor())
    {
        // With a last grant of 50 and a maximum factor of 3, one prestige yields at most 150
        // before the reward multiplier.
        _maxPrestigeCurrency =
            _lastPrestigeCurrency * EquationAt(Settings().MaxPrestigeFactorEquation(), _prestigesCount, 0.0);
    }
    // Assigned directly, so a prestige that is already available at load raises no event.
    // Listeners must read PrestigeAvailable once themselves.
    _prestigeAvailable = _currentExchangeCurrency >= _minExchangeCurrencyNeeded;

    Generators::GeneratorsModule* generators = _context.Generators();
    Generators::GeneratorsController* controller = generators != nullptr ? generators->Controller() : nullptr;
    if (controller != nullptr)
    {
        controller->AddGlobalPowerMultiplier(_currentPrestigeMultiplier, false);
    }
    else
    {
        Framework::Log::Warn(
            kLogClass, "{0} has no running tower: the prestige multiplier is not applied", _context.Key());
    }

    if (CurrencyController* exchange = _context.ExchangeCurrency())
    {
        // The callback holds a raw pointer to this controller, so the subscription must end before
        // the controller does; the destructor sees to it through Dispose.
        _exchangeSubscription =
            exchange->OnChange().Subscribe([this](double delta) { OnExchangeCurrencyChange(delta); });
    }
    else
    {
        Framework::Log::Error(kLogClass, "{0} has no exchange currency: spending is not followed", _context.Key());
    }
}

void PrestigeController::OnExchangeCurrencyChange(double delta)
{
    // Only a negative change is spending. Income is ignored, and so is NaN, which a plain test for
    // zero or more would let through.
    if (!(delta < 0.0))
    {
        return;
    }
    // Subtracting the negative change adds it: 100 with a change of -30 becomes 130.
    SetCurrentExchangeCurrency(_currentExchangeCurrency - delta);
    if (PrestigePersistenceManager* persistence = _context.Persistence())
    {
        persistence->WaitAndSaveAsync();
    }
}

// Availability is not checked here, so a caller that wants the threshold respected tests
// PrestigeAvailable first.
EPrestigeResult PrestigeController::Prestige(bool resetProgressOnPrestige)
{
    if (_prestiged)
    {
        Framework::Log::Warn(kLogClass, "A second prestige before the scene reload was refused");
        return EPrestigeResult::AlreadyPrestiged;
    }
    if (_prestigesCount >= kMaxPrestigesCount)
    {
        Framework::Log::Warn(kLogClass, "The prestige count is at its limit; the prestige was refused");
        return EPrestigeResult::AtLimit;
    }
    // Set before anything is granted, so a call made from within a currency callback or a reset
    // action is refused.
    _prestiged = true;
    // Must come before the resets: an action that lowers the exchange currency would otherwise be
    // counted as spending towards the next prestige.
    _exchangeSubscription.Reset();

    // Worked out before the count rises, because the equations take the count as input. At -1 the
    // grant is the first-run amount, whatever has been spent.
    const double granted = _prestigesCount < 0 ? 1.0 / FactorAt(_prestigesCount) : CurrentPrestigeCurrency();
    _prestigesCount += 1;
    if (CurrencyController* currency = _context.PrestigeCurrency())
    {
        currency->Add(granted * _prestigeCurrencyRewardMultiplier);
        currency->SyncSilent();
    }
    // Keeps the grant without the reward multiplier. A grant of 40 at a multiplier of 1.5 adds 60
    // to the currency, but the next threshold and cap build on 40.
    _lastPrestigeCurrency = granted;
    _currentExchangeCurrency = 0.0;
    _prestigeAvailable = false;

    // The count has already risen here: a game at -1 is now at 0 and skips the resets, while one
    // at 0 is now at 1 and runs them if asked.
    if (_prestigesCount > 0 && resetProgressOnPrestige)
    {
        for (const auto& action : Settings().ResetProgressActions())
        {
            auto controller = action->GetController();
            // A failing action is logged and the rest still run, since the currency is already
            // granted and nothing is rolled back.
            if (!controller || !controller->Execute({}))
            {
                Framework::Log::Warn(kLogClass, "{0}: a reset action could not run", _context.Key());
            }
        }
    }

    const CurrencyController* currency = _context.PrestigeCurrency();
    // Read after the resets, which may have changed the held currency, and with the factor of the
    // new count.
    _currentPrestigeMultiplier = MultiplierFor(currency != nullptr ? currency->Value() : 0.0, _prestigesCount);

    const bool written = WriteRecords();
    Framework::Log::Notice(kLogClass, "Prestige {0} granted {1}", _prestigesCount, granted);
    _onPrestige.Raise();
    return written ? EPrestigeResult::Prestiged : EPrestigeResult::NotWritten;
}

// Changes neither the count nor the grant, so it can be called again after a failed write without
// a second reward.
bool PrestigeController::WriteRecords()
{
    const bool written = SaveRecordsNow();
    // Other features' reset actions save on the worker: their files must be complete before the
    // caller's scene change reads them.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetWorker().WaitIdle();
    }
    if (!written)
    {
        Framework::Log::Error(
            kLogClass, "The records of the prestige could not all be written; the scene must not be reloaded yet");
    }
    return written;
}

bool PrestigeController::SaveRecordsNow()
{
    bool written = true;
    // The economy holds the granted currency and whatever the reset actions set.
    std::vector<EconomyModule*> economies;
    for (CurrencyController* currency : {_context.PrestigeCurrency(), _context.ExchangeCurrency()})
    {
        EconomyModule* economy = currency != nullptr ? currency->Context() : nullptr;
        // Both currencies may belong to the same economy, which is then saved once.
        if (economy != nullptr && std::find(economies.begin(), economies.end(), economy) == economies.end())
        {
            economies.push_back(economy);
        }
    }
    for (EconomyModule* economy : economies)
    {
        if (EconomyPersistenceManager* persistence = economy->Persistence())
        {
            // Save stands first so that an earlier failure cannot short-circuit it: every record
            // is attempted, and one failure keeps the result false.
            written = persistence->Save() && written;
        }
    }
    // The tower's reset goes to its file now rather than after an asynchronous write, so that
    // the reload cannot read the tower from before the prestige.
    if (Generators::GeneratorsModule* generators = _context.Generators())
    {
        if (Generators::GeneratorsPersistenceManager* persistence = generators->Persistence())
        {
            written = persistence->Save() && written;
        }
    }
    if (PrestigePersistenceManager* persistence = _context.Persistence())
    {
        const bool prestigeWritten = persistence->Save();
        // Depends on this record's own save alone; a failed economy or tower save does not hold it
        // back.
        if (prestigeWritten)
        {
            persistence->Clear();
        }
        written = prestigeWritten && written;
    }
    return written;
}

void PrestigeController::ImprovePrestigeRewardMultiplier(double multiplier)
{
    // Factors accumulate by multiplication, so a single zero or NaN would spoil every later grant.
    // Valid ones stack: 1.2 and then 1.5 give 1.8.
    if (!std::isfinite(multiplier) || !(multiplier > 0.0))
    {
        Framework::Log::Warn(kLogClass, "A prestige reward multiplier of {0} was ignored", multiplier);
        return;
    }
    _prestigeCurrencyRewardMultiplier *= multiplier;
}

void PrestigeController::Dispose()
{
    _exchangeSubscription.Reset();
    _onPrestigeAvailable.Clear();
    _onPrestige.Clear();
}

} // namespace Economy::Prestige
