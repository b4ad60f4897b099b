/*
 * Plays out the rewards of a finished fishing trip one step at a time, then an end panel that lets
 * the player leave. The view waits for the game controller to reach its End state and shows the
 * screen after a delay. The screen sorts the controller's rewards by kind, winds the currency
 * counters back, and walks through the kinds with a current type and index. Taking a reward or
 * finishing an advert sends coins to the counters and moves on. Chests add a small state machine
 * whose events tell the screen when to accept a tap, show the prize and continue.
 */
#include "fishing/FishingGameRewardsScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/generators/TimeJumpReward.h"
#include "fishing/FishingGameModule.h"
#include "framework/log/Log.h"
#include "framework/rewards/FrameworkRewards.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/store/RewardLook.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoButton.h"
#include "services/audio/GameAudioController.h"

#include <cmath>
#include <string>

namespace Fishing {

namespace {
namespace Tw = Platform::Tween;
using Audio = Services::Audio::FishingGameAudioController;
using EState = FishingGameController::EState;

using Screens::Store::RewardLook::kFadeDuration;
using Screens::Store::RewardLook::kHaloAlpha;
using Screens::Store::RewardLook::kOverlayAlpha;
using Screens::Store::RewardLook::kSpinDegrees;
using Screens::Store::RewardLook::kSpinDuration;
using Screens::Store::RewardLook::ToRender;
// Anchored heights of the character on the end panel: ShowEnd raises it to the first,
// PlayHideAnimation drops it to the second.
constexpr float kCharacterRestY = -30.0f;
constexpr float kCharacterGoneY = -1060.0f;

// Gives null when no audio controller exists, so each caller tests the result and the screen still
// runs without sound.
Audio* Sounds()
{
    return Audio::HasInstance() ? Audio::Instance() : nullptr;
}

// Switches the game object that carries the component, not the component itself. An unset
// reference is skipped, which lets callers pass optional parts without a check.
template <typename T>
void SetActive(const Platform::ComponentRef<T>& ref, bool active)
{
    if (T* component = ref.Get())
    {
        component->GetGameObject().SetActive(active);
    }
}

// Leaves out untouched when the key yields no asset, so a reference keeps its earlier value
// instead of being cleared.
template <typename T>
void ReadAsset(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* asset = nullptr;
    if (fields.ReadAsset(key, asset))
    {
        out = asset;
    }
}

// Keeps z at 1 because the pictures and panels here are flat; only width and height grow or
// shrink.
Platform::Tween::Tween ScaleTo(Platform::Transform& transform, float scale, double duration)
{
    return Tw::DoScale(transform, Platform::Vector3{scale, scale, 1.0f}, duration);
}

const Economy::CurrencyModel* ModelOf(const Economy::CurrencyController* currency)
{
    return currency != nullptr ? currency->Model() : nullptr;
}

// Without a model the value is cut to a whole number, not rounded: 12.9 is written as 12.
std::string Format(const Economy::CurrencyController* currency, double value)
{
    const Economy::CurrencyModel* model = ModelOf(currency);
    return model != nullptr ? model->FormatCurrency(value) : std::to_string(static_cast<long long>(value));
}

// Falls back to the neutral GenericColor, the same one used for special fish names, when the
// currency or its model is absent.
Platform::Render::Color DarkOf(const Economy::CurrencyController* currency)
{
    const Economy::CurrencyModel* model = ModelOf(currency);
    return model != nullptr ? ToRender(model->DarkColor()) : FishingGameRewardsScreen::GenericColor;
}
} // namespace

// --- Chest ---

void ChestAnimation::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    _closed.Read(fields, "_closed");
    _open.Read(fields, "_open");
}

// Exactly one of the two pictures should be visible, so both are switched together from the same
// flag.
void ChestAnimation::ShowOpen(bool open)
{
    if (Platform::GameObject* closed = _closed.Get())
    {
        closed->SetActive(!open);
    }
    if (Platform::GameObject* picture = _open.Get())
    {
        picture->SetActive(open);
    }
}

// Builds the idle swing that runs while the chest waits for a tap. It loops without end, so the
// only way out is a Kill of _motion, which NextAnimation and LastAnimation both do before starting
// their own movement.
void ChestAnimation::Wobble()
{
    Platform::RectTransform* rect = RectTransform();
    if (rect == nullptr)
    {
        return;
    }
    _motion.Kill();
    Tw::Sequence wobble = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The middle swing covers 8 degrees in 0.5 and the outer ones 4 degrees in 0.25, so the
    // average speed is equal throughout. With the 0.4 pause one cycle lasts 1.4.
    wobble.Append(Tw::DoRotate(*rect, 4.0f, 0.25));
    wobble.Append(Tw::DoRotate(*rect, -4.0f, 0.5));
    wobble.Append(Tw::DoRotate(*rect, 0.0f, 0.25));
    wobble.AppendInterval(0.4);
    wobble.SetLoops(-1);
    _motion = wobble;
}

// Restarts the chest from state 0 and drops it in; the landing calls NextAnimation, which raises
// the drop event. Subscribe to that event before calling this, because without a rect
// NextAnimation runs before this method returns.
void ChestAnimation::StartAnimation()
{
    Platform::RectTransform* rect = RectTransform();
    _animationState = 0;
    ShowOpen(false);
    if (Audio* sounds = Sounds())
    {
        sounds->PlayChestDropSound();
    }
    if (rect == nullptr)
    {
        NextAnimation();
        return;
    }
    _motion.Kill();
    // The same chest object serves several rewards. LastAnimation leaves it at scale 0 and the
    // wobble may have left it tilted, so both are reset or the next chest would drop in invisible.
    rect->SetLocalRotation(0.0f);
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    const Platform::Vector2 rest{0.0f, 120.0f};
    // Starts 1280 units above the resting place at the same x, so the fall is straight down.
    rect->SetAnchoredPosition({rest.x, 1400.0f});
    _motion = Tw::DoAnchorPos(*rect, rest, 0.5);
    _motion.SetEase(Tw::EEase::OutBounce).OnComplete([this]() { NextAnimation(); });
}

