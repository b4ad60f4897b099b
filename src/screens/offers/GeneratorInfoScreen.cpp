/*
 * Fills a popup with one floor's level, income figures and fish tiles, and lets the player take
 * single multipliers out of the figures. `SetGenerator` clears the last floor, copies the starting
 * figures from the generator, writes the labels, subscribes to the boost and the filter ticks, and
 * builds the tiles. Later events do not read the generator again: `OnTickChange` and
 * `OnBoostChange` multiply or divide the stored figures, and `WriteFigures` prints them. The
 * stored figures and the tick states therefore have to stay in step.
 */
#include "screens/offers/GeneratorInfoScreen.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsStatistics.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "screens/offers/FilterTick.h"
#include "screens/offers/FishPanels.h"
#include "screens/offers/NumberTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Screens::Offers {

namespace {
// Writes `out` only when the key is present and the asset loads, so a missing module leaves the
// reference as it was. The code that uses these modules tests them for null and falls back to
// neutral values such as a factor of 1.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}
} // namespace

GeneratorInfoScreen::GeneratorInfoScreen() = default;

GeneratorInfoScreen::~GeneratorInfoScreen() = default;

// Picks the nearer of the next rate and the next power milestone. A result whose level is 0 means
// there is none, which `SetLevelInfo` tests for. With rate at level 50 and power at level 25 the
// power milestone is chosen.
GeneratorInfoScreen::Milestone GeneratorInfoScreen::NextMilestone(const Economy::Generators::Generator& generator)
{
    // A missing milestone stands at the largest level with a factor of 1.
    auto [rateLevel, rateFactor] = generator.NextRateMultiplier();
    auto [powerLevel, powerFactor] = generator.NextPowerMultiplier();
    // A factor of exactly 1 marks a missing milestone. Its level is pushed to the maximum so that
    // it loses the comparison of levels below.
    if (rateFactor == 1.0f)
    {
        rateLevel = std::numeric_limits<uint32_t>::max();
    }
    if (powerFactor == 1.0)
    {
        powerLevel = std::numeric_limits<uint32_t>::max();
    }
    Milestone milestone;
    // The comparison is strict, so the power milestone wins when both fall on the same level. The
    // test for a positive factor protects the division that follows.
    if (rateFactor != 1.0f && rateFactor > 0.0f && rateLevel < powerLevel)
    {
        milestone.level = rateLevel;
        milestone.rate = true;
        // A rate factor shortens the cycle, so its inverse is the gain to display: a factor of 0.5
        // is shown as 2.
        milestone.multiplier = 1.0 / static_cast<double>(rateFactor);
        milestone.last = generator.RateMultiplierLevel();
    }
    else if (powerFactor != 1.0)
    {
        milestone.level = powerLevel;
        milestone.multiplier = powerFactor;
        milestone.last = generator.PowerMultiplierLevel();
    }
    return milestone;
}

// Measures how far `level` has come from the last milestone towards the next. The bar is full one
// level before the milestone, hence the -1. With the last at 25 and the next at 50, the span is
// 24: level 30 gives 5 of 24, and level 49 gives 24 of 24 and counts as completed.
float GeneratorInfoScreen::MilestoneProgress(uint32_t level, const Milestone& milestone, bool& completed)
{
    // Signed 64-bit values keep a level below the last milestone negative, where unsigned
    // subtraction would wrap to a huge number.
    const int64_t done = static_cast<int64_t>(level) - static_cast<int64_t>(milestone.last);
    const int64_t span = static_cast<int64_t>(milestone.level) - static_cast<int64_t>(milestone.last) - 1;
    // A span of 0, when the next milestone directly follows the last, counts as completed and
    // never reaches the progress division.
    if (done < span && span > 0)
    {
        completed = false;
        return Framework::BigNumbersHelper::GetProgress(static_cast<double>(done), static_cast<double>(span));
    }
    completed = true;
    return 1.0f;
}

// Maps a floor's k-th fish to the global index of the improvement that brings it. Fish 0 comes
// with the floor and has none, so it gets -1. Each later round spans `generators + 1` indexes:
// with 10 floors, floor 2 gets index 2 for k = 1 and 13 for k = 2.
int GeneratorInfoScreen::FishImprovementIndex(int k, int index, int generators)
{
    return k <= 0 ? -1 : (k - 1) * (generators + 1) + index;
}

