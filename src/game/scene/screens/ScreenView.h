#pragma once

#include "game/scene/screens/View.h"
#include "game/scene/screens/ViewManager.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class Engine;
}

namespace Game {

/// The one view of every screen: the scene holds one per screen, as data. It builds the screen
/// template "_assetKey" under its own object when the screen is first asked for, pushes it on the
/// screen stack with the identifier "_screen" (by name, "Shop"; none: a popup that leaves the
/// current identifier alone; with "_onStack" false not at all, for an overlay such as the waiting
/// one that the back key must not close) and releases it once it has hidden, so a closed screen
/// costs nothing. Templates bind buttons to "ScreenView.Show", "ScreenView.Hide" and
/// "ScreenView.Toggle"; code finds a view by its template (`Find`). Main thread only.
class ScreenView final : public View<ScreenBehaviour>
{
public:
    /// Builds the screen if needed and shows it.
    void Show();

    /// Builds the screen if needed, hands it to `prepare` (for what only the caller knows), then
    /// shows it. A screen of another type is reported and not shown.
    template <typename T>
    void Show(std::function<void(T&)> prepare)
    {
        ExecuteWhenScreenIsCreate([this, prepare = std::move(prepare)]() {
            if (T* screen = dynamic_cast<T*>(ScreenInstance()))
            {
                prepare(*screen);
                return;
            }
            ReportWrongType();
        });
        Show();
    }

    /// Hides the screen (once it is built, when a build is under way).
    void Hide();

    /// Hides a visible screen, shows a hidden one.
    void Toggle();

    /// The live screen as its own type, or null.
    template <typename T>
    T* ScreenAs() const
    {
        return dynamic_cast<T*>(ScreenInstance());
    }

    /// The first live view of the template in the loaded scenes, or null.
    static ScreenView* Find(std::string_view assetKey);

    std::optional<ViewManager::EScreen> ScreenId() const { return _screenId; }

    void SetScreenId(std::optional<ViewManager::EScreen> id) { _screenId = id; }

    /// Where the screen is built from now on (a tab of the bottom menu is built in the menu's
    /// panel); null, or a container that has gone, builds it under the view's own object.
    void SetContainer(Platform::Transform* container) { _container = container; }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Registers the component type and its operations for templates.
    static void Register(Platform::Engine& engine);

protected:
    Platform::Transform* ScreenContainer() override;

private:
    void ReportWrongType() const;

    std::optional<ViewManager::EScreen> _screenId;
    bool _onStack = true;
    Platform::Ref<Platform::Transform> _container;
};

} // namespace Game