// Moves the chest on by one state. It is called both by finished tweens and, through OpenChest, by
// the player's tap, so _animationState alone decides what a call means: 0 landed, 1 tapped, 2
// opened, 3 and 4 hop, anything else gone. The state is changed before events are raised or
// further steps are started, so a nested call sees the new one.
void ChestAnimation::NextAnimation()
{
    Platform::RectTransform* rect = RectTransform();
    switch (_animationState)
    {
        case 0:
            // From here the chest idles in state 1 and nothing advances it but an outside call;
            // the wobble has no completion callback.
            _animationState = 1;
            Wobble();
            _onDropEnd.Raise();
            break;
        case 1:
            _animationState = 2;
            _onIdleCloseEnd.Raise();
            if (Audio* sounds = Sounds())
            {
                sounds->PlayChestOpenSound();
            }
            // Stops the endless wobble, which would otherwise keep turning the chest while it
            // opens.
            _motion.Kill();
            // With nothing to animate, the open picture is shown at once and the recursive call
            // goes straight to state 2, so listeners still get the opening event.
            if (rect == nullptr)
            {
                ShowOpen(true);
                NextAnimation();
                break;
            }
            // The wobble can be cut off at any angle up to 4 degrees, so the chest is set upright
            // before it opens.
            rect->SetLocalRotation(0.0f);
            {
                // The block limits the sequence's scope: C++ does not allow the later case labels
                // to jump over its initialisation.
                Tw::Sequence opening = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
                opening.Append(ScaleTo(*rect, 1.2f, 0.15));
                // The pictures are swapped at the peak of the swell, at scale 1.2, so the change
                // is hidden in the movement before the chest settles back to 1.
                opening.AppendCallback([this]() { ShowOpen(true); });
                opening.Append(ScaleTo(*rect, 1.0f, 0.25).SetEase(Tw::EEase::OutBack));
                opening.OnComplete([this]() { NextAnimation(); });
                _motion = opening;
            }
            break;
        case 2:
            _animationState = 3;
            _onOpeningEnd.Raise();
            break;
        // A call after opening makes the chest hop once on the spot: the jump's target is its
        // present position. Its completion lands in state 4, which only returns to 3, so a further
        // call can hop again.
        case 3:
            _animationState = 4;
            if (Audio* sounds = Sounds())
            {
                sounds->PlayChestJumpSound();
            }
            if (rect != nullptr)
            {
                _motion.Kill();
                _motion = Tw::DoJumpAnchorPos(*rect, rect->AnchoredPosition(), 40.0f, 1, 0.4);
                _motion.OnComplete([this]() { NextAnimation(); });
            }
            break;
        case 4:
            _animationState = 3;
            break;
        // Reached through the 5 set by LastAnimation, once the chest has shrunk away.
        default:
            _onGoAwayEnd.Raise();
            break;
    }
}

// Sends the chest away from whatever state it is in. Setting 5 first makes the next NextAnimation
// call raise the go-away event; without a rect that happens before this method returns, so
// listeners must be subscribed beforehand.
void ChestAnimation::LastAnimation()
{
    _animationState = 5;
    if (Audio* sounds = Sounds())
    {
        sounds->PlayGoAwayChestSound();
    }
    Platform::RectTransform* rect = RectTransform();
    _motion.Kill();
    if (rect == nullptr)
    {
        NextAnimation();
        return;
    }
    _motion = ScaleTo(*rect, 0.0f, 0.3);
    _motion.SetEase(Tw::EEase::InBack).OnComplete([this]() { NextAnimation(); });
}

// --- Rewards screen ---

void FishingGameRewardsScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Screen::Deserialize(fields);
    _overlayImage.Read(fields, "_overlayImage");
    _haloImage.Read(fields, "_haloImage");
    _rewardPanel.Read(fields, "_rewardPanel");
    _rewardPicture.Read(fields, "_rewardPicture");
    _quantityText.Read(fields, "_quantityText");
    _rewardTextPanel.Read(fields, "_rewardTextPanel");
    _rewardTextPanelStroke.Read(fields, "_rewardTextPanelStroke");
    _rewardText.Read(fields, "_rewardText");
    _alternativeRewardPanel.Read(fields, "_alternativeRewardPanel");
    _alternativeRewardPanelStroke.Read(fields, "_alternativeRewardPanelStroke");
    _alternativeRewardText.Read(fields, "_alternativeRewardText");
    _specialFishOwnedText.Read(fields, "_specialFishOwnedText");
    _chestAnimation.Read(fields, "_chestAnimation");
    _chestTrigger.Read(fields, "_chestTrigger");
    _takeRewardButton.Read(fields, "_takeRewardButton");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _watchVideoText.Read(fields, "_watchVideoText");
    _endPanel.Read(fields, "_endPanel");
    _characterImage.Read(fields, "_characterImage");
    _closeTrigger.Read(fields, "_closeTrigger");
    ReadAsset(fields, "_backScene", _backScene);
    ReadAsset(fields, "_fishingGameModule", _fishingGameModule);
    ReadAsset(fields, "_softCurrency", _softCurrency);
    ReadAsset(fields, "_hardCurrency", _hardCurrency);
    ReadAsset(fields, "_spinWheelTickets", _spinWheelTickets);
}

