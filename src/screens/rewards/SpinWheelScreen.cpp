/*
 * Runs a prize wheel that is turned by a rewarded advert or by a ticket. Both ways meet in Spin,
 * which locks the controls and waits, then TakePrize takes the reward and starts the wheel's
 * tween, and Land plays the prize's effect and unlocks the controls. _isSpinning guards that whole
 * path, and _turnReward holds the reward from TakePrize until Land. The prize is thus settled
 * before the wheel moves, and the animation only reveals it. Frame updates are requested only
 * while a countdown or a turn needs them.
 */
#include "screens/rewards/SpinWheelScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/TimeJumpReward.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/rewards/FrameworkRewards.h"
#include "framework/timers/TimeHelper.h"
#include "framework/timers/Timer.h"
#include "game/missions/GameMissionConditions.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/widgets/LinkToStore.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/IRenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiDrawContext.h"
#include "screens/menu/MenuView.h"
#include "screens/shop/NoSpinWheelTicketsScreen.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoButton.h"
#include "screens/store/WatchVideoRewardedWidget.h"
#include "services/audio/GameAudioController.h"
#include "toolkit/buttons/StyledButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Screens::Rewards {

namespace {
constexpr std::string_view kLogClass = "SpinWheel";

// Leaves the target as it was when the key is missing or the asset cannot be read.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

// Brings an angle into the range from 0 up to but not including 360: 725 gives 5 and -90 gives
// 270.
float Wrap360(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
    {
        wrapped += 360.0f;
    }
    // fmod of a value just below a multiple of 360 can round up to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Null means either no module or an allowance whose reward is not a random one; Setup logs both
// the same way.
Framework::RandomReward* Prizes(const Engagement::RewardedActions::TimerActionRewardedModule* module)
{
    return module != nullptr ? dynamic_cast<Framework::RandomReward*>(module->Settings().Reward()) : nullptr;
}

Services::Audio::GameAudioController* Audio()
{
    return Services::Audio::GameAudioController::Instance();
}
} // namespace

void WheelFace::Draw(Platform::UI::UiDrawContext& context, const Platform::Render::RectF& rect, float alpha)
{
    Platform::Render::IRenderDevice* device = context.Device();
    Platform::Render::SpriteCache* sprites = context.Sprites();
    if (device == nullptr || sprites == nullptr || rect.IsEmpty() || _sprite.empty())
    {
        return;
    }
    const Platform::Render::Sprite* sprite = sprites->Find(_sprite);
    if (sprite == nullptr || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f)
    {
        return;
    }
    // The texture is asked for at the larger of the two scales, so neither side falls short. A 100
    // by 50 sprite in a 200 by 200 rectangle gives 2 and 4, and 4 is used.
    const Platform::Render::SpriteTexture texture =
        sprites->Texture(*device, _sprite, std::max(rect.w / sprite->size.x, rect.h / sprite->size.y));
    if (!texture)
    {
        return;
    }
    Platform::Render::Quad quad;
    quad.texture = texture.id;
    quad.dst = rect;
    Platform::Render::Color color = Color();
    color.a *= alpha;
    quad.color = color;
    // The device turns clockwise on screen; the scene's angles turn the other way.
    float degrees = GetGameObject().GetTransform().LocalRotation();
    // The idle loop is added only to the drawn angle. The transform keeps its own rotation, which
    // the sector layout and the landing tween read.
    if (_looping)
    {
        degrees += LoopAngle(Framework::TimeHelper::RealtimeSinceStartup() - _loopStart);
    }
    quad.rotation = -degrees;
    device->DrawQuad(quad);
}

void WheelFace::SetLooping(bool looping)
{
    // Setting the same state again must not restart the loop's clock, or the face would jump back
    // to the start of its turn.
    if (looping == _looping)
    {
        return;
    }
    _looping = looping;
    _loopStart = Framework::TimeHelper::RealtimeSinceStartup();
}

float WheelFace::LoopAngle(double seconds)
{
    // Written as a negated comparison so that a NaN time also gives 0.
    if (!(seconds > 0.0))
    {
        return 0.0f;
    }
    // Each period of kLoopLength starts with a turn lasting kLoopTurn and rests for what remains.
    // The turn covers 1080 degrees, three whole rounds, so going from its end to the resting angle
    // of 0 does not show.
    const double phase = std::fmod(seconds, kLoopLength);
    if (phase >= kLoopTurn)
    {
        return 0.0f;
    }
    return 1080.0f
        * Platform::Tween::Evaluate(
               Platform::Tween::EEase::OutQuad, static_cast<float>(phase), static_cast<float>(kLoopTurn));
}

void WheelFace::Deserialize(const Platform::FieldReader& fields)
{
    Platform::UI::Graphic::Deserialize(fields);
    fields.Read("sprite", _sprite);
}

// Picks the label by the reward's concrete type. A reward of neither kind, or null, leaves the
// sector's text and icon untouched.
void SpinWheelSector::Setup(const Framework::IReward* reward)
{
    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(reward))
    {
        const Economy::CurrencyController* controller = currency->Currency();
        if (const Economy::CurrencyModel* model = controller != nullptr ? controller->Model() : nullptr)
        {
            Show(*model, currency->CurrencyValue());
        }
        return;
    }
    if (const auto* timeJump = dynamic_cast<const Economy::Generators::TimeJumpReward*>(reward))
    {
        // A time jump is shown as an amount of the generators' collect currency, so it needs that
        // currency's model for the icon and the number format. If any link of the chain is
        // missing, the sector stays as it was.
        const Economy::Generators::GeneratorsModule* generators = timeJump->GetGeneratorsModule();
        const Economy::CurrencyController* collect = generators != nullptr ? generators->CollectCurrency() : nullptr;
        if (const Economy::CurrencyModel* model = collect != nullptr ? collect->Model() : nullptr)
        {
            Show(*model, timeJump->GetReward());
        }
    }
}

