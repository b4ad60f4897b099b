/*
 * Lays the purchasable improvements out as a grid of tiles, built one per frame, with an optional
 * band of offers between the rows. A single purchase goes through PrepareReorderList and then
 * ImprovementApplied, which adds the replacement tile and slides the others into place. ImproveAll
 * buys in bulk: the same event then only collects the new improvements, and their tiles are added
 * after the purchase. Two flags mark a purchase in progress, and the end of the reorder animation
 * clears them. The purchase controller and the tab's state are looked up through the current
 * FishesView on each use.
 */
#include "screens/progress/FishesScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IPromotions.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "screens/progress/BasicFishPanel.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/SpecialFishesWidget.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>

namespace Screens::Progress {

namespace {
constexpr std::string_view kLogClass = "FishesScreen";
}

FishesScreen::FishesScreen() = default;

FishesScreen::~FishesScreen() = default;

// Fills the grid row by row, with y falling as the rows go down. Rows from kRowsAboveOffers on are
// pushed further down by the offers' space. With a row size of 3, for example, index 7 lands in
// column 1 of row 2.
Platform::Vector2 FishesScreen::GetFishPanelAnchorPos(int index, bool withOffers)
{
    const int column = index % kImprovesRowSize;
    const int row = index / kImprovesRowSize;
    const float belowOffers = withOffers && row >= kRowsAboveOffers ? kOffersSpace : 0.0f;
    return {
        kImprovesStartX + static_cast<float>(column) * kImprovePanelWidth,
        kImprovesStartY - static_cast<float>(row) * kImprovePanelHeight - belowOffers};
}

// Rounds up to whole rows: with a row size of 3, 7 tiles give (7 + 2) / 3 = 3 rows. An empty list
// still gets the height of one row.
float FishesScreen::ContentHeight(int count, bool withOffers)
{
    const int rows = std::max(1, (count + kImprovesRowSize - 1) / kImprovesRowSize);
    return static_cast<float>(rows) * kImprovePanelHeight + kImprovesPadding + (withOffers ? kOffersSpace : 0.0f);
}

float FishesScreen::OffersTop(int count)
{
    // Where the next row's background would start.
    const int rows = std::max(1, (count + kImprovesRowSize - 1) / kImprovesRowSize);
    // The offers follow the last row when the list is short, and otherwise row kRowsAboveOffers.
    // The position is asked for without offers, because the gap they open would otherwise be added
    // to their own top.
    const int above = std::min(rows, kRowsAboveOffers);
    return GetFishPanelAnchorPos(above * kImprovesRowSize, false).y + kRowBackgroundOffset;
}

bool FishesScreen::ShowsOffers() const
{
    const Platform::GameObject* offers = _specialFishesWidget.Get();
    return offers != nullptr && offers->ActiveSelf();
}

// Gives the tile container and the scroll content the same height, so scrolling ends where the
// grid does, then moves the offers to match the count. Widths are left as they are.
void FishesScreen::FitContent(int count)
{
    const bool withOffers = ShowsOffers();
    const float height = ContentHeight(count, withOffers);
    if (Platform::RectTransform* container = _fishesContainer.Get())
    {
        container->SetSizeDelta({container->SizeDelta().x, height});
    }
    const Platform::UI::ScrollView* scroll = _fishesScrollRect.Get();
    if (Platform::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr)
    {
        content->SetSizeDelta({content->SizeDelta().x, height});
    }
    Platform::GameObject* offers = _specialFishesWidget.Get();
    // ShowsOffers is true only if the widget resolved, so offers is not null on the branch that
    // uses it.
    if (Platform::RectTransform* rect = withOffers ? offers->GetTransform().AsRect() : nullptr)
    {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, OffersTop(count)});
    }
}

FishesView* FishesScreen::Context() const
{
    return FishesView::Current();
}

Economy::Improvements::GeneralImprovementsController* FishesScreen::Controller() const
{
    const FishesView* view = Context();
    const auto* module = view != nullptr ? view->ImprovementsModule() : nullptr;
    return module != nullptr ? module->Controller() : nullptr;
}

// Returns the tiles in child order, which the callers use as their grid order. A bought tile can
// remain a child until its destruction is carried out; leaving it out lets the tiles behind it
// move up at once.
std::vector<BasicFishPanel*> FishesScreen::Panels() const
{
    std::vector<BasicFishPanel*> panels;
    if (const Platform::RectTransform* container = _fishesContainer.Get())
    {
        for (Platform::Transform* child : container->Children())
        {
            auto* panel = child->GetGameObject().GetComponent<BasicFishPanel>();
            if (panel != nullptr && !child->GetGameObject().IsPendingDestroy())
            {
                panels.push_back(panel);
            }
        }
    }
    return panels;
}

