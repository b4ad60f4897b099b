#pragma once

#include "economy/currencies/EPurchaseResult.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Economy::Improvements {

class GeneralImprovementsModule;
class Improvement;

/// The endless sequence of general improvements: the purchasable window (the next improvements
/// in ascending global index, always the same length), single and bulk purchases, the income
/// factor each purchase puts on its floor or on every floor, and their restoration at load. Only
/// the window is saved; the bought improvements are the indexes below its last entry that are
/// not in it. Main thread only; every handler runs inside the operation that raises it.
class GeneralImprovementsController final
{
public:
    /// Saved windows whose indexes go past this are hostile or corrupt: restoring them would
    /// apply millions of factors at load.
    static constexpr int32_t kMaxGlobalIndex = 1000000;

    /// One factor of 1 per floor of the module's tower; then the window from the saved indexes
    /// (none: improvements 0 to length − 1). Saved indexes that are negative or past
    /// `kMaxGlobalIndex` are dropped, repeats removed and the rest sorted (logged); a longer
    /// array loses its last entries, a shorter one is completed with the following indexes.
    GeneralImprovementsController(GeneralImprovementsModule& context, const std::optional<std::vector<int32_t>>& saved);
    ~GeneralImprovementsController();
    GeneralImprovementsController(const GeneralImprovementsController&) = delete;
    GeneralImprovementsController& operator=(const GeneralImprovementsController&) = delete;

    /// Applies the factor of every bought improvement again, without events.
    void Init();

    /// Buys one improvement of the window: pays its price from the purchase currency (callers
    /// check affordability), applies it, raises its OnImprovementApplied with its position, moves
    /// the window on and saves. Refused (logged, nothing changed) with the reason: `NotOnSale`
    /// when it is not in the window or another purchase is under way, `CannotBePriced`,
    /// `NoCurrency`. The bought improvement is destroyed when the call returns.
    [[nodiscard]] EPurchaseResult PurchaseImprovement(Improvement& improvement);
    /// Buys from the head of the window while the budget lasts, stopping at the first improvement
    /// that does not fit; answers the total paid and sets `count` to the number bought.
    double PurchaseAllAffordableImprovements(double maxPurchaseCost, int& count);
    /// The number of improvements bought so far (0 without a window).
    int GetTotalImprovesPurchased() const;
    /// Forgets the window (a prestige): the next set-up starts again at improvement 0. Factors
    /// already applied stay on the floors until the tower is rebuilt. The reset record is written
    /// at once, so that a scene reloaded right after reads it.
    void Restart();
    /// Multiplies the improvement's factor into its floor, or into every floor (nothing for a
    /// factor of exactly 1); a factor that is not a finite number above 0 is ignored (logged).
    void ApplyImprovement(const Improvement& improvement);
    /// Drops the subscribers of both events.
    void Dispose();

    /// False after `Restart`.
    bool HasWindow() const { return _hasWindow; }

    const std::vector<std::unique_ptr<Improvement>>& CurrentImprovements() const { return _currentImprovements; }

    std::vector<int32_t> CurrentGlobalIndexes() const;

    /// The product of the factors applied to each floor, in tower order.
    const std::vector<double>& PowerMultipliers() const { return _powerMultipliers; }

    /// After a single purchase (one improvement) or a bulk purchase (all bought); the
    /// improvements are valid during the call only.
    Platform::Sink<const std::vector<Improvement*>&> OnImprovementPurchase()
    {
        return Platform::Sink<const std::vector<Improvement*>&>(_onImprovementPurchase);
    }

    /// After each bought improvement left the window and its successor was appended: (bought,
    /// appended). The bought one is valid during the call only.
    Platform::Sink<Improvement&, Improvement&> OnImprovementApplied()
    {
        return Platform::Sink<Improvement&, Improvement&>(_onImprovementApplied);
    }

private:
    void BuildWindow(const std::optional<std::vector<int32_t>>& saved);
    /// The first bought index whose factor would take a floor's income factor beyond a finite
    /// float; -1 when every bought improvement can be applied.
    int32_t FirstUnreachableBought() const;
    std::unique_ptr<Improvement> RemoveImprovement(size_t position);
    void ApplyFactor(size_t generatorIndex, double factor);
    void RequestSaves();

    GeneralImprovementsModule& _context;
    std::vector<std::unique_ptr<Improvement>> _currentImprovements;
    bool _hasWindow = false;
    bool _purchasing = false;
    std::vector<double> _powerMultipliers;
    Platform::Event<const std::vector<Improvement*>&> _onImprovementPurchase;
    Platform::Event<Improvement&, Improvement&> _onImprovementApplied;
};

} // namespace Economy::Improvements
