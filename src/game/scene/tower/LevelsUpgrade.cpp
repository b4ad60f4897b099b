/*
 * Cycles through the buy amounts and passes the chosen one to the generators controller. A
 * positive mode is handed over once, at the tap. Modes 0 and -1 depend on the coins shown, so a
 * tap switches on following, and Update then calls Apply whenever the counter's value has changed.
 * Both paths reach the controller and the counter through the GeneratorsView, and without it only
 * the mode and its label change.
 */
#include "game/scene/tower/LevelsUpgrade.h"

#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/TowerLook.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Game {

// The following modes poll the counter in Update, so the component has to ask for a call each
// frame.
LevelsUpgrade::LevelsUpgrade()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

// The modulo keeps the index in range for a list of any length; an empty list counts as buying one
// level.
int32_t LevelsUpgrade::CurrentLevelUpgrade() const
{
    if (_levelsUpgrade.empty())
    {
        return 1;
    }
    return _levelsUpgrade[static_cast<size_t>(_levelsUpgradeIndex) % _levelsUpgrade.size()];
}

void LevelsUpgrade::SetGeneratorsView(GeneratorsView* view)
{
    _generatorsView = view;
}

// Returns to the first mode and stops following. The label and the controller keep what they had
// until the next tap.
void LevelsUpgrade::SetModes(std::vector<int32_t> modes)
{
    _levelsUpgrade = std::move(modes);
    _levelsUpgradeIndex = 0;
    _following = false;
}

// With the default modes {1, 10, -1, 0} the first tap selects 10, the third 0, and the fourth is
// back at 1. Following is switched off first, so a fixed amount is not overwritten by Update.
void LevelsUpgrade::NextLevelsUpgrade()
{
    _following = false;
    if (_levelsUpgrade.empty())
    {
        return;
    }
    _levelsUpgradeIndex = (_levelsUpgradeIndex + 1) % static_cast<int>(_levelsUpgrade.size());
    GeneratorsView* view = _generatorsView.Get();
    Economy::Generators::GeneratorsModule* module = view != nullptr ? view->GeneratorsModule() : nullptr;
    Economy::Generators::GeneratorsController* controller = module != nullptr ? module->Controller() : nullptr;
    const int32_t mode = CurrentLevelUpgrade();
    if (mode > 0)
    {
        if (controller != nullptr)
        {
            controller->SetNextUpgradeLevels(static_cast<uint32_t>(mode));
        }
        if (Platform::UI::Label* label = _levelsUpgradeText.Get())
        {
            label->SetText("x" + std::to_string(mode));
        }
        return;
    }
    if (Platform::UI::Label* label = _levelsUpgradeText.Get())
    {
        label->SetText(Platform::Engine::Current().GetLocalisation().Translate(mode == -1 ? kNextTerm : kMaxTerm));
    }
    _following = true;
    Apply(view != nullptr ? view->PurchaseCurrencyView().CurrencyValue() : 0.0);
}

// The value is remembered even when no controller is found, so Update calls again at the next
// change and not each frame.
void LevelsUpgrade::Apply(double value)
{
    _followedValue = value;
    GeneratorsView* view = _generatorsView.Get();
    Economy::Generators::GeneratorsModule* module = view != nullptr ? view->GeneratorsModule() : nullptr;
    Economy::Generators::GeneratorsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    if (CurrentLevelUpgrade() == -1)
    {
        controller->SetNextUpgradeLevelsAsMaxLevel(value);
    }
    else
    {
        controller->SetMaxUpgradeLevelsAsMaxLevel(value);
    }
}

void LevelsUpgrade::Update()
{
    // The max and next-milestone modes follow every change of the counter's shown value.
    if (!_following)
    {
        return;
    }
    GeneratorsView* view = _generatorsView.Get();
    if (view == nullptr)
    {
        return;
    }
    if (const double value = view->PurchaseCurrencyView().CurrencyValue(); value != _followedValue)
    {
        Apply(value);
    }
}

void LevelsUpgrade::Deserialize(const Platform::FieldReader& fields)
{
    _generatorsView.Read(fields, "_generatorsView");
    _levelsUpgradeText.Read(fields, "_levelsUpgradeText");
    std::vector<int> modes;
    if (fields.Read("_levelsUpgrade", modes))
    {
        // A stored list replaces the default modes instead of adding to them.
        _levelsUpgrade.clear();
        for (int mode : modes)
        {
            if (mode < -1)
            {
                fields.Error("a buy mode below -1 is read as -1 (to the next milestone)");
                mode = -1;
            }
            _levelsUpgrade.push_back(mode);
        }
    }
}

} // namespace Game
