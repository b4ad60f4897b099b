#pragma once

#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Tween {

/// The tweens one `TweenEngine::PauseRunning` held back; hand it to `Resume`. Empty once resumed.
struct TweenPause
{
    std::vector<std::weak_ptr<Detail::Node>> nodes;

    bool IsEmpty() const { return nodes.empty(); }
};

/// Runs every tween of the game once a frame, after the scheduled calls and before the late
/// update. A tween tied to an owner object stops, without calling anything more, as soon as the
/// owner is destroyed. Tweens made during the tween step start in the next frame; the others
/// start in the step of the frame they were made in. Main thread only.
class TweenEngine final
{
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// The engine made last and still alive (the game's, or a test's).
    static TweenEngine& Current();
    static bool HasCurrent();

    /// Tweens a value through a getter and a setter from its value when the tween starts to `end`.
    template <typename T>
    Tween To(const Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
    {
        auto node = std::make_shared<Detail::Tweener<T>>(std::move(getter), std::move(setter), end, duration);
        node->SetOwner(owner);
        Add(node);
        return Tween(std::weak_ptr<Detail::Node>(node));
    }

    /// The typed node behind `To`, for helpers that adjust start values or add offsets.
    template <typename T>
    std::shared_ptr<Detail::Tweener<T>>
    MakeTweener(const Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
    {
        auto node = std::make_shared<Detail::Tweener<T>>(std::move(getter), std::move(setter), end, duration);
        node->SetOwner(owner);
        Add(node);
        return node;
    }

    /// An empty sequence tied to `owner` (or to nothing).
    Sequence CreateSequence(const Object* owner = nullptr);
    /// A callback after `seconds`, as a tween (it can sit in sequences, be killed and completed).
    Tween DelayedCall(const Object* owner, double seconds, std::function<void()> call);

    /// Advances every tween by the frame's game and real seconds.
    void Update(double deltaTime, double unscaledDeltaTime);

    /// Steps `tween` only for frames that are drawn, just before they are (`SampleDrawn`),
    /// instead of in every `Update`: for a purely visual tween that nothing but drawing reads
    /// (a pulse that loops for good), so that a frame nobody draws pays nothing for it. What a
    /// drawn frame shows is what a tween stepped each frame would show; its start value is read
    /// when it is first drawn, and its callbacks and completion come when it is drawn. Only for
    /// a tween that has not started and sits in no sequence; answers whether it was taken.
    bool StepWhenDrawn(const Tween& tween);
    /// Sets `tween`'s values between its start and its end only for frames that are drawn (and
    /// when the interface is looked at, `SampleDrawn`): for a move nothing but drawing reads
    /// halfway. It still starts, ends and calls back on the frames it would, with the same time
    /// to the bit, so whatever waits for its end sees no difference; a kill stops it where a
    /// tween stepped each frame would stand. Only for a one-pass value tween without an update
    /// callback, outside sequences; answers whether it was taken.
    bool SetValuesWhenDrawn(const Tween& tween);
    /// Brings the tweens stepped when drawn and the values left for drawing up to date, once per
    /// engine step however often it is called (the render pipeline's preparation calls it for
    /// each frame it draws).
    void SampleDrawn();

    /// Kills every tween tied to `owner`; answers how many.
    size_t Kill(const Object* owner, bool complete = false);
    void KillAll(bool complete = false);
    /// Drops every tween without calling anything (the engine shutting down).
    void Clear();

    /// A global pause: no tween advances while set.
    void SetPaused(bool paused) { _paused = paused; }

    bool IsPaused() const { return _paused; }

    /// Holds back every tween running now (a tween's own pause is left as it is); tweens made
    /// afterwards run. Pauses may overlap: a tween runs again once every pause that holds it is
    /// resumed.
    [[nodiscard]] TweenPause PauseRunning();
    /// Lets the tweens of `pause` go on where they stood; empties it.
    void Resume(TweenPause& pause);

    /// Tweens and sequences running by themselves (not those inside sequences).
    size_t ActiveCount() const;

private:
    void Add(const std::shared_ptr<Detail::Node>& node);

    std::vector<std::shared_ptr<Detail::Node>> _roots;
    std::vector<std::shared_ptr<Detail::Node>> _added;
    /// Stepped when drawn; ended ones are dropped by the next sample or when the list has grown.
    std::vector<std::shared_ptr<Detail::Node>> _drawn;
    Detail::DrawnClock _clock;
    uint64_t _sampledStep = UINT64_MAX;
    /// Some running tween left its value for the next drawn frame.
    bool _valuesBehind = false;
    size_t _drawnPruneAt = 16;
    bool _sampling = false;
    TweenEngine* _previous = nullptr;
    bool _updating = false;
    bool _paused = false;
};

} // namespace Platform::Tween
