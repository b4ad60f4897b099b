/*
 * Runs the rate-us popup and the prompt that decides when it opens. The prompt waits for its
 * module, then for the controller's signal, then for a delay and for all screens to close, and
 * shows the view on its own object. In the popup, Like leads to a gift if none was taken yet and
 * then to the rating button, while Dislike records the answer and starts a feedback mail. Both
 * halves find the controller through a module key read from their fields.
 */
#include "screens/events/RateUs.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiFields.h"
#include "services/audio/GameAudioController.h"
#include "services/supportmail/SupportHelper.h"

namespace Screens::Events {

namespace {
constexpr std::string_view kLogClass = "RateUs";
constexpr double kShrinkDuration = 0.1;
constexpr double kPopDuration = 0.2;
using ERateState = Engagement::RateUs::RateUsController::ERateState;

// Gives null for a module of another type as well as for a null one, so callers need a single
// check.
Engagement::RateUs::RateUsModule* FindModule(std::string_view key)
{
    return dynamic_cast<Engagement::RateUs::RateUsModule*>(Framework::ModulesManager::Get(key));
}

void PlayButtonSound()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
}
} // namespace

RateUs::RateUs() = default;

RateUs::~RateUs() = default;

// Looked up afresh on each call and null until the module is initialised, so each caller has to
// check it.
Engagement::RateUs::RateUsController* RateUs::Controller() const
{
    Engagement::RateUs::RateUsModule* module = FindModule(_rateUsModule);
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}

void RateUs::OnOpen()
{
    // Clears a flag that an animation cut short may have left set; otherwise Like, Dislike and
    // TakeReward would ignore every press.
    _answering = false;
    if (Engagement::RateUs::RateUsController* controller = Controller())
    {
        controller->AddDisplay();
    }
    // The gift and rating buttons belong to later steps and stay hidden until PopIn shows them.
    for (Platform::Transform* hidden : {_takeReward.Get(), _rate.Get()})
    {
        if (hidden != nullptr)
        {
            hidden->GetGameObject().SetActive(false);
        }
    }
}

void RateUs::Like()
{
    if (!IsVisible() || _answering)
    {
        return;
    }
    // Blocks a second Like, or a Dislike, while the buttons shrink; the end of the sequence clears
    // it.
    _answering = true;
    s_onLike.Raise();
    PlayButtonSound();
    auto sequence = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    for (Platform::Transform* button : {_like.Get(), _dislike.Get()})
    {
        if (button != nullptr)
        {
            sequence.Join(
                Platform::Tween::DoScale(*button, 0.0f, kShrinkDuration).SetEase(Platform::Tween::EEase::InBack));
        }
    }
    sequence.OnComplete([this]() {
        _answering = false;
        for (Platform::Transform* button : {_like.Get(), _dislike.Get()})
        {
            if (button != nullptr)
            {
                button->GetGameObject().SetActive(false);
            }
        }
        // The popup may have been closed during the animation, and then no next step is shown.
        if (!IsVisible())
        {
            return;
        }
        const Engagement::RateUs::RateUsController* controller = Controller();
        // TakeReward moves the state to Later, so a state below that still has the gift to offer.
        // From Later on, or without a controller, Like goes straight to the rating step.
        if (controller != nullptr && controller->RateState() < ERateState::Later)
        {
            ShowReward();
        }
        else
        {
            ShowRateUs();
        }
    });
}

void RateUs::ShowReward()
{
    SetCharacter(_likeSprite);
    if (Platform::UI::LocalizedText* text = _text.Get())
    {
        // Only a currency reward can fill in the amount and its colour; with another kind the term
        // is set without them.
        const auto* reward = dynamic_cast<const Economy::CurrencyReward*>(_reward.get());
        const Economy::CurrencyController* currency = reward != nullptr ? reward->Currency() : nullptr;
        if (currency != nullptr)
        {
            text->SetParameter("REWARD", Game::CurrencyView::FormatCurrency(*currency, reward->CurrencyValue(), false));
            if (const Economy::CurrencyModel* model = currency->Model())
            {
                text->SetParameter("REWARD_COLOR", model->DarkColorString());
            }
        }
        text->SetTerm("RateUs_Content_Reward");
    }
    PopIn(_takeReward.Get());
}

void RateUs::TakeReward()
{
    Engagement::RateUs::RateUsController* controller = Controller();
    if (!IsVisible() || _answering || controller == nullptr)
    {
        return;
    }
    _answering = true;
    // The gift is paid once: the state moves on before the reward is taken.
    if (controller->RateState() < ERateState::Later)
    {
        controller->SetState(ERateState::Later);
        auto* reward = dynamic_cast<Economy::CurrencyReward*>(_reward.get());
        std::unique_ptr<Framework::IRewardController> take = _reward != nullptr ? _reward->GetController() : nullptr;
        // The state has already moved on here, so a popup without a reward logs the error and
        // still goes on to the rating step.
        if (take != nullptr)
        {
            take->Take();
            // A counter is looked up only for a currency reward, so `reward` is not null wherever
            // `counter` is not null.
            Game::CurrencyView* counter = reward != nullptr ? Game::CurrencyView::Of(reward->Currency()) : nullptr;
            Platform::UI::LocalizedText* text = _text.Get();
            if (counter != nullptr && text != nullptr)
            {
                counter->CurrencyExplossion(reward->CurrencyValue(), text->GetGameObject().GetTransform().Position());
            }
        }
        else
        {
            Framework::Log::Error(kLogClass, "The rate-us popup has no reward to give");
        }
    }
    Platform::Transform* button = _takeReward.Get();
    // Without a button there is no animation whose end would clear the flag, so it is cleared here
    // and the next step follows at once.
    if (button == nullptr)
    {
        _answering = false;
        ShowRateUs();
        return;
    }
    Platform::Tween::DoScale(*button, 0.0f, kShrinkDuration)
        .SetEase(Platform::Tween::EEase::InBack)
        .OnComplete([this, button]() {
            _answering = false;
            button->GetGameObject().SetActive(false);
            if (IsVisible())
            {
                ShowRateUs();
            }
        });
}

