#pragma once

#include "framework/blocks/IAction.h"
#include "framework/blocks/IEquation.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Economy::SpecialImprovements {

/// One special improvement as data: the mechanic it executes with its level, the price of the
/// next level as an equation of the current level, and the highest level the screen offers. Its
/// asset name is its key. Fields: "_mechanic" (an action record), "_upgradeCost" (an equation
/// record), "_maxLevel" (0 or more). Main thread only.
class SpecialImprovementModel final : public Platform::DataAsset
{
public:
    /// The asset that holds the improvements' names and descriptions.
    static constexpr std::string_view kTermsAsset = "SpecialImprovementsTerms";

    SpecialImprovementModel();
    ~SpecialImprovementModel() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Shared so that an improvement keeps the mechanic its controller was made from when the
    /// model's mechanic is replaced later.
    const std::shared_ptr<Framework::IAction>& Mechanic() const { return _mechanic; }

    const std::shared_ptr<Framework::IEquation>& UpgradeCost() const { return _upgradeCost; }

    int MaxLevel() const { return _maxLevel; }

    /// "SpecialImprovement_<key>_Name".
    std::string NameTerm() const;
    /// "SpecialImprovement_<key>_Description".
    std::string DescriptionTerm() const;
    /// The English texts of the two terms (the term itself when no table has it).
    std::string DisplayName() const;
    std::string Description() const;
    /// Loads the sprite "<key>Icon" into the image.
    void SetIcon(Framework::Image& image) const;

    /// Replaces the three values (remote configuration, tools, tests).
    void Setup(
        std::shared_ptr<Framework::IAction> mechanic, std::shared_ptr<Framework::IEquation> upgradeCost, int maxLevel);

private:
    std::shared_ptr<Framework::IAction> _mechanic;
    std::shared_ptr<Framework::IEquation> _upgradeCost;
    int _maxLevel = 0;
};

} // namespace Economy::SpecialImprovements