void SpinWheelSector::Show(const Economy::CurrencyModel& model, double value)
{
    if (Platform::UI::Label* text = _text.Get())
    {
        text->SetText(model.FormatCurrency(value));
    }
    if (Platform::UI::Image* icon = _icon.Get())
    {
        icon->SetSprite(model.Icon());
    }
}

void SpinWheelSector::Deserialize(const Platform::FieldReader& fields)
{
    _text.Read(fields, "_text");
    _icon.Read(fields, "_icon");
}

SpinWheelScreen::SpinWheelScreen() = default;

SpinWheelScreen::~SpinWheelScreen() = default;

// The sector's place on the wheel less the wheel's rotation, wrapped. With 45-degree sectors,
// index 2 lies at 90; once the wheel stands at 90 it lies at 0, and index 0 lies at 270.
float SpinWheelScreen::SectorAngle(int index, float sectorDegrees, float wheelDegrees)
{
    return Wrap360(static_cast<float>(index) * sectorDegrees - wheelDegrees);
}

// The rotation that brings the picked sector to angle 0, plus the extra turns. This relies on
// kStepDegrees matching the _sectorAngle used for placement and on kExtraTurnsDegrees being whole
// rounds.
float SpinWheelScreen::LandingAngle(int pickedIndex)
{
    return static_cast<float>(pickedIndex) * kStepDegrees + kExtraTurnsDegrees;
}

Engagement::RewardedActions::TimerActionRewardedController* SpinWheelScreen::Allowance() const
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    return module != nullptr ? module->Controller() : nullptr;
}

Economy::CurrencyController* SpinWheelScreen::Tickets() const
{
    const Economy::EconomyModule* economy = _economyModule.Get();
    return economy != nullptr ? economy->GetCurrency(_ticketsCurrency) : nullptr;
}

