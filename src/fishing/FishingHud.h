#pragma once

#include "fishing/FishingGameController.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::UI {
class Label;
}

namespace Fishing {

class FishingGameModule;

/// The catch counter of the HUD: it slides in when the hook starts to rise, counts the catches
/// against the limit ("2/5") and slides out at the end. Fields: "_fishingGame" (the module
/// asset), "_hookedPanel", "_hookedText" (objects by name). Main thread only.
class HookedText final : public Toolkit::UiBehaviour
{
public:
    static constexpr float kHiddenX = -240.0f;
    static constexpr float kShownX = -12.0f;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void StateChanged(FishingGameController::EState state);
    void ShowCount();

    Platform::Ref<FishingGameModule> _fishingGame;
    Platform::ObjectRef _hookedPanel;
    Platform::ComponentRef<Platform::UI::Label> _hookedText;
    Platform::Tween::Tween _slide;
    Platform::Subscription _initialize;
    Platform::Subscription _stateChange;
    Platform::Subscription _rewardAdd;
};

/// The prompt that invites the first touch; the touch casts the hook. Fields:
/// "_touchToStart" (the prompt's panel), "_touchToStartText" (its label), "_fishingGameModule"
/// (the module asset). Main thread only.
class TouchToStart final : public Toolkit::UiBehaviour
{
public:
    /// Bound to a touch on the prompt: hides it and casts.
    void Launch();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::ObjectRef _touchToStart;
    Platform::ObjectRef _touchToStartText;
    Platform::Ref<FishingGameModule> _fishingGameModule;
    Platform::Tween::Tween _tween;
};

} // namespace Fishing
