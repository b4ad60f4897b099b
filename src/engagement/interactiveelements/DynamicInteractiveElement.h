#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>
#include <memory>
#include <string>

namespace Economy {
class CurrencyController;
}

namespace Toolkit {
class BetterInputModule;
}

namespace Engagement::DynamicInteractiveElements {

class DynamicInteractiveElementModel;
class IDynamicInteractiveElementsView;

/// A tappable bonus object crossing the main scene. This base runs the tap, the reward and the
/// advert multiplier offer; the scene's kinds (balloon, UFO) derive from it and add the
/// movement (`SetMovement`), the burst (`Explode`) and the reward effect
/// (`ShowRewardEffectAndKill`). Field: "_rendererTransform" (the visible child that is touched).
/// Main thread only.
class DynamicInteractiveElement : public Toolkit::WorldBehaviour
{
public:
    enum class ERewardType : int
    {
        SoftCurrency = 0,
        HardCurrency = 1,
    };

    /// Called exactly once with the multiplier taken (1 when the player declines).
    using MultiplierCallback = std::function<void(float multiplier)>;

    DynamicInteractiveElement();
    ~DynamicInteractiveElement() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Stores the view and the model, names the object, starts the movement and listens to the
    /// interface's input pass.
    void Setup(IDynamicInteractiveElementsView& view, DynamicInteractiveElementModel& model, std::string key);

    /// The tap: raises OnInteract, then bursts, with the advert offer now and then.
    void Interact();
    /// Grants the reward; with `popup`, OnAdReward asks for a multiplier before the effect.
    void TakeReward(bool popup);
    /// Shows the reward and kills the element. The base raises OnTakeReward and kills at once;
    /// a scene kind plays its effect first and calls `FinishReward` when it is done.
    virtual void ShowRewardEffectAndKill();
    void Kill();

    virtual void Explode(bool popup);

    virtual void SetMovement() { }

    virtual void Dispose() { }

    const std::string& Key() const;

    DynamicInteractiveElementModel* Model() const { return _model; }

    IDynamicInteractiveElementsView* View() const { return _context; }

    double RewardValue() const { return _rewardValue; }

    ERewardType RewardType() const { return _rewardType; }

    Framework::IRewardController* RewardController() const { return _rewardController.get(); }

    /// The currency the reward is paid in: the currency reward's, or the time jump's collect
    /// currency; null when neither is known.
    Economy::CurrencyController* RewardCurrency() const;

    Platform::Transform* RendererTransform() const { return _rendererTransform.Get(); }

    void SetRendererTransform(Platform::Transform* renderer) { _rendererTransform = renderer; }

    static Platform::Sink<DynamicInteractiveElement&> OnInteract()
    {
        return Platform::Sink<DynamicInteractiveElement&>(s_onInteract);
    }

    static Platform::Sink<DynamicInteractiveElement&> OnTakeReward()
    {
        return Platform::Sink<DynamicInteractiveElement&>(s_onTakeReward);
    }

    static Platform::Sink<DynamicInteractiveElement&, MultiplierCallback> OnAdReward()
    {
        return Platform::Sink<DynamicInteractiveElement&, MultiplierCallback>(s_onAdReward);
    }

    static Platform::Sink<DynamicInteractiveElement&, double> OnAdRewardTake()
    {
        return Platform::Sink<DynamicInteractiveElement&, double>(s_onAdRewardTake);
    }

    /// For tests: drops every subscriber of the static events.
    static void ResetStaticEvents();

protected:
    void Start() override;
    void OnDestroy() override;

    /// Ends the reward: raises OnTakeReward and kills the element.
    void FinishReward();

    /// The world position of the renderer when it was tapped.
    Platform::Vector3 KillPosition() const { return _killPosition; }

    void SetKillPosition(Platform::Vector3 position) { _killPosition = position; }

private:
    ERewardType ComputeRewardType() const;
    bool OnInputProcess(bool& active);
    void LeaveInput();
    void OfferOrShow(bool popup);
    void CloseOffer(float multiplier);

    Platform::ComponentRef<Platform::Transform> _rendererTransform;
    IDynamicInteractiveElementsView* _context = nullptr;
    std::weak_ptr<const void> _contextLife;
    DynamicInteractiveElementModel* _model = nullptr;
    Platform::Ref<Platform::DataAsset> _modelRef;
    ERewardType _rewardType = ERewardType::SoftCurrency;
    std::unique_ptr<Framework::IRewardController> _rewardController;
    double _rewardValue = 0.0;
    Platform::Vector3 _killPosition{};
    bool _interacted = false;
    bool _rewardTaken = false;
    bool _killed = false;
    Platform::Subscription _input;
    Platform::ScheduleHandle _delayedReward;

    static inline Platform::Event<DynamicInteractiveElement&> s_onInteract;
    static inline Platform::Event<DynamicInteractiveElement&> s_onTakeReward;
    static inline Platform::Event<DynamicInteractiveElement&, MultiplierCallback> s_onAdReward;
    static inline Platform::Event<DynamicInteractiveElement&, double> s_onAdRewardTake;
};

} // namespace Engagement::DynamicInteractiveElements
