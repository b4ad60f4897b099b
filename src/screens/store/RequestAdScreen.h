#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"

#include <functional>
#include <string>

namespace Screens::Store {

class AdView;

/// The overlay over a rewarded advert being fetched: a dimmer and a "requesting" panel, a
/// countdown of the time left that appears after 5 s, and the failure panel the player confirms
/// (no connection, time-out). The back key only plays the warning sound. Fields:
/// "_requestingAdPanel", "_overlayImage", "_timeoutText", "_requestAdFailPanel",
/// "_contentPanel", "_failMessageTextLocalize", "_confirmButton" (object names); the confirm
/// button binds to "RequestAdScreen.HideRequestFail". Template: `assets/screens/RequestAd.json`.
/// Main thread only.
class RequestAdScreen final : public Game::ScreenBehaviour
{
public:
    static constexpr double kCountdownDelay = 5.0;
    static constexpr double kCountdownPeriod = 0.1;
    static constexpr float kOverlayAlpha = 0.8f;
    static constexpr double kLoadingHideDuration = 0.05;
    static constexpr double kFailShowDuration = 0.3;
    static constexpr double kFailButtonDuration = 0.2;
    static constexpr double kFailHideDuration = 0.3;

    bool IsVisible() const override { return _isLoadingVisible || _isFailVisible; }

    Platform::Sink<> OnShow() override { return Platform::Sink<>(_onShow); }

    Platform::Sink<> OnHide() override { return Platform::Sink<>(_onHide); }

    /// Shows the dimmer and the requesting panel; false when they show already.
    [[nodiscard]] bool Show() override;
    /// Fades the requesting panel out (nothing when it is not showing).
    void Hide() override;
    /// The overlay cannot be closed with the back key.
    void Back() override;

    void SetOwner(Game::IScreenOwner* owner) override { _owner = owner; }

    void SetContext(const AdView* context) { _context = context; }

    /// Shows the countdown after 5 s.
    void StartAdRequest();
    void StartTimeout();
    void UpdateTimeout();
    /// Hides the countdown and stops what drives it.
    void EndTimeout();
    /// Replaces the requesting panel with the failure panel and its message.
    void ShowRequestFail(const std::string& failMessageTerm);
    /// The confirm button: the failure panel closes and the overlay with it.
    void HideRequestFail();

    bool IsLoadingVisible() const { return _isLoadingVisible; }

    bool IsFailVisible() const { return _isFailVisible; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void EndHide();

    Platform::ComponentRef<Platform::Transform> _requestingAdPanel;
    Platform::ComponentRef<Platform::UI::Graphic> _overlayImage;
    Platform::ComponentRef<Platform::UI::Label> _timeoutText;
    Platform::ComponentRef<Platform::Transform> _requestAdFailPanel;
    Platform::ComponentRef<Platform::Transform> _contentPanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _failMessageTextLocalize;
    Platform::ComponentRef<Platform::Transform> _confirmButton;
    const AdView* _context = nullptr;
    Game::IScreenOwner* _owner = nullptr;
    bool _isLoadingVisible = false;
    bool _isFailVisible = false;
    Platform::ScheduleHandle _updateTimeoutRoutine;
    Platform::Tween::Sequence _motion;
    Platform::Event<> _onShow;
    Platform::Event<> _onHide;
};

} // namespace Screens::Store
