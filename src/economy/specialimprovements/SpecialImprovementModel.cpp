/*
 * Loads the data of one special improvement and derives its texts and icon from the asset key.
 * `Deserialize` fills the mechanic, cost equation and maximum level from fields, while `Setup`
 * replaces the three directly; both keep the maximum at 0 or more. Names and descriptions pass
 * through `Translate`.
 */
#include "economy/specialimprovements/SpecialImprovementModel.h"

#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigRecords.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy::SpecialImprovements {

namespace {
std::string Translate(const std::string& term)
{
    // The improvements' own table is tried first. Without a running engine, that asset or the term
    // in it, the lookup falls through to the general `TermsTable::Translate`.
    if (Platform::Engine::HasCurrent())
    {
        auto& resources = Platform::Engine::Current().GetResources();
        if (resources.Exists(SpecialImprovementModel::kTermsAsset))
        {
            const auto* table = resources.Load<TermsTable>(SpecialImprovementModel::kTermsAsset);
            if (table != nullptr && table->Has(term))
            {
                return table->Get(term);
            }
        }
    }
    return TermsTable::Translate(term);
}
} // namespace

SpecialImprovementModel::SpecialImprovementModel() = default;
SpecialImprovementModel::~SpecialImprovementModel() = default;

void SpecialImprovementModel::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    // An absent field leaves the current mechanic in place instead of clearing it.
    if (fields.Has("_mechanic"))
    {
        _mechanic = Framework::ConfigRecords::ReadAction(fields.Child("_mechanic"));
    }
    if (fields.Has("_upgradeCost"))
    {
        _upgradeCost = Framework::ConfigRecords::ReadEquation(fields.Child("_upgradeCost"));
    }
    fields.Read("_maxLevel", _maxLevel);
    if (_maxLevel < 0)
    {
        fields.Error("a maximum level below 0 is read as 0");
        _maxLevel = 0;
    }
}

std::string SpecialImprovementModel::NameTerm() const
{
    // The key is part of the term, so renaming the asset also changes which texts it finds: key
    // "Luck" gives "SpecialImprovement_Luck_Name".
    return "SpecialImprovement_" + Key() + "_Name";
}

std::string SpecialImprovementModel::DescriptionTerm() const
{
    return "SpecialImprovement_" + Key() + "_Description";
}

std::string SpecialImprovementModel::DisplayName() const
{
    return Translate(NameTerm());
}

std::string SpecialImprovementModel::Description() const
{
    return Translate(DescriptionTerm());
}

void SpecialImprovementModel::SetIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(Key() + "Icon", image);
}

void SpecialImprovementModel::Setup(
    std::shared_ptr<Framework::IAction> mechanic, std::shared_ptr<Framework::IEquation> upgradeCost, int maxLevel)
{
    // An improvement that already made its controller shares ownership of the old mechanic, so
    // replacing it here does not destroy it.
    _mechanic = std::move(mechanic);
    _upgradeCost = std::move(upgradeCost);
    // Clamped without a report, unlike in `Deserialize`: -1 becomes 0.
    _maxLevel = maxLevel < 0 ? 0 : maxLevel;
}

} // namespace Economy::SpecialImprovements