// Rounds the number of rows up: 5 tiles at 4 per row give (5 + 3) / 4 = 2 rows, and no tiles give
// a height of 0. `perRow` must be above 0, as it is the divisor.
float GeneratorInfoScreen::ListHeight(size_t tiles, int perRow, float rowHeight)
{
    const size_t rows = (tiles + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow);
    return static_cast<float>(rows) * rowHeight;
}

void GeneratorInfoScreen::SetGenerator(Economy::Generators::Generator& generator)
{
    // Comes first so that a popup filled again holds neither the old floor's tiles nor its
    // subscriptions; a leftover subscription would apply each change twice.
    Clear();
    _generator = &generator;
    if (Platform::UI::LocalizedText* title = _titleText.Get())
    {
        title->SetTerm(generator.Model().NameTerm());
    }
    if (Platform::UI::Image* icon = _iconImage.Get())
    {
        icon->SetSprite(generator.Model().Key() + "Icon");
    }
    SetLevelInfo(generator);

    // These are the working copies that the ticks and the boost change afterwards; the generator
    // itself is not altered by them.
    _currentCalculatedIncome = generator.Power();
    _currentCalculatedRate = generator.ActualRate();
    _currentCalculatedPurchaseCost = generator.UpgradeCost();
    // Starts at 1, the factor that changes nothing, and keeps it when the module is missing or the
    // floor's index lies outside the list. The value is stored so that unticking divides by the
    // same number that ticking multiplies by.
    _generalImprovementsMultiplier = 1.0;
    if (auto* improvements = _generalImprovementsModule.Get(); improvements != nullptr && improvements->Controller())
    {
        const auto& multipliers = improvements->Controller()->PowerMultipliers();
        const auto index = static_cast<size_t>(generator.Index());
        if (generator.Index() >= 0 && index < multipliers.size())
        {
            _generalImprovementsMultiplier = multipliers[index];
        }
    }
    _specialPower = 1.0;
    _specialRate = 1.0f;
    _specialCost = 1.0f;
    if (const auto* special = _specialImprovementsModule.Get())
    {
        const auto modifiers = Economy::SpecialImprovements::GetSpecialImprovementsModifiers(*special);
        _specialPower = modifiers.PowerMultiplier();
        _specialRate = modifiers.RateMultiplier();
        _specialCost = modifiers.UpgradeCostMultiplier();
    }
    WriteFigures();

    if (Platform::UI::LocalizedText* label = _temporaryBoostMultiplierParams.Get())
    {
        // A boost that is not running is shown as a multiplier of 1, even though its module may
        // already report the strength it would have.
        label->SetParameter(
            "MULTIPLIER", BoostActive() ? Framework::BigNumbersHelper::FormatNumber(BoostMultiplier(), "F0") : "1");
    }
    if (Platform::UI::LocalizedText* label = _prestigeMultiplierParams.Get())
    {
        const auto* prestige = _prestigeModule.Get();
        const double multiplier = prestige != nullptr && prestige->Controller() != nullptr
            ? prestige->Controller()->CurrentPrestigeMultiplier()
            : 1.0;
        label->SetParameter("MULTIPLIER", Framework::BigNumbersHelper::FormatWithSuffix(multiplier, false));
    }
    if (Platform::UI::LocalizedText* label = _generalImprovementsMultiplierParams.Get())
    {
        label->SetParameter(
            "MULTIPLIER", Framework::BigNumbersHelper::FormatWithSuffix(_generalImprovementsMultiplier, false));
    }
    if (Platform::UI::LocalizedText* label = _specialImprovementsMultiplierParams.Get())
    {
        // Combines both special effects into one gain in income per second: a power of 3 with a
        // cycle time of 0.5 gives 6. A rate that is not positive is left out to avoid dividing by
        // it.
        const double ratio = _specialRate > 0.0f ? _specialPower / static_cast<double>(_specialRate) : _specialPower;
        label->SetParameter("MULTIPLIER", Framework::BigNumbersHelper::FormatWithSuffix(ratio, true));
    }

    if (auto* boost = _temporaryBoostModule.Get(); boost != nullptr && boost->Controller() != nullptr)
    {
        _subscriptions.push_back(boost->Controller()->OnActiveBoostChange().Subscribe([this]() { OnBoostChange(); }));
    }
    // Ticks missing from the template are skipped. Each handler captures its own tick, which
    // `OnTickChange` uses to tell which multiplier changed.
    for (FilterTick* tick :
         {_temporaryBoostFilterTick.Get(),
          _prestigeFilterTick.Get(),
          _generalImprovementsFilterTick.Get(),
          _specialImprovementsFilterTick.Get()})
    {
        if (tick != nullptr)
        {
            _subscriptions.push_back(tick->OnSelectedChange().Subscribe([this, tick]() { OnTickChange(*tick); }));
        }
    }
    FillFishes(generator);
}

