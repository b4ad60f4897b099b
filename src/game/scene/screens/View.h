#pragma once

#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/core/Event.h"
#include "platform/scene/GameObject.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Game {

/// The scene-side owner of one screen: creates the screen from its stored template the first
/// time it is needed, shows it and pushes it on the screen stack, and releases it again once it
/// has hidden. Fields: "_useAssetReference", "_assetKey" (the screen template's address). Main
/// thread only.
class ViewBase : public Toolkit::SerializedUiBehaviour, public IScreenOwner
{
public:
    /// The live screen, or null.
    ScreenBehaviour* ScreenInstance() const { return _screen.Get(); }

    /// False without a screen, else the screen's `IsVisible`.
    bool IsVisible() const;

    /// A creation request is in flight.
    bool IsSpawning() const { return _spawning; }

    /// Runs `callback` at once when the screen exists; otherwise queues it and, unless a creation
    /// is already in flight, starts one. Every queued callback runs once, in request order, after
    /// `InitializeScreen`. When the template cannot be built the queue is dropped (logged) and the
    /// next request tries again.
    void ExecuteWhenScreenIsCreate(std::function<void()> callback);

    /// Raised each time a screen of this view has begun to show; subscribers made before the
    /// screen exists reach every instance the view creates.
    Platform::Sink<> OnShow() { return Platform::Sink<>(_onShow); }

    /// Raised each time a screen of this view has hidden.
    Platform::Sink<> OnHide() { return Platform::Sink<>(_onHide); }

    /// The screen began to hide: it leaves the screen stack.
    void HideStart() override;
    /// The screen has hidden: it is released and the view gives up its hold on the tower camera.
    void HideEnd() override;

    /// The view's hold on the tower camera, taken while its screen is open.
    const CameraLock& GetCameraLock() const { return _cameraLock; }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetAssetKey(std::string key) { _assetKey = std::move(key); }

    /// The address of the screen's stored template.
    virtual std::string AssetKey() const { return _assetKey; }

protected:
    /// Where the screen is created: the view's own object by default.
    virtual Platform::Transform* ScreenContainer() { return &GetGameObject().GetTransform(); }

    /// Run once on each new screen before any queued work. The base links the screen to the view
    /// and passes the view's show and hide subscribers on to it; overrides call it.
    virtual void InitializeScreen(ScreenBehaviour& screen);

    /// A view whose screen is part of the scene keeps it when it hides.
    virtual bool ReleasesScreen() const { return true; }

    /// The usual show: once the screen exists and its `Show()` starts, the screen is pushed
    /// (with `id` when it has one, as a popup otherwise; not at all without `onStack`) and the
    /// view takes its camera lock.
    void ShowScreen(std::optional<ViewManager::EScreen> id, bool onStack = true);

    /// Takes a screen that is already in the scene as this view's screen.
    void AdoptScreen(ScreenBehaviour& screen) { OnScreenInstantiate(&screen); }

    void OnDestroy() override;

    /// The screen component of a freshly built template, or null when it has none of the right type.
    virtual ScreenBehaviour* FindScreen(Platform::GameObject& instance) const = 0;

private:
    void OnScreenInstantiate(ScreenBehaviour* screen);

    bool _useAssetReference = true;
    std::string _assetKey;
    Platform::Ref<ScreenBehaviour> _screen;
    bool _spawning = false;
    std::vector<std::function<void()>> _onScreenInstantiate;
    Platform::Event<> _onShow;
    Platform::Event<> _onHide;
    Platform::Subscription _screenShow;
    Platform::Subscription _screenHide;
    CameraLock _cameraLock;
};

/// A view of one screen type.
template <typename TScreen>
class View : public ViewBase
{
public:
    /// The live screen, or null.
    TScreen* Screen() const { return dynamic_cast<TScreen*>(ScreenInstance()); }

protected:
    ScreenBehaviour* FindScreen(Platform::GameObject& instance) const override
    {
        return instance.GetComponent<TScreen>();
    }
};

} // namespace Game
