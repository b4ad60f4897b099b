#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/tower/IGeneratorInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Economy::Boost {
class TemporaryBoostModule;
}

namespace Economy::Improvements {
class GeneralImprovementsModule;
}

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Economy::SpecialImprovements {
class SpecialImprovementsModule;
}

namespace Game {
class SpecialFishesModule;
}

namespace Screens::Offers {

class FilterTick;

/// A floor's information: its level and the way to its next milestone, its income per batch,
/// cycle time, income per second and upgrade cost, the four multipliers acting on it (boost,
/// prestige, general and special improvements), each with a tick that takes it in or out of the
/// figures, and the floor's fishes (its special fishes, then the fishes its improvements add),
/// dark while not owned. A second generator while the popup is open replaces the first: the
/// fish tiles and subscriptions are cleared before the new set-up. Fields: those of
/// `Game::Popup`, the modules "_prestigeModule", "_temporaryBoostModule",
/// "_generalImprovementsModule", "_specialImprovementsModule", "_specialFishesModule", and the
/// objects "_titleText", "_iconImage", "_levelText", "_levelSlider", "_levelSliderFillArea",
/// "_levelSliderCompletedArea", "_levelMultiplierTextLocalize", "_incomeText", "_rateText",
/// "_incomePerSecondText", "_purchaseCostText", the ticks "_temporaryBoostFilterTick",
/// "_prestigeFilterTick", "_generalImprovementsFilterTick", "_specialImprovementsFilterTick" and
/// their labels (parameter "MULTIPLIER") "_temporaryBoostMultiplierParams",
/// "_prestigeMultiplierParams", "_generalImprovementsMultiplierParams",
/// "_specialImprovementsMultiplierParams", the containers "_specialFishesContainer",
/// "_generalImprovementsFishesContainer", "_fishesSeparator", and the tile templates
/// "_specialFishTemplate" and "_generalImprovementFishTemplate" (their tiles open the fish popup). Template:
/// `assets/screens/offers/GeneratorInfo.json`. Main thread only.
class GeneratorInfoScreen final : public Game::Popup, public Game::IGeneratorInfo
{
public:
    static constexpr const char* kPowerMilestoneTerm = "GeneratorInfo_PowerMultiplier";
    static constexpr float kSpecialRowHeight = 216.0f;
    static constexpr float kGeneralRowHeight = 180.0f;
    static constexpr int kSpecialPerRow = 4;
    static constexpr int kGeneralPerRow = 5;

    GeneratorInfoScreen();
    ~GeneratorInfoScreen() override;
    GeneratorInfoScreen(const GeneratorInfoScreen&) = delete;
    GeneratorInfoScreen& operator=(const GeneratorInfoScreen&) = delete;

    void SetGenerator(Economy::Generators::Generator& generator) override;

    /// The figures as shown: with the ticked multipliers in.
    double ShownIncome() const { return _currentCalculatedIncome; }

    float ShownRate() const { return _currentCalculatedRate; }

    double ShownPurchaseCost() const { return _currentCalculatedPurchaseCost; }

    /// The milestone the bar leads to: its level and whether it speeds the floor up (else it
    /// raises the income); level 0 when there is none.
    struct Milestone
    {
        uint32_t level = 0;
        bool rate = false;
        double multiplier = 1.0;
        uint32_t last = 0;
    };

    static Milestone NextMilestone(const Economy::Generators::Generator& generator);

    /// The bar's fill towards `milestone` from the floor's `level`; 1 (completed) once the
    /// level stands at or just below it.
    static float MilestoneProgress(uint32_t level, const Milestone& milestone, bool& completed);

    /// The global index of the general improvement that adds fish `k` of generator `index` out
    /// of `generators` (-1 for the fish that comes with the floor).
    static int FishImprovementIndex(int k, int index, int generators);

    /// The height of a list of `tiles` tiles, `perRow` to a row of `rowHeight`.
    static float ListHeight(size_t tiles, int perRow, float rowHeight);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void Clear();
    void SetLevelInfo(const Economy::Generators::Generator& generator);
    void FillFishes(const Economy::Generators::Generator& generator);
    /// A tile of `tileTemplate` in cell `place` of `container`; its root, or null.
    Platform::GameObject*
    AddTile(Platform::Transform& container, const std::string& tileTemplate, size_t place, int perRow, float rowHeight);
    void WriteFigures();
    void OnTickChange(FilterTick& tick);
    void OnBoostChange();
    double BoostMultiplier() const;
    bool BoostActive() const;

    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    Platform::Ref<Economy::Boost::TemporaryBoostModule> _temporaryBoostModule;
    Platform::Ref<Economy::Improvements::GeneralImprovementsModule> _generalImprovementsModule;
    Platform::Ref<Economy::SpecialImprovements::SpecialImprovementsModule> _specialImprovementsModule;
    Platform::Ref<Game::SpecialFishesModule> _specialFishesModule;
    Game::ComponentLink<Platform::UI::LocalizedText> _titleText;
    Game::ComponentLink<Platform::UI::Image> _iconImage;
    Game::ComponentLink<Platform::UI::Label> _levelText;
    Game::ComponentLink<Platform::UI::Slider> _levelSlider;
    Game::ComponentLink<Platform::Transform> _levelSliderFillArea;
    Game::ComponentLink<Platform::Transform> _levelSliderCompletedArea;
    Game::ComponentLink<Platform::UI::LocalizedText> _levelMultiplierTextLocalize;
    Game::ComponentLink<Platform::UI::Label> _incomeText;
    Game::ComponentLink<Platform::UI::Label> _rateText;
    Game::ComponentLink<Platform::UI::Label> _incomePerSecondText;
    Game::ComponentLink<Platform::UI::Label> _purchaseCostText;
    Game::ComponentLink<FilterTick> _temporaryBoostFilterTick;
    Game::ComponentLink<FilterTick> _prestigeFilterTick;
    Game::ComponentLink<FilterTick> _generalImprovementsFilterTick;
    Game::ComponentLink<FilterTick> _specialImprovementsFilterTick;
    Game::ComponentLink<Platform::UI::LocalizedText> _temporaryBoostMultiplierParams;
    Game::ComponentLink<Platform::UI::LocalizedText> _prestigeMultiplierParams;
    Game::ComponentLink<Platform::UI::LocalizedText> _generalImprovementsMultiplierParams;
    Game::ComponentLink<Platform::UI::LocalizedText> _specialImprovementsMultiplierParams;
    Game::ComponentLink<Platform::Transform> _specialFishesContainer;
    Game::ComponentLink<Platform::Transform> _generalImprovementsFishesContainer;
    Game::ComponentLink<Platform::Transform> _fishesSeparator;
    std::string _specialFishTemplate = "SpecialFishTile";
    std::string _generalImprovementFishTemplate = "GeneralImprovementFishTile";

    Economy::Generators::Generator* _generator = nullptr;
    double _generalImprovementsMultiplier = 1.0;
    double _specialPower = 1.0;
    float _specialRate = 1.0f;
    float _specialCost = 1.0f;
    double _currentCalculatedIncome = 0.0;
    float _currentCalculatedRate = 0.0f;
    double _currentCalculatedPurchaseCost = 0.0;
    std::vector<Platform::Ref<Platform::GameObject>> _tiles;
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Screens::Offers