// Setup runs on the first open only, while the button and ticket subscriptions are made on each
// open. The advert is offered last, when the texts and sectors are ready.
void SpinWheelScreen::OnOpen()
{
    if (!_setUp)
    {
        _setUp = true;
        Setup();
    }
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        _watchPressed = watch->OnPress().Subscribe([this]() { WatchVideoPressed(); });
    }
    // Tickets bought from the out-of-tickets offer over the wheel count at once.
    _ticketsBought = Shop::NoSpinWheelTicketsScreen::OnPurchase().Subscribe(
        [this](const Economy::CurrencyModel*, int) { SetTicketsValue(); });
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    if (allowance != nullptr && allowance->CanTakeReward())
    {
        OfferAdvert();
    }
}

void SpinWheelScreen::Setup()
{
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->Setup(Game::IAdView::Current());
    }
    // Eight sectors give 45 degrees each. The fallback avoids dividing by zero when the scene
    // lists none.
    _sectorAngle = _sectors.empty() ? kStepDegrees : 360.0f / static_cast<float>(_sectors.size());
    if (Framework::RandomReward* prizes = Prizes(_spinWheelModule.Get()))
    {
        const auto& entries = prizes->RewardsChances();
        if (entries.size() != _sectors.size())
        {
            Framework::Log::Error(
                kLogClass, "The wheel has {0} sectors for {1} prizes", _sectors.size(), entries.size());
        }
        // Entry i belongs to sector i, and Land later uses the picked entry's index to find its
        // sector, so both lists must keep the same order. When their lengths differ, only the
        // shared part is filled.
        for (size_t i = 0; i < entries.size() && i < _sectors.size(); ++i)
        {
            if (SpinWheelSector* sector = _sectors[i].Get())
            {
                sector->Setup(entries[i]->Reward());
            }
        }
    }
    else
    {
        Framework::Log::Error(kLogClass, "The spin wheel's allowance does not give a random prize");
    }
    if (Platform::Transform* wheel = _wheel.Get())
    {
        // The wheel is set to 0 before PlaceSectors, which reads this rotation to lay out the
        // labels.
        wheel->SetLocalRotation(0.0f);
    }
    PlaceSectors();
    if (Platform::UI::LocalizedText* spins = _spinsQuantityText.Get())
    {
        const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
        spins->SetParameter("SPINS_TOTAL", std::to_string(allowance != nullptr ? allowance->TotalRewards() : 0));
    }
    SetSpinValues();
    SetTicketsValue();
    if (Platform::UI::LocalizedText* countdown = _spinsCooldownText.Get())
    {
        // Needed even after SetSpinValues: SetCooldownActive returns early when the state has not
        // changed, so a countdown that starts out inactive would keep whatever visibility the
        // scene gave it.
        countdown->GetGameObject().SetActive(_cooldownActive);
    }
    if (Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance())
    {
        _spinAdded = allowance->OnTimerRefresh().Subscribe([this]() { OnSpinAdded(); });
    }
}

// The countdown runs while the allowance is below its total: 2 of 3 spins shows it, 3 of 3 hides
// it. Without an allowance the count is 0 and the countdown stays off.
void SpinWheelScreen::SetSpinValues()
{
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    const int left = allowance != nullptr ? allowance->RewardsLeft() : 0;
    if (Platform::UI::LocalizedText* spins = _spinsQuantityText.Get())
    {
        spins->SetParameter("SPINS_CURRENT", std::to_string(left));
    }
    SetCooldownActive(allowance != nullptr && left < allowance->TotalRewards());
}

void SpinWheelScreen::SetTicketsValue()
{
    Platform::UI::LocalizedText* text = _ticketsText.Get();
    const Economy::CurrencyController* tickets = Tickets();
    if (text != nullptr && tickets != nullptr)
    {
        // A negative value is shown as 0.
        text->SetParameter(
            "TICKETS", Framework::BigNumbersHelper::FormatNumber(std::max(0.0, tickets->FrameCurrencyValue()), "F0"));
    }
}

