#pragma once

#include "game/scene/screens/CameraLock.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/HostStates.h"
#include "platform/scene/IComponentHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Engine;
}

namespace Game {

class ScreenBehaviour;
class ScreenStack;

/// The stack of open screens and the identifier of the current screen, which decides whether
/// the HUD notices may show. Both belong to the running engine (its `ScreenStack`), so a new
/// engine starts with none; the component sits in the game's scenes and empties the stack when
/// it goes. The tower camera stays still while any holder of a `CameraLock` (each open screen,
/// the waiting overlay, the menu) has taken it. Main thread only.
class ViewManager final : public Platform::Component
{
public:
    /// The screen identifiers; stored values.
    enum class EScreen : int32_t
    {
        Gameplay = 0,
        GeneratorInfo = 1,
        FishInfo = 2,
        Shop = 3,
        SpecialImprovements = 4,
        Fishes = 5,
        Prestige = 6,
        TemporaryBoost = 7,
        SpinWheel = 8,
        Objectives = 9,
        Expansions = 10,
        DailyReward = 11,
        Settings = 12,
        Settings_Cloud = 13,
        Settings_Language = 14,
        Settings_Notifications = 15,
        Settings_Credits = 16,
        Settings_Statistics = 17,
        RateUs = 18,
        Deal = 19,
        PiggyBank = 20,
        WatchVideoRewarded = 21,
        SpecialEvent_Exit = 22,
        SpecialEvent_Enter = 23,
        SpecialEvent_Finalization = 24,
        ConfirmTermsOfUse = 25,
    };

    /// `Gameplay` when no engine runs.
    static EScreen CurrentScreen();

    /// The identifier's name as written in templates and dumps ("Shop").
    static std::string_view ScreenName(EScreen id);
    /// The identifier of a name; none for a name no screen has.
    static std::optional<EScreen> ScreenByName(std::string_view name);
    /// The name of an open screen: its identifier's name when it was pushed with one, else the
    /// name of its object.
    static std::string NameOf(const ScreenBehaviour& screen);

    /// A new value raises `OnScreenBeforeChange` (listeners still read the old one), is stored,
    /// and sets the notices switch to `CanShowNotices()`. The same value does nothing.
    static void SetCurrentScreen(EScreen screen);

    static void ChangeScreen(EScreen screen) { SetCurrentScreen(screen); }

    /// The open screens, the first opened first, the top one last. Read only.
    static const std::vector<ScreenBehaviour*>& CurrentScreens();

    /// Pushes a screen, then makes `id` current.
    static void Add(ScreenBehaviour& screen, EScreen id);
    /// Pushes a popup; the current identifier is unchanged.
    static void Add(ScreenBehaviour& screen);
    /// Takes the first occurrence off the stack; an empty stack makes `Gameplay` current.
    static void Remove(ScreenBehaviour& screen);

    /// The device's back action: false with nothing open; during a tutorial it only plays the
    /// warning sound; otherwise the top screen's `Back()`.
    static bool Back();

    /// Hides the screens above `screen`, from the top down (every screen when it is not open).
    static void HideUntil(const ScreenBehaviour* screen);
    /// As above, then makes `id` current.
    static void HideUntil(const ScreenBehaviour* screen, EScreen id);
    /// Hides every screen from the top down, then makes `Gameplay` current.
    static void HideAll();

    static bool CanShowNotices() { return CanShowNotices(CurrentScreen()); }

    /// False exactly for `SpinWheel`, `Deal` and `PiggyBank`.
    static bool CanShowNotices(EScreen id);

    /// Raised with the new identifier before it is stored (an engine must run).
    static Platform::Sink<EScreen> OnScreenBeforeChange();

    /// Whether some holder keeps the tower camera still.
    static bool IsCameraLocked() { return CameraLock::IsLocked(); }

    /// Raised with the new lock when it changes; the tower camera follows it.
    static Platform::Sink<bool> OnCameraLockChange() { return CameraLock::OnChange(); }

    /// Drops a destroyed screen from the stack without any other change (its view had no chance
    /// to take it off).
    static void Forget(const ScreenBehaviour& screen);

    /// Back to the start of the engine (tests): Gameplay, no screens, notices off, camera free.
    static void ResetForTests();

    /// Lets `engine`'s interface dumps list the open screens and the screen each node sits on.
    static void InstallDumpSource(Platform::Engine& engine);

protected:
    void OnDestroy() override;
};

/// One engine's open screens, current screen identifier and camera-lock holders, kept in the
/// engine's `HostStates`: `ViewManager` and `CameraLock` work on the running engine's stack.
class ScreenStack final
{
public:
    ScreenStack() = default;
    ~ScreenStack();
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    /// The stack of the engine that hosts `host`'s objects.
    static ScreenStack& Of(Platform::IComponentHost& host) { return host.States().Get<ScreenStack>(); }

    /// The running engine's stack; null when no engine runs.
    static ScreenStack* Current();

    const std::vector<ScreenBehaviour*>& Screens() const { return _screens; }

    ViewManager::EScreen CurrentScreen() const { return _current; }

    const std::vector<CameraLock*>& LockHolders() const { return _lockHolders; }

private:
    friend class ViewManager;
    friend class CameraLock;

    std::vector<ScreenBehaviour*> _screens;
    ViewManager::EScreen _current = ViewManager::EScreen::Gameplay;
    Platform::Event<ViewManager::EScreen> _onScreenBeforeChange;
    std::vector<CameraLock*> _lockHolders;
    Platform::Event<bool> _lockChanges;
};

} // namespace Game
