#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Tween {

/// What a looping tween does at the end of each pass.
enum class ELoopType : int
{
    /// Starts again from the start value.
    Restart = 0,
    /// Plays the next pass backwards.
    Yoyo = 1,
    /// Each pass continues from where the last one ended (tweened values only; a sequence restarts).
    Incremental = 2,
};

/// How the arithmetic of a tweened value is done. Types with +, - and * float work as they are;
/// others specialise this.
template <typename T>
struct TweenValue
{
    static T Add(const T& a, const T& b) { return a + b; }

    static T Sub(const T& a, const T& b) { return a - b; }

    static T Scale(const T& a, float k) { return a * k; }
};

namespace Detail {

/// Game and real seconds the engine has stepped (while not paused as a whole), for the tweens
/// stepped only when drawn.
struct DrawnClock
{
    double scaled = 0.0;
    double unscaled = 0.0;
    /// Engine steps so far: a drawn frame brings those tweens up to date once.
    uint64_t steps = 0;
};

/// One tween, sequence or callback slot of the engine. Times are in seconds, held in double so
/// that an endless loop stays exact for days. Owned by the engine (a running root) or by the
/// sequence it was added to; handles observe it weakly. Main thread only.
class Node
{
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// The length of one pass, without delay and loops.
    virtual double LoopDuration() const = 0;

    /// Delay and every pass; infinite for an endless loop.
    double FullDuration() const;

    /// Moves the play head to `total` seconds since the node began (delay included), setting
    /// values and raising callbacks on the way. Stops early when the node is killed or an owner
    /// dies during a callback.
    void Goto(double total);

    /// Ends the node: with `complete` it first jumps to its end (raising its completion).
    void Kill(bool complete);

    /// The node and every sequence around it belong to live owners.
    bool OwnerAlive() const;

    void SetOwner(const Object* owner);

    const Object* OwnerPointer() const { return _ownerPointer; }

    /// Called once when the play head first leaves the delay: tweens read their start value.
    virtual void Startup() { }

    /// Sets what the node shows at `position` of pass `loopIndex` (position 0 .. LoopDuration).
    virtual void Apply(double position, int loopIndex) = 0;

    /// Tweened values only: the end counts from the start value.
    virtual void SetRelative(bool) { }

    /// Tweened values only: run from the given end value to the current one.
    virtual void SetFrom() { }

    /// Whether it sets one value (not a sequence).
    virtual bool SetsValue() const { return false; }

    /// Calls `call` unless the node died; answers whether it still lives afterwards.
    bool Call(const std::function<void()>& call);

    /// Stepped only when drawn: adds the time its clock ran since it was last brought up to
    /// date (none while it is paused) to `elapsed`. Called before anything changes how it runs.
    void CatchUp();

    double delay = 0.0;
    int loops = 1;
    ELoopType loopType = ELoopType::Restart;
    EEase ease = EEase::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    float timeScale = 1.0f;
    bool unscaled = false;
    bool paused = false;
    /// How many engine-wide pauses hold it (apart from its own `paused`).
    int pauses = 0;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    double elapsed = 0.0;
    int completedLoops = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    /// Inside a sequence: the engine no longer runs it by itself.
    bool nested = false;
    Node* parent = nullptr;
    /// Set for a node stepped only when drawn: the engine's clock, and its reading when
    /// `elapsed` was last brought up to date.
    const DrawnClock* drawnClock = nullptr;
    double drawnAt = 0.0;
    /// Set for a one-pass tween whose values between its start and its end only drawing reads:
    /// a step that neither starts nor ends it counts its time, and the next drawn frame sets the
    /// value. `passLength` is its length, `valueBehind` tells that its time moved since it last set one.
    bool valuesWhenDrawn = false;
    bool valueBehind = false;
    double passLength = 0.0;
    /// The engine's count of changes when it last found this node halfway with nothing to call:
    /// while the count stands there, a step only has to count its time.
    uint64_t halfwayAt = UINT64_MAX;

protected:
    EEase EffectiveEase(EEase fallback) const { return ease == EEase::Unset ? fallback : ease; }

private:
    bool _hasOwner = false;
    const Object* _ownerPointer = nullptr;
    std::weak_ptr<const void> _owner;
};

/// A value moved from a start to an end through a getter and a setter.
template <typename T>
class Tweener final : public Node
{
public:
    using Traits = TweenValue<T>;