// The last step, reached from Like directly or once the gift button has shrunk away.
void RateUs::ShowRateUs()
{
    SetCharacter(_rateSprite);
    if (Platform::UI::LocalizedText* text = _text.Get())
    {
        text->SetTerm("RateUs_Content_Like");
    }
    PopIn(_rate.Get());
}

void RateUs::Rate()
{
    if (!IsVisible())
    {
        return;
    }
    s_onRateUs.Raise();
    PlayButtonSound();
    // The popup closes even when there is no controller to pass the rating to.
    if (Engagement::RateUs::RateUsController* controller = Controller())
    {
        controller->RateUs();
    }
    Hide();
}

// Needs no animation, so it leaves `_answering` alone and hides the popup directly. If no mail
// program opens, only a warning is logged and the answer still stands.
void RateUs::Dislike()
{
    if (!IsVisible() || _answering)
    {
        return;
    }
    s_onDislike.Raise();
    PlayButtonSound();
    if (Engagement::RateUs::RateUsController* controller = Controller())
    {
        controller->SetState(ERateState::Dislike);
    }
    if (!Services::SupportMail::SupportHelper::EmailUs())
    {
        Framework::Log::Warn(kLogClass, "No mail program could take the feedback mail");
    }
    Hide();
}

void RateUs::PopIn(Platform::Transform* button)
{
    if (button == nullptr)
    {
        return;
    }
    button->GetGameObject().SetActive(true);
    // Starts from nothing so that the tween has something to grow; OutBack runs slightly past full
    // size before settling at 1.
    button->SetLocalScale({0.0f, 0.0f, 1.0f});
    Platform::Tween::DoScale(*button, 1.0f, kPopDuration).SetEase(Platform::Tween::EEase::OutBack);
}

void RateUs::SetCharacter(const std::string& sprite) const
{
    Platform::UI::Image* image = _character.Get();
    // An empty sprite name keeps the current picture.
    if (image != nullptr && !sprite.empty())
    {
        image->SetSprite(sprite);
    }
}

void RateUs::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_rateUsModule", _rateUsModule);
    _character.Read(fields, "_character");
    _text.Read(fields, "_text");
    _like.Read(fields, "_like");
    _dislike.Read(fields, "_dislike");
    _takeReward.Read(fields, "_takeReward");
    _rate.Read(fields, "_rate");
    fields.Read("_likeSprite", _likeSprite);
    fields.Read("_rateSprite", _rateSprite);
    // The reward is optional; without it the pointer stays as it was and TakeReward handles the
    // null case.
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
}

// ---- When it opens ---------------------------------------------------------------------------

void RateUsPrompt::Start()
{
    Engagement::RateUs::RateUsModule* module = FindModule(_rateUsModule);
    if (module == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No rate-us module \"{0}\": the prompt never shows", _rateUsModule);
        return;
    }
    // A module that is already running is listened to at once; otherwise the prompt waits for its
    // initialisation.
    if (module->IsInitialized() && module->Controller() != nullptr)
    {
        Listen(*module->Controller());
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize.Reset();
        // The module is looked up again by its key, so the callback does not rely on a pointer
        // held since Start.
        Engagement::RateUs::RateUsModule* started = FindModule(_rateUsModule);
        if (started != nullptr && started->Controller() != nullptr)
        {
            Listen(*started->Controller());
        }
    });
}

// Reacts to the first signal only: the subscription is dropped before the waiting begins.
void RateUsPrompt::Listen(Engagement::RateUs::RateUsController& controller)
{
    _canShow = controller.OnCanShow().Subscribe([this]() {
        _canShow.Reset();
        InitShow();
    });
}

void RateUsPrompt::InitShow()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Cancels a wait still pending, so that at most one timer leads to TryShow.
    scheduler.Cancel(_wait);
    _wait = scheduler.Delay(
        static_cast<double>(_delay), [this]() { TryShow(); }, this);
}

void RateUsPrompt::TryShow()
{
    // The timer has fired, so its handle is cleared and a later Cancel has nothing old to act on.
    _wait = {};
    // While a screen is open this starts a loop: wait for it to hide, run the full delay again,
    // then check again. The popup therefore never opens right as another screen closes, unless the
    // delay is 0.
    const auto& open = Game::ViewManager::CurrentScreens();
    if (!open.empty())
    {
        // The first screen opened is the last to close: check again once it has.
        _openScreenHide = open.front()->OnHide().Subscribe([this]() {
            _openScreenHide.Reset();
            InitShow();
        });
        return;
    }
    if (auto* view = GetGameObject().GetComponent<Game::ScreenView>())
    {
        view->Show();
    }
    else
    {
        Framework::Log::Error(kLogClass, "The rate-us prompt's object has no screen view to open");
    }
}

void RateUsPrompt::OnDestroy()
{
    // The callbacks capture `this`, so the subscriptions and the timer must end with the
    // component.
    _initialize.Reset();
    _canShow.Reset();
    _openScreenHide.Reset();
    // The engine may already be gone when the component is destroyed, and then there is no
    // scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_wait);
    }
}

void RateUsPrompt::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_rateUsModule", _rateUsModule);
    // Values outside the range are pulled to its ends: -5 becomes 0 and 90 becomes 60.
    Platform::UI::ReadClamped(fields, "_delay", _delay, 0.0f, 60.0f);
}

} // namespace Screens::Events
