/*
 * Runs the piggy bank from saved content to payout. The constructor restores content and level,
 * Init starts the income conditions, and each completed condition adds its amount and is reset for
 * the next round. A crack pays the content times two multipliers: one rebuilt from the level at
 * construction and raised by level-ups, the other improved from outside and starting at 1 again
 * with each new controller. Content changes are announced to listeners first and saved afterwards.
 */
#include "engagement/piggybank/PiggyBankController.h"

#include "economy/currencies/CurrencyController.h"
#include "engagement/piggybank/PiggyBankLevel.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/piggybank/PiggyBankPersistenceManager.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engagement::PiggyBank {

namespace {
constexpr std::string_view kLogClass = "PiggyBankController";
} // namespace

PiggyBankController::PiggyBankController(PiggyBankModule& context)
    : _context(context)
{
    if (PiggyBankPersistenceManager* persistence = context.Persistence())
    {
        const PiggyBankSaveData& data = persistence->Data();
        // NaN, infinity and negative amounts are refused here, because they would otherwise spread
        // into every later sum and payout.
        if (std::isfinite(data.currencyValue) && data.currencyValue >= 0.0)
        {
            _currencyValue = data.currencyValue;
        }
        else
        {
            Framework::Log::Error(
                kLogClass, "the saved content {0} is not an amount; the bank starts empty", data.currencyValue);
        }
        _currentLevelIndex = std::max(0, data.currentLevelIndex);
    }
    // The base of 1 plus the multipliers of the levels reached. With level multipliers 0.5 and
    // 0.25, index 1 gives 1 + 0.75 = 1.75, the same as starting at index 0 with 1.5 and levelling
    // up once.
    _rewardMultiplier = GetLevelMultiplier(_currentLevelIndex) + 1.0f;
}

PiggyBankController::~PiggyBankController()
{
    Dispose();
}

void PiggyBankController::Init()
{
    _incomes.clear();
    for (const PiggyBankIncome& income : _context.Settings().IncomesConditions())
    {
        if (!income.incomeCondition)
        {
            continue;
        }
        auto running = std::make_unique<RunningIncome>();
        running->amount = income.currencyIncome;
        running->controller = income.incomeCondition->GetController();
        if (!running->controller)
        {
            continue;
        }
        running->controller->Start();
        // The pointer stays valid when _incomes grows, because the vector moves the unique_ptr and
        // not the object it owns.
        RunningIncome* raw = running.get();
        running->complete = running->controller->OnComplete().Subscribe(
            [this, raw](Framework::IConditionController&) { OnIncome(*raw); });
        _incomes.push_back(std::move(running));
    }
    _onCurrencyChange.Clear();
    _onCrack.Clear();
}

void PiggyBankController::OnIncome(RunningIncome& income)
{
    // The amount goes in before the condition is reset to complete again. An amount of 0 or less
    // adds nothing, but the condition is still reset.
    AddCurrency(income.amount);
    if (income.controller)
    {
        income.controller->Reset();
    }
}

void PiggyBankController::AddCurrency(double amount)
{
    if (!std::isfinite(amount) || amount <= 0.0)
    {
        return;
    }
    // A sum that overflows to infinity is held at the largest finite double, so the saved content
    // still passes the check in the constructor.
    _currencyValue = std::min(_currencyValue + amount, std::numeric_limits<double>::max());
    // Listeners receive the amount added, not the new total.
    _onCurrencyChange.Raise(amount);
    if (PiggyBankPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsyncAndClear();
    }
}

bool PiggyBankController::CanCrack() const
{
    // Content equal to the threshold is enough. Neither Crack overload makes this check.
    return _currencyValue >= static_cast<double>(_context.Settings().IncomeNeededToCrack());
}

double PiggyBankController::Crack()
{
    // Read before LevelUp, so the payout uses the multiplier of the level being left. Content 100
    // with a reward multiplier of 1.5 and an improve multiplier of 2 pays 300.
    const float multiplier = _rewardMultiplier * _improveMultiplier;
    const double payout =
        std::min(_currencyValue * static_cast<double>(multiplier), std::numeric_limits<double>::max());
    if (Economy::CurrencyController* currency = _context.Settings().IncomeCurrency())
    {
        currency->Add(payout);
    }
    else if (payout > 0.0)
    {
        Framework::Log::Error(kLogClass, "the piggy bank has no income currency; {0} is not paid", payout);
    }
    _currencyValue = 0.0;
    LevelUp();
    // Raised after the reset and the level-up, so listeners already see an empty bank at its new
    // level.
    _onCrack.Raise(payout);
    // A crack is a paid purchase: the emptied bank is on disk before the store hears it was
    // granted, so a close cannot pay it twice.
    if (PiggyBankPersistenceManager* persistence = _context.Persistence())
    {
        persistence->Save();
        persistence->Clear();
    }
    return payout;
}