void SpinWheelScreen::SetCooldownActive(bool active)
{
    if (active == _cooldownActive)
    {
        return;
    }
    _cooldownActive = active;
    if (active)
    {
        // The time is written before the text is shown, so an old value does not appear first.
        RefreshCountdown();
    }
    if (Platform::UI::LocalizedText* countdown = _spinsCooldownText.Get())
    {
        countdown->GetGameObject().SetActive(active);
    }
    // A turn also needs frame updates, so the end of the cooldown must not stop them mid-spin.
    SetUpdating(active || _isSpinning);
}

void SpinWheelScreen::RefreshCountdown()
{
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    Platform::UI::LocalizedText* countdown = _spinsCooldownText.Get();
    if (allowance == nullptr || countdown == nullptr)
    {
        return;
    }
    const Framework::Timer* timer = allowance->RefreshTimer();
    // A missing timer or one already past its end shows as zero time left.
    const double left = timer != nullptr ? std::max(0.0, timer->TimeLeft()) : 0.0;
    countdown->SetParameter("COOLDOWN_TIMELEFT", Framework::BigNumbersHelper::FormatAsTime(left, true));
}

void SpinWheelScreen::PlaceSectors()
{
    // Without a wheel the sectors are laid out as if it stood at 0.
    const Platform::Transform* wheel = _wheel.Get();
    const float wheelDegrees = wheel != nullptr ? wheel->LocalRotation() : 0.0f;
    for (size_t i = 0; i < _sectors.size(); ++i)
    {
        SpinWheelSector* sector = _sectors[i].Get();
        auto* rect = sector != nullptr ? dynamic_cast<Platform::RectTransform*>(&sector->GetGameObject().GetTransform())
                                       : nullptr;
        if (rect == nullptr)
        {
            continue;
        }
        // The labels stay upright and ride round the wheel's centre with it.
        const float radians =
            SectorAngle(static_cast<int>(i), _sectorAngle, wheelDegrees) * std::numbers::pi_v<float> / 180.0f;
        // Sine goes to x and cosine to y, so angle 0 is (0, radius) and angle 90 is (radius, 0).
        rect->SetAnchoredPosition({_sectorRadius * std::sin(radians), _sectorRadius * std::cos(radians)});
    }
}

void SpinWheelScreen::OnUpdate()
{
    if (_cooldownActive)
    {
        RefreshCountdown();
    }
    // The tween changes only the wheel's rotation, so the sectors have to be moved after it on
    // each update of a turn.
    if (_isSpinning)
    {
        PlaceSectors();
    }
}

void SpinWheelScreen::OfferAdvert()
{
    Store::WatchVideoButton* watch = _watchVideoButton.Get();
    if (watch == nullptr)
    {
        return;
    }
    // The advert can end after this screen is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Platform::Ref<SpinWheelScreen> self(this);
    watch->OfferRewardedAd(_adKey, [self](bool rewarded) {
        if (SpinWheelScreen* screen = self.Get())
        {
            screen->AdEndCallback(rewarded);
        }
    });
}

// Runs on each refresh of the allowance's timer. The texts are updated even while the screen is
// hidden, but the advert is offered only when it is visible.
void SpinWheelScreen::OnSpinAdded()
{
    SetSpinValues();
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    // The count came back from none: the advert is on offer again, unless a turn is running.
    if (allowance != nullptr && allowance->RewardsLeft() == 1 && !_isSpinning && IsVisible())
    {
        OfferAdvert();
    }
}

void SpinWheelScreen::SetShopLinksEnabled(bool enabled)
{
    // The shop would take the wheel away mid-turn: its links, and the HUD's, wait for the turn.
    for (const auto& link : _shopLinks)
    {
        if (Game::LinkToStore* store = link.Get())
        {
            store->SetEnabled(enabled);
        }
    }
    // A copy: a link shown again may start another.
    const std::vector<Game::LinkToStore*> live = Game::LinkToStore::Live();
    for (Game::LinkToStore* store : live)
    {
        store->SetEnabled(enabled);
    }
}

