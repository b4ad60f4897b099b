/*
 * Shows income figures for the generators and lets filter ticks take groups of multipliers out of
 * them or put them back. Setup takes a snapshot of figures and multipliers, fills the labels and
 * then subscribes to the ticks, the boost and special purchases. From there the handlers scale the
 * stored figures in place instead of asking the generators again, rank them and redraw. This
 * relies on the figures holding exactly the factors whose ticks are selected, so a factor must go
 * out by the same amount as it came in.
 */
#include "screens/progress/GlobalInfoPanel.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsStatistics.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/IGeneratorInfo.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/FilterTick.h"
#include "screens/progress/SpecialImprovementPanel.h"

#include <cmath>

namespace Screens::Progress {

namespace {
template <typename T>
T* FindModule(const std::string& key)
{
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

bool Selected(const Platform::ComponentRef<Offers::FilterTick>& tick)
{
    // A tick that is not set in the template counts as unselected, so purchases and boost changes
    // then leave the shown figures alone.
    return tick.Get() != nullptr && tick->Selected();
}

/// The live fishes swimming under an object.
int CountFishes(const Platform::Transform& root)
{
    // The root itself is neither checked nor counted. An inactive or dying object drops out with
    // everything below it, while a live one adds itself if it is a fish and then its own children.
    int count = 0;
    for (const Platform::Transform* child : root.Children())
    {
        const Platform::GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf() || object.IsPendingDestroy())
        {
            continue;
        }
        count += object.GetComponent<Game::Fish>() != nullptr ? 1 : 0;
        count += CountFishes(*child);
    }
    return count;
}
} // namespace

// Finds the positions of the highest and lowest earners, passing over generators that earn
// nothing. For figures 5, 0, 2 and 9 it gives most 3 and least 2. The comparisons are strict, so
// on a tie the lower index stays. An empty list, or one without a positive figure, gives 0 for
// both, so callers must still check the index against the list's size.
void GlobalInfoPanel::Rank(const std::vector<double>& figures, int& most, int& least)
{
    most = 0;
    least = 0;
    for (size_t i = 0; i < figures.size(); i++)
    {
        // Written as a negation so that NaN is skipped too, along with zero and negative figures.
        if (!(figures[i] > 0.0))
        {
            continue;
        }
        if (figures[i] > figures[static_cast<size_t>(most)])
        {
            most = static_cast<int>(i);
        }
        if (figures[i] < figures[static_cast<size_t>(least)])
        {
            least = static_cast<int>(i);
        }
    }
}

Economy::Generators::GeneratorsModule* GlobalInfoPanel::Generators() const
{
    return FindModule<Economy::Generators::GeneratorsModule>(_generatorsModule);
}

// Sums the figures as the ticks currently leave them, so the total and the offline income follow
// the filters.
double GlobalInfoPanel::IncomePerSecond() const
{
    double sum = 0.0;
    for (const double figure : _generatorIncomePerSecond)
    {
        sum += figure;
    }
    return sum;
}

// Takes the snapshot that the handlers work on afterwards and fills the panel. It may run again:
// the lists are rebuilt to the generators' current number and the old subscriptions are dropped.
// The ticks are not consulted here, so the figures and the ticks have to agree at this moment for
// later switches to come out right.
void GlobalInfoPanel::Setup()
{
    Economy::Generators::GeneratorsModule* generators = Generators();
    Economy::Generators::GeneratorsController* tower = generators != nullptr ? generators->Controller() : nullptr;
    // Without a tower the count is 0, so the loop below does not run and its use of the tower
    // needs no check of its own.
    const size_t count = tower != nullptr ? tower->Generators().size() : 0;
    _generatorIncomePerSecond.assign(count, 0.0);
    // A multiplier of 1 makes switching the tick harmless for a generator that gets no entry from
    // the improvements module.
    _generalImprovementsMultipliers.assign(count, 1.0);
    _mostProfitableGeneratorIndex = 0;
    _lessProfitableGeneratorIndex = 0;
    if (const auto* special =
            FindModule<Economy::SpecialImprovements::SpecialImprovementsModule>(_specialImprovementsModule))
    {
        _specialImprovementsMultipliers = Economy::SpecialImprovements::GetSpecialImprovementsModifiers(*special);
    }
    const auto* general = FindModule<Economy::Improvements::GeneralImprovementsModule>(_generalImprovementsModule);
    const auto* fishes = FindModule<Game::SpecialFishesModule>(_specialFishesModule);
    int totalFishes = fishes != nullptr ? static_cast<int>(fishes->Settings().Fishes().size()) : 0;
    int ownedFishes = 0;
    const auto* view = Platform::Engine::Current().FindObjectOfType<Game::GeneratorsView>();
    for (size_t i = 0; i < count; i++)
    {
        Economy::Generators::Generator& generator = *tower->Generators()[i];
        _generatorIncomePerSecond[i] = generator.GetPowerPerSecond(false);
        if (general != nullptr && general->Controller() != nullptr
            && i < general->Controller()->PowerMultipliers().size())
        {
            _generalImprovementsMultipliers[i] = general->Controller()->PowerMultipliers()[i];
        }
        // The total counts the fishes of locked generators as well, on top of the special ones,
        // whereas the owned number takes only live fish objects on floors whose generator has a
        // level. The label then reads like 12/40.
        totalFishes += static_cast<int>(generator.Model().GeneralImprovesFishes().size());
        const Game::GeneratorPanel* floor = view != nullptr ? view->Floor(i) : nullptr;
        if (generator.Level() != 0 && floor != nullptr)
        {
            ownedFishes += CountFishes(floor->GetGameObject().GetTransform());
        }
    }
    Rank(_generatorIncomePerSecond, _mostProfitableGeneratorIndex, _lessProfitableGeneratorIndex);
    const Economy::Generators::OfflineGeneratorsController* offline =
        generators != nullptr ? generators->Offline() : nullptr;
    // Without an offline controller the multiplier is neutral and the time is 0, so the offline
    // income shows as zero.
    _offlineMultiplier = offline != nullptr ? offline->OfflineRewardMultiplier() : 1.0;
    _maxOfflineTime = offline != nullptr ? offline->MaxOfflineTime() : 0.0f;

    if (Platform::UI::Label* total = _totalIncomeText.Get())
    {
        total->SetText(
            Framework::BigNumbersHelper::FormatWithSuffix(Game::GameStateManager::TotalSoftCurrencyEarned(), true));
    }
    if (Platform::UI::LocalizedText* hours = _offlineTimeText.Get())
    {
        // The time is held in seconds: 7200 makes 2 hours.
        hours->SetParameter(
            "OFFLINE_HOURS",
            Framework::BigNumbersHelper::FormatNumber(static_cast<double>(_maxOfflineTime) / 3600.0, "F0"));
    }
    const auto* prestige = FindModule<Economy::Prestige::PrestigeModule>(_prestigeModule);
    if (Platform::UI::Label* prestiges = _totalPrestigesText.Get();
        prestiges != nullptr && prestige != nullptr && prestige->Controller() != nullptr)
    {
        // The label is one ahead of the count, so a player with no prestige yet sees 1.
        prestiges->SetText(std::to_string(prestige->Controller()->PrestigesCount() + 1));
    }
    if (Platform::UI::Label* shells = _prestigeCurrencyText.Get();
        shells != nullptr && prestige != nullptr && prestige->PrestigeCurrency() != nullptr)
    {
        shells->SetText(Framework::BigNumbersHelper::FormatWithSuffix(prestige->PrestigeCurrency()->Value(), false));
    }
    if (Platform::UI::Label* label = _totalFishesText.Get())
    {
        label->SetText(std::to_string(ownedFishes) + "/" + std::to_string(totalFishes));
    }
    RefreshTexts();
    RefreshIcons();

    // Old subscriptions go before new ones are made. A handler hooked twice would apply its factor
    // twice for one switch and put the figures out of step with the ticks.
    _subscriptions.clear();
    _subscriptions.push_back(SpecialImprovementPanel::OnPurchase().Subscribe(
        [this](Economy::SpecialImprovements::SpecialImprovement& improvement, double /*cost*/) {
            SpecialImprovementBought(improvement);
        }));
    if (auto* boost = FindModule<Economy::Boost::TemporaryBoostModule>(_temporaryBoostModule);
        boost != nullptr && boost->Controller() != nullptr)
    {
        _subscriptions.push_back(boost->Controller()->OnActiveBoostChange().Subscribe([this]() { BoostChanged(); }));
    }
    // Pairs each tick with its handler so that one loop can hook them all; ticks absent from the
    // template are skipped.
    const std::pair<Offers::FilterTick*, void (GlobalInfoPanel::*)()> ticks[] = {
        {_temporaryBoostFilterTick.Get(), &GlobalInfoPanel::BoostTickSwitched},
        {_prestigeFilterTick.Get(), &GlobalInfoPanel::PrestigeTickSwitched},
        {_generalImprovementsFilterTick.Get(), &GlobalInfoPanel::GeneralTickSwitched},
        {_specialImprovementsFilterTick.Get(), &GlobalInfoPanel::SpecialTickSwitched}};
    for (const auto& [tick, handler] : ticks)
    {
        if (tick != nullptr)
        {
            // The handler is copied into the lambda by an init capture, since the table is local
            // and gone when the tick is switched, and a structured binding cannot be captured by
            // name before C++20.
            _subscriptions.push_back(
                tick->OnSelectedChange().Subscribe([this, handler = handler]() { (this->*handler)(); }));
        }
    }
}

// Scales all generators by one factor. Callers pass a factor or its inverse without checking it,
// and the guard here makes both directions agree: a factor of 0 is ignored on the way in, and its
// inverse, infinity, is ignored on the way out. Letting a zero through would wipe the figures, and
// no later switch could bring them back.
void GlobalInfoPanel::MultiplyAll(double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0)
    {
        return;
    }
    for (double& figure : _generatorIncomePerSecond)
    {
        figure *= factor;
    }
    RankAgain();
}

