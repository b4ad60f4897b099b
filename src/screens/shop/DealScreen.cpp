/*
 * Shows a deal in a popup, on request or by itself after a quiet delay, and sells it from there.
 * DealView builds the template name from the deal's key, opens the screen and hands the deal to
 * DealScreen::Setup, which fills the reward rows, the price button and the countdown. View and
 * popup keep the deal's key rather than a pointer and look the controller up again through the
 * deals module, so a deal that is gone reads as null. A successful payment goes through
 * DealPanel::GrantPurchase, then the static purchase event is raised. Callbacks capture the
 * component, which is why destruction drops the subscriptions and scheduled calls.
 */
#include "screens/shop/DealScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/blocks/IReward.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/screens/IOfflineRewardView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiFields.h"
#include "screens/offers/FishPanels.h"
#include "screens/offers/WhenInitialized.h"
#include "screens/shop/DealPanel.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/store/RewardScreen.h"

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "DealView";

// Null both when the key finds no module and when the module is of another type, since
// dynamic_cast passes a null through. Callers test this single result.
Engagement::Deals::DealsController* DealsOf(const std::string& key)
{
    auto* module = dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get(key));
    return module != nullptr ? module->Controller() : nullptr;
}
} // namespace

// ---- Reward rows -----------------------------------------------------------------------------

bool RewardPanel::Setup(const Framework::IReward* reward)
{
    Platform::UI::LocalizedText* text = _descriptionTextLocalization.Get();
    Platform::UI::Image* icon = _iconImage.Get();
    Offers::SpecialFishPanel* fishTile = _specialFishPanel.Get();
    // The fish tile starts hidden on every fill because a row can be filled again with another
    // kind of reward; only the fish branch turns it back on.
    if (fishTile != nullptr)
    {
        fishTile->GetGameObject().SetActive(false);
    }
    if (const auto* special = dynamic_cast<const Game::SpecialFishReward*>(reward))
    {
        const Game::SpecialFishModel* fish = special->Fish();
        // A fish reward needs both its model and a tile to draw it in. Answering false makes
        // DealScreen::Setup hide the whole row instead of showing an empty one.
        if (fish == nullptr || fishTile == nullptr)
        {
            return false;
        }
        // The fish the deal brings, shown as owned so its popup can be opened from the deal.
        fishTile->Setup(*fish, true, false);
        fishTile->GetGameObject().SetActive(true);
        if (icon != nullptr)
        {
            icon->GetGameObject().SetActive(false);
        }
        if (text != nullptr)
        {
            text->SetTerm(fish->NameTerm());
        }
        return true;
    }
    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
    {
        if (text != nullptr)
        {
            text->SetParameter("VALUE", Framework::BigNumbersHelper::FormatNumber(currency->CurrencyValue(), "F0"));
        }
        // The controller and its model may each be missing. The row still counts as filled then,
        // with its amount written and its icon left as it was.
        const Economy::CurrencyController* controller = currency->Currency();
        const Economy::CurrencyModel* model = controller != nullptr ? controller->Model() : nullptr;
        if (icon != nullptr && model != nullptr)
        {
            icon->SetSprite(model->Icon());
        }
        return true;
    }
    if (const auto* jump = dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward))
    {
        if (text != nullptr)
        {
            // The amount is asked for at the moment the row is filled and is not refreshed while
            // the popup stays open.
            text->SetParameter("VALUE", Framework::BigNumbersHelper::FormatWithSuffix(jump->GetReward(), false));
        }
        if (icon != nullptr)
        {
            icon->SetSprite("CoinsIcon");
        }
        return true;
    }
    return false;
}

void RewardPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _iconImage.Read(fields, "_iconImage");
    _descriptionTextLocalization.Read(fields, "_descriptionTextLocalization");
    _specialFishPanel.Read(fields, "_specialFishPanel");
}

// ---- The popup -------------------------------------------------------------------------------

