#pragma once

#include "platform/core/Event.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <functional>

namespace Game {

/// What a screen tells the view that owns it while it hides: `HideStart` when it begins to hide
/// (the view takes it off the screen stack) and `HideEnd` once it has hidden (the view releases it).
class IScreenOwner
{
public:
    virtual ~IScreenOwner() = default;
    virtual void HideStart() = 0;
    virtual void HideEnd() = 0;
};

/// Base of every full screen and popup. A screen is shown and hidden by the view that owns it
/// and pushes it on the screen stack (`ViewManager`). Main thread only.
class ScreenBehaviour : public Toolkit::UiBehaviour
{
public:
    ~ScreenBehaviour() override;

    /// The screen is shown or showing.
    virtual bool IsVisible() const = 0;
    /// Raised once the screen has begun to show.
    virtual Platform::Sink<> OnShow() = 0;
    /// Raised once the screen has hidden.
    virtual Platform::Sink<> OnHide() = 0;
    /// Starts showing; false when already visible (or when the screen refuses to show).
    [[nodiscard]] virtual bool Show() = 0;
    /// Starts hiding; does nothing when the screen is not visible.
    virtual void Hide() = 0;

    /// The device's back action while this screen is on top: the handler of whoever hosts the
    /// screen when one is set (the bottom menu closes itself for its tabs), else it hides the
    /// screen. Screens with a back action of their own override it.
    virtual void Back()
    {
        if (_backHandler)
        {
            _backHandler();
            return;
        }
        Hide();
    }

    /// Sets (or with an empty handler clears) what the back action does instead of hiding.
    void SetBackHandler(std::function<void()> handler) { _backHandler = std::move(handler); }

    /// The view the screen reports its hiding to (set by the view when it creates the screen).
    virtual void SetOwner(IScreenOwner* owner) = 0;

private:
    friend class ViewManager;

    /// The identifier it was pushed with, -1 for a popup pushed without one.
    int32_t _stackId = -1;
    std::function<void()> _backHandler;
};

/// A screen with the usual contract: a visible flag, its own show and hide events, its objects
/// switched on when it shows and off once it has hidden, and its owner told about the hiding.
/// Subclasses give the appearing and disappearing animations (none by default).
class Screen : public ScreenBehaviour
{
public:
    bool IsVisible() const override { return _isVisible; }

    Platform::Sink<> OnShow() override { return Platform::Sink<>(_onShow); }

    Platform::Sink<> OnHide() override { return Platform::Sink<>(_onHide); }

    [[nodiscard]] bool Show() override;
    void Hide() override;

    void SetOwner(IScreenOwner* owner) override { _owner = owner; }

    IScreenOwner* Owner() const { return _owner; }

protected:
    /// A precondition of the screen's own; false refuses the show.
    virtual bool CanShow() const { return true; }

    /// The screen's own filling from the model, each time it opens: its objects are active, its
    /// show event and animation are still to come.
    virtual void OnOpen() { }

    /// Starts the appearing animation (the screen is already active).
    virtual void PlayShowAnimation() { }

    /// Plays the disappearing animation and calls `done` exactly once when it ends (at once by
    /// default).
    virtual void PlayHideAnimation(std::function<void()> done) { done(); }

private:
    bool _isVisible = false;
    IScreenOwner* _owner = nullptr;
    Platform::Event<> _onShow;
    Platform::Event<> _onHide;
};

} // namespace Game
