/*
 * Keeps the side panel's buttons in step with the deals on sale. The panel waits for the deals
 * module, adds a button for each active deal it may offer, then listens for deals that start
 * later. Buttons and panel keep keys, not pointers, and look the deal up at each use, so a deal
 * that has gone shows up as null. Removal is left to the button: it destroys its own object when
 * its deal goes inactive. The module name is a field of both classes, and the two must name the
 * same module.
 */
#include "screens/shop/DealButton.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/WhenInitialized.h"
#include "screens/shop/DealScreen.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <vector>

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "DealsSidePanel";

// Null for an unknown key and also for a module of another type, so callers have a single case to
// check.
Engagement::Deals::DealsModule* DealsModuleOf(const std::string& key)
{
    return dynamic_cast<Engagement::Deals::DealsModule*>(Framework::ModulesManager::Get(key));
}
} // namespace

Engagement::Deals::DealController* DealButton::Deal() const
{
    Engagement::Deals::DealsModule* module = DealsModuleOf(_dealsModule);
    return module != nullptr && module->Controller() != nullptr ? module->Controller()->GetDealByKey(_dealKey)
                                                                : nullptr;
}

void DealButton::Setup(Engagement::Deals::DealController& deal)
{
    // The key has to be stored before `SetTimeInfo` runs below, since that finds the deal by this
    // key.
    _dealKey = deal.Key();
    if (Platform::UI::LocalizedText* title = _titleText.Get())
    {
        title->SetTerm(deal.Model().TitleTerm());
    }
    const bool timed = deal.Model().HasActiveTimer();
    if (Platform::Transform* timer = _timerContainer.Get())
    {
        timer->GetGameObject().SetActive(timed);
    }
    if (timed)
    {
        // Called once directly so that the label has its text at once and does not wait for the
        // schedule's first tick.
        SetTimeInfo();
        _checkTimeRoutine = Platform::Engine::Current().GetScheduler().Every(
            1.0, [this]() { SetTimeInfo(); }, this);
    }
    // The whole game object goes, not just this component, so the panel's children hold no empty
    // entry for the deal.
    _inactive = deal.OnInactive().Subscribe([this](Engagement::Deals::DealController&) {
        _inactive.Reset();
        Platform::Engine::Current().Destroy(GetGameObject());
    });
}

void DealButton::SetTimeInfo()
{
    Platform::UI::Label* text = _timeInfoText.Get();
    const Engagement::Deals::DealController* deal = Deal();
    if (text == nullptr)
    {
        return;
    }
    // Both the state and the time must hold. An active deal with 0.5 left still shows a time; at
    // 0.0, or once the deal is inactive or not found, the code falls through to the end text and
    // stops the refresh, as that text does not change any more.
    if (deal != nullptr && deal->State() == Engagement::Deals::EDealState::Active && deal->ActiveTimeLeft() > 0.0)
    {
        text->SetText(Framework::BigNumbersHelper::FormatAsTime(deal->ActiveTimeLeft(), true));
        return;
    }
    text->SetText(Platform::Engine::Current().GetLocalisation().Translate("Deal_TimeInfo_End"));
    Platform::Engine::Current().GetScheduler().Cancel(_checkTimeRoutine);
}

void DealButton::GoToDeal()
{
    Engagement::Deals::DealController* deal = Deal();
    DealView* view = DealView::Find();
    // Checked before the sound and the event, so a tap that cannot open the popup stays silent and
    // `OnInteract` listeners do not count it.
    if (deal == nullptr || view == nullptr)
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    s_onInteract.Raise(*deal);
    view->Show(*deal, false);
}

void DealButton::OnDestroy()
{
    _inactive.Reset();
    // The button may be destroyed when no engine is current any more, and then there is no
    // scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_checkTimeRoutine);
    }
}

void DealButton::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _titleText.Read(fields, "_titleText");
    _timerContainer.Read(fields, "_timerContainer");
    _timeInfoText.Read(fields, "_timeInfoText");
    fields.Read("_dealsModule", _dealsModule);
}

void DealsSidePanel::Start()
{
    Engagement::Deals::DealsModule* module = DealsModuleOf(_dealsModule);
    if (module == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No deals module \"{0}\": the side panel stays empty", _dealsModule);
        return;
    }
    // The subscription is kept in `_initialize`, so that `OnDestroy` can drop a wait that is still
    // open and `Init` does not run on a destroyed panel.
    WhenInitialized(*module, _initialize, [this]() { Init(); });
}

void DealsSidePanel::Init()
{
    Engagement::Deals::DealsModule* module = DealsModuleOf(_dealsModule);
    Engagement::Deals::DealsController* deals = module != nullptr ? module->Controller() : nullptr;
    if (deals == nullptr)
    {
        return;
    }
    // Works on a copy, so sorting leaves the controller's own list in its order.
    std::vector<Engagement::Deals::DealController*> active(deals->ActiveDeals().begin(), deals->ActiveDeals().end());
    // The sort is stable: deals with indices 3, 1, 1 come out as 1, 1, 3, and the two with index 1
    // keep the order the controller gave them.
    std::stable_sort(active.begin(), active.end(), [](const auto* a, const auto* b) {
        return a != nullptr && b != nullptr && a->Model().Index() < b->Model().Index();
    });
    for (Engagement::Deals::DealController* deal : active)
    {
        if (deal != nullptr && Offered(*deal))
        {
            AddButton(*deal, false);
        }
    }
    // A deal that starts later goes on top; the no-ads test holds for it too.
    _dealActive = deals->OnDealActive().Subscribe([this](Engagement::Deals::DealController& deal) {
        if (Offered(deal))
        {
            AddButton(deal, true);
        }
    });
}

bool DealsSidePanel::Offered(const Engagement::Deals::DealController& deal)
{
    // A player without adverts is not offered their removal.
    return !(deal.Key() == Engagement::Deals::Deal::kNoAdsKey && Game::GameStateManager::NoAds());
}

// A deal that already has a button among the panel's children gets no second one, and the existing
// button keeps its place even when `onTop` is set.
void DealsSidePanel::AddButton(Engagement::Deals::DealController& deal, bool onTop)
{
    const std::string& key = deal.Key();
    for (const Platform::Transform* child : GetGameObject().GetTransform().Children())
    {
        const auto* button = child->GetGameObject().GetComponent<DealButton>();
        if (button != nullptr && button->DealKey() == key)
        {
            return;
        }
    }
    // The callback captures copies of the module name and the key, not the panel or `deal`,
    // because either may be gone by the time the button exists. It finds the deal again from these
    // two.
    const std::string modules = _dealsModule;
    Framework::AssetsHelper::Instantiate<DealButton>(
        _buttonTemplate, GetGameObject().GetTransform(), [modules, key, onTop](DealButton* button) {
            Engagement::Deals::DealsModule* module = DealsModuleOf(modules);
            Engagement::Deals::DealController* live = module != nullptr && module->Controller() != nullptr
                ? module->Controller()->GetDealByKey(key)
                : nullptr;
            if (button != nullptr && live != nullptr)
            {
                if (onTop)
                {
                    button->GetGameObject().GetTransform().SetAsFirstSibling();
                }
                button->Setup(*live);
            }
        });
}

void DealsSidePanel::OnDestroy()
{
    // Both handlers call into this panel, so they have to be dropped before it goes.
    _initialize.Reset();
    _dealActive.Reset();
}

void DealsSidePanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_dealsModule", _dealsModule);
    fields.Read("_buttonTemplate", _buttonTemplate);
}

} // namespace Screens::Shop
