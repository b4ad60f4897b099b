#pragma once

#include "economy/specialimprovements/GeneratorModifiers.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"

#include <string>
#include <vector>

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Economy::SpecialImprovements {
class SpecialImprovement;
}

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Offers {
class FilterTick;
}

namespace Screens::Progress {

/// The figures of the whole tower on the special-improvements tab: coins earned in all, income
/// per second, what the longest time away earns, prestiges, shells, fishes, and the most and the
/// least profitable tank. Four ticks take the boost, the prestige bonus, the special and the
/// general improvements out of the per-second figures and put them back. The figures are taken
/// when the tab opens and follow only the ticks, the boost and the upgrades bought on the tab.
/// Fields: the ticks "_temporaryBoostFilterTick", "_prestigeFilterTick",
/// "_specialImprovementsFilterTick", "_generalImprovementsFilterTick"; the labels
/// "_totalIncomeText", "_incomePerSecondText", "_offlineTimeText" (localised, "OFFLINE_HOURS"),
/// "_offlineIncomeText", "_totalPrestigesText", "_prestigeCurrencyText", "_totalFishesText",
/// "_mostProfitableIcon", "_mostProfitableText", "_lessProfitableIcon", "_lessProfitableText";
/// module keys "_generatorsModule", "_generalImprovementsModule", "_specialImprovementsModule",
/// "_prestigeModule", "_temporaryBoostModule", "_specialFishesModule"; "_generatorInfoView"
/// (the floor popup's template). The profit lines bind "GlobalInfoPanel.ShowMostProfitableInfo"
/// and "GlobalInfoPanel.ShowLessProfitableInfo". Main thread only.
class GlobalInfoPanel final : public Platform::Component
{
public:
    /// The most and least profitable of positive figures; the first tank wins ties and stays
    /// both while nothing earns.
    static void Rank(const std::vector<double>& figures, int& most, int& least);

    void Setup();

    const std::vector<double>& Figures() const { return _generatorIncomePerSecond; }

    double IncomePerSecond() const;

    double OfflineMultiplier() const { return _offlineMultiplier; }

    int MostProfitable() const { return _mostProfitableGeneratorIndex; }

    int LessProfitable() const { return _lessProfitableGeneratorIndex; }

    void ShowMostProfitableInfo();
    void ShowLessProfitableInfo();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    Economy::Generators::GeneratorsModule* Generators() const;
    void MultiplyAll(double factor);
    void RankAgain();
    void RefreshTexts();
    void RefreshIcons();
    void BoostTickSwitched();
    void PrestigeTickSwitched();
    void GeneralTickSwitched();
    void SpecialTickSwitched();
    void BoostChanged();
    void SpecialImprovementBought(Economy::SpecialImprovements::SpecialImprovement& improvement);
    void ShowInfo(int index);

    Platform::ComponentRef<Offers::FilterTick> _temporaryBoostFilterTick;
    Platform::ComponentRef<Offers::FilterTick> _prestigeFilterTick;
    Platform::ComponentRef<Offers::FilterTick> _specialImprovementsFilterTick;
    Platform::ComponentRef<Offers::FilterTick> _generalImprovementsFilterTick;
    Platform::ComponentRef<Platform::UI::Label> _totalIncomeText;
    Platform::ComponentRef<Platform::UI::Label> _incomePerSecondText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _offlineTimeText;
    Platform::ComponentRef<Platform::UI::Label> _offlineIncomeText;
    Platform::ComponentRef<Platform::UI::Label> _totalPrestigesText;
    Platform::ComponentRef<Platform::UI::Label> _prestigeCurrencyText;
    Platform::ComponentRef<Platform::UI::Label> _totalFishesText;
    Platform::ComponentRef<Platform::UI::Image> _mostProfitableIcon;
    Platform::ComponentRef<Platform::UI::Label> _mostProfitableText;
    Platform::ComponentRef<Platform::UI::Image> _lessProfitableIcon;
    Platform::ComponentRef<Platform::UI::Label> _lessProfitableText;
    std::string _generatorsModule = "Generators";
    std::string _generalImprovementsModule = "GeneralImprovements";
    std::string _specialImprovementsModule = "SpecialImprovements";
    std::string _prestigeModule = "Prestige";
    std::string _temporaryBoostModule = "TemporaryBoost";
    std::string _specialFishesModule = "SpecialFishes";
    std::string _generatorInfoView = "GeneratorInfo";

    std::vector<double> _generatorIncomePerSecond;
    std::vector<double> _generalImprovementsMultipliers;
    Economy::SpecialImprovements::GeneratorModifiers _specialImprovementsMultipliers;
    double _offlineMultiplier = 1.0;
    float _maxOfflineTime = 0.0f;
    int _mostProfitableGeneratorIndex = 0;
    int _lessProfitableGeneratorIndex = 0;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Screens::Progress
