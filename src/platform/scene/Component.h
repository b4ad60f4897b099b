#pragma once

#include "platform/core/Object.h"

#include <cstdint>

namespace Platform {

class FieldReader;
class GameObject;
class IComponentHost;
class Transform;

/// Which per-frame calls a component wants from the frame loop.
/// The kinds of component an object can find again without searching its component list: the
/// first live component of a kind that claims it (`Component::ClaimSlot`) stands in its object's
/// slot. The interface's walks ask for these on every node they visit.
enum class EComponentSlot : uint8_t
{
    Canvas,
    Graphic,
    LayoutGroup,
    LayoutElement,
    CanvasGroup,
    RectMask,
    Count,
    None = 0xFF,
};

enum EUpdateFlags : uint32_t
{
    kUpdateNone = 0,
    kUpdateEveryFrame = 1,
    kUpdateLate = 2,
    kUpdateFixed = 4,
};

/// Base of every scene component. Lifecycle: `Awake` when its object first becomes active,
/// `OnEnable`/`OnDisable` as it becomes active and enabled or stops being so, `Start` before its
/// first frame, `OnDestroy` when destroyed. Main thread only.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }

    /// The frame loop running its object: time, scheduler and tweens.
    IComponentHost& Host() const;

    /// Whether it was added to an object yet (fields may be read before).
    bool HasGameObject() const { return _gameObject != nullptr; }

    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }

    void SetEnabled(bool enabled);
    /// The component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    uint32_t UpdateFlags() const { return _updateFlags; }

    /// Lower orders get their per-frame calls first; equal orders run in the order they joined.
    int ExecutionOrder() const { return _executionOrder; }

    EComponentSlot Slot() const { return _slot; }

    /// How many times a component anywhere gave up update passes it had asked for: the frame
    /// loop tidies its update lists only after that or a destruction.
    static uint64_t UpdatesDroppedCount();

    /// Reads the component's fields from a scene or template file.
    virtual void Deserialize(const FieldReader& fields);

protected:
    virtual void Awake() { }

    virtual void Start() { }

    virtual void OnEnable() { }

    virtual void OnDisable() { }

    virtual void OnDestroy() { }

    virtual void Update() { }

    virtual void LateUpdate() { }

    virtual void FixedUpdate() { }

    /// Asks the frame loop for per-frame calls; call from the constructor.
    void WantUpdates(uint32_t flags) { SetUpdateFlags(flags); }

    /// Leaves the frame loop's update passes for good (from the end of this frame).
    void StopUpdates() { SetUpdateFlags(kUpdateNone); }

    /// Leaves the update passes until `WakeUpdates`: for a component that only reacts to what
    /// it is told and has nothing to do in most frames. A call may still come in the frame it
    /// goes to sleep in. Main thread only.
    void SleepUpdates();
    /// Back in the update passes at the place it had among the others, as if it had never left:
    /// woken during a pass before its turn, it is called in that pass. Does nothing while awake.
    void WakeUpdates();

    /// Call from the constructor.
    void SetExecutionOrder(int order) { _executionOrder = order; }

    /// Makes the component findable through its object's slot of that kind; call from the
    /// constructor.
    void ClaimSlot(EComponentSlot slot) { _slot = slot; }

private:
    friend class GameObject;
    friend class Engine;

    void SetUpdateFlags(uint32_t flags);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _registered = false;
    /// Asleep (`SleepUpdates`), and whether the update lists still hold it.
    bool _asleep = false;
    bool _inUpdateLists = false;
    EComponentSlot _slot = EComponentSlot::None;
    uint32_t _updateFlags = kUpdateNone;
    int _executionOrder = 0;
    /// When it first joined the update passes: its place among components of the same order.
    uint64_t _updateJoin = 0;
};

} // namespace Platform
