/*
 * Runs a tappable bonus from touch to payment and removal. Setup binds the view and the model and
 * subscribes to the input pass; a touch leads to Interact, then Explode, then TakeReward. The base
 * reward is taken first, and an optional popup can only add to it through CloseOffer. Every ending
 * goes through ShowRewardEffectAndKill or FinishReward, and flags keep the tap, the payment and
 * the kill to one time each. The steps that derived kinds override are virtual, so control may
 * pause there until they call on.
 */
#include "engagement/interactiveelements/DynamicInteractiveElement.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/IDynamicInteractiveElementsView.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "toolkit/input/BetterInputModule.h"
#include "toolkit/input/PointerInputController.h"

#include <cmath>

namespace Engagement::DynamicInteractiveElements {

namespace {
constexpr std::string_view kLogClass = "DynamicInteractiveElement";
/// A soft-currency reward pays after this delay, so that the burst is seen first.
constexpr double kSoftRewardDelay = 0.1;

Toolkit::BetterInputModule* FindInput()
{
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().FindObjectOfType<Toolkit::BetterInputModule>()
                                          : nullptr;
}
} // namespace

DynamicInteractiveElement::DynamicInteractiveElement() = default;

DynamicInteractiveElement::~DynamicInteractiveElement() = default;

void DynamicInteractiveElement::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    _rendererTransform.Read(fields, "_rendererTransform");
}

void DynamicInteractiveElement::ResetStaticEvents()
{
    s_onInteract.Clear();
    s_onTakeReward.Clear();
    s_onAdReward.Clear();
    s_onAdRewardTake.Clear();
}

// The key is the object's name, so renaming the object changes the key.
const std::string& DynamicInteractiveElement::Key() const
{
    return GetGameObject().Name();
}

void DynamicInteractiveElement::Setup(
    IDynamicInteractiveElementsView& view, DynamicInteractiveElementModel& model, std::string key)
{
    _context = &view;
    _contextLife = view.ViewLifeToken();
    _model = &model;
    // The raw pointer gives the typed access, and the reference tells whether the asset still
    // exists. Code here checks _modelRef before it follows _model.
    _modelRef = &model;
    _rewardType = ComputeRewardType();
    GetGameObject().SetName(std::move(key));
    SetMovement();
    if (Toolkit::BetterInputModule* input = FindInput())
    {
        // The handler captures this, so the subscription has to end before the element does;
        // Interact and OnDestroy both reset it.
        _input = input->OnProcess([this](bool& active) { return OnInputProcess(active); });
    }
}

void DynamicInteractiveElement::Start()
{
    // Before Setup there is no model and the type comes out as SoftCurrency; Setup computes it
    // again.
    _rewardType = ComputeRewardType();
}

// Only a CurrencyReward gives HardCurrency. Any other reward, and a missing model, gives
// SoftCurrency, which TakeReward handles with a delay.
DynamicInteractiveElement::ERewardType DynamicInteractiveElement::ComputeRewardType() const
{
    if (_model != nullptr && _modelRef.Get() != nullptr
        && dynamic_cast<const Economy::CurrencyReward*>(_model->Reward()) != nullptr)
    {
        return ERewardType::HardCurrency;
    }
    return ERewardType::SoftCurrency;
}

bool DynamicInteractiveElement::OnInputProcess(bool& active)
{
    if (active && !_interacted)
    {
        auto* pointer = Toolkit::PointerInputController::Instance();
        const Platform::Transform* renderer = _rendererTransform.Get();
        if (pointer != nullptr && renderer != nullptr)
        {
            // The element flies in front of the floors' panels, so it takes the touch from them
            // (the interface does not process it) but not from the panels over the screen.
            if (pointer->IsTouchedOverWorldPanels(renderer))
            {
                // The pass is taken whenever the touch is over the element, even when it did not
                // begin in this pass; only a touch that has just gone down counts as a tap.
                active = false;
                if (pointer->TouchedDown())
                {
                    Interact();
                }
            }
        }
    }
    return active;
}

void DynamicInteractiveElement::LeaveInput()
{
    _input.Reset();
}

void DynamicInteractiveElement::Interact()
{
    if (_interacted)
    {
        return;
    }
    // Set before the event is raised, so a subscriber that calls Interact again returns at once.
    _interacted = true;
    LeaveInput();
    s_onInteract.Raise(*this);
    // With no subscriber nobody would answer the offer and the element would never finish, so it
    // bursts without one.
    if (s_onAdReward.Count() == 0 || _model == nullptr || _modelRef.Get() == nullptr)
    {
        Explode(false);
        return;
    }
    // With a chance of 0.25 a draw of 0.1 brings the offer and 0.6 does not; a chance of 0 never
    // brings it.
    const float u = Framework::RandomHelper::Range(0.0f, 1.0f);
    Explode(u < _model->AdMultiplierChance());
}