Engagement::Deals::DealController* DealScreen::Deal() const
{
    // Looked up on each call, never cached: callbacks may run long after Setup, and this way they
    // get the current controller for _dealKey or null.
    Engagement::Deals::DealsController* deals = DealsOf(_dealsModule);
    return deals != nullptr ? deals->GetDealByKey(_dealKey) : nullptr;
}

void DealScreen::Setup(Engagement::Deals::DealController& deal, bool forceDiscount)
{
    // A new deal drops everything the previous one had attached.
    _inactive.Reset();
    _rewardHide.Reset();
    // Without this cancel, filling an open popup with a second deal would leave the first deal's
    // repeating call running beside the new one.
    Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
    // Must be set before SetTimeLeft and the button's callbacks are used, since they find the deal
    // through this key.
    _dealKey = deal.Key();
    const Engagement::Deals::Deal& model = deal.Model();
    if (Platform::UI::LocalizedText* title = _titleTextLocalize.Get())
    {
        title->SetTerm(model.TitleTerm());
    }
    if (Platform::UI::LocalizedText* value = _valueTextLocalization.Get();
        value != nullptr && model.EstimatedValue() > 1)
    {
        value->SetParameter("VALUE", std::to_string(model.EstimatedValue()));
    }
    // Flattens the reward to one list: a bundle gives its parts in order, a single reward gives
    // one entry, no reward gives none. The pointers are borrowed from the model and used only
    // within this call.
    std::vector<const Framework::IReward*> parts;
    if (const auto* bundle = dynamic_cast<const Framework::MultipleRewards*>(model.Reward()))
    {
        for (const auto& part : bundle->Rewards())
        {
            parts.push_back(part.get());
        }
    }
    else if (model.Reward() != nullptr)
    {
        parts.push_back(model.Reward());
    }
    for (size_t i = 0; i < _rewardPanels.size(); i++)
    {
        RewardPanel* panel = _rewardPanels[i].Get();
        if (panel != nullptr)
        {
            // The index test comes first, so a row without a part is never set up. With three rows
            // and two parts, rows 0 and 1 are filled and row 2 fails 2 < 2 and is hidden. A row is
            // also hidden when its Setup rejects the reward.
            panel->GetGameObject().SetActive(i < parts.size() && panel->Setup(parts[i]));
        }
    }
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        // Both callbacks look the deal up when they run, not now, so they act on whichever deal
        // _dealKey names at that time. InAppPurchaseEndCallback and DeferredPurchaseOf therefore
        // have to cope with a null deal.
        button->SetupFor(
            *this,
            model.IapProduct(),
            [this](bool success) { InAppPurchaseEndCallback(success); },
            [this](Services::Purchases::InAppPurchaseProduct& product) {
                return DealPanel::DeferredPurchaseOf(Deal(), product);
            },
            forceDiscount);
    }
    if (Platform::Transform* container = _timeLeftContainer.Get())
    {
        container->GetGameObject().SetActive(model.HasActiveTimer());
        if (model.HasActiveTimer())
        {
            // Writes the text once before the repeat is scheduled, so the label does not keep its
            // template text or the previous deal's time until a tick comes.
            SetTimeLeft();
            _timeLeftRoutine = Platform::Engine::Current().GetScheduler().Every(
                0.1, [this]() { SetTimeLeft(); }, this);
        }
    }
    // Closes the popup when the deal goes inactive. Assigning here replaces any earlier
    // subscription, and PlayHideAnimation drops it once closing has begun.
    _inactive = deal.OnInactive().Subscribe([this](Engagement::Deals::DealController&) { Hide(); });
}

void DealScreen::SetTimeLeft()
{
    if (Platform::UI::Label* text = _timeLeftText.Get())
    {
        text->SetText(DealPanel::TimeLeftText(Deal()));
    }
}

