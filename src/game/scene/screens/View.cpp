/*
 * Creates a screen on first demand, links it to its view, and lets it go after it has hidden.
 * Requests wait in one queue while a build runs; `OnScreenInstantiate` links the new screen and
 * then runs them. From there the screen reports back through `HideStart` and `HideEnd`, which undo
 * what `ShowScreen` set up: the stack entry and the camera lock.
 */
#include "game/scene/screens/View.h"

#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/io/FieldReader.h"

namespace Game {

bool ViewBase::IsVisible() const
{
    const ScreenBehaviour* screen = _screen.Get();
    return screen != nullptr && screen->IsVisible();
}

void ViewBase::ExecuteWhenScreenIsCreate(std::function<void()> callback)
{
    if (_screen)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // Queued before the build starts, so the request is in the list even if the instance arrives
    // within the `Instantiate` call.
    _onScreenInstantiate.push_back(std::move(callback));
    if (_spawning)
    {
        return;
    }
    _spawning = true;
    Platform::Transform* container = ScreenContainer();
    if (container == nullptr)
    {
        container = &GetGameObject().GetTransform();
    }
    // The view may be destroyed before the instance arrives; the reference then yields null and
    // the callback releases the instance, which has no view to own it.
    Platform::Ref<ViewBase> self(this);
    const std::string key = AssetKey();
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(
        key, *container, [self, key](Platform::GameObject* instance) {
            ViewBase* view = self.Get();
            if (view == nullptr)
            {
                if (instance != nullptr)
                {
                    Framework::AssetsHelper::ReleaseInstance(*instance);
                }
                return;
            }
            ScreenBehaviour* screen = instance != nullptr ? view->FindScreen(*instance) : nullptr;
            if (screen == nullptr)
            {
                Framework::Log::Error("ViewBase", "The screen template \"{0}\" gives no screen", key);
                if (instance != nullptr)
                {
                    Framework::AssetsHelper::ReleaseInstance(*instance);
                }
                view->_spawning = false;
                view->_onScreenInstantiate.clear();
                return;
            }
            view->OnScreenInstantiate(screen);
        });
}

void ViewBase::OnScreenInstantiate(ScreenBehaviour* screen)
{
    _spawning = false;
    _screen = screen;
    // Comes before the queue, so a callback that shows the screen already has the owner and the
    // event links in place.
    InitializeScreen(*screen);
    // Callbacks may queue more work or even hide the screen: run the list as it stood.
    auto waiting = std::move(_onScreenInstantiate);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _onScreenInstantiate.clear();
    for (auto& callback : waiting)
    {
        if (callback)
        {
            callback();
        }
    }
}

void ViewBase::InitializeScreen(ScreenBehaviour& screen)
{
    screen.SetOwner(this);
    _screenShow = screen.OnShow().Subscribe([this]() { _onShow.Raise(); });
    _screenHide = screen.OnHide().Subscribe([this]() { _onHide.Raise(); });
}

void ViewBase::ShowScreen(std::optional<ViewManager::EScreen> id, bool onStack)
{
    ExecuteWhenScreenIsCreate([this, id, onStack]() {
        ScreenBehaviour* screen = _screen.Get();
        // `Show` returns false for a screen already visible, which keeps it from being pushed
        // twice.
        if (screen == nullptr || !screen->Show())
        {
            return;
        }
        // An overlay off the stack is one the back key must not close.
        if (onStack && id.has_value())
        {
            ViewManager::Add(*screen, *id);
        }
        else if (onStack)
        {
            ViewManager::Add(*screen);
        }
        _cameraLock.SetOwner(AssetKey());
        _cameraLock.Take(ScreenStack::Of(Host()));
    });
}

void ViewBase::HideStart()
{
    if (ScreenBehaviour* screen = _screen.Get())
    {
        // Leaves as the hiding begins, so the back action reaches the screen below while the
        // animation still plays.
        ViewManager::Remove(*screen);
    }
}

void ViewBase::HideEnd()
{
    if (ReleasesScreen())
    {
        // The links are cut before the release, so the outgoing screen no longer reports to this
        // view; the reset reference makes the next request build a new one.
        _screenShow.Reset();
        _screenHide.Reset();
        if (ScreenBehaviour* screen = _screen.Get())
        {
            screen->SetOwner(nullptr);
            Framework::AssetsHelper::ReleaseInstance(*screen);
        }
        _screen.Reset();
    }
    _cameraLock.Release();
}

void ViewBase::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_useAssetReference", _useAssetReference);
    fields.Read("_assetKey", _assetKey);
}

void ViewBase::OnDestroy()
{
    _spawning = false;
    _cameraLock.Release();
    _screenShow.Reset();
    _screenHide.Reset();
    if (ScreenBehaviour* screen = _screen.Get())
    {
        // The screen can outlive the view, so its plain owner pointer is cleared.
        screen->SetOwner(nullptr);
    }
}

} // namespace Game