// Prepares the screen for one run: wires the advert button, sorts the trip's rewards into lists by
// kind, hides what an earlier run left and picks the first kind that has something to show.
// PlayShowAnimation reads the chosen type, so this must run before it.
void FishingGameRewardsScreen::Setup()
{
    if (Screens::Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->Setup(Game::IAdView::Current());
        // Pressing the advert button blocks the take button, so one reward cannot be both taken
        // and doubled. A refused or failed advert turns it back on in RewardedAdCallback.
        _watchPress = watch->OnPress().Subscribe([this]() {
            if (Platform::UI::Button* take = _takeRewardButton.Get())
            {
                take->SetInteractable(false);
            }
        });
    }
    // Closing stays blocked until ShowEnd has finished its animation; CanClose reads this flag.
    if (Platform::UI::Button* close = _closeTrigger.Get())
    {
        close->SetInteractable(false);
    }
    // The lists are filled by appending, so a second opening without these clears would show the
    // earlier rewards again.
    _softCurrencyRewardControllers.clear();
    _hardCurrencyRewardControllers.clear();
    _spinWheelTicketsRewardControllers.clear();
    _chestRewardControllers.clear();
    _specialFishRewardControllers.clear();
    const FishingGameModule* module = _fishingGameModule.Get();
    if (module != nullptr && module->Controller() != nullptr)
    {
        for (const auto& reward : module->Controller()->Rewards())
        {
            // The lists keep plain pointers to objects the game controller owns, so they are valid
            // only as long as its reward list is left alone.
            Framework::IRewardController* controller = reward.get();
            // Time jumps are what the screen shows as soft currency. A reward that matches none of
            // the casts below is left out of every list and so is not displayed.
            if (auto* jump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(controller))
            {
                _softCurrencyRewardControllers.push_back(jump);
            }
            else if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(controller))
            {
                // Other currencies are paid with the trip but not shown.
                if (currency->Currency() != nullptr && currency->Currency() == _hardCurrency.Get())
                {
                    _hardCurrencyRewardControllers.push_back(currency);
                }
                else if (currency->Currency() != nullptr && currency->Currency() == _spinWheelTickets.Get())
                {
                    _spinWheelTicketsRewardControllers.push_back(currency);
                }
            }
            else if (auto* fish = dynamic_cast<Game::SpecialFishByRarityRewardController*>(controller))
            {
                _specialFishRewardControllers.push_back(fish);
            }
            else if (auto* chest = dynamic_cast<Framework::RandomRewardController*>(controller))
            {
                _chestRewardControllers.push_back(chest);
            }
        }
    }
    CleanReward();
    _currentRewardType = ERewardType::SoftCurrency;
    _currentRewardIndex = 0;
    _totalHardCurrencyEarned = 0.0;
    _endShown = false;
    _heldBack = false;
    // Moves past empty kinds straight away. With no rewards at all the type ends up as End, and
    // the opening animation leads directly to the end panel.
    SelectReward();
}

// Gathers every amount that will later fly in and lowers the matching counters by it. With 500
// saved and flights of 100 and 50 to come, the counter starts at 350 and reaches 500 at the end.
// The amounts must come from the same sources as those in the Show methods, or the counters would
// finish off the saved value.
void FishingGameRewardsScreen::HoldBackCounters()
{
    // ShowCurrentReward calls this for each step, but the subtraction may happen only once per
    // opening; Setup clears the flag.
    if (_heldBack)
    {
        return;
    }
    _heldBack = true;
    // The trip paid everything before this screen opened: the counters go back by what is still
    // to fly in, so that they climb to the saved amounts as the coins land, never past them.
    std::vector<std::pair<const Economy::CurrencyController*, double>> pending;
    const auto hold = [&pending](const Economy::CurrencyController* currency, double amount) {
        if (currency != nullptr && amount > 0.0)
        {
            pending.emplace_back(currency, amount);
        }
    };
    for (const ERewardType type : {ERewardType::SoftCurrency, ERewardType::HardCurrency, ERewardType::SpinWheelTickets})
    {
        for (size_t i = 0; i < CountOf(type); ++i)
        {
            hold(Kind(type).currency, AmountOf(type, i));
        }
    }
    for (Game::SpecialFishByRarityRewardController* fish : _specialFishRewardControllers)
    {
        // Only a fish that was exchanged for its alternative has coins to fly; a fish that is kept
        // changes no counter.
        if (fish->AlternativeRewardTaken())
        {
            if (auto* alternative =
                    dynamic_cast<Economy::CurrencyRewardController*>(fish->AlternativeRewardController()))
            {
                hold(alternative->Currency(), alternative->Reward().CurrencyValue());
            }
        }
    }
    for (Framework::RandomRewardController* chest : _chestRewardControllers)
    {
        Framework::RandomRewardChances* picked = chest->PickedReward();
        Framework::IRewardController* paid = picked != nullptr ? picked->RewardController() : nullptr;
        // Reads a chest's prize the same way as ShowChest does; a time jump has no currency of its
        // own here and counts as soft currency.
        if (auto* jump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(paid))
        {
            hold(_softCurrency.Get(), jump->RewardValue());
        }
        else if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(paid))
        {
            hold(currency->Currency(), currency->CurrencyValue());
        }
    }
    for (const auto& [currency, amount] : pending)
    {
        // A currency without a counter on screen is passed over.
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
        {
            counter->Substract(amount);
        }
    }
}

size_t FishingGameRewardsScreen::CountOf(ERewardType type) const
{
    switch (type)
    {
        case ERewardType::SoftCurrency:
            return _softCurrencyRewardControllers.size();
        case ERewardType::HardCurrency:
            return _hardCurrencyRewardControllers.size();
        case ERewardType::SpinWheelTickets:
            return _spinWheelTicketsRewardControllers.size();
        case ERewardType::SpecialFish:
            return _specialFishRewardControllers.size();
        case ERewardType::Chest:
            return _chestRewardControllers.size();
        case ERewardType::End:
            return 0;
    }
    return 0;
}

