/*
 * Sells general improvements from a sliding window of ascending global indexes and multiplies each
 * bought factor into the floors. The window is the only record of progress: an index below its
 * last entry that is absent from it counts as bought. Init replays those factors after
 * construction, once, since it multiplies onto what is there. A purchase takes its entry out and
 * appends the index after the last one, so length and order hold. Both purchase methods share one
 * flag that refuses a purchase started from an event handler.
 */
#include "economy/improvements/GeneralImprovementsController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/GeneralImprovementsPersistenceManager.h"
#include "economy/improvements/GeneralImprovementsSettings.h"
#include "economy/improvements/Improvement.h"
#include "framework/log/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

namespace Economy::Improvements {

namespace {
constexpr std::string_view kLogClass = "GeneralImprovementsController";

// Factors multiply into running products, so a single zero, NaN or infinity would spoil a floor's
// product for good; isfinite already rejects NaN.
bool IsUsableFactor(double factor)
{
    return std::isfinite(factor) && factor > 0.0;
}

/// Clears the purchase flag however the purchase ends.
class PurchaseScope final
{
public:
    // The flag must be false on entry, which both purchase methods test first: the destructor
    // writes false instead of restoring the earlier value.
    explicit PurchaseScope(bool& flag)
        : _flag(flag)
    {
        _flag = true;
    }

    ~PurchaseScope() { _flag = false; }