void GlobalInfoPanel::RankAgain()
{
    Rank(_generatorIncomePerSecond, _mostProfitableGeneratorIndex, _lessProfitableGeneratorIndex);
}

void GlobalInfoPanel::RefreshTexts()
{
    const double income = IncomePerSecond();
    if (Platform::UI::Label* perSecond = _incomePerSecondText.Get())
    {
        perSecond->SetText(Framework::BigNumbersHelper::FormatWithSuffix(income, true));
    }
    if (Platform::UI::Label* offline = _offlineIncomeText.Get())
    {
        // Income per second times the offline time in seconds times the offline multiplier: 10 a
        // second over 7200 seconds at 0.5 gives 36000.
        offline->SetText(Framework::BigNumbersHelper::FormatWithSuffix(
            _offlineMultiplier * income * static_cast<double>(_maxOfflineTime), true));
    }
    const Economy::Generators::GeneratorsModule* generators = Generators();
    const Economy::CurrencyController* coins = generators != nullptr ? generators->CollectCurrency() : nullptr;
    // An index outside the list gives 0, which covers an empty tower, where both ranks are 0. The
    // currency's own format is preferred, with the general suffix format as the fallback.
    const auto figure = [this, coins](int index) {
        const double value = index >= 0 && static_cast<size_t>(index) < _generatorIncomePerSecond.size()
            ? _generatorIncomePerSecond[static_cast<size_t>(index)]
            : 0.0;
        return coins != nullptr && coins->Model() != nullptr
            ? coins->Model()->FormatCurrency(value)
            : Framework::BigNumbersHelper::FormatWithSuffix(value, true);
    };
    if (Platform::UI::Label* most = _mostProfitableText.Get())
    {
        most->SetText(figure(_mostProfitableGeneratorIndex));
    }
    if (Platform::UI::Label* least = _lessProfitableText.Get())
    {
        least->SetText(figure(_lessProfitableGeneratorIndex));
    }
}