void DynamicInteractiveElement::Explode(bool popup)
{
    if (const Platform::Transform* renderer = _rendererTransform.Get())
    {
        // The position is stored before Dispose, which derived kinds can override to tear down
        // their movement.
        _killPosition = renderer->Position();
    }
    Dispose();
    TakeReward(popup);
}

Economy::CurrencyController* DynamicInteractiveElement::RewardCurrency() const
{
    if (_model == nullptr || _modelRef.Get() == nullptr)
    {
        return nullptr;
    }
    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(_model->Reward()))
    {
        return currency->Currency();
    }
    if (const auto* jump = dynamic_cast<const Economy::Generators::TimeJumpReward*>(_model->Reward()))
    {
        const Economy::Generators::GeneratorsModule* generators = jump->GetGeneratorsModule();
        return generators != nullptr ? generators->CollectCurrency() : nullptr;
    }
    return nullptr;
}

void DynamicInteractiveElement::TakeReward(bool popup)
{
    // Each element pays once, however often its burst is asked for.
    if (_rewardTaken)
    {
        return;
    }
    _rewardTaken = true;
    Framework::IReward* reward = _model != nullptr && _modelRef.Get() != nullptr ? _model->Reward() : nullptr;
    if (reward == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no reward to pay", Key());
        // Even without a reward the element ends the normal way, so OnTakeReward is raised and the
        // object does not linger.
        FinishReward();
        return;
    }
    _rewardController = reward->GetController();
    if (_rewardController)
    {
        // The base reward is taken before any offer, so declining the popup or losing the element
        // during an advert does not cost the player this part.
        _rewardController->Take();
    }
    if (_rewardType == ERewardType::HardCurrency)
    {
        const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward);
        _rewardValue = currency != nullptr ? currency->CurrencyValue() : 0.0;
        OfferOrShow(popup);
        return;
    }
    const auto* jump = dynamic_cast<const Economy::Generators::TimeJumpRewardController*>(_rewardController.get());
    // The value comes from the controller of the time jump; other kinds of reward, or no
    // controller, show 0.
    _rewardValue = jump != nullptr ? jump->RewardValue() : 0.0;
    if (!Platform::Engine::HasCurrent())
    {
        OfferOrShow(popup);
        return;
    }
    // The handle is kept so that OnDestroy can cancel the call, which captures this.
    _delayedReward = Platform::Engine::Current().GetScheduler().Delay(
        kSoftRewardDelay, [this, popup]() { OfferOrShow(popup); }, this);
}

void DynamicInteractiveElement::OfferOrShow(bool popup)
{
    if (!popup)
    {
        ShowRewardEffectAndKill();
        return;
    }
    // The popup may answer at once or after an advert; only its first answer counts, and not
    // once the element is gone.
    auto answered = std::make_shared<bool>(false);
    // The weak token does not keep the element alive while a popup holds the callback; it is
    // tested before this is used. The answered flag is shared because copies of the callback must
    // see the same answer.
    std::weak_ptr<const void> life = LifeToken();
    s_onAdReward.Raise(*this, [this, answered, life](float multiplier) {
        if (*answered || life.expired())
        {
            return;
        }
        *answered = true;
        CloseOffer(multiplier);
    });
}

void DynamicInteractiveElement::CloseOffer(float multiplier)
{
    // A multiplier of 1, a smaller one, NaN or infinity adds nothing and goes straight to the
    // effect.
    if (std::isfinite(multiplier) && multiplier > 1.0f)
    {
        // Only the part above the base is added, since the base is already paid: a value of 100
        // with a multiplier of 3 adds 200, reports 200 to OnAdRewardTake and leaves _rewardValue
        // at 300.
        const double extra = _rewardValue * (static_cast<double>(multiplier) - 1.0);
        if (extra > 0.0 && std::isfinite(extra))
        {
            if (Economy::CurrencyController* currency = RewardCurrency())
            {
                currency->Add(extra);
            }
            _rewardValue *= static_cast<double>(multiplier);
            s_onAdRewardTake.Raise(*this, extra);
        }
    }
    ShowRewardEffectAndKill();
}

void DynamicInteractiveElement::ShowRewardEffectAndKill()
{
    FinishReward();
}

void DynamicInteractiveElement::FinishReward()
{
    // Raised before Kill, so subscribers still get an element whose object has not been handed
    // over for destruction.
    s_onTakeReward.Raise(*this);
    Kill();
}

void DynamicInteractiveElement::Kill()
{
    if (_killed)
    {
        return;
    }
    _killed = true;
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().Destroy(GetGameObject());
    }
}

void DynamicInteractiveElement::OnDestroy()
{
    // Dispose has already run if the element burst, so an override must cope with a second call.
    Dispose();
    LeaveInput();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_delayedReward);
    }
}

} // namespace Engagement::DynamicInteractiveElements
