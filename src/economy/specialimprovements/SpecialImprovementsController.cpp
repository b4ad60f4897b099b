/*
 * Turns the settings' models into live improvements and passes calls on to them. The constructor
 * joins each model with its saved entry by key, so it needs the settings set up and the save
 * record still loaded. `Init` and the price changes later walk the same list, whose positions
 * match the models' order in the settings.
 */
#include "economy/specialimprovements/SpecialImprovementsController.h"

#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsPersistenceManager.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/log/Log.h"

#include <string_view>

namespace Economy::SpecialImprovements {

SpecialImprovementsController::SpecialImprovementsController(SpecialImprovementsModule& context)
    : _context(context)
{
    // The record belongs to the persistence manager and the module clears it right after this
    // constructor, so the pointer must not be kept.
    const SpecialImprovementsSaveData* record =
        context.Persistence() != nullptr ? &context.Persistence()->Data() : nullptr;
    for (SpecialImprovementModel* model : context.Settings().SpecialImprovements())
    {
        auto improvement = std::make_unique<SpecialImprovement>(context, *model);
        if (record != nullptr && record->_specialImprovements)
        {
            // A model whose key has no entry in the list passes null here.
            improvement->Setup(record->GetCardDataByKey(model->Key()));
        }
        else
        {
            improvement->Setup();
        }
        _specialImprovements.push_back(std::move(improvement));
    }
}

SpecialImprovementsController::~SpecialImprovementsController() = default;

void SpecialImprovementsController::Init()
{
    for (const auto& improvement : _specialImprovements)
    {
        improvement->Init();
    }
}

void SpecialImprovementsController::ImproveUpgradeCost(float multiplier)
{
    for (const auto& improvement : _specialImprovements)
    {
        improvement->ImproveUpgradeCost(multiplier);
    }
}

void SpecialImprovementsController::ImproveUpgradeCost(int improveIndex, float multiplier)
{
    // With three improvements, positions 0 to 2 pass, while 3 and -1 are logged and leave the
    // prices alone.
    if (improveIndex < 0 || static_cast<size_t>(improveIndex) >= _specialImprovements.size())
    {
        Framework::Log::Warn(
            "SpecialImprovementsController", "There is no special improvement at {0}; no price changes", improveIndex);
        return;
    }
    _specialImprovements[static_cast<size_t>(improveIndex)]->ImproveUpgradeCost(multiplier);
}

// Compares keys in list order, so the first match wins. The list keeps ownership: the pointer dies
// with this controller, which a new set-up of the module replaces.
SpecialImprovement* SpecialImprovementsController::GetByKey(std::string_view key) const
{
    for (const auto& improvement : _specialImprovements)
    {
        if (improvement->Model().Key() == key)
        {
            return improvement.get();
        }
    }
    return nullptr;
}

} // namespace Economy::SpecialImprovements