BasicFishPanel* FishesScreen::GetImprovePanelAt(int index) const
{
    const std::vector<BasicFishPanel*> panels = Panels();
    return index >= 0 && static_cast<size_t>(index) < panels.size() ? panels[static_cast<size_t>(index)] : nullptr;
}

void FishesScreen::OnOpen()
{
    Setup();
}

// Subscribes before asking the view to recompute its values, then refreshes explicitly, so the
// button is right whether or not the recomputation raises an event. The grid build comes last and
// goes on over the following frames.
void FishesScreen::Setup()
{
    FishesView* view = Context();
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "The fishes tab has no FishesView beside its view; it shows nothing");
        return;
    }
    if (Platform::UI::ScrollView* scroll = _fishesScrollRect.Get())
    {
        scroll->SetHorizontalNormalizedPosition(0.0f);
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    if (auto* controller = Controller())
    {
        _applied = controller->OnImprovementApplied().Subscribe(
            [this](Economy::Improvements::Improvement& bought, Economy::Improvements::Improvement& appended) {
                ImprovementApplied(bought, appended);
            });
    }
    _enableChange = view->OnEnableChange().Subscribe([this]() { RefreshPurchaseAll(); });
    _canPurchaseChange = view->OnCanPurchaseChange().Subscribe([this]() { RefreshPurchaseAll(); });
    _costChange = view->OnPurchaseAllImprovesCostChange().Subscribe([this]() { RefreshPurchaseAllPrice(); });
    view->SetImproveAllValues();
    RefreshPurchaseAll();
    if (Platform::GameObject* offers = _specialFishesWidget.Get())
    {
        if (auto* widget = offers->GetComponent<SpecialFishesWidget>())
        {
            widget->Setup(*this);
        }
    }
    // Until the build reaches the end of the list, ImprovementApplied must not add tiles, since
    // the build would place them a second time.
    _built = false;
    BuildNext(0);
}

void FishesScreen::RefreshPurchaseAll()
{
    const FishesView* view = Context();
    if (Platform::UI::Button* button = _purchaseAllButton.Get())
    {
        const bool enabled = view != nullptr && view->Enabled() && view->CanPurchase();
        button->SetInteractable(enabled);
        if (auto* image = button->GetGameObject().GetComponent<Platform::UI::Image>())
        {
            image->SetSprite(enabled ? BasicFishPanel::kBuySprite : BasicFishPanel::kDisabledSprite);
        }
    }
    RefreshPurchaseAllPrice();
}

// Takes the colour from the button's current state, so RefreshPurchaseAll has to set that state
// before calling here. When only the cost changes, the state set last still applies.
void FishesScreen::RefreshPurchaseAllPrice()
{
    const FishesView* view = Context();
    Platform::UI::Label* price = _purchaseAllPriceText.Get();
    const Economy::CurrencyController* currency = view != nullptr ? view->PurchaseCurrency() : nullptr;
    if (price == nullptr || currency == nullptr)
    {
        return;
    }
    const Platform::UI::Button* button = _purchaseAllButton.Get();
    const bool enabled = button != nullptr && button->Interactable();
    price->SetText(Game::CurrencyView::FormatPrice(
        *currency, view->PurchaseAllImprovesCost(), enabled ? kEnabledSuffixColor : ""));
}

// Places one tile, then schedules itself for the next index. The list is read again on each step,
// so an improvement appended meanwhile is reached too. The chain stops when the tab is no longer
// visible, and only a run that reaches the end sizes the content and sets _built.
void FishesScreen::BuildNext(int index)
{
    _setupRoutine = {};
    auto* controller = Controller();
    Platform::RectTransform* container = _fishesContainer.Get();
    if (controller == nullptr || container == nullptr || !IsVisible())
    {
        return;
    }
    const auto& list = controller->CurrentImprovements();
    if (static_cast<size_t>(index) >= list.size())
    {
        FitContent(static_cast<int>(list.size()));
        _built = true;
        return;
    }
    // The first tile of each row brings the row's background with it, so a partly filled last row
    // gets one too.
    if (index % kImprovesRowSize == 0)
    {
        if (Platform::RectTransform* backgrounds = _backgroundRowsContainer.Get())
        {
            const float y = PanelAnchorPos(index).y + kRowBackgroundOffset;
            Framework::AssetsHelper::Instantiate<Platform::RectTransform>(
                _backgroundRowTemplate, *backgrounds, [y](Platform::RectTransform* row) {
                    if (row != nullptr)
                    {
                        row->SetAnchoredPosition({0.0f, y});
                    }
                });
        }
    }
    AddPanel(*list[static_cast<size_t>(index)], index);
    // One tile a frame: opening the tab never stalls a frame on a long list.
    _setupRoutine =
        Platform::Engine::Current().GetScheduler().NextFrame([this, index]() { BuildNext(index + 1); }, this);
}