// Returns the popup to an empty state, and is harmless when it is empty already. Subscriptions go
// first, so no handler can run while the tiles are taken down.
void GeneratorInfoScreen::Clear()
{
    _subscriptions.clear();
    for (auto& tile : _tiles)
    {
        if (Platform::GameObject* object = tile.Get())
        {
            // Hidden before it is destroyed, so the old tile is out of sight whenever the engine
            // removes it.
            object->SetActive(false);
            Platform::Engine::Current().Destroy(*object);
        }
    }
    _tiles.clear();
    _generator = nullptr;
}

void GeneratorInfoScreen::SetLevelInfo(const Economy::Generators::Generator& generator)
{
    if (Platform::UI::Label* level = _levelText.Get())
    {
        level->SetText(std::to_string(generator.Level()));
    }
    const Milestone milestone = NextMilestone(generator);
    Platform::UI::LocalizedText* label = _levelMultiplierTextLocalize.Get();
    // Level 0 means that no milestone is left to announce, so the label is hidden; the other
    // branch switches it on again for a floor that has one.
    if (milestone.level == 0)
    {
        if (label != nullptr)
        {
            label->GetGameObject().SetActive(false);
        }
        return;
    }
    if (label != nullptr)
    {
        label->GetGameObject().SetActive(true);
        if (!milestone.rate)
        {
            label->SetTerm(kPowerMilestoneTerm);
        }
        label->SetParameter("LEVEL", std::to_string(milestone.level));
        label->SetParameter("MULTIPLIER", GeneralNumber(milestone.multiplier));
    }
    bool completed = false;
    const float progress = MilestoneProgress(generator.Level(), milestone, completed);
    if (Platform::UI::Slider* slider = _levelSlider.Get())
    {
        slider->SetMaxValue(1.0f);
        slider->SetValueWithoutNotify(progress);
    }
    // The two areas are alternatives: the partial fill shows below completion, the completed one
    // at it.
    if (Platform::Transform* fill = _levelSliderFillArea.Get())
    {
        fill->GetGameObject().SetActive(!completed);
    }
    if (Platform::Transform* done = _levelSliderCompletedArea.Get())
    {
        done->GetGameObject().SetActive(completed);
    }
}

