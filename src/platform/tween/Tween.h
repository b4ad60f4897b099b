#pragma once

#include "platform/tween/TweenNode.h"

#include <functional>
#include <memory>

namespace Platform::Tween {

/// A handle to a running tween or sequence. It observes: once the tween has ended or been
/// killed (or its owner destroyed) every call on it does nothing and the queries answer as for
/// an ended tween. Setters return the handle, so settings chain. Main thread only.
class Tween
{
public:
    Tween() = default;

    explicit Tween(std::weak_ptr<Detail::Node> node)
        : _node(std::move(node))
    { }

    /// The tween exists and has not been killed.
    bool IsActive() const;
    /// Active, not paused, and not yet complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Delay and every pass; infinite for an endless loop, 0 for an empty handle.
    double Duration() const;
    /// Seconds since the tween began, delay included.
    double Elapsed() const;
    int CompletedLoops() const;

    Tween& SetEase(EEase ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    Tween& SetDelay(double seconds);
    /// `loops` passes (-1: endless; 0 counts as 1).
    Tween& SetLoops(int loops, ELoopType type = ELoopType::Restart);
    /// The end value counts from the start value.
    Tween& SetRelative(bool relative = true);
    /// Runs from the given value to the current one instead.
    Tween& From();
    /// Counts real time instead of game time (runs while the game's time scale is 0).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetTimeScale(float scale);

    /// Each callback is dropped with the tween and never runs once its owner is destroyed.
    Tween& OnStart(std::function<void()> call);
    Tween& OnUpdate(std::function<void()> call);
    /// After each pass, the last one included.
    Tween& OnStepComplete(std::function<void()> call);
    /// Once, when the last pass ends (never for an endless loop unless completed by a kill).
    Tween& OnComplete(std::function<void()> call);
    /// Once, when the tween ends for any reason other than its owner's destruction.
    Tween& OnKill(std::function<void()> call);

    /// Stops the tween; with `complete` it first jumps to the end and raises its completion.
    /// A tween inside a sequence is killed with its sequence only.
    void Kill(bool complete = false);

    /// Jumps to the end, raising the completion, and ends the tween.
    void Complete() { Kill(true); }

    void Pause();
    void Play();
    void TogglePause();

    bool operator==(const Tween& other) const { return Raw() == other.Raw() && Raw() != nullptr; }

    /// The node, or null once it has ended.
    Detail::Node* Raw() const;

    std::shared_ptr<Detail::Node> Lock() const { return _node.lock(); }

private:
    std::weak_ptr<Detail::Node> _node;
};

/// A handle to a sequence: tweens, intervals and callbacks placed on one time line. Place every
/// item before the sequence starts (in the frame it was made). A tween placed in a sequence no
/// longer runs by itself; its own delay and loops count inside the sequence (an endless loop
/// counts as one pass there).
class Sequence final : public Tween
{
public:
    Sequence() = default;

    explicit Sequence(std::weak_ptr<Detail::SequenceNode> node)
        : Tween(std::weak_ptr<Detail::Node>(node))
        , _sequence(std::move(node))
    { }

    /// After everything placed so far.
    Sequence& Append(const Tween& tween);
    /// At the start of the item appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    /// At `seconds` from the sequence's start.
    Sequence& Insert(double seconds, const Tween& tween);
    /// Before everything placed so far, which moves later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    /// Callbacks run when the play head passes their time going forwards.
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& JoinCallback(std::function<void()> call);
    Sequence& InsertCallback(double seconds, std::function<void()> call);

private:
    std::weak_ptr<Detail::SequenceNode> _sequence;
};

} // namespace Platform::Tween