// The index is not checked, so it must be below CountOf for the same type. Kinds that are not
// plain currencies give 0; their amounts are worked out in ShowSpecialFish and ShowChest.
double FishingGameRewardsScreen::AmountOf(ERewardType type, size_t index) const
{
    switch (type)
    {
        case ERewardType::SoftCurrency:
            // What the time jump paid when the trip ended.
            return _softCurrencyRewardControllers[index]->RewardValue();
        case ERewardType::HardCurrency:
            return _hardCurrencyRewardControllers[index]->CurrencyValue();
        case ERewardType::SpinWheelTickets:
            return _spinWheelTicketsRewardControllers[index]->CurrencyValue();
        default:
            return 0.0;
    }
}

// Bundles what differs between the currency kinds: sprite, currency, advert multiplier and pulse
// time. Any type other than hard currency or tickets gets the soft currency set. Without a module
// the multiplier is 1, which makes the advert's extra 0.
FishingGameRewardsScreen::CurrencyKind FishingGameRewardsScreen::Kind(ERewardType type) const
{
    const FishingGameModule* module = _fishingGameModule.Get();
    const FishingGameSettings* settings = module != nullptr ? &module->Settings() : nullptr;
    switch (type)
    {
        case ERewardType::HardCurrency:
            return {
                "HardCurrencyFishIcon_Large",
                _hardCurrency.Get(),
                settings != nullptr ? settings->HardCurrencyWatchVideoMultiplier() : 1.0f,
                0.1};
        case ERewardType::SpinWheelTickets:
            return {
                "SpinWheelTicketsFishIcon_Large",
                _spinWheelTickets.Get(),
                settings != nullptr ? settings->SpinWheelTicketsWatchVideoMultiplier() : 1.0f,
                0.1};
        default:
            return {
                "SoftCurrencyFishIcon_Large",
                _softCurrency.Get(),
                settings != nullptr ? settings->SoftCurrencyWatchVideoMultiplier() : 1.0f,
                0.05};
    }
}

// Finds the next reward to show, starting with the current position. It counts the enum upwards,
// so the enumerators must be consecutive, in display order, with End last. With two soft rewards,
// none in hard currency and one ticket, index 2 of soft currency moves on to index 0 of tickets.
void FishingGameRewardsScreen::SelectReward()
{
    // End has a count of 0, so without the explicit test the loop would step past the last
    // enumerator.
    while (_currentRewardType != ERewardType::End && _currentRewardIndex >= CountOf(_currentRewardType))
    {
        _currentRewardIndex = 0;
        _currentRewardType = static_cast<ERewardType>(static_cast<int>(_currentRewardType) + 1);
    }
}

void FishingGameRewardsScreen::OnOpen()
{
    Setup();
}

// Fades in the dark overlay and the halo together, and only then shows the first reward. The halo
// belongs to rewards, so it stays out when there is nothing to show but the end panel.
void FishingGameRewardsScreen::PlayShowAnimation()
{
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::UI::Graphic* overlay = _overlayImage.Get())
    {
        overlay->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        overlay->GetGameObject().SetActive(true);
        _motion.Append(Platform::UI::DoFade(*overlay, kOverlayAlpha, kFadeDuration));
    }
    if (_currentRewardType != ERewardType::End)
    {
        if (Platform::UI::Graphic* halo = _haloImage.Get())
        {
            halo->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            halo->GetGameObject().SetActive(true);
            _motion.Join(Platform::UI::DoFade(*halo, kHaloAlpha, kFadeDuration));
        }
    }
    _motion.AppendCallback([this]() { ShowCurrentReward(); });
}

// Entry point of each step, reached from the opening fade and from NextReward. The counters are
// held back before anything is shown, so no coin can fly to a counter that already includes it.
void FishingGameRewardsScreen::ShowCurrentReward()
{
    HoldBackCounters();
    switch (_currentRewardType)
    {
        case ERewardType::SoftCurrency:
        case ERewardType::HardCurrency:
        case ERewardType::SpinWheelTickets:
            ShowCurrencyReward();
            break;
        case ERewardType::SpecialFish:
            ShowSpecialFish();
            break;
        case ERewardType::Chest:
            ShowChest();
            break;
        case ERewardType::End:
            ShowEnd();
            break;
    }
}

void FishingGameRewardsScreen::SetRewardText(const std::string& text, Platform::Render::Color color)
{
    Screens::Store::RewardLook::PaintText(_rewardText.Get(), _rewardTextPanelStroke.Get(), text, color);
}

// Common reveal for all reward kinds: the panel appears, the picture spins up from nothing, then
// the text panel follows. Callers go on appending to the returned sequence, which they rely on
// being the same one as _motion, so that killing _motion stops their steps too. The picture and
// text must be set before the call.
Platform::Tween::Sequence FishingGameRewardsScreen::ShowRewardPanel(float takeButtonY)
{
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        if (auto* rect = dynamic_cast<Platform::RectTransform*>(&take->GetTransform()))
        {
            rect->SetAnchoredPosition({0.0f, takeButtonY});
        }
        // TakeReward and an advert press both leave the button disabled, so it has to be enabled
        // again for each reward.
        take->SetInteractable(true);
    }
    SetActive(_rewardPanel, true);
    if (Audio* sounds = Sounds())
    {
        sounds->PlaySpecialRewardSound();
    }
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::UI::Image* picture = _rewardPicture.Get())
    {
        Platform::Transform& transform = picture->GetTransform();
        _motion.Append(ScaleTo(transform, 1.0f, kSpinDuration));
        _motion.Join(Tw::DoRotate(transform, kSpinDegrees, kSpinDuration, Tw::ERotateMode::Beyond360));
        // CleanReward left the picture black at scale 0, so it grows as a dark shape and gains its
        // colours on the way.
        _motion.Join(Platform::UI::DoColor(*picture, Platform::Render::Color::White(), 0.8).SetEase(Tw::EEase::Linear));
    }
    _motion.AppendCallback([this]() { SetActive(_rewardTextPanel, true); });
    return _motion;
}