// Builds two grids: the special fishes that belong to this floor, then the fishes its improvements
// bring. The containers are independent, and a template without one of them still fills the other.
void GeneratorInfoScreen::FillFishes(const Economy::Generators::Generator& generator)
{
    size_t special = 0;
    if (Platform::Transform* container = _specialFishesContainer.Get())
    {
        const Game::SpecialFishesModule* fishes = _specialFishesModule.Get();
        if (fishes != nullptr)
        {
            const auto& rarities = fishes->Settings().Rarities();
            // Walks the rarities backwards, so fishes of the last rarity in the settings take the
            // first places.
            for (auto rarity = rarities.rbegin(); rarity != rarities.rend(); ++rarity)
            {
                if (*rarity == nullptr)
                {
                    continue;
                }
                for (const Game::SpecialFishModel* fish : (*rarity)->Fishes())
                {
                    // Fishes are matched by the identity of the floor's model object, not by
                    // comparing keys.
                    if (fish != nullptr && fish->Generator() == &generator.Model())
                    {
                        if (Platform::GameObject* tile =
                                AddTile(*container, _specialFishTemplate, special, kSpecialPerRow, kSpecialRowHeight))
                        {
                            if (auto* panel = tile->GetComponent<SpecialFishPanel>())
                            {
                                panel->Setup(*fish, false, false);
                            }
                        }
                        // Counts the fish even if its tile could not be made, so the places and
                        // the container's height follow the fishes found.
                        special++;
                    }
                }
            }
        }
        const bool any = special > 0;
        // With no special fish for this floor, the container and its separator disappear together.
        container->GetGameObject().SetActive(any);
        if (Platform::Transform* separator = _fishesSeparator.Get())
        {
            separator->GetGameObject().SetActive(any);
        }
        if (auto* rect = dynamic_cast<Platform::RectTransform*>(container))
        {
            rect->SetSizeDelta({rect->SizeDelta().x, ListHeight(special, kSpecialPerRow, kSpecialRowHeight)});
        }
    }
    Platform::Transform* container = _generalImprovementsFishesContainer.Get();
    if (container == nullptr)
    {
        return;
    }
    const Economy::Generators::GeneratorsModule* tower = generator.Context();
    const int generators = tower != nullptr && tower->Controller() != nullptr
        ? static_cast<int>(tower->Controller()->Generators().size())
        : 0;
    // Stays empty when the module or its controller is missing, and an empty list locks no fish.
    std::vector<int32_t> bought;
    const auto* improvements = _generalImprovementsModule.Get();
    if (improvements != nullptr && improvements->Controller() != nullptr)
    {
        bought = improvements->Controller()->CurrentGlobalIndexes();
    }
    const auto& list = generator.Model().GeneralImprovesFishes();
    for (size_t k = 0; k < list.size(); k++)
    {
        if (list[k] == nullptr)
        {
            continue;
        }
        const int index = FishImprovementIndex(static_cast<int>(k), generator.Index(), generators);
        // The list holds the improvements still to buy: a fish whose improvement is in it, or
        // lies beyond its last entry, is still locked.
        bool locked = false;
        // The test reads the first and last entries as the smallest and largest, so it needs the
        // list in ascending order. With {13, 14, 20}, index 2 is unlocked as it comes before the
        // first entry, 14 is locked as it is listed, 15 is unlocked as it is absent, and 24 is
        // locked as it lies past the end. The floor's own fish, at -1, skips the test.
        if (index >= 0 && !bought.empty())
        {
            locked = index >= bought.back()
                || (index >= bought.front() && std::find(bought.begin(), bought.end(), index) != bought.end());
        }
        // `k` is the place in the grid as well as the round of the improvement, so a null entry
        // leaves a gap. The height below counts the whole list for the same reason.
        if (Platform::GameObject* tile =
                AddTile(*container, _generalImprovementFishTemplate, k, kGeneralPerRow, kGeneralRowHeight))
        {
            if (auto* panel = tile->GetComponent<GeneralImprovementFishPanel>())
            {
                panel->Setup(*list[k], generator, index, !locked);
            }
        }
    }
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(container))
    {
        rect->SetSizeDelta({rect->SizeDelta().x, ListHeight(list.size(), kGeneralPerRow, kGeneralRowHeight)});
    }
}

// Creates one tile from a template at position `place` of a grid and returns its first object, or
// null when the template is empty or does not load, or the popup is in no scene. Callers must test
// the result before looking for a panel on it.
Platform::GameObject* GeneratorInfoScreen::AddTile(
    Platform::Transform& container, const std::string& tileTemplate, size_t place, int perRow, float rowHeight)
{
    // Places count from 0, left to right and then down: place 5 at 4 per row is column 1, row 1.
    const auto column = static_cast<float>(place % static_cast<size_t>(perRow));
    const size_t rowIndex = place / static_cast<size_t>(perRow);
    const auto row = static_cast<float>(rowIndex);
    auto& engine = Platform::Engine::Current();
    const auto* layout =
        tileTemplate.empty() ? nullptr : engine.GetResources().Load<Platform::SceneLayout>(tileTemplate);
    if (layout == nullptr || GetGameObject().Scene() == nullptr)
    {
        return nullptr;
    }
    Platform::GameObject* root = nullptr;
    for (Platform::GameObject* object : engine.GetScenes().Instantiate(*layout, *GetGameObject().Scene(), &container))
    {
        // Every created object is recorded, not just the first, so that `Clear` can remove them
        // all.
        _tiles.emplace_back(object);
        if (root == nullptr)
        {
            // Each tile has a name of its own, so a path reaches every one ("SpecialFishTile2").
            root = object;
            object->SetName(object->Name() + std::to_string(place));
        }
        if (auto* rect = dynamic_cast<Platform::RectTransform*>(&object->GetTransform()))
        {
            // Tiles fill their container row by row from the top left, centred in their cell.
            const float cell = rect->SizeDelta().x + (rowHeight - rect->SizeDelta().y);
            rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rect->SetAnchoredPosition({(column + 0.5f) * cell, -(row + 0.5f) * rowHeight});
        }
    }
    return root;
}

