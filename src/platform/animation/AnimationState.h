#pragma once

#include "platform/animation/SkeletonData.h"
#include "platform/core/Event.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Platform::Animation {

/// One part as the animations put it now: local values against its parent, and the same
/// combined with every parent (the figure's own space).
struct PartPose
{
    std::string sprite;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Render::Color color;
    int order = 0;
    Vector2 figurePosition;
    float figureRotation = 0.0f;
    Vector2 figureScale{1.0f, 1.0f};
    Render::Color figureColor;
};

/// Plays a figure's animations on numbered tracks: each track plays one animation (queued ones
/// follow it), and higher tracks override what lower ones set on the same part and property.
/// Events and completions are raised from `Update`. With nobody listening to them, the steps of
/// `Update` wait until something asks the state (a pose, a track, a change), and run then, one
/// by one as they came: a figure nobody draws or asks costs nothing. Main thread only.
class AnimationState final
{
public:
    static constexpr int kMaxTracks = 8;

    struct TrackEntry
    {
        const AnimationData* animation = nullptr;
        bool loop = false;
        double time = 0.0;
        double delay = 0.0;
        float timeScale = 1.0f;
        bool complete = false;
    };

    explicit AnimationState(const SkeletonData* data = nullptr);

    void SetData(const SkeletonData* data);

    const SkeletonData* Data() const { return _data; }

    /// Plays `name` on `track` at once; false (logged) when the figure has no such animation.
    bool SetAnimation(int track, std::string_view name, bool loop);
    /// Plays `name` on `track` after what is queued there ends, `delay` seconds later.
    bool AddAnimation(int track, std::string_view name, bool loop, double delay = 0.0);
    void ClearTrack(int track);
    void ClearTracks();

    /// The entry playing on `track`, or null.
    const TrackEntry* Current(int track);

    /// Multiplies the speed of every track.
    void SetTimeScale(float scale) { _timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f; }

    float TimeScale() const { return _timeScale; }

    void Update(double deltaTime)
    {
        // The usual frame of a figure nobody listens to: as long as the one before, one more of
        // the steps that wait.
        if (!_heard && deltaTime > 0.0 && !_pending.empty() && _pending.back().delta == deltaTime * _timeScale)
        {
            _pending.back().count++;
            return;
        }
        UpdateSlow(deltaTime);
    }

    /// Every part's pose, in part order.
    const std::vector<PartPose>& Pose();

    /// Raised with the track and the event's name as the play head passes it.
    Sink<int, const std::string&> OnEvent()
    {
        Catch();
        _heard = true;
        return Sink<int, const std::string&>(_onEvent);
    }

    /// Raised with the track and the animation's name at the end of each pass.
    Sink<int, const std::string&> OnComplete()
    {
        Catch();
        _heard = true;
        return Sink<int, const std::string&>(_onComplete);
    }

private:
    struct Track
    {
        TrackEntry current;
        std::deque<TrackEntry> queue;
    };

    bool Valid(int track) const { return track >= 0 && track < kMaxTracks; }

    /// Steps of `Update` not run yet: `count` steps of `delta` (the time scale applied).
    struct PendingSteps
    {
        double delta = 0.0;
        uint64_t count = 0;
    };

    void UpdateSlow(double deltaTime);
    const AnimationData* Find(std::string_view name) const;
    void Advance(int index, double delta);
    /// One step of every track by `delta` (the time scale applied).
    void Step(double delta);
    /// Runs the steps that wait, but for the track `skipped` (about to start again).
    void Catch(int skipped = -1);

    const SkeletonData* _data = nullptr;
    std::vector<Track> _tracks;
    std::vector<PartPose> _pose;
    std::vector<PendingSteps> _pending;
    float _timeScale = 1.0f;
    /// Someone asked for its events once: from then on every frame looks whether anyone listens.
    bool _heard = false;
    Event<int, const std::string&> _onEvent;
    Event<int, const std::string&> _onComplete;
};

} // namespace Platform::Animation