// Adds the take button as the last step, growing from the scale of 0 set by CleanReward. Because
// it is inactive until then, the player cannot take a reward before its reveal is over.
void FishingGameRewardsScreen::AppendTakeButton(Platform::Tween::Sequence& sequence)
{
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        sequence.AppendCallback([this]() { SetActive(_takeRewardButton, true); });
        sequence.Append(ScaleTo(take->GetTransform(), 1.0f, 0.2));
    }
}

// Shows all rewards of one currency kind as a single running total. The text begins at zero, and
// each reward adds one pulse in which the quantity and the sum go up. For amounts of 100 and 50 it
// reads x1 with 100, then x2 with 150.
void FishingGameRewardsScreen::ShowCurrencyReward()
{
    const CurrencyKind kind = Kind(_currentRewardType);
    if (Platform::UI::Image* picture = _rewardPicture.Get())
    {
        picture->SetSprite(kind.sprite);
    }
    SetRewardText(Format(kind.currency, 0.0), DarkOf(kind.currency));
    if (Platform::UI::Label* quantity = _quantityText.Get())
    {
        quantity->SetText("x0");
    }
    if (Platform::UI::LocalizedText* label = _watchVideoText.Get())
    {
        // The label gets a whole number, so a multiplier of 2.0 is written as 2 and not with
        // decimals.
        label->SetParameter("MULTIPLIER", std::to_string(static_cast<long long>(std::lround(kind.multiplier))));
    }
    // Remembered in a member because the counting callbacks, TakeReward and RewardedAdCallback all
    // run later and need to know which currency is on show.
    _currentCurrency = kind.currency;
    if (Screens::Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        const Economy::CurrencyModel* model = ModelOf(kind.currency);
        watch->OfferRewardedAd(
            "fishingGame_" + (model != nullptr ? model->Key() : std::string()),
            [this](bool rewarded) { RewardedAdCallback(rewarded); });
    }
    Tw::Sequence sequence = ShowRewardPanel(550.0f);
    // The total must start at 0 for this kind, since the callbacks below add to it one reward at a
    // time.
    _currentCurrencyValue = 0.0;
    sequence.AppendCallback([this]() { SetActive(_quantityText, true); });
    // The callbacks run after _currentRewardIndex has been moved to the end of the list, so type,
    // amount and index are captured by value here.
    const ERewardType type = _currentRewardType;
    const size_t count = CountOf(type);
    for (size_t i = _currentRewardIndex; i < count; ++i)
    {
        const double amount = AmountOf(type, i);
        sequence.AppendCallback([this, type, amount, i]() {
            _currentCurrencyValue += amount;
            if (type == ERewardType::HardCurrency)
            {
                _totalHardCurrencyEarned += amount;
            }
            if (Platform::UI::Label* quantity = _quantityText.Get())
            {
                quantity->SetText("x" + std::to_string(i + 1));
            }
        });
        if (Platform::RectTransform* panel = _rewardTextPanel.Get())
        {
            // Each reward takes one pulse up and one down: 0.05 twice, so 0.1 for soft currency,
            // and 0.2 for the other kinds. The new sum is painted at the peak between the two.
            sequence.Append(ScaleTo(*panel, 1.1f, kind.pulse).SetEase(Tw::EEase::OutFlash));
            sequence.AppendCallback([this]() {
                SetRewardText(Format(_currentCurrency.Get(), _currentCurrencyValue), DarkOf(_currentCurrency.Get()));
            });
            sequence.Append(ScaleTo(*panel, 1.0f, kind.pulse).SetEase(Tw::EEase::InOutFlash));
        }
    }
    // The whole kind is on show at once; the next step moves to the next kind.
    _currentRewardIndex = count;
    // The advert offer appears first and the take button follows after REWARD_BUTTON_DELAY, once
    // the total has finished counting, so an advert always multiplies the full amount.
    if (Screens::Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        sequence.AppendCallback([this]() { SetActive(_watchVideoButton, true); });
        sequence.Append(ScaleTo(watch->GetTransform(), 1.0f, 0.2));
    }
    sequence.AppendInterval(REWARD_BUTTON_DELAY);
    AppendTakeButton(sequence);
}

// Shows one fish with its picture and name. If the trip exchanged it for currency, the fish then
// shrinks upwards and the amount paid appears with a randomly picked phrase. The index must be
// valid, which SelectReward ensures.
void FishingGameRewardsScreen::ShowSpecialFish()
{
    Game::SpecialFishByRarityRewardController* fish = _specialFishRewardControllers[_currentRewardIndex];
    Game::SpecialFishModel& picked = fish->PickedFish();
    if (Platform::UI::Image* picture = _rewardPicture.Get())
    {
        picture->SetSprite(picked.Key() + "Icon_Large");
    }
    SetRewardText(Platform::Engine::Current().GetLocalisation().Translate(picked.NameTerm()), GenericColor);
    _soldShowing = false;
    // A kept fish leaves this at 0, and TakeReward then moves on without coins or delay.
    _currentCurrencyValue = 0.0;
    if (fish->AlternativeRewardTaken())
    {
        if (auto* alternative = dynamic_cast<Economy::CurrencyRewardController*>(fish->AlternativeRewardController()))
        {
            _soldShowing = true;
            _currentCurrency = alternative->Currency();
            _currentCurrencyValue = alternative->Reward().CurrencyValue();
            if (alternative->Currency() != nullptr && alternative->Currency() == _hardCurrency.Get())
            {
                // The hard currency from a sold fish joins the total that ShowEnd reports, just
                // like that from plain rewards and chests.
                _totalHardCurrencyEarned += _currentCurrencyValue;
            }
            if (Platform::UI::Label* text = _alternativeRewardText.Get())
            {
                text->SetText("+" + Format(alternative->Currency(), _currentCurrencyValue));
                text->SetColor(DarkOf(alternative->Currency()));
            }
            if (Platform::UI::Graphic* stroke = _alternativeRewardPanelStroke.Get())
            {
                stroke->SetColor(DarkOf(alternative->Currency()));
            }
            if (Platform::UI::LocalizedText* owned = _specialFishOwnedText.Get())
            {
                // The number completes a translation key: 2 gives SpecialFishSold_2. Each phrase
                // up to kSoldPhrases therefore needs its own translated entry.
                const int phrase = Framework::RandomHelper::Range(1, kSoldPhrases + 1);
                owned->SetParameter(
                    "SPECIAL_FISH_SOLD",
                    Platform::Engine::Current().GetLocalisation().Translate(
                        "SpecialFishSold_" + std::to_string(phrase)));
            }
        }
        else
        {
            Framework::Log::Warn(
                "FishingGameRewardsScreen", "A sold special fish paid no currency; nothing is shown for it");
        }
    }
    Tw::Sequence sequence = ShowRewardPanel(450.0f);
    if (_soldShowing)
    {
        if (Platform::RectTransform* panel = _rewardPanel.Get())
        {
            // Makes room by moving the panel to y 500 at half size. CleanReward puts back position
            // and scale, otherwise the next reward would appear small and too high.
            sequence.Append(Tw::DoAnchorPosY(*panel, 500.0f, 0.2));
            sequence.Join(ScaleTo(*panel, 0.5f, 0.2));
        }
        sequence.AppendCallback([this]() {
            SetActive(_alternativeRewardPanel, true);
            SetActive(_specialFishOwnedText, true);
        });
    }
    AppendTakeButton(sequence);
}

