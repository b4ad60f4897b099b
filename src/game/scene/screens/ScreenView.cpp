/*
 * Connects one screen template to the calls and button bindings that show, hide and toggle it.
 * Showing goes through the base class, which builds the screen on demand, so hiding has to cope
 * with a screen that is still being built. The stack settings come from the template fields.
 */
#include "game/scene/screens/ScreenView.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/UiAction.h"

namespace Game {

void ScreenView::Show()
{
    ShowScreen(_screenId, _onStack);
}

ScreenView* ScreenView::Find(std::string_view assetKey)
{
    if (!Platform::Engine::HasCurrent())
    {
        return nullptr;
    }
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            if (!object->IsAlive())
            {
                continue;
            }
            auto* view = object->GetComponent<ScreenView>();
            if (view != nullptr && view->IsAlive() && view->AssetKey() == assetKey)
            {
                return view;
            }
        }
    }
    return nullptr;
}

void ScreenView::Hide()
{
    if (ScreenBehaviour* screen = ScreenInstance())
    {
        screen->Hide();
        return;
    }
    // Queued behind earlier requests: a `Show` made during the build runs first, then this hides
    // the screen. With neither a screen nor a build there is nothing to do.
    if (IsSpawning())
    {
        ExecuteWhenScreenIsCreate([this]() {
            if (ScreenBehaviour* screen = ScreenInstance())
            {
                screen->Hide();
            }
        });
    }
}

void ScreenView::Toggle()
{
    // A screen still being built counts as not visible, so this asks to show it; if a show is
    // already queued, the repeat finds the screen visible and changes nothing.
    if (IsVisible())
    {
        Hide();
    }
    else
    {
        Show();
    }
}

Platform::Transform* ScreenView::ScreenContainer()
{
    if (Platform::Transform* container = _container.Get())
    {
        return container;
    }
    return &GetGameObject().GetTransform();
}

void ScreenView::ReportWrongType() const
{
    Framework::Log::Error("ScreenView", "The screen \"{0}\" is not of the type its caller expects", AssetKey());
}

void ScreenView::Deserialize(const Platform::FieldReader& fields)
{
    ViewBase::Deserialize(fields);
    fields.Read("_onStack", _onStack);
    std::string name;
    if (fields.Read("_screen", name))
    {
        // An unknown name is reported and leaves the identifier unchanged.
        if (auto id = ViewManager::ScreenByName(name))
        {
            _screenId = id;
        }
        else
        {
            fields.Error("field '_screen' names no screen: \"" + name + "\"");
        }
    }
}

void ScreenView::Register(Platform::Engine& engine)
{
    engine.ComponentTypes().Register<ScreenView>("ScreenView");
    auto& bindings = engine.GetUi().GetBindings();
    bindings.Register<ScreenView>("ScreenView", "Show", &ScreenView::Show);
    bindings.Register<ScreenView>("ScreenView", "Hide", &ScreenView::Hide);
    bindings.Register<ScreenView>("ScreenView", "Toggle", &ScreenView::Toggle);
}

} // namespace Game