void DealScreen::OnOpen()
{
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        // Undoes the disabling done by PlayHideAnimation, so a popup that is opened again can
        // sell.
        button->SetEnabled(true);
    }
}

void DealScreen::Purchase()
{
    PurchaseButton* button = _purchaseButton.Get();
    // Ignores presses while the popup is hidden or its button is off, which covers the hide
    // animation and the time after a granted purchase.
    if (!IsVisible() || button == nullptr || !button->Enabled())
    {
        return;
    }
    button->Purchase();
}

void DealScreen::InAppPurchaseEndCallback(bool success)
{
    Engagement::Deals::DealController* deal = Deal();
    // A failed payment leaves the popup open and unchanged. A deal that can no longer be found is
    // not granted here and raises no event.
    if (!success || deal == nullptr)
    {
        return;
    }
    // Claiming the reward closes the deal too.
    const std::shared_ptr<Framework::IRewardController> reward =
        DealPanel::GrantPurchase(*deal, _purchaseButton.Get(), _rewardHide, [this]() { Hide(); });
    // Raised after the grant, so listeners see the deal with its purchase already taken. The
    // reward pointer may be null; the local shared_ptr keeps the object alive while they run.
    s_onPurchase.Raise(*deal, reward.get());
}

void DealScreen::PlayHideAnimation(std::function<void()> done)
{
    // Stops the deal's end from asking for a second hide during the animation. _rewardHide is left
    // alone here and is released in OnDestroy or by the next Setup.
    _inactive.Reset();
    Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        button->SetEnabled(false);
    }
    Popup::PlayHideAnimation(std::move(done));
}

void DealScreen::OnDestroy()
{
    _inactive.Reset();
    _rewardHide.Reset();
    // Teardown can happen when no engine is current, and then there is no scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
    }
    Popup::OnDestroy();
}

void DealScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _titleTextLocalize.Read(fields, "_titleTextLocalize");
    _valueTextLocalization.Read(fields, "_valueTextLocalization");
    _timeLeftContainer.Read(fields, "_timeLeftContainer");
    _timeLeftText.Read(fields, "_timeLeftText");
    _purchaseButton.Read(fields, "_purchaseButton");
    fields.Read("_dealsModule", _dealsModule);
    Game::ReadComponentLinks(fields, "_rewardPanels", _rewardPanels);
}

// ---- The view --------------------------------------------------------------------------------

DealView::DealView() = default;

DealView::~DealView() = default;

void DealView::Show(Engagement::Deals::DealController& deal, bool forceDiscount)
{
    // Only a visible popup showing another key is refilled in place. A hidden popup, or one opened
    // under the same key, takes the path below.
    if (ScreenInstance() != nullptr && IsVisible() && _screenPathPrefix != deal.Key())
    {
        // The open popup shows the new deal (one deal popup at a time).
        if (DealScreen* open = Screen())
        {
            open->Setup(deal, forceDiscount);
        }
        return;
    }
    // Has to come before the screen is requested, because AssetKey is built from it: a key
    // "Starter" gives "StarterDealScreen".
    _screenPathPrefix = deal.Key();
    const std::string& key = deal.Key();
    // The lambda holds its own copy of the key and looks the deal up again, as the screen may be
    // created later. If the deal is gone by then, the screen is not filled.
    ExecuteWhenScreenIsCreate([this, key, forceDiscount]() {
        Engagement::Deals::DealsController* deals = DealsOf(_dealsModule);
        Engagement::Deals::DealController* live = deals != nullptr ? deals->GetDealByKey(key) : nullptr;
        if (DealScreen* screen = Screen(); screen != nullptr && live != nullptr)
        {
            screen->Setup(*live, forceDiscount);
        }
    });
    ShowScreen(Game::ViewManager::EScreen::Deal);
}

void DealView::HideEnd()
{
    ViewBase::HideEnd();
    // Cleared after the base call, so AssetKey still names the closing popup's template while the
    // base finishes.
    _screenPathPrefix.clear();
}