// Prepares the prize's picture and text while their panel is still hidden, then plays the chest.
// The reveal is driven by events: the landing makes the chest tappable, and the end of the opening
// shows the panel and the take button.
void FishingGameRewardsScreen::ShowChest()
{
    Framework::RandomRewardController* chest = _chestRewardControllers[_currentRewardIndex];
    if (Platform::UI::Button* trigger = _chestTrigger.Get())
    {
        trigger->SetInteractable(false);
    }
    SetActive(_chestAnimation, true);
    // Tells TakeReward to send the chest away and wait for it before going on.
    _chestShowing = true;
    _currentCurrencyValue = 0.0;
    Framework::RandomRewardChances* picked = chest->PickedReward();
    Framework::IRewardController* paid = picked != nullptr ? picked->RewardController() : nullptr;
    if (auto* jump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(paid))
    {
        _currentCurrency = _softCurrency.Get();
        _currentCurrencyValue = jump->RewardValue();
    }
    else if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(paid))
    {
        _currentCurrency = currency->Currency();
        _currentCurrencyValue = currency->CurrencyValue();
        if (currency->Currency() != nullptr && currency->Currency() == _hardCurrency.Get())
        {
            _totalHardCurrencyEarned += _currentCurrencyValue;
        }
    }
    const Economy::CurrencyModel* model = ModelOf(_currentCurrency.Get());
    if (Platform::UI::Image* picture = _rewardPicture.Get())
    {
        // Prefers the large icon, then the normal icon built from the view key if the large one is
        // not among the resources. Without a currency model the coin picture is used.
        std::string icon = model != nullptr ? model->LargeIconAddress() : std::string("CoinsIcon");
        if (model != nullptr && !Platform::Engine::Current().GetResources().Exists(icon))
        {
            icon = model->ViewKey() + "Icon";
        }
        picture->SetSprite(icon);
    }
    SetRewardText("+" + Format(_currentCurrency.Get(), _currentCurrencyValue), DarkOf(_currentCurrency.Get()));
    ChestAnimation* animation = _chestAnimation.Get();
    if (animation == nullptr)
    {
        ShowRewardPanel(200.0f);
        return;
    }
    // Subscribed before StartAnimation, because a chest without a rect raises the landing event
    // inside that call.
    _chestEvent = animation->OnDropEnd().Subscribe([this]() {
        ChestAnimation* dropped = _chestAnimation.Get();
        if (Platform::UI::Button* trigger = _chestTrigger.Get())
        {
            trigger->SetInteractable(true);
        }
        if (dropped == nullptr)
        {
            return;
        }
        // One member holds the subscription for the current stage, so waiting for the opening
        // replaces waiting for the landing. It is in place before the player's tap can be handled.
        _chestEvent = dropped->OnOpeningEnd().Subscribe([this]() {
            _chestEvent = {};
            Tw::Sequence sequence = ShowRewardPanel(200.0f);
            AppendTakeButton(sequence);
        });
    });
    animation->StartAnimation();
}

// Answers a tap on the chest. The trigger is interactable only between landing and the first tap,
// which is exactly when the chest is in state 1.
void FishingGameRewardsScreen::OpenChest()
{
    Platform::UI::Button* trigger = _chestTrigger.Get();
    ChestAnimation* animation = _chestAnimation.Get();
    if (trigger == nullptr || !trigger->Interactable() || animation == nullptr)
    {
        return;
    }
    // Disabled before advancing: a second tap during the opening would find state 2 and report the
    // chest as opened too early.
    trigger->SetInteractable(false);
    animation->NextAnimation();
}

// Switches both ways of leaving a reward together, so neither can be used while the other is being
// handled.
void FishingGameRewardsScreen::EnableButtons(bool enabled)
{
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        take->SetInteractable(enabled);
    }
    if (Screens::Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->SetEnabled(enabled);
    }
}