void GlobalInfoPanel::RefreshIcons()
{
    const Economy::Generators::GeneratorsModule* generators = Generators();
    const Economy::Generators::GeneratorsController* tower = generators != nullptr ? generators->Controller() : nullptr;
    // With no tower or an index out of range the image keeps the sprite it has.
    const auto icon = [tower](Platform::UI::Image* image, int index) {
        if (image != nullptr && tower != nullptr && index >= 0
            && static_cast<size_t>(index) < tower->Generators().size())
        {
            image->SetSprite(tower->Generators()[static_cast<size_t>(index)]->Model().Key() + "Icon");
        }
    };
    icon(_mostProfitableIcon.Get(), _mostProfitableGeneratorIndex);
    icon(_lessProfitableIcon.Get(), _lessProfitableGeneratorIndex);
}

// Puts the running boost into the figures or takes it out: at a factor of 2, an income of 30 drops
// to 15 when the tick goes off and returns to 30 when it comes back on. One common factor leaves
// the order of the generators as it was, so the icons need no refresh.
void GlobalInfoPanel::BoostTickSwitched()
{
    const auto* boost = FindModule<Economy::Boost::TemporaryBoostModule>(_temporaryBoostModule);
    const auto* controller = boost != nullptr ? boost->Controller() : nullptr;
    // With no boost running there is no factor in the figures to add or remove.
    if (controller == nullptr || !controller->IsBoostActive())
    {
        return;
    }
    const double factor = controller->PowerMultiplier();
    MultiplyAll(Selected(_temporaryBoostFilterTick) ? factor : 1.0 / factor);
    RefreshTexts();
}

