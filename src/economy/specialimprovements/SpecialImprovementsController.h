#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Economy::SpecialImprovements {

class SpecialImprovement;
class SpecialImprovementsModule;

/// The special improvements of the game, one per model of the settings in their order, with
/// their levels taken from the loaded save record. Main thread only.
class SpecialImprovementsController final
{
public:
    /// Builds one improvement per model; an improvement without a saved entry starts at level 0,
    /// entries of keys that no longer exist are ignored (and dropped at the next save).
    explicit SpecialImprovementsController(SpecialImprovementsModule& context);
    ~SpecialImprovementsController();
    SpecialImprovementsController(const SpecialImprovementsController&) = delete;
    SpecialImprovementsController& operator=(const SpecialImprovementsController&) = delete;

    /// `Init` of every improvement in order: their mechanics' effects come back.
    void Init();
    /// Multiplies the prices of every improvement.
    void ImproveUpgradeCost(float multiplier);
    /// Multiplies the prices of the improvement at that position; a position outside the list
    /// is logged and changes nothing.
    void ImproveUpgradeCost(int improveIndex, float multiplier);

    const std::vector<std::unique_ptr<SpecialImprovement>>& SpecialImprovements() const { return _specialImprovements; }

    /// The improvement of that model key, or null.
    SpecialImprovement* GetByKey(std::string_view key) const;

private:
    SpecialImprovementsModule& _context;
    std::vector<std::unique_ptr<SpecialImprovement>> _specialImprovements;
};

} // namespace Economy::SpecialImprovements
