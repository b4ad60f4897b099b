#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/modules/ModulesManager.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <vector>

namespace Game {

class ScreenBehaviour;

/// The shop groups a link can scroll to; stored values.
enum class EStoreGroup : int
{
    None = 0,
    HardCurrencyPacks = 1,
    SpinWheelTickets = 2,
    TimeJumps = 3,
    PiggyBank = 4,
};

/// What a store link needs of the shop's view (the store screens implement it).
class IShopView
{
public:
    virtual ~IShopView() = default;

    /// The scene's shop view, for links built before it (the HUD's); null when none.
    static IShopView* Current() { return s_current; }

    static void SetCurrent(IShopView* view) { s_current = view; }

    /// Forgets `view` when it is the current one.
    static void Release(const IShopView* view)
    {
        if (s_current == view)
        {
            s_current = nullptr;
        }
    }

    virtual void ExecuteWhenShopIsCreated(std::function<void()> callback) = 0;
    /// The shop's screen, once created.
    virtual ScreenBehaviour* ShopScreen() const = 0;
    virtual void SnapTo(EStoreGroup group) = 0;

private:
    static inline IShopView* s_current = nullptr;
};

/// What a store link needs of the bottom menu.
class IMenuView
{
public:
    virtual ~IMenuView() = default;

    /// The scene's bottom menu, for links built before it (the HUD's); null when none.
    static IMenuView* Current() { return s_current; }

    static void SetCurrent(IMenuView* view) { s_current = view; }

    /// Forgets `view` when it is the current one.
    static void Release(const IMenuView* view)
    {
        if (s_current == view)
        {
            s_current = nullptr;
        }
    }

    /// The menu's screen, or null while it is not open.
    virtual ScreenBehaviour* MenuScreen() const = 0;
    virtual void ShowShopView(EStoreGroup snapTo) = 0;

private:
    static inline IMenuView* s_current = nullptr;
};

/// A button that opens the shop (scrolled to one of its groups), offered once its condition is
/// met and hidden while a tutorial runs. Fields: "_linkEventButton" (object name),
/// "_enableCondition" (condition record, optional), "_snapToOnShow" (0..4), "_hideOnDisable"
/// (object names), "_modulesManager" (asset), "_menuView" and "_storeView" (object names of
/// components implementing the views above; a link that names none uses the scene's current ones).
/// Main thread only.
class LinkToStore final : public Platform::Component
{
public:
    LinkToStore() = default;
    LinkToStore(const LinkToStore&) = delete;
    LinkToStore& operator=(const LinkToStore&) = delete;
    LinkToStore(LinkToStore&&) = delete;
    LinkToStore& operator=(LinkToStore&&) = delete;

    ~LinkToStore() override { std::erase(s_live, this); }

    bool Enabled() const { return _enabled; }

    /// True shows the link unless a tutorial runs; false hides it. The same value does nothing.
    void SetEnabled(bool enabled);

    /// Whether the link is shown and usable now.
    bool IsOffered() const { return _offered; }

    /// The button's action: opens the shop, once it exists.
    void GoToStore();

    /// Every link of the scene now alive (the HUD's counters and the popups' own), in the order
    /// they started.
    static const std::vector<LinkToStore*>& Live() { return s_live; }

    void SetCondition(std::unique_ptr<Framework::ICondition> condition) { _enableCondition = std::move(condition); }

    void SetButton(Platform::UI::Button* button) { _linkEventButton = button; }

    void SetViews(Platform::Component* menu, Platform::Component* store);

    void SetSnapTo(EStoreGroup group) { _snapToOnShow = group; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void ApplyState();
    void Show(bool offered);
    void OpenShop();
    IShopView* StoreView() const;
    IMenuView* MenuView() const;

    Platform::ComponentRef<Platform::UI::Button> _linkEventButton;
    std::unique_ptr<Framework::ICondition> _enableCondition;
    EStoreGroup _snapToOnShow = EStoreGroup::None;
    std::vector<Platform::ComponentRef<Platform::Transform>> _hideOnDisable;
    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::ObjectRef _menuView;
    Platform::ObjectRef _storeView;
    std::unique_ptr<Framework::IConditionController> _enableConditionController;
    // Declared in this order so that the controller goes before the condition it came from.
    std::unique_ptr<Framework::ICondition> _finishedCondition;
    std::unique_ptr<Framework::IConditionController> _finishedController;
    bool _enabled = true;
    bool _offered = false;
    bool _settled = false;
    static inline std::vector<LinkToStore*> s_live;
    Platform::Subscription _tutorial;
    Platform::Subscription _loadComplete;
    Platform::Subscription _complete;
    Platform::Subscription _click;
};

} // namespace Game