void GlobalInfoPanel::PrestigeTickSwitched()
{
    const auto* prestige = FindModule<Economy::Prestige::PrestigeModule>(_prestigeModule);
    if (prestige == nullptr || prestige->Controller() == nullptr)
    {
        return;
    }
    const double factor = prestige->Controller()->CurrentPrestigeMultiplier();
    MultiplyAll(Selected(_prestigeFilterTick) ? factor : 1.0 / factor);
    RefreshTexts();
}

// The multipliers differ from one generator to the next, so this cannot go through MultiplyAll and
// the ranking may change. Figures of 12 and 10 with multipliers 4 and 1 become 3 and 10 when the
// tick goes off, which moves the top place from the first to the second. Hence the new ranking and
// the icon refresh.
void GlobalInfoPanel::GeneralTickSwitched()
{
    const bool selected = Selected(_generalImprovementsFilterTick);
    for (size_t i = 0; i < _generatorIncomePerSecond.size() && i < _generalImprovementsMultipliers.size(); i++)
    {
        const double factor = _generalImprovementsMultipliers[i];
        // The same guard as in MultiplyAll, needed here because the figures are scaled directly.
        if (std::isfinite(factor) && factor > 0.0)
        {
            _generatorIncomePerSecond[i] *= selected ? factor : 1.0 / factor;
        }
    }
    RankAgain();
    RefreshTexts();
    RefreshIcons();
}

void GlobalInfoPanel::SpecialTickSwitched()
{
    const bool selected = Selected(_specialImprovementsFilterTick);
    const auto offline = static_cast<double>(_specialImprovementsMultipliers.OfflineMultiplier());
    // The offline part acts on its own multiplier and not on the income figures; a zero is left
    // out, as its inverse could not be applied.
    if (offline > 0.0)
    {
        _offlineMultiplier *= selected ? offline : 1.0 / offline;
    }
    // The rate divides, so a smaller rate means more income per second: power 3 with rate 0.5
    // gives a factor of 6. A rate of 0 leads to a factor that MultiplyAll ignores in both
    // directions.
    const double factor = _specialImprovementsMultipliers.PowerMultiplier()
        / static_cast<double>(_specialImprovementsMultipliers.RateMultiplier());
    MultiplyAll(selected ? factor : 1.0 / factor);
    RefreshTexts();
    RefreshIcons();
}

// Keeps the figures in step when a boost starts or ends while the panel is open. With the tick off
// they hold no boost, so there is nothing to change, and a later switch of the tick looks at the
// boost's state at that time.
void GlobalInfoPanel::BoostChanged()
{
    if (!Selected(_temporaryBoostFilterTick))
    {
        return;
    }
    const auto* boost = FindModule<Economy::Boost::TemporaryBoostModule>(_temporaryBoostModule);
    const auto* controller = boost != nullptr ? boost->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    const double factor = controller->PowerMultiplier();
    MultiplyAll(controller->IsBoostActive() ? factor : 1.0 / factor);
    RefreshTexts();
}