    Tweener(std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
        : _getter(std::move(getter))
        , _setter(std::move(setter))
        , _end(end)
        , _duration(duration > 0.0 ? duration : 0.0)
    { }

    double LoopDuration() const override { return _duration; }

    bool SetsValue() const override { return true; }

    void SetRelative(bool relative) override { _relative = relative; }

    void SetFrom() override { _from = true; }

    /// Adjusts start and end once they are known (shortest rotations).
    void SetStartupHook(std::function<void(T& start, T& end)> hook) { _startupHook = std::move(hook); }

    /// Adds to each value set, from the eased progress (jumps).
    void SetOffset(std::function<T(float eased)> offset) { _offset = std::move(offset); }

    void Startup() override
    {
        T current = _getter ? _getter() : T{};
        T end = _relative ? Traits::Add(current, _end) : _end;
        if (_from)
        {
            _start = end;
            end = current;
        }
        else
        {
            _start = current;
        }
        if (_startupHook)
        {
            _startupHook(_start, end);
        }
        _change = Traits::Sub(end, _start);
    }

    void Apply(double position, int loopIndex) override
    {
        const float eased = Evaluate(
            EffectiveEase(kDefaultEase),
            static_cast<float>(position),
            static_cast<float>(_duration),
            overshoot,
            period);
        T value = Traits::Add(_start, Traits::Scale(_change, eased));
        if (loopType == ELoopType::Incremental && loopIndex > 0)
        {
            value = Traits::Add(value, Traits::Scale(_change, static_cast<float>(loopIndex)));
        }
        if (_offset)
        {
            value = Traits::Add(value, _offset(eased));
        }
        if (_setter)
        {
            _setter(value);
        }
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    std::function<void(T&, T&)> _startupHook;
    std::function<T(float)> _offset;
    T _end;
    T _start{};
    T _change{};
    double _duration;
    bool _relative = false;
    bool _from = false;
};

/// Tweens, intervals and callbacks placed on one time line.
class SequenceNode final : public Node
{
public:
    struct Item
    {
        double start = 0.0;
        std::shared_ptr<Node> node;
        std::function<void()> callback;
    };

    double LoopDuration() const override { return _duration; }

    void Apply(double position, int loopIndex) override;

    /// Places a node at `at`; answers false (and logs) for a node that cannot be placed.
    bool Insert(double at, const std::shared_ptr<Node>& node);
    void InsertCallback(double at, std::function<void()> callback);
    /// Moves everything placed so far later by `seconds`.
    void Shift(double seconds);

    void Extend(double until) { _duration = std::max(_duration, until); }

    double LastStart() const { return _lastStart; }

    void SetLastStart(double at) { _lastStart = at; }

    const std::vector<Item>& Items() const { return _items; }

private:
    void Forward(double from, double to);
    void Backward(double from, double to);

    std::vector<Item> _items;
    double _duration = 0.0;
    double _lastStart = 0.0;
    /// Where the play head was; below 0 before the first step, so that a callback at 0 fires.
    double _position = -1.0;
    int _lastLoop = 0;
};

} // namespace Detail

template <>
struct TweenValue<Vector2>
{
    static Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }

    static Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }

    static Vector2 Scale(const Vector2& a, float k) { return {a.x * k, a.y * k}; }
};

template <>
struct TweenValue<Vector3>
{
    static Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

    static Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

    static Vector3 Scale(const Vector3& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
};

} // namespace Platform::Tween
