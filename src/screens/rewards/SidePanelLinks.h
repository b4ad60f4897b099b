#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/modules/Module.h"
#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>

namespace Screens::Rewards {

/// A link of the HUD's side panel: hidden until the feature's module "_module" is initialised
/// (for good without one: a scene without the feature), then shown once its unlock condition is
/// met (at once without one), and it stays: the condition is followed only until then. Fields:
/// "_module" (asset), "_panel" (the link's object), "_unlockCondition" (a condition record,
/// optional). Main thread only.
class SidePanelLink : public Platform::Component
{
public:
    SidePanelLink() = default;
    ~SidePanelLink() override;
    SidePanelLink(const SidePanelLink&) = delete;
    SidePanelLink& operator=(const SidePanelLink&) = delete;

    bool IsUnlocked() const { return _unlocked; }

    /// Raised once when the link unlocks by its condition: true when it was met during this visit,
    /// false when it was met already at start; never for a link without a condition.
    Platform::Sink<bool> OnUnlock() { return Platform::Sink<bool>(_onUnlock); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

    /// Whether the link has a reason to show besides being unlocked (the daily link: a reward to take).
    virtual bool WantsToShow() const { return true; }

    /// Shows or hides the link's object as its state asks.
    void Refresh();

    /// The link's feature is ready (its module is initialised).
    virtual void OnModuleReady() { }

    Framework::Module* FeatureModule() const { return _module.Get(); }

private:
    enum class EUnlock : int
    {
        Always = 0,
        MetAlready = 1,
        NowMet = 2,
    };

    void StartUnlock();
    void Unlock(EUnlock how);

    Platform::Ref<Framework::Module> _module;
    Platform::Subscription _moduleInitialize;
    Game::ComponentLink<Platform::Transform> _panel;
    std::unique_ptr<Framework::ICondition> _unlockCondition;
    std::unique_ptr<Framework::IConditionController> _unlockController;
    Platform::Subscription _unlockComplete;
    bool _unlocked = false;
    Platform::Event<bool> _onUnlock;
};

/// The daily-reward link: shown (once unlocked) while today's reward can be taken; a tap opens the
/// daily calendar (the view of template "_view", "DailyRewardPopup"). "_module" is the daily
/// ladder. Fields: those of `SidePanelLink`, "_view". Main thread only.
class DailyRewardSidePanelLink final : public SidePanelLink
{
public:
    /// The link's press.
    void ShowDailyReward();

    /// Raised by every press of the link.
    static Platform::Sink<> OnInteract() { return Platform::Sink<>(s_onInteract); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    bool WantsToShow() const override;
    void OnModuleReady() override;
    void OnDestroy() override;

private:
    std::string _view = "DailyRewardPopup";
    Platform::Subscription _canTakeChange;

    static inline Platform::Event<> s_onInteract;
};

/// The spin-wheel link: a tap opens the spin wheel (the view of template "_view",
/// "SpinWheelPopup"). Fields: those of `SidePanelLink`, "_view". Main thread only.
class SpinWheelSidePanelLink final : public SidePanelLink
{
public:
    /// The link's press.
    void ShowSpinWheel();

    /// Raised by every press of the link.
    static Platform::Sink<> OnInteract() { return Platform::Sink<>(s_onInteract); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _view = "SpinWheelPopup";

    static inline Platform::Event<> s_onInteract;
};

} // namespace Screens::Rewards