// Folds a purchase into the stored multipliers and, if the tick is selected, into the shown
// figures. The stored part is updated even with the tick off, because the next switch applies the
// whole product: with power at 2, a purchase of 1.5 makes it 3, and ticking the filter then
// multiplies by 3 over the rate. A mechanic of some other type changes nothing here.
void GlobalInfoPanel::SpecialImprovementBought(Economy::SpecialImprovements::SpecialImprovement& improvement)
{
    using Economy::Generators::ImproveGeneratorsIncomeActionController;
    using Economy::Generators::ImproveGeneratorsRateActionController;
    using Economy::Generators::ImproveOfflineRewardActionController;
    Framework::IActionController* mechanic = improvement.MechanicController();
    const int level = improvement.Level();
    const bool selected = Selected(_specialImprovementsFilterTick);
    if (auto* income = dynamic_cast<ImproveGeneratorsIncomeActionController*>(mechanic))
    {
        const double m = income->GetMultiplier(level);
        _specialImprovementsMultipliers.SetPowerMultiplier(_specialImprovementsMultipliers.PowerMultiplier() * m);
        if (selected)
        {
            MultiplyAll(m);
            RefreshTexts();
            RefreshIcons();
        }
    }
    else if (auto* rate = dynamic_cast<ImproveGeneratorsRateActionController*>(mechanic))
    {
        const float f = rate->GetImproveFactor(level);
        _specialImprovementsMultipliers.SetRateMultiplier(_specialImprovementsMultipliers.RateMultiplier() * f);
        // The income moves by the inverse of the rate factor: 0.8 makes it 1.25 times as high. The
        // check keeps the division away from zero.
        if (selected && f > 0.0f)
        {
            MultiplyAll(1.0 / static_cast<double>(f));
            RefreshTexts();
            RefreshIcons();
        }
    }
    else if (auto* offline = dynamic_cast<ImproveOfflineRewardActionController*>(mechanic))
    {
        const float m = offline->GetMultiplier(level);
        _specialImprovementsMultipliers.SetOfflineMultiplier(_specialImprovementsMultipliers.OfflineMultiplier() * m);
        if (selected)
        {
            // Only the offline income depends on this multiplier, so the ranking and the icons
            // stay as they are.
            _offlineMultiplier *= static_cast<double>(m);
            RefreshTexts();
        }
    }
}

void GlobalInfoPanel::ShowMostProfitableInfo()
{
    ShowInfo(_mostProfitableGeneratorIndex);
}

void GlobalInfoPanel::ShowLessProfitableInfo()
{
    ShowInfo(_lessProfitableGeneratorIndex);
}

void GlobalInfoPanel::ShowInfo(int index)
{
    Economy::Generators::GeneratorsModule* generators = Generators();
    Economy::Generators::GeneratorsController* tower = generators != nullptr ? generators->Controller() : nullptr;
    Game::ScreenView* view = Game::ScreenView::Find(_generatorInfoView);
    // The rank is 0 even for an empty tower, so the size check is what stops the popup from
    // opening there.
    if (tower == nullptr || view == nullptr || index < 0 || static_cast<size_t>(index) >= tower->Generators().size())
    {
        return;
    }
    Economy::Generators::Generator* generator = tower->Generators()[static_cast<size_t>(index)].get();
    // The callback holds a plain pointer while the tower's list keeps ownership, so the generator
    // must still exist when the popup is set up.
    view->Show<Game::IGeneratorInfo>([generator](Game::IGeneratorInfo& popup) { popup.SetGenerator(*generator); });
}

void GlobalInfoPanel::OnDestroy()
{
    // The handlers hold this pointer, and the purchase event belongs to no single panel, so it can
    // be raised after this one is gone.
    _subscriptions.clear();
}

void GlobalInfoPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _temporaryBoostFilterTick.Read(fields, "_temporaryBoostFilterTick");
    _prestigeFilterTick.Read(fields, "_prestigeFilterTick");
    _specialImprovementsFilterTick.Read(fields, "_specialImprovementsFilterTick");
    _generalImprovementsFilterTick.Read(fields, "_generalImprovementsFilterTick");
    _totalIncomeText.Read(fields, "_totalIncomeText");
    _incomePerSecondText.Read(fields, "_incomePerSecondText");
    _offlineTimeText.Read(fields, "_offlineTimeText");
    _offlineIncomeText.Read(fields, "_offlineIncomeText");
    _totalPrestigesText.Read(fields, "_totalPrestigesText");
    _prestigeCurrencyText.Read(fields, "_prestigeCurrencyText");
    _totalFishesText.Read(fields, "_totalFishesText");
    _mostProfitableIcon.Read(fields, "_mostProfitableIcon");
    _mostProfitableText.Read(fields, "_mostProfitableText");
    _lessProfitableIcon.Read(fields, "_lessProfitableIcon");
    _lessProfitableText.Read(fields, "_lessProfitableText");
    // These keys are looked up again at each use, unlike the component references above; the last
    // one names the popup's view for ShowInfo.
    fields.Read("_generatorsModule", _generatorsModule);
    fields.Read("_generalImprovementsModule", _generalImprovementsModule);
    fields.Read("_specialImprovementsModule", _specialImprovementsModule);
    fields.Read("_prestigeModule", _prestigeModule);
    fields.Read("_temporaryBoostModule", _temporaryBoostModule);
    fields.Read("_specialFishesModule", _specialFishesModule);
    fields.Read("_generatorInfoView", _generatorInfoView);
}

} // namespace Screens::Progress
