#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <memory>
#include <string>

namespace Framework {
class IReward;
}

namespace Platform::UI {
class Image;
class LocalizedText;
} // namespace Platform::UI

namespace Engagement::RateUs {
class RateUsController;
}

namespace Screens::Events {

/// "Enjoying Tidemoor?": asks whether the player likes the game. A like leads, while the player
/// has never taken it, to a one-time gift ("_reward") and then to the store's review; a dislike
/// opens the support mail. Closing it without an answer leaves the prompt's state alone. Each
/// opening counts as one display of the prompt. Fields: "_rateUsModule" (module key, "RateUs"),
/// "_character" (image object), "_text" (the content label's object), "_like", "_dislike",
/// "_takeReward", "_rate" (button objects), "_likeSprite", "_rateSprite" (the character's two
/// looks), "_reward" (a currency reward record). Template: `assets/screens/RateUsPopup.json`.
class RateUs final : public Game::Popup
{
public:
    RateUs();
    ~RateUs() override;
    RateUs(const RateUs&) = delete;
    RateUs& operator=(const RateUs&) = delete;

    void Like();
    void Dislike();
    /// Pays the gift once, then offers the review.
    void TakeReward();
    /// The store's review; the popup closes.
    void Rate();

    /// The prompt's controller, or null before the module has started.
    Engagement::RateUs::RateUsController* Controller() const;

    static Platform::Sink<> OnLike() { return Platform::Sink<>(s_onLike); }

    static Platform::Sink<> OnDislike() { return Platform::Sink<>(s_onDislike); }

    static Platform::Sink<> OnRateUs() { return Platform::Sink<>(s_onRateUs); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    void ShowReward();
    void ShowRateUs();
    /// Shows a button that was hidden, popping it in.
    static void PopIn(Platform::Transform* button);
    void SetCharacter(const std::string& sprite) const;

    std::string _rateUsModule = "RateUs";
    Game::ComponentLink<Platform::UI::Image> _character;
    Game::ComponentLink<Platform::UI::LocalizedText> _text;
    Game::ComponentLink<Platform::Transform> _like;
    Game::ComponentLink<Platform::Transform> _dislike;
    Game::ComponentLink<Platform::Transform> _takeReward;
    Game::ComponentLink<Platform::Transform> _rate;
    std::string _likeSprite;
    std::string _rateSprite;
    std::unique_ptr<Framework::IReward> _reward;
    /// An answer is on its way (buttons shrinking): further taps wait for it.
    bool _answering = false;

    static inline Platform::Event<> s_onLike;
    static inline Platform::Event<> s_onDislike;
    static inline Platform::Event<> s_onRateUs;
};

/// Sits on the rate-us popup's view in the main scene and opens it when the prompt's controller
/// allows it, never over another screen: it waits "_delay" seconds (1) and, when a screen is
/// open, for the first one opened to close, then waits and checks again. Field: "_rateUsModule"
/// (module key, "RateUs"), "_delay". Main thread only.
class RateUsPrompt final : public Platform::Component
{
public:
    /// Waits, then opens the popup once no screen is open.
    void InitShow();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen(Engagement::RateUs::RateUsController& controller);
    void TryShow();

    std::string _rateUsModule = "RateUs";
    float _delay = 1.0f;
    Platform::Subscription _initialize;
    Platform::Subscription _canShow;
    Platform::Subscription _openScreenHide;
    Platform::ScheduleHandle _wait;
};

} // namespace Screens::Events