double PiggyBankController::Crack(int level)
{
    // At index 2 only level 3 is accepted; that crack moves the index to 3, so a repeated call
    // with 3 answers 0. Testing for the largest int first keeps the addition from overflowing.
    if (_currentLevelIndex == std::numeric_limits<int>::max() || level != _currentLevelIndex + 1)
    {
        return 0.0;
    }
    return Crack();
}

// Raises no event and saves nothing itself; Crack does both afterwards. Past the last level the
// index keeps growing, but the multiplier grows only if the settings allow it.
void PiggyBankController::LevelUp()
{
    if (_currentLevelIndex == std::numeric_limits<int>::max())
    {
        return;
    }
    _currentLevelIndex += 1;
    const std::vector<PiggyBankLevel*> levels = _context.Settings().Levels();
    if (static_cast<size_t>(_currentLevelIndex) < levels.size())
    {
        _rewardMultiplier += levels[static_cast<size_t>(_currentLevelIndex)]->RewardMultiplier();
    }
    else if (_context.Settings().CanUpgradeAfterLastLevel())
    {
        _rewardMultiplier += _context.Settings().DefaultLevelUpMultiplier();
    }
}

void PiggyBankController::ImproveMultiplier(float factor)
{
    if (!std::isfinite(factor) || factor <= 0.0f)
    {
        Framework::Log::Error(kLogClass, "an improve factor of {0} is ignored", factor);
        return;
    }
    // Factors combine as a product: 2 and then 1.5 give 3.
    _improveMultiplier *= factor;
}

int PiggyBankController::GetLevelNumber(int index) const
{
    const int count = static_cast<int>(_context.Settings().Levels().size());
    // With 3 levels, index 1 gives 2 and index 7 gives 3; without levels, index 0 gives 0.
    return index < count ? index + 1 : count;
}

PiggyBankLevel* PiggyBankController::GetPiggyBankLevel(int index) const
{
    const std::vector<PiggyBankLevel*> levels = _context.Settings().Levels();
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound of 0.
    if (levels.empty())
    {
        return nullptr;
    }
    return levels[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(levels.size()) - 1))];
}

// Must agree with what LevelUp adds step by step, or the multiplier would change after a restart.
// Take levels of 0.5, 0.25 and 0.25, a default of 0.1 and index 4: the three levels give 1.0, the
// two steps past them add 0.2, and the result is 1.2.
float PiggyBankController::GetLevelMultiplier(int index) const
{
    if (index < 0)
    {
        return 0.0f;
    }
    const auto& settings = _context.Settings();
    const std::vector<PiggyBankLevel*> levels = settings.Levels();
    float sum = 0.0f;
    const size_t inside = std::min(levels.size(), static_cast<size_t>(index) + 1);
    for (size_t i = 0; i < inside; i++)
    {
        sum += levels[i]->RewardMultiplier();
    }
    // Levels past the last count in one step, so a huge saved index costs nothing.
    if (settings.CanUpgradeAfterLastLevel() && static_cast<size_t>(index) + 1 > levels.size())
    {
        // Computed in double because index + 1 would overflow an int at its largest value.
        const double past = static_cast<double>(index) + 1.0 - static_cast<double>(levels.size());
        sum += static_cast<float>(past * static_cast<double>(settings.DefaultLevelUpMultiplier()));
    }
    return sum;
}

void PiggyBankController::Dispose()
{
    for (auto& income : _incomes)
    {
        // Unsubscribes first, so a completion raised while the condition is being disposed cannot
        // add currency. The list is emptied afterwards, which makes the destructor's second call
        // harmless.
        income->complete.Reset();
        if (income->controller)
        {
            income->controller->Dispose();
        }
    }
    _incomes.clear();
}

} // namespace Engagement::PiggyBank