// Prints the stored figures without changing them, so it may be called after any change. Labels
// missing from the template are skipped.
void GeneratorInfoScreen::WriteFigures()
{
    using Framework::BigNumbersHelper;
    if (Platform::UI::Label* income = _incomeText.Get())
    {
        income->SetText(BigNumbersHelper::FormatWithSuffix(_currentCalculatedIncome, true));
    }
    if (Platform::UI::Label* rate = _rateText.Get())
    {
        rate->SetText(BigNumbersHelper::FormatAsTime(_currentCalculatedRate, true, "s", "m", "h", "d"));
    }
    if (Platform::UI::Label* perSecond = _incomePerSecondText.Get())
    {
        // The rate is the length of a cycle in seconds, so income is divided by it: 100 every 4
        // seconds is 25 per second. A rate of 0 or less shows 0 instead of dividing.
        const double value = _currentCalculatedRate > 0.0f
            ? _currentCalculatedIncome / static_cast<double>(_currentCalculatedRate)
            : 0.0;
        perSecond->SetText(BigNumbersHelper::FormatWithSuffix(value, false));
    }
    if (Platform::UI::Label* cost = _purchaseCostText.Get())
    {
        cost->SetText(BigNumbersHelper::FormatWithSuffix(_currentCalculatedPurchaseCost, true));
    }
}

bool GeneratorInfoScreen::BoostActive() const
{
    const auto* boost = _temporaryBoostModule.Get();
    return boost != nullptr && boost->Controller() != nullptr && boost->Controller()->IsBoostActive();
}

// Answers the boost's strength whether or not it is running; callers ask `BoostActive` for that.
// Zero, negative, infinite or NaN values become 1, which keeps the division in `OnBoostChange`
// harmless.
double GeneratorInfoScreen::BoostMultiplier() const
{
    const auto* boost = _temporaryBoostModule.Get();
    const double multiplier =
        boost != nullptr && boost->Controller() != nullptr ? boost->Controller()->PowerMultiplier() : 1.0;
    return multiplier > 0.0 && std::isfinite(multiplier) ? multiplier : 1.0;
}

void GeneratorInfoScreen::OnTickChange(FilterTick& tick)
{
    // A ticked multiplier is in the figures; unticking divides it out again.
    auto apply = [&tick](double value, double factor) {
        // Written as a negated comparison so that NaN is refused too. A refused factor leaves the
        // figure alone in both directions, so ticking and unticking still cancel out.
        if (!(factor > 0.0) || !std::isfinite(factor))
        {
            return value;
        }
        return tick.Selected() ? value * factor : value / factor;
    };
    if (&tick == _temporaryBoostFilterTick.Get())
    {
        // A boost that is not running is not in the income, so there is nothing to add or remove.
        // The tick's new state still matters: `OnBoostChange` reads it when the boost starts.
        if (!BoostActive())
        {
            return;
        }
        _currentCalculatedIncome = apply(_currentCalculatedIncome, BoostMultiplier());
    }
    else if (&tick == _prestigeFilterTick.Get())
    {
        const auto* prestige = _prestigeModule.Get();
        _currentCalculatedIncome = apply(
            _currentCalculatedIncome,
            prestige != nullptr && prestige->Controller() != nullptr
                ? prestige->Controller()->CurrentPrestigeMultiplier()
                : 1.0);
    }
    else if (&tick == _generalImprovementsFilterTick.Get())
    {
        _currentCalculatedIncome = apply(_currentCalculatedIncome, _generalImprovementsMultiplier);
    }
    else if (&tick == _specialImprovementsFilterTick.Get())
    {
        // This tick alone moves three figures. With a power of 3 and a rate of 0.5, unticking
        // turns an income of 300 into 100 and a cycle of 2 seconds into 4.
        _currentCalculatedIncome = apply(_currentCalculatedIncome, _specialPower);
        _currentCalculatedRate =
            static_cast<float>(apply(static_cast<double>(_currentCalculatedRate), static_cast<double>(_specialRate)));
        _currentCalculatedPurchaseCost = apply(_currentCalculatedPurchaseCost, static_cast<double>(_specialCost));
    }
    WriteFigures();
}