void DealView::Start()
{
    auto* module = dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get(_dealsModule));
    if (module == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No deals module \"{0}\": deals never open by themselves", _dealsModule);
        return;
    }
    // Init subscribes to the controller, so it is handed over to run after the module's
    // initialisation instead of being called directly.
    WhenInitialized(*module, _initialize, [this]() { Init(); });
}

void DealView::Init()
{
    Engagement::Deals::DealsController* deals = DealsOf(_dealsModule);
    if (deals == nullptr)
    {
        return;
    }
    // Only the key is passed on, because the deal may end during the wait that follows.
    _autoImpress = deals->OnDealAutoImpress().Subscribe(
        [this](Engagement::Deals::DealController& deal) { StartAutoImpression(deal.Key()); });
}

void DealView::StartAutoImpression(const std::string& dealKey)
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // One deal waits at a time: a new request cancels the running delay and the subscription to a
    // closing screen, replacing the deal that was waiting.
    scheduler.Cancel(_wait);
    _openScreenHide.Reset();
    _wait = scheduler.Delay(
        _autoImpressionDelay,
        [this, dealKey]() {
            // The delay has fired, so the handle is cleared before the checks below, which may
            // start another wait.
            _wait = {};
            const auto& open = Game::ViewManager::CurrentScreens();
            if (!open.empty())
            {
                // Never over another screen: the first one opened closes last.
                _openScreenHide = open.front()->OnHide().Subscribe([this, dealKey]() {
                    // A close restarts the full delay and all the checks. With the default 3 s, a
                    // screen closing at second 10 leads to the next check at second 13, which
                    // waits again if something else has opened.
                    _openScreenHide.Reset();
                    StartAutoImpression(dealKey);
                });
                return;
            }
            if (Game::IOfflineRewardView* offline = Game::IOfflineRewardView::Current();
                offline != nullptr && offline->WillBeShow())
            {
                // The offline earnings come first: the deal waits for their popup to close.
                _openScreenHide = offline->OnPopupHidden().Subscribe([this, dealKey]() {
                    _openScreenHide.Reset();
                    StartAutoImpression(dealKey);
                });
                return;
            }
            Engagement::Deals::DealsController* deals = DealsOf(_dealsModule);
            Engagement::Deals::DealController* deal = deals != nullptr ? deals->GetDealByKey(dealKey) : nullptr;
            // The deal may have ended or been removed during the waits, so it must still exist and
            // be active before it opens.
            if (deal == nullptr || deal->State() != Engagement::Deals::EDealState::Active)
            {
                return;
            }
            // Reached only when every check has passed, so a deal that is still waiting or has
            // ended is not reported as shown.
            deal->AutoImpress();
            Show(*deal, false);
        },
        this);
}

DealView* DealView::Find()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // Objects no longer alive are skipped, so a view being torn down is not returned.
            if (auto* view = object->IsAlive() ? object->GetComponent<DealView>() : nullptr)
            {
                return view;
            }
        }
    }
    return nullptr;
}

void DealView::OnDestroy()
{
    _initialize.Reset();
    _autoImpress.Reset();
    _openScreenHide.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_wait);
    }
    ViewBase::OnDestroy();
}

void DealView::Deserialize(const Platform::FieldReader& fields)
{
    ViewBase::Deserialize(fields);
    fields.Read("_dealsModule", _dealsModule);
    // The reader works on a float while the member is a double, hence the local copy. It starts
    // from the current delay, and the member changes only if the read succeeds, within limits of 0
    // to 60 seconds.
    float delay = static_cast<float>(_autoImpressionDelay);
    if (Platform::UI::ReadClamped(fields, "_autoImpressionDelay", delay, 0.0f, 60.0f))
    {
        _autoImpressionDelay = delay;
    }
}

} // namespace Screens::Shop