// Sends coins from the given object to the counter of the currency. Nothing flies for an amount of
// zero or less, without a starting object, or if no counter is found. It only concerns the
// display; no currency is paid here.
void FishingGameRewardsScreen::FlyCoins(
    const Economy::CurrencyController* currency, double amount, const Platform::GameObject* from)
{
    if (amount <= 0.0 || from == nullptr)
    {
        return;
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
    {
        counter->CurrencyExplossion(amount, Screens::Store::UiWorldPosition(*from));
    }
}

// Accepts the shown reward and moves on. No balance changes here, as the trip has already paid.
// Chests leave the screen first, shown amounts fly to their counter and a pause follows, and a
// kept fish goes directly to the next reward.
void FishingGameRewardsScreen::TakeReward()
{
    Platform::UI::Button* take = _takeRewardButton.Get();
    // The button's own state guards against repeated calls: the first one disables it below and
    // ShowRewardPanel enables it for the next reward.
    if (take == nullptr || !take->Interactable() || _currentRewardType == ERewardType::End)
    {
        return;
    }
    EnableButtons(false);
    if (_chestShowing)
    {
        FlyCoins(
            _currentCurrency.Get(), _currentCurrencyValue, _rewardPanel ? &_rewardPanel->GetGameObject() : nullptr);
        _currentCurrencyValue = 0.0;
        SetActive(_rewardPanel, false);
        SetActive(_takeRewardButton, false);
        ChestAnimation* animation = _chestAnimation.Get();
        if (animation == nullptr)
        {
            _chestShowing = false;
            NextReward(false);
            return;
        }
        // Subscribed before LastAnimation, which can raise the event within the call when the
        // chest has no rect.
        _chestEvent = animation->OnGoAwayEnd().Subscribe([this]() {
            _chestEvent = {};
            // Cleared, and the chest hidden, before NextReward: that call shows the next reward at
            // once, and if it is another chest, ShowChest switches both on again.
            _chestShowing = false;
            SetActive(_chestAnimation, false);
            NextReward(false);
        });
        animation->LastAnimation();
        return;
    }
    if (_currentCurrencyValue > 0.0)
    {
        // The coins leave from where the amount is written: the alternative panel for a sold fish,
        // the reward panel otherwise.
        const Platform::GameObject* from = _soldShowing && _alternativeRewardPanel
            ? &_alternativeRewardPanel->GetGameObject()
            : (_rewardPanel ? &_rewardPanel->GetGameObject() : nullptr);
        FlyCoins(_currentCurrency.Get(), _currentCurrencyValue, from);
        _currentCurrencyValue = 0.0;
        // The delay leaves time for the coins to fly before the next reward appears.
        NextReward(true);
        return;
    }
    NextReward(false);
}

// Handles the advert's result. Without a reward both buttons come back and the same offer stays on
// show. With one, the extra is paid and saved, the whole multiplied sum flies to the counter, and
// the screen moves on.
void FishingGameRewardsScreen::RewardedAdCallback(bool rewarded)
{
    if (!rewarded)
    {
        EnableButtons(true);
        return;
    }
    const bool currencyKind = _currentRewardType == ERewardType::SoftCurrency
        || _currentRewardType == ERewardType::HardCurrency || _currentRewardType == ERewardType::SpinWheelTickets;
    Economy::CurrencyController* currency = _currentCurrency.Get();
    // The amount on show is cleared once paid, so a second answer of one offer pays nothing.
    if (currencyKind && currency != nullptr && _currentCurrencyValue > 0.0)
    {
        // The trip already paid the base amount, so only the difference is added: 200 on show with
        // a multiplier of 3 gives 400 extra, and 600 fly to the counter.
        const double extra = _currentCurrencyValue * (Kind(_currentRewardType).multiplier - 1.0);
        if (extra > 0.0)
        {
            currency->Add(extra);
            // Saved at once because the player has just watched an advert for it. If saving fails
            // the amount stays added and the flow goes on; only the log tells.
            if (!currency->RequestSave(Economy::ESaveTiming::Now))
            {
                Framework::Log::Error("FishingGameRewardsScreen", "The advert's extra could not be saved at once");
            }
        }
        _currentCurrencyValue += extra;
        if (_currentRewardType == ERewardType::HardCurrency)
        {
            _totalHardCurrencyEarned += extra;
        }
        FlyCoins(currency, _currentCurrencyValue, _rewardPicture ? &_rewardPicture->GetGameObject() : nullptr);
        _currentCurrencyValue = 0.0;
    }
    NextReward(true);
}

// Hides every part of a reward and puts back the starting values the reveal tweens grow from. It
// does not touch the chest, which TakeReward hides itself, nor the amount and currency on show.
void FishingGameRewardsScreen::CleanReward()
{
    SetActive(_rewardPanel, false);
    SetActive(_quantityText, false);
    SetActive(_alternativeRewardPanel, false);
    SetActive(_specialFishOwnedText, false);
    SetActive(_watchVideoButton, false);
    SetActive(_takeRewardButton, false);
    SetActive(_rewardTextPanel, false);
    _soldShowing = false;
    if (Platform::RectTransform* panel = _rewardPanel.Get())
    {
        panel->SetLocalScale({1.0f, 1.0f, 1.0f});
        panel->SetAnchoredPosition({0.0f, 120.0f});
    }
    if (Platform::UI::Image* picture = _rewardPicture.Get())
    {
        picture->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        picture->GetTransform().SetLocalRotation(0.0f);
        if (auto* rect = dynamic_cast<Platform::RectTransform*>(&picture->GetTransform()))
        {
            rect->SetAnchoredPosition({0.0f, 90.0f});
        }
        picture->SetColor(Platform::Render::Color::FromBytes(0, 0, 0));
    }
    if (Screens::Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        take->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    }
}

// Leaves the current reward and shows the next one, at once or after kNextRewardDelay. A currency
// kind has already set the index to its count, so the increment goes one further; SelectReward
// treats that as used up and starts the next kind at 0.
void FishingGameRewardsScreen::NextReward(bool delayed)
{
    // Killed before the cleanup, or steps still queued in the old reveal could switch on parts
    // that have just been hidden.
    _motion.Kill();
    CleanReward();
    _currentRewardIndex++;
    SelectReward();
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    // At most one delayed step may be waiting; a leftover one would show the same reward twice.
    scheduler.Cancel(_next);
    if (!delayed)
    {
        ShowCurrentReward();
        return;
    }
    _next = scheduler.Delay(
        kNextRewardDelay, [this]() { ShowCurrentReward(); }, &GetGameObject());
}

// Closes the run: reports the hard currency gained, brings in the character and the end panel,
// then unlocks closing. The flag keeps the report to one per opening, even if this step is reached
// again.
void FishingGameRewardsScreen::ShowEnd()
{
    if (_endShown)
    {
        return;
    }
    _endShown = true;
    SetActive(_haloImage, false);
    // The total covers plain hard currency rewards, sold fish, chests and advert extras. With none
    // of these the event is not raised.
    if (_totalHardCurrencyEarned > 0.0)
    {
        Economy::CurrencyController* hard = _hardCurrency.Get();
        s_onHardCurrencyRewardsTake.Raise(hard != nullptr ? hard->Model() : nullptr, _totalHardCurrencyEarned);
    }
    SetActive(_endPanel, true);
    SetActive(_characterImage, true);
    SetActive(_closeTrigger, true);
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::RectTransform* character = _characterImage.Get())
    {
        // Starts the character one full height below its anchor, so a picture 900 high rises from
        // -900 to the resting height.
        character->SetAnchoredPosition({character->AnchoredPosition().x, -character->SizeDelta().y});
        _motion.Append(Tw::DoAnchorPosY(*character, kCharacterRestY, 0.2).SetEase(Tw::EEase::OutBack));
    }
    if (Platform::RectTransform* panel = _endPanel.Get())
    {
        panel->SetLocalScale({0.0f, 0.0f, 1.0f});
        _motion.Append(ScaleTo(*panel, 1.0f, 0.2).SetEase(Tw::EEase::OutBack));
    }
    _motion.AppendCallback([this]() {
        if (Platform::UI::Button* close = _closeTrigger.Get())
        {
            // Only after the whole entrance, so the player cannot close the screen while the panel
            // is still growing.
            close->SetInteractable(true);
        }
    });
}