// Locks the ways out and the ticket purchase while the advert plays. AdEndCallback either unlocks
// them or goes on to Spin, which keeps them locked until Land.
void SpinWheelScreen::WatchVideoPressed()
{
    SetShopLinksEnabled(false);
    if (Platform::UI::Button* close = _closeButton.Get())
    {
        close->SetInteractable(false);
    }
    if (Toolkit::StyledButton* purchase = _purchaseButton.Get())
    {
        purchase->SetButtonEnabled(false);
    }
}

// An advert left early only gives the controls back. A rewarded one is checked against the
// allowance again, because the allowance may have changed while it played.
void SpinWheelScreen::AdEndCallback(bool rewarded)
{
    if (!rewarded)
    {
        SetControlsEnabled(true);
        return;
    }
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    if (allowance == nullptr || !allowance->CanTakeReward() || _isSpinning)
    {
        // Nothing left to spend the advert on (a second end of one advert, a spin taken meanwhile).
        SetControlsEnabled(!_isSpinning);
        return;
    }
    s_onSpinWheelAd.Raise();
    Spin(false);
    // The video counted towards the watch-videos reward: its widget tells how far it is.
    const Engagement::RewardedActions::TimerActionRewardedModule* videos = _watchVideoRewardedModule.Get();
    Store::WatchVideoRewardedWidget* widget = _watchVideoRewardedWidget.Get();
    // The widget is shown only while the watch-videos allowance still has rewards left.
    if (widget != nullptr && videos != nullptr && videos->Controller() != nullptr
        && videos->Controller()->RewardsLeft() > 0)
    {
        widget->Show();
    }
}

// Order matters: check, lock the controls, take the ticket, save, then spin. The early return on
// _isSpinning keeps a second press from spending another ticket on the same turn.
void SpinWheelScreen::PurchaseSpin()
{
    if (_isSpinning || !IsVisible())
    {
        return;
    }
    Economy::CurrencyController* tickets = Tickets();
    Game::CurrencyView* display = Game::CurrencyView::Of(tickets);
    // The on-screen counter decides when there is one, otherwise the stored balance does. Either
    // way a null controller is refused below.
    const bool canSpend = display != nullptr ? display->CanSpend(1.0) : tickets != nullptr && tickets->Value() >= 1.0;
    if (tickets == nullptr || !canSpend)
    {
        if (auto* audio = Audio())
        {
            audio->PlayWarningSound();
        }
        // No ticket: the ticket offer, or the shop's tickets where the scene has none.
        if (Shop::NoSpinWheelTicketsScreen::Offer())
        {
            return;
        }
        if (Menu::MenuView* menu = Menu::MenuView::Current())
        {
            menu->ShowShopView(Game::EStoreGroup::SpinWheelTickets);
        }
        return;
    }
    SetControlsEnabled(false);
    tickets->Substract(1.0);
    if (display != nullptr)
    {
        // The counter keeps its own amount, so it is lowered together with the balance.
        display->Substract(1.0);
    }
    // Saved before the spin delay starts, so the spent ticket does not wait for TakePrize to be
    // recorded.
    SaveEconomy();
    SetTicketsValue();
    s_onSpinWheelTicket.Raise();
    Spin(true);
}

// The flag is passed on to the allowance's TakeReward: true for a ticket turn, false for an advert
// turn. _isSpinning is set here, before the delay, so presses made during the wait are refused
// too.
void SpinWheelScreen::Spin(bool notSpinWithAds)
{
    _isSpinning = true;
    SetControlsEnabled(false);
    SetUpdating(true);
    // Clears any sequence left from before, so that only one delayed step is pending at a time.
    _wait.Kill();
    _wait = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _wait.AppendInterval(kSpinDelay).AppendCallback([this, notSpinWithAds]() { TakePrize(notSpinWithAds); });
}