// Brings the income in line when the boost starts or ends while the popup is open. With a boost of
// 2, an income of 100 becomes 200 at the start and 100 again at the end. The step is relative to
// the stored income, so it relies on one signal for each change of state.
void GeneratorInfoScreen::OnBoostChange()
{
    const FilterTick* tick = _temporaryBoostFilterTick.Get();
    // An unticked boost is already out of the income, so only the label changes. A template
    // without the tick counts as ticked, because nothing could have taken the boost out.
    const bool counted = tick == nullptr || tick->Selected();
    if (BoostActive())
    {
        if (Platform::UI::LocalizedText* label = _temporaryBoostMultiplierParams.Get())
        {
            label->SetParameter("MULTIPLIER", Framework::BigNumbersHelper::FormatNumber(BoostMultiplier(), "F0"));
        }
        if (counted)
        {
            _currentCalculatedIncome *= BoostMultiplier();
        }
    }
    else
    {
        if (Platform::UI::LocalizedText* label = _temporaryBoostMultiplierParams.Get())
        {
            label->SetParameter("MULTIPLIER", "1");
        }
        if (counted)
        {
            _currentCalculatedIncome /= BoostMultiplier();
        }
    }
    WriteFigures();
}

// Drops the handlers, which capture `this`, before the base class is torn down. The tile
// references are only forgotten here, whereas `Clear` destroys the objects.
void GeneratorInfoScreen::OnDestroy()
{
    _subscriptions.clear();
    _tiles.clear();
    Game::Popup::OnDestroy();
}

void GeneratorInfoScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    // Modules are read through `ReadModule`, so a popup whose template lacks one still opens and
    // simply treats that multiplier as 1 or shows no special fishes.
    ReadModule(fields, "_prestigeModule", _prestigeModule);
    ReadModule(fields, "_temporaryBoostModule", _temporaryBoostModule);
    ReadModule(fields, "_generalImprovementsModule", _generalImprovementsModule);
    ReadModule(fields, "_specialImprovementsModule", _specialImprovementsModule);
    ReadModule(fields, "_specialFishesModule", _specialFishesModule);
    _titleText.Read(fields, "_titleText");
    _iconImage.Read(fields, "_iconImage");
    _levelText.Read(fields, "_levelText");
    _levelSlider.Read(fields, "_levelSlider");
    _levelSliderFillArea.Read(fields, "_levelSliderFillArea");
    _levelSliderCompletedArea.Read(fields, "_levelSliderCompletedArea");
    _levelMultiplierTextLocalize.Read(fields, "_levelMultiplierTextLocalize");
    _incomeText.Read(fields, "_incomeText");
    _rateText.Read(fields, "_rateText");
    _incomePerSecondText.Read(fields, "_incomePerSecondText");
    _purchaseCostText.Read(fields, "_purchaseCostText");
    _temporaryBoostFilterTick.Read(fields, "_temporaryBoostFilterTick");
    _prestigeFilterTick.Read(fields, "_prestigeFilterTick");
    _generalImprovementsFilterTick.Read(fields, "_generalImprovementsFilterTick");
    _specialImprovementsFilterTick.Read(fields, "_specialImprovementsFilterTick");
    _temporaryBoostMultiplierParams.Read(fields, "_temporaryBoostMultiplierParams");
    _prestigeMultiplierParams.Read(fields, "_prestigeMultiplierParams");
    _generalImprovementsMultiplierParams.Read(fields, "_generalImprovementsMultiplierParams");
    _specialImprovementsMultiplierParams.Read(fields, "_specialImprovementsMultiplierParams");
    _specialFishesContainer.Read(fields, "_specialFishesContainer");
    _generalImprovementsFishesContainer.Read(fields, "_generalImprovementsFishesContainer");
    _fishesSeparator.Read(fields, "_fishesSeparator");
    fields.Read("_specialFishTemplate", _specialFishTemplate);
    fields.Read("_generalImprovementFishTemplate", _generalImprovementFishTemplate);
}

} // namespace Screens::Offers