    PurchaseScope(const PurchaseScope&) = delete;
    PurchaseScope& operator=(const PurchaseScope&) = delete;

private:
    bool& _flag;
};
} // namespace

GeneralImprovementsController::GeneralImprovementsController(
    GeneralImprovementsModule& context, const std::optional<std::vector<int32_t>>& saved)
    : _context(context)
{
    if (const Generators::GeneratorsController* tower = context.Tower())
    {
        _powerMultipliers.assign(tower->Generators().size(), 1.0);
    }
    BuildWindow(saved);
}

GeneralImprovementsController::~GeneralImprovementsController() = default;

void GeneralImprovementsController::BuildWindow(const std::optional<std::vector<int32_t>>& saved)
{
    // At least one entry, so a built window has a front and a back to read.
    const auto length = static_cast<size_t>(std::max(1, _context.Settings().ImprovementsListSize()));
    std::vector<int32_t> indexes;
    if (saved)
    {
        indexes.reserve(std::min(saved->size(), length));
        for (int32_t index : *saved)
        {
            if (index >= 0 && index <= kMaxGlobalIndex)
            {
                indexes.push_back(index);
            }
        }
        // The window is ascending by construction; a saved one that is not was damaged. Sorting
        // and dropping repeats keeps the same set of bought improvements.
        const bool dropped = indexes.size() != saved->size();
        // is_sorted accepts equal neighbours, so repeats need their own test, made after sorting
        // puts them side by side and before unique removes them. A saved 4, 2, 2 becomes 2, 4.
        const bool unordered = !std::is_sorted(indexes.begin(), indexes.end());
        std::sort(indexes.begin(), indexes.end());
        const bool repeated = std::adjacent_find(indexes.begin(), indexes.end()) != indexes.end();
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        if (dropped || unordered || repeated)
        {
            Framework::Log::Error(
                kLogClass,
                "the saved window of {0} was damaged (indexes out of range, out of order or repeated); {1} of its {2} "
                "entries are kept",
                _context.Key(),
                indexes.size(),
                saved->size());
        }
    }
    if (indexes.size() > length)
    {
        indexes.resize(length);
    }
    // The following indexes start after the last one kept: nothing is counted as bought that
    // was not (an empty saved window starts at 0, like no window).
    int32_t next = indexes.empty() ? 0 : indexes.back() + 1;
    // A length of 3 and a single kept 5 give 5, 6, 7, so 0 to 4 count as bought.
    while (indexes.size() < length)
    {
        indexes.push_back(next++);
    }
    _currentImprovements.clear();
    _currentImprovements.reserve(length);
    for (int32_t index : indexes)
    {
        _currentImprovements.push_back(std::make_unique<Improvement>(_context, index));
    }
    _hasWindow = true;
}

// Dry run of Init: multiplies the bought factors into scratch products in index order, without
// touching a floor, and stops at the first that does not fit. Unusable factors are skipped just as
// ApplyImprovement skips them. Needs a window that is not empty, which Init checks.
int32_t GeneralImprovementsController::FirstUnreachableBought() const
{
    const int32_t first = _currentImprovements.front()->GlobalIndex();
    const int32_t last = _currentImprovements.back()->GlobalIndex();
    std::vector<double> products(_powerMultipliers.size(), 1.0);
    // Products are held in double, so one too large for a float is still an ordinary number here
    // and needs this explicit limit.
    const auto fits = [](double product) {
        return std::isfinite(product) && product <= static_cast<double>(std::numeric_limits<float>::max());
    };
    size_t next = 0;
    for (int32_t g = 0; g < last; g++)
    {
        while (next < _currentImprovements.size() && _currentImprovements[next]->GlobalIndex() < g)
        {
            next++;
        }
        const bool inWindow = next < _currentImprovements.size() && _currentImprovements[next]->GlobalIndex() == g;
        if (g >= first && inWindow)
        {
            continue;
        }
        const Improvement bought(_context, g);
        const double factor = bought.PowerMultiplier();
        if (!IsUsableFactor(factor))
        {
            continue;
        }
        const Generators::Generator* target = bought.Target();
        for (size_t i = 0; i < products.size(); i++)
        {
            if (target != nullptr && static_cast<size_t>(target->Index()) != i)
            {
                continue;
            }
            if (!fits(products[i] * factor))
            {
                return g;
            }
            products[i] *= factor;
        }
    }
    return -1;
}

void GeneralImprovementsController::Init()
{
    if (!_hasWindow || _currentImprovements.empty())
    {
        return;
    }
    // A damaged window can claim more improvements bought than the content can give: their
    // factors would make every batch infinite. The window is rebuilt where they still fit.
    for (int attempt = 0;; attempt++)
    {
        const int32_t unreachable = FirstUnreachableBought();
        if (unreachable < 0)
        {
            break;
        }
        Framework::Log::Error(
            kLogClass,
            "the saved window of {0} claims improvements whose factors are not finite (from {1}); the window is "
            "rebuilt there",
            _context.Key(),
            unreachable);
        // The first three findings move the window to the reported index; the fourth gives up and
        // starts at 0, where nothing counts as bought and no further check is needed.
        if (attempt == 3)
        {
            BuildWindow(std::nullopt);
            break;
        }
        // The loop checks again after this, because indexes that were on sale may now lie below
        // the window and count as bought. If 2, 3, 9 fails at 6, the new window is 6, 7, 8, and
        // the factors of 2 and 3 join the product.
        BuildWindow(std::vector<int32_t>{unreachable});
    }
    const int32_t first = _currentImprovements.front()->GlobalIndex();
    const int32_t last = _currentImprovements.back()->GlobalIndex();
    if (last <= 0)
    {
        return;
    }
    size_t next = 0;
    for (int32_t g = 0; g < last; g++)
    {
        // The window is ascending: walk it alongside instead of searching it for every index.
        while (next < _currentImprovements.size() && _currentImprovements[next]->GlobalIndex() < g)
        {
            next++;
        }
        const bool inWindow = next < _currentImprovements.size() && _currentImprovements[next]->GlobalIndex() == g;
        if (g < first || !inWindow)
        {
            // A window of 2, 3, 5 replays 0, 1 and 4; the gap at 4 comes from buying an entry
            // behind the head.
            const Improvement bought(_context, g);
            ApplyImprovement(bought);
        }
    }
}

EPurchaseResult GeneralImprovementsController::PurchaseImprovement(Improvement& improvement)
{
    if (_purchasing)
    {
        Framework::Log::Warn(
            kLogClass,
            "improvement {0} cannot be bought while another purchase is raising its events",
            improvement.GlobalIndex());
        return EPurchaseResult::NotOnSale;
    }
    // Matched by address, not by index, so an object outside the window is refused even when its
    // index is on sale.
    const auto found = std::find_if(
        _currentImprovements.begin(),
        _currentImprovements.end(),
        [&improvement](const std::unique_ptr<Improvement>& entry) { return entry.get() == &improvement; });
    if (found == _currentImprovements.end())
    {
        Framework::Log::Exception(
            "Current improvements list does not contains requested improvement with global index "
            + std::to_string(improvement.GlobalIndex()));
        return EPurchaseResult::NotOnSale;
    }
    const double price = improvement.PurchaseCost();
    if (!std::isfinite(price))
    {
        Framework::Log::Error(
            kLogClass, "improvement {0} has no price and cannot be bought", improvement.GlobalIndex());
        return EPurchaseResult::CannotBePriced;
    }
    CurrencyController* currency = _context.PurchaseCurrency();
    // A price of 0 or less needs no currency; the same price test guards the subtraction below, so
    // a null currency is not used there.
    if (price > 0.0 && currency == nullptr)
    {
        Framework::Log::Error(
            kLogClass,
            "{0} has no purchase currency; improvement {1} cannot be paid for",
            _context.Key(),
            improvement.GlobalIndex());
        return EPurchaseResult::NoCurrency;
    }
    const auto position = static_cast<size_t>(found - _currentImprovements.begin());
    PurchaseScope scope(_purchasing);
    if (price > 0.0)
    {
        currency->Substract(price);
    }
    const std::vector<Improvement*> bought{&improvement};
    // Raised before the factor and the window change, so handlers still see the old ones; the bulk
    // purchase raises this event last.
    _onImprovementPurchase.Raise(bought);
    ApplyImprovement(improvement);
    improvement.SendImprovementApplied(static_cast<int>(position));
    // Holds the object until return: the improvement reference points to it, and the window no
    // longer owns it.
    const std::unique_ptr<Improvement> removed = RemoveImprovement(position);
    RequestSaves();
    return EPurchaseResult::Bought;
}

// Selects first and buys afterwards, so the total is known before anything changes and
// improvements appended during the purchase are not bought in the same call. The selection is an
// unbroken run from the head.
double GeneralImprovementsController::PurchaseAllAffordableImprovements(double maxPurchaseCost, int& count)
{
    count = 0;
    if (_purchasing)
    {
        Framework::Log::Warn(kLogClass, "no improvements can be bought while another purchase is raising its events");
        return 0.0;
    }
    std::vector<Improvement*> selected;
    double sum = 0.0;
    double budget = maxPurchaseCost;
    for (const auto& entry : _currentImprovements)
    {
        // Prices of 10, 20, 50 and 5 with a budget of 40 select the first two for 30: 10 is left,
        // 50 stops the walk and the 5 is not reached.
        const double price = entry->PurchaseCost();
        // A NaN budget fits nothing; an unpriced improvement (infinite) never fits.
        if (!std::isfinite(price) || !(price <= budget))
        {
            break;
        }
        selected.push_back(entry.get());
        sum += price;
        budget -= price;
    }
    if (selected.empty())
    {
        return sum;
    }
    CurrencyController* currency = _context.PurchaseCurrency();
    if (sum > 0.0 && currency == nullptr)
    {
        Framework::Log::Error(
            kLogClass, "{0} has no purchase currency; no improvements can be paid for", _context.Key());
        return 0.0;
    }
    PurchaseScope scope(_purchasing);
    // The bought improvements stay alive until the purchase event has been raised with them.
    std::vector<std::unique_ptr<Improvement>> removed;
    removed.reserve(selected.size());
    for (size_t k = 0; k < selected.size(); k++)
    {
        Improvement& improvement = *selected[k];
        ApplyImprovement(improvement);
        // k is the position the entry had before the purchase; by now the earlier ones are gone
        // and it stands at 0.
        improvement.SendImprovementApplied(static_cast<int>(k));
        assert(!_currentImprovements.empty() && _currentImprovements.front().get() == &improvement);
        removed.push_back(RemoveImprovement(0));
    }
    if (sum > 0.0)
    {
        currency->Substract(sum);
    }
    RequestSaves();
    count = static_cast<int>(selected.size());
    _onImprovementPurchase.Raise(selected);
    return sum;
}

// Keeps the window's length and order, and hands ownership to the caller, who decides when the
// bought object dies. Handlers of the event see the window already complete again.
std::unique_ptr<Improvement> GeneralImprovementsController::RemoveImprovement(size_t position)
{
    // Read before the erase, as the removed entry may itself be the last: taking 5 from 2, 3, 5
    // gives 2, 3, 6.
    const int32_t oldLast = _currentImprovements.back()->GlobalIndex();
    std::unique_ptr<Improvement> removed = std::move(_currentImprovements[position]);
    _currentImprovements.erase(_currentImprovements.begin() + static_cast<std::ptrdiff_t>(position));
    _currentImprovements.push_back(std::make_unique<Improvement>(_context, oldLast + 1));
    _onImprovementApplied.Raise(*removed, *_currentImprovements.back());
    return removed;
}

int GeneralImprovementsController::GetTotalImprovesPurchased() const
{
    if (!_hasWindow || _currentImprovements.empty())
    {
        return 0;
    }
    // Of the indexes from 0 to the last, those still in the window are not bought: 2, 3, 5 gives 5
    // + 1 - 3 = 3, namely 0, 1 and 4.
    return _currentImprovements.back()->GlobalIndex() + 1 - static_cast<int>(_currentImprovements.size());
}

std::vector<int32_t> GeneralImprovementsController::CurrentGlobalIndexes() const
{
    std::vector<int32_t> indexes;
    indexes.reserve(_currentImprovements.size());
    for (const auto& improvement : _currentImprovements)
    {
        indexes.push_back(improvement->GlobalIndex());
    }
    return indexes;
}

void GeneralImprovementsController::Restart()
{
    // The window goes before the save, so that the record written describes a fresh start.
    _currentImprovements.clear();
    _hasWindow = false;
    GeneralImprovementsPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    // Written now rather than on the worker: the prestige reloads the scene at once, and the
    // next set-up must not find the old window in the file.
    if (!persistence->Save())
    {
        Framework::Log::Error(kLogClass, "the reset of {0} could not be saved", _context.Key());
    }
    persistence->Clear();
}

void GeneralImprovementsController::ApplyImprovement(const Improvement& improvement)
{
    const double factor = improvement.PowerMultiplier();
    if (!IsUsableFactor(factor))
    {
        Framework::Log::Warn(
            kLogClass,
            "improvement {0} has an unusable factor of {1}; it is ignored",
            improvement.GlobalIndex(),
            factor);
        return;
    }
    if (const Generators::Generator* target = improvement.Target())
    {
        ApplyFactor(static_cast<size_t>(target->Index()), factor);
        return;
    }
    if (factor == 1.0)
    {
        return;
    }
    for (size_t i = 0; i < _powerMultipliers.size(); i++)
    {
        ApplyFactor(i, factor);
    }
}

void GeneralImprovementsController::ApplyFactor(size_t generatorIndex, double factor)
{
    const Generators::GeneratorsController* tower = _context.Tower();
    Generators::Generator* generator = tower != nullptr ? tower->GetGenerator(generatorIndex) : nullptr;
    // Both are checked before either is changed, so the product kept here and the generator take
    // the same factor or neither does.
    if (generator == nullptr || generatorIndex >= _powerMultipliers.size())
    {
        Framework::Log::Error(kLogClass, "{0}: no floor {1} for an improvement", _context.Key(), generatorIndex);
        return;
    }
    _powerMultipliers[generatorIndex] *= factor;
    generator->ImprovePowerMultiplier(factor, false);
}

void GeneralImprovementsController::RequestSaves()
{
    if (GeneralImprovementsPersistenceManager* persistence = _context.Persistence())
    {
        // The save may finish after the module has torn its runtime down; the expired token then
        // keeps the callback off the raw pointer. The record is cleared whether or not the save
        // succeeded.
        std::weak_ptr<const bool> alive = _context.RuntimeToken();
        persistence->SaveAsync([alive, persistence](bool) {
            if (!alive.expired())
            {
                persistence->Clear();
            }
        });
    }
    // A purchase changes the balance along with the window, so its save is requested too; free
    // improvements can be bought without a currency, hence the null test.
    const CurrencyController* currency = _context.PurchaseCurrency();
    if (currency != nullptr)
    {
        currency->RequestSave(ESaveTiming::Async);
    }
}

void GeneralImprovementsController::Dispose()
{
    _onImprovementPurchase.Clear();
    _onImprovementApplied.Clear();
}

} // namespace Economy::Improvements