void SpinWheelScreen::TakePrize(bool notSpinWithAds)
{
    Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    // Kept in a member because the picked prize is read through it again in Land, after the tween
    // and the landing delay.
    _turnReward = allowance != nullptr ? allowance->TakeReward(notSpinWithAds, 1.0f) : nullptr;
    // The prize is on disk before the wheel moves: a turn cut short still paid.
    SaveEconomy();
    auto* random = dynamic_cast<Framework::RandomRewardController*>(_turnReward.get());
    const Framework::RandomRewardChances* picked = random != nullptr ? random->PickedReward() : nullptr;
    if (_turnReward != nullptr)
    {
        s_onTakeReward.Raise(*_turnReward);
        Game::GameMissionEvents::RaiseSpinWheelTakeReward(*_turnReward);
    }
    if (auto* audio = Audio())
    {
        audio->PlaySpinWheelSound();
    }
    Platform::Transform* wheel = _wheel.Get();
    if (picked == nullptr || wheel == nullptr)
    {
        Framework::Log::Error(kLogClass, "The turn gave no prize of the wheel");
        // With nothing to animate, the turn still goes through Land, which clears _isSpinning and
        // gives the controls back.
        Land();
        return;
    }
    // Turned through the whole difference from where it stands (0 to 360), two to four turns.
    wheel->SetLocalRotation(Wrap360(wheel->LocalRotation()));
    _turn = Platform::Tween::DoRotate(
                *wheel, LandingAngle(picked->Index()), kSpinDuration, Platform::Tween::ERotateMode::Beyond360)
                .SetEase(Platform::Tween::EEase::OutQuint)
                .OnComplete([this]() {
                    // Places the labels once more at the final angle, since the last frame update
                    // may have come before the tween's last step.
                    PlaceSectors();
                    _wait = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
                    _wait.AppendInterval(kLandDelay).AppendCallback([this]() { Land(); });
                });
    // Read after TakeReward, so the count and the countdown reflect this turn while the wheel is
    // still moving.
    SetSpinValues();
}

// Finishes a turn. The reward was already taken in TakePrize, so this plays the effect on the
// matching currency counter and returns the screen to rest.
void SpinWheelScreen::Land()
{
    auto* random = dynamic_cast<Framework::RandomRewardController*>(_turnReward.get());
    Framework::RandomRewardChances* picked = random != nullptr ? random->PickedReward() : nullptr;
    Framework::IRewardController* prize = picked != nullptr ? picked->RewardController() : nullptr;
    // The index is checked because the prize list may be longer than the sector list. Without a
    // sector the effect starts from the screen's own position.
    const SpinWheelSector* sector =
        picked != nullptr && picked->Index() >= 0 && static_cast<size_t>(picked->Index()) < _sectors.size()
        ? _sectors[static_cast<size_t>(picked->Index())].Get()
        : nullptr;
    const Platform::Vector3 from =
        sector != nullptr ? Store::UiWorldPosition(sector->GetGameObject()) : GetGameObject().GetTransform().Position();
    if (auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(prize))
    {
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency->Currency()))
        {
            counter->CurrencyExplossion(currency->Reward().CurrencyValue(), from);
        }
    }
    else if (auto* timeJump = dynamic_cast<Economy::Generators::TimeJumpRewardController*>(prize))
    {
        Economy::Generators::GeneratorsModule* generators = timeJump->Reward().GetGeneratorsModule();
        if (Game::CurrencyView* counter =
                Game::CurrencyView::Of(generators != nullptr ? generators->CollectCurrency() : nullptr))
        {
            // The amount comes from the reward controller of this turn, not from the reward
            // definition that Setup used for the label.
            counter->CurrencyExplossion(timeJump->RewardValue(), from);
        }
    }
    // Released only now, because picked and prize were reached through it and must not be used
    // after this.
    _turnReward.reset();
    SetTicketsValue();
    // Cleared before the calls below: updates go on only if the countdown needs them, and the
    // advert can be offered again.
    _isSpinning = false;
    SetUpdating(_cooldownActive);
    SetControlsEnabled(true);
    const Engagement::RewardedActions::TimerActionRewardedController* allowance = Allowance();
    // After either kind of turn the advert is on offer again while a free spin can be taken.
    if (allowance != nullptr && allowance->CanTakeReward())
    {
        OfferAdvert();
    }
}