// The tile may arrive later, so the callback keeps the improvement's global index instead of a
// reference and looks it up again. A tile whose improvement has left the list by then is
// destroyed. The position is the one computed at the time of the request.
void FishesScreen::AddPanel(Economy::Improvements::Improvement& improvement, int position)
{
    Platform::RectTransform* container = _fishesContainer.Get();
    if (container == nullptr)
    {
        return;
    }
    const int globalIndex = improvement.GlobalIndex();
    const Platform::Vector2 at = PanelAnchorPos(position);
    Framework::AssetsHelper::Instantiate<BasicFishPanel>(
        _fishPanelTemplate, *container, [this, life = LifeToken(), globalIndex, at](BasicFishPanel* panel) {
            // The life token is checked before any member is used, because the screen may have
            // been destroyed while the tile was loading.
            if (panel == nullptr || life.expired())
            {
                return;
            }
            if (auto* rect = panel->GetGameObject().GetTransform().AsRect())
            {
                rect->SetAnchoredPosition(at);
            }
            // The improvement may have been bought while its tile was on its way.
            auto* controller = Controller();
            if (controller != nullptr)
            {
                for (const auto& entry : controller->CurrentImprovements())
                {
                    if (entry->GlobalIndex() == globalIndex)
                    {
                        panel->Setup(*this, *entry);
                        return;
                    }
                }
            }
            Platform::Engine::Current().Destroy(panel->GetGameObject());
        });
}

// Must run before the purchase is applied, as ImprovementApplied starts the reorder from the index
// stored here. During a bulk purchase it does nothing, since that reorder starts from 0 anyway.
void FishesScreen::PrepareReorderList(int listIndex)
{
    if (_isImprovingAll)
    {
        return;
    }
    _reorderIndex = listIndex;
    _isImproving = true;
}

// During a bulk purchase it only notes the new improvement, and ImproveAll creates the tiles
// afterwards. For a single purchase the new tile goes behind those present: positions start at 0,
// so their count is the next position.
void FishesScreen::ImprovementApplied(
    Economy::Improvements::Improvement& /*bought*/, Economy::Improvements::Improvement& appended)
{
    if (_isImprovingAll)
    {
        _pendantPanels.push_back(appended.GlobalIndex());
        return;
    }
    if (!_built)
    {
        // The build routine has not reached the end yet: it will place the new tile itself.
        ReorderList(_reorderIndex);
        return;
    }
    AddPanel(appended, static_cast<int>(Panels().size()));
    ReorderList(_reorderIndex);
}

// Moves each tile from the given index on to the place its current order demands; tiles before it
// have not shifted. The running animation is killed first, so two sequences never pull at the same
// tile. The content is resized only once the build is over, because the build does that itself at
// its end.
void FishesScreen::ReorderList(int from)
{
    if (_built)
    {
        FitContent(static_cast<int>(Panels().size()));
    }
    _reorderTween.Kill();
    auto& tweens = Platform::Engine::Current().GetTweens();
    _reorderTween = tweens.CreateSequence(&GetGameObject());
    const std::vector<BasicFishPanel*> panels = Panels();
    for (size_t k = static_cast<size_t>(std::max(0, from)); k < panels.size(); k++)
    {
        auto* rect = panels[k]->GetGameObject().GetTransform().AsRect();
        if (rect == nullptr)
        {
            continue;
        }
        // The delay grows with the distance from the first moved tile: from index 2, tiles 2, 3
        // and 4 wait 0, 1 and 2 staggers.
        const auto a = static_cast<double>(k - static_cast<size_t>(std::max(0, from)));
        Platform::Tween::Sequence step = tweens.CreateSequence(&panels[k]->GetGameObject());
        Platform::Tween::Tween move =
            Platform::Tween::DoAnchorPos(*rect, PanelAnchorPos(static_cast<int>(k)), kReorderMoveDuration);
        move.SetDelay(a * kReorderStagger);
        step.Append(move);
        Platform::Tween::Tween pulse = Platform::Tween::DoScale(*rect, kReorderPulseScale, kReorderPulseDuration);
        // Two Yoyo loops scale the tile to the pulse size and back, so it ends at the scale it
        // started from.
        pulse.SetLoops(2, Platform::Tween::ELoopType::Yoyo);
        step.Join(pulse);
        _reorderTween.Join(step);
    }
    // This is where a successful purchase, single or bulk, gives up its flags, so they stay set
    // for as long as the tiles are moving.
    _reorderTween.OnComplete([this]() {
        _reorderTween = {};
        _isImproving = false;
        _isImprovingAll = false;
    });
}

