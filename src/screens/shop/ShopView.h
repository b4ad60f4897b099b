#pragma once

#include "game/scene/widgets/LinkToStore.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <functional>

namespace Game {
class ScreenView;
}

namespace Screens::Shop {

/// The scene's side of the shop, on the shop's screen view: store links and the bottom menu reach
/// the shop through it, and it opens the shop from the "sales" link, the one the game was started
/// with and one handed to the running game: half a second later, and never over another screen
/// (it waits for the first one opened to close, and for the offline earnings' popup that is on its
/// way, then half a second again). The shop opens as the
/// menu's shop tab, or on its own where the scene has no menu. Field: "_delay" (0.5 s).
/// Main thread only.
class ShopView final : public Platform::Component, public Game::IShopView
{
public:
    static constexpr double kDelay = 0.5;

    /// Waits, then opens the shop once no screen is open.
    void OpenWhenFree();

    /// Opens the shop (through the menu when the scene has one), scrolled to `snapTo`.
    void Show(Game::EStoreGroup snapTo = Game::EStoreGroup::None);

    void ExecuteWhenShopIsCreated(std::function<void()> callback) override;
    Game::ScreenBehaviour* ShopScreen() const override;
    /// Scrolls the open shop, or the next one built, to a group.
    void SnapTo(Game::EStoreGroup group) override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Game::ScreenView* View() const;
    void TryOpen();

    float _delay = static_cast<float>(kDelay);
    Platform::Subscription _salesLink;
    Platform::Subscription _openScreenHide;
    Platform::ScheduleHandle _wait;
};

} // namespace Screens::Shop