// True only once ShowEnd has finished: Setup disables the trigger, and the end of that animation
// enables it.
bool FishingGameRewardsScreen::CanClose() const
{
    const Platform::UI::Button* close = _closeTrigger.Get();
    return close != nullptr && close->Interactable() && close->GetGameObject().ActiveInHierarchy();
}

// Requests a save of all three currencies, plays the end panel and character out one after the
// other, and then leaves for the back scene if one is set.
void FishingGameRewardsScreen::PlayHideAnimation(std::function<void()> done)
{
    if (Audio* sounds = Sounds())
    {
        sounds->PlayCloseButtonSound();
    }
    // What the player was shown is on disk before the scene goes.
    for (const auto& currency : {_softCurrency, _hardCurrency, _spinWheelTickets})
    {
        if (const Economy::CurrencyController* alive = currency.Get())
        {
            alive->RequestSave(Economy::ESaveTiming::Now);
        }
    }
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::RectTransform* panel = _endPanel.Get())
    {
        _motion.Append(ScaleTo(*panel, 0.0f, 0.1));
    }
    if (Platform::RectTransform* character = _characterImage.Get())
    {
        _motion.Append(Tw::DoAnchorPosY(*character, kCharacterGoneY, 0.2));
    }
    Platform::Ref<Framework::Scene> back = _backScene;
    // The callback owns copies of what it needs and does not use the screen itself. The order
    // matters: done runs first, then the music stops, and the scene change comes last.
    _motion.OnComplete([done = std::move(done), back]() {
        done();
        if (Audio* sounds = Sounds())
        {
            sounds->StopMusic();
        }
        if (Framework::Scene* scene = back.Get())
        {
            Framework::ScenesManager::ChangeScene(*scene);
        }
    });
}

// Drops the subscriptions and the waiting step, whose callbacks all use this object. The engine is
// checked first because the screen may be destroyed when there is no current engine left.
void FishingGameRewardsScreen::OnDestroy()
{
    _chestEvent = {};
    _watchPress = {};
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_next);
    }
}

// --- View ---

void FishingGameRewardsView::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    ReadAsset(fields, "_fishingGameModule", _fishingGameModule);
    fields.Read("_assetKey", _assetKey);
    _economyCanvas.Read(fields, "_economyCanvas");
}

// The controller's events are needed, so the view waits for the module if it is not initialised
// yet. The waiting subscription is dropped once it has fired.
void FishingGameRewardsView::Start()
{
    FishingGameModule* module = _fishingGameModule.Get();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        Subscribe();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize = {};
        Subscribe();
    });
}

// Listens to state changes and reacts to End alone. Each time End is reported, the screen is
// scheduled to open after kShowDelay.
void FishingGameRewardsView::Subscribe()
{
    FishingGameModule* module = _fishingGameModule.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _stateChange = module->Controller()->OnStateChange().Subscribe([this](EState state) {
        if (state != EState::End)
        {
            return;
        }
        Platform::Engine::Current().GetScheduler().Delay(
            kShowDelay,
            [this]() {
                // Counters and screen are looked up when the delay is over, not when it starts, so
                // either may be absent by then and is simply skipped.
                if (Platform::GameObject* counters = _economyCanvas.Get())
                {
                    counters->SetActive(true);
                }
                // The key names the screen to open, so a different one can be chosen in the data
                // without changing this code.
                if (Game::ScreenView* view = Game::ScreenView::Find(_assetKey))
                {
                    view->Show();
                }
            },
            &GetGameObject());
    });
}

// Both callbacks capture this view, so they are released before it goes.
void FishingGameRewardsView::OnDestroy()
{
    _initialize = {};
    _stateChange = {};
}

} // namespace Fishing