// Both flags go up before the purchase because ImprovementApplied reads the bulk flag while
// collecting into _pendantPanels. The coins are taken off the counter only after the controller
// has reported the total it spent.
void FishesScreen::ImproveAll()
{
    FishesView* view = Context();
    auto* controller = Controller();
    if (view == nullptr || controller == nullptr || !view->Enabled())
    {
        return;
    }
    if (!view->CanPurchase())
    {
        Warning();
        return;
    }
    Game::CurrencyView* counter = view->PurchaseCurrencyView();
    const Economy::CurrencyController* currency = view->PurchaseCurrency();
    if (counter == nullptr || currency == nullptr)
    {
        return;
    }
    _isImproving = true;
    _isImprovingAll = true;
    _pendantPanels.clear();
    // Counted before buying, while the tiles about to be bought are still among the panels.
    const int n = static_cast<int>(Panels().size());
    int count = 0;
    // The working value bounds the budget too: coins spent earlier this frame are gone.
    const double budget = std::min(counter->GetAvailableValue(), currency->FrameCurrencyValue());
    const double total = controller->PurchaseAllAffordableImprovements(budget, count);
    if (count <= 0)
    {
        // Nothing was bought (the coins fell below the first price since the state was last
        // computed): the tab must take purchases again at once.
        _isImproving = false;
        _isImprovingAll = false;
        _pendantPanels.clear();
        Warning();
        return;
    }
    counter->Substract(total);
    // The new tiles start right behind the ones that remain: with 12 tiles and 3 of them bought,
    // they take positions 9, 10 and 11.
    int position = n - count;
    // Only improvements still in the current list get a tile; one that is no longer there is
    // skipped and uses up no position.
    for (const int globalIndex : _pendantPanels)
    {
        for (const auto& entry : controller->CurrentImprovements())
        {
            if (entry->GlobalIndex() == globalIndex)
            {
                AddPanel(*entry, position++);
                break;
            }
        }
    }
    _pendantPanels.clear();
    ReorderList(0);
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlaySoftCurrencySpendSound();
    }
}

// The sound comes before the lookups, so it is heard even when no promotion can be shown.
void FishesScreen::Warning()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
    const FishesView* view = Context();
    const auto* controller = Controller();
    const Economy::CurrencyController* currency = view != nullptr ? view->PurchaseCurrency() : nullptr;
    Game::IPromotions* promotions = Game::IPromotions::Current();
    if (controller == nullptr || currency == nullptr || promotions == nullptr)
    {
        return;
    }
    // The shortfall is measured against the whole list, not the cheapest entry: costs of 100, 250
    // and 400 with 300 coins held report 750 - 300 = 450 missing.
    double sum = 0.0;
    for (const auto& entry : controller->CurrentImprovements())
    {
        sum += entry->PurchaseCost();
    }
    promotions->NotEnoughSoftCurrency(sum - currency->Value());
}

void FishesScreen::AdViewed(Game::PickedFish& pickedFish)
{
    FishesView* view = Context();
    Game::WeeklySpecialFishesModule* weekly = view != nullptr ? view->WeeklySpecialFishesModule() : nullptr;
    if (weekly != nullptr && weekly->Controller() != nullptr)
    {
        (void)weekly->Controller()->AdViewed(pickedFish);
    }
}

// Cancels the pending build step before closing, so no further tile is created for a closed tab.
// The next opening starts the build again from index 0.
void FishesScreen::Hide()
{
    if (!IsVisible())
    {
        return;
    }
    Platform::Engine::Current().GetScheduler().Cancel(_setupRoutine);
    Screen::Hide();
}

// The tween's completion and the event handlers capture this screen, so they are dropped before
// the base class tears it down.
void FishesScreen::OnDestroy()
{
    _reorderTween.Kill();
    _applied.Reset();
    _enableChange.Reset();
    _canPurchaseChange.Reset();
    _costChange.Reset();
    Screen::OnDestroy();
}

void FishesScreen::Deserialize(const Platform::FieldReader& fields)
{
    Screen::Deserialize(fields);
    _fishesPanel.Read(fields, "_fishesPanel");
    _purchaseAllButton.Read(fields, "_purchaseAllButton");
    _purchaseAllPriceText.Read(fields, "_purchaseAllPriceText");
    _fishesScrollRect.Read(fields, "_fishesScrollRect");
    _fishesContainer.Read(fields, "_fishesContainer");
    _backgroundRowsContainer.Read(fields, "_backgroundRowsContainer");
    _specialFishesWidget.Read(fields, "_specialFishesWidget");
    fields.Read("_fishPanelTemplate", _fishPanelTemplate);
    fields.Read("_backgroundRowTemplate", _backgroundRowTemplate);
}

} // namespace Screens::Progress