// Not symmetric: disabling also turns off the watch button, while enabling leaves it alone. The
// advert comes back through OfferAdvert, and only when a free spin can be taken.
void SpinWheelScreen::SetControlsEnabled(bool enabled)
{
    SetShopLinksEnabled(enabled);
    if (Platform::UI::Button* close = _closeButton.Get())
    {
        close->SetInteractable(enabled);
    }
    if (Toolkit::StyledButton* purchase = _purchaseButton.Get())
    {
        purchase->SetButtonEnabled(enabled);
    }
    if (!enabled)
    {
        if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
        {
            watch->SetEnabled(false);
        }
    }
}

// Does nothing when the scene has no economy module or the module has no persistence.
void SpinWheelScreen::SaveEconomy() const
{
    const Economy::EconomyModule* economy = _economyModule.Get();
    if (economy != nullptr && economy->Persistence() != nullptr)
    {
        economy->Persistence()->SaveAsync();
    }
}

// Closing is refused with a warning sound for the whole turn, which also covers ways back other
// than the close button.
void SpinWheelScreen::Back()
{
    if (_isSpinning)
    {
        if (auto* audio = Audio())
        {
            audio->PlayWarningSound();
        }
        return;
    }
    Game::Popup::Back();
}

void SpinWheelScreen::SetUpdating(bool updating)
{
    // Keeps the screen from being added to the manager twice or removed when it was not added.
    if (updating == _updating)
    {
        return;
    }
    Framework::UpdateManager* manager = Framework::UpdateManager::Instance();
    if (manager == nullptr)
    {
        // _updating is left unchanged here, so a later call can still register once a manager
        // exists.
        return;
    }
    _updating = updating;
    if (updating)
    {
        manager->Add(*this);
    }
    else
    {
        manager->Remove(this);
    }
}

void SpinWheelScreen::OnDestroy()
{
    // The links reached through LinkToStore::Live are not all owned by this screen, so a teardown
    // during a turn must turn them on again.
    SetShopLinksEnabled(true);
    SetUpdating(false);
    _spinAdded.Reset();
    _watchPressed.Reset();
    _ticketsBought.Reset();
    // The tween and the delayed sequence call back into this object, so both are stopped before
    // the base teardown.
    _turn.Kill();
    _wait.Kill();
    Game::Popup::OnDestroy();
}

void SpinWheelScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    ReadModule(fields, "_spinWheelModule", _spinWheelModule);
    ReadModule(fields, "_economyModule", _economyModule);
    ReadModule(fields, "_watchVideoRewardedModule", _watchVideoRewardedModule);
    _watchVideoRewardedWidget.Read(fields, "_watchVideoRewardedWidget");
    fields.Read("_ticketsCurrency", _ticketsCurrency);
    _closeButton.Read(fields, "_closeButton");
    _wheel.Read(fields, "_wheel");
    // The order of the sectors in the scene data is the order of the prizes and sets each one's
    // place round the wheel.
    Game::ReadComponentLinks(fields, "_sectors", _sectors);
    fields.Read("_sectorRadius", _sectorRadius);
    _spinsQuantityText.Read(fields, "_spinsQuantityText");
    _spinsCooldownText.Read(fields, "_spinsCooldownText");
    _ticketsText.Read(fields, "_ticketsText");
    _purchaseButton.Read(fields, "_purchaseButton");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    Game::ReadComponentLinks(fields, "_shopLinks", _shopLinks);
    fields.Read("_adKey", _adKey);
}

} // namespace Screens::Rewards
