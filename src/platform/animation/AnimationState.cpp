/*
 * Advances up to eight animation tracks and turns them into a pose for every part. Update either
 * steps the tracks at once, when someone listens, or adds the step to _pending; Catch later
 * replays that list through Advance. Methods that read or change a track therefore catch up first,
 * or drop the waiting steps when all tracks are cleared. Advance moves one track's time, raises
 * its events and hands over to queued entries. Pose starts from the figure's own values, applies
 * the tracks from lowest to highest, and then combines each part with its parent.
 */
#include "platform/animation/AnimationState.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Animation {

namespace {
constexpr std::string_view kLogClass = "AnimationState";
/// A frame crossing more passes than this skips the events of those in between.
constexpr int kMaxPassesPerStep = 100;

float Blend(float a, float b, float t)
{
    return a + (b - a) * t;
}

/// The keys around `time`: the eased progress between them.
template <typename TApply>
void Sample(const Timeline& timeline, double time, TApply apply)
{
    // The keys must be sorted by time and not empty, since front and back are read unchecked; Pose
    // skips empty timelines before calling.
    const auto& keys = timeline.keys;
    if (time <= keys.front().time)
    {
        apply(keys.front(), keys.front(), 0.0f);
        return;
    }
    if (time >= keys.back().time)
    {
        apply(keys.back(), keys.back(), 0.0f);
        return;
    }
    // Finds the first key later than the time. The two checks above ensure that it has a key
    // before it and is not the end: with keys at 0, 1 and 3, time 1 gives the pair 1 and 3 at
    // progress 0.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Keyframe& key) { return t < key.time; });
    const Keyframe& to = *next;
    const Keyframe& from = *(next - 1);
    const double span = to.time - from.time;
    const float eased =
        span <= 0.0 ? 1.0f : Tween::Evaluate(to.ease, static_cast<float>(time - from.time), static_cast<float>(span));
    apply(from, to, eased);
}
} // namespace

AnimationState::AnimationState(const SkeletonData* data)
    : _tracks(kMaxTracks)
{
    SetData(data);
}

void AnimationState::SetData(const SkeletonData* data)
{
    // Every track starts again: the waiting steps would move nothing that stays.
    _pending.clear();
    _data = data;
    ClearTracks();
    _pose.clear();
}

const AnimationData* AnimationState::Find(std::string_view name) const
{
    const AnimationData* animation = _data != nullptr ? _data->FindAnimation(name) : nullptr;
    if (animation == nullptr)
    {
        LogLine(
            ELogLevel::Warning,
            kLogClass,
            "no animation \"" + std::string(name) + "\" in " + (_data != nullptr ? _data->Key() : "an empty figure"));
    }
    return animation;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop)
{
    // The lookup comes before any change, so a bad track or an unknown name leaves what is playing
    // untouched.
    const AnimationData* animation = Valid(track) ? Find(name) : nullptr;
    if (animation == nullptr)
    {
        return false;
    }
    // The track starts again: only the others need the steps that wait.
    Catch(track);
    Track& t = _tracks[static_cast<size_t>(track)];
    t.queue.clear();
    t.current = TrackEntry{animation, loop, 0.0, 0.0, 1.0f, false};
    return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, double delay)
{
    // Waiting steps belong to the time before this call; run later, they would also move the entry
    // added here.
    Catch();
    const AnimationData* animation = Valid(track) ? Find(name) : nullptr;
    if (animation == nullptr)
    {
        return false;
    }
    Track& t = _tracks[static_cast<size_t>(track)];
    TrackEntry entry{animation, loop, 0.0, std::isfinite(delay) ? std::max(0.0, delay) : 0.0, 1.0f, false};
    if (t.current.animation == nullptr)
    {
        // A negative time is the wait before the start, and Pose leaves the entry out until it
        // reaches 0. An entry that plays once with delay 0.5 goes from -0.5 to -0.25 to 0 in two
        // steps of 0.25.
        entry.time = -entry.delay;
        t.current = entry;
    }
    else if (t.queue.size() < 32)
    {
        t.queue.push_back(entry);
    }
    return true;
}

void AnimationState::ClearTrack(int track)
{
    Catch(track);
    if (Valid(track))
    {
        _tracks[static_cast<size_t>(track)] = Track{};
    }
}

void AnimationState::ClearTracks()
{
    _pending.clear();
    for (auto& track : _tracks)
    {
        track = Track{};
    }
}

const AnimationState::TrackEntry* AnimationState::Current(int track)
{
    Catch();
    if (!Valid(track) || _tracks[static_cast<size_t>(track)].current.animation == nullptr)
    {
        return nullptr;
    }
    // Points into the track itself, so later steps and changes show through it; copy the entry to
    // keep a snapshot.
    return &_tracks[static_cast<size_t>(track)].current;
}

void AnimationState::UpdateSlow(double deltaTime)
{
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0)
    {
        return;
    }
    // The scale is applied now, so a later SetTimeScale does not alter steps that already wait.
    const double delta = deltaTime * _timeScale;
    if (_onEvent.Count() > 0 || _onComplete.Count() > 0)
    {
        // Someone listens: the events come on time.
        Catch();
        Step(delta);
        return;
    }
    // Equal steps share one record: 60 frames of the same length are one delta with a count of 60.
    if (!_pending.empty() && _pending.back().delta == delta)
    {
        _pending.back().count++;
        return;
    }
    // Frames of changing lengths (a window's) wait in a short list at most.
    if (_pending.size() >= 64)
    {
        Catch();
    }
    _pending.push_back({delta, 1});
}

void AnimationState::Catch(int skipped)
{
    if (_pending.empty())
    {
        return;
    }
    const std::vector<PendingSteps> pending = std::move(_pending);
    _pending.clear();
    // Nobody listens, so the tracks, which do not touch one another, catch up one at a time.
    for (int track = 0; track < kMaxTracks; track++)
    {
        if (track == skipped || _tracks[static_cast<size_t>(track)].current.animation == nullptr)
        {
            continue;
        }
        for (const PendingSteps& steps : pending)
        {
            // Steps are replayed singly, not as one step of count times delta: Advance hands over
            // to a queued entry at most once per call, and rounding would differ too.
            for (uint64_t i = 0; i < steps.count; i++)
            {
                Advance(track, steps.delta);
            }
        }
    }
}

void AnimationState::Step(double delta)
{
    for (int i = 0; i < kMaxTracks; i++)
    {
        Advance(i, delta);
    }
}

void AnimationState::Advance(int index, double delta)
{
    Track& track = _tracks[static_cast<size_t>(index)];
    TrackEntry& entry = track.current;
    if (entry.animation == nullptr)
    {
        return;
    }
    const AnimationData& animation = *entry.animation;
    const double duration = animation.duration;
    const double before = entry.time;
    double after = before + delta * entry.timeScale;
    // A queued animation waits for this one's end (and its own delay).
    if (entry.complete)
    {
        entry.time = after;
        if (!track.queue.empty())
        {
            TrackEntry next = track.queue.front();
            track.queue.pop_front();
            // The time past the end carries over to the next entry. With duration 1, a finished
            // entry reaching 1.25 starts the next at 0.25, or at -0.25 if its delay is 0.5.
            next.time = (after - duration) - next.delay;
            entry = next;
        }
        return;
    }
    const std::string& name = animation.name;
    const auto raiseEvents = [&](double from, double to) {
        for (const auto& event : animation.events)
        {
            if (event.time > from && event.time <= to)
            {
                _onEvent.Raise(index, event.name);
            }
        }
    };
    // An event at 0 fires as the animation starts.
    const double from = before <= 0.0 && after >= 0.0 ? -1.0 : before;
    // The passes need a positive duration, because subtracting 0 would make no progress; a looping
    // animation of length 0 is handled as one that plays once.
    if (entry.loop && duration > 0.0)
    {
        int passes = 0;
        double start = from;
        // Each turn finishes one pass. With duration 1, a step from 0.75 to 1.25 raises the events
        // after 0.75 up to 1, then the completion, and leaves 0.25 with start at -1, so an event
        // at 0 fires again.
        while (after >= duration && passes < kMaxPassesPerStep)
        {
            raiseEvents(start, duration);
            _onComplete.Raise(index, name);
            after -= duration;
            start = -1.0;
            passes++;
            if (track.current.animation != &animation)
            {
                return; // a handler changed the track
            }
        }
        // Matters when the pass limit ended the loop: with duration 1, a step of 150.25 from 0
        // runs 100 passes, and the 50.25 left over becomes 0.25.
        after = std::fmod(std::max(after, 0.0), duration);
        raiseEvents(start, after);
        entry.time = after;
        // A looping entry gives way only in a step that ended a pass; the time past that end is
        // not carried over.
        if (!track.queue.empty() && passes > 0)
        {
            TrackEntry next = track.queue.front();
            track.queue.pop_front();
            next.time = -next.delay;
            entry = next;
        }
        return;
    }
    if (after >= duration)
    {
        raiseEvents(from, duration);
        entry.time = after;
        // Set before the completion is raised, so an entry that a handler puts on this track is
        // not marked complete. The finished entry stays current and keeps its last pose.
        entry.complete = true;
        _onComplete.Raise(index, name);
        return;
    }
    raiseEvents(from, after);
    entry.time = after;
}

const std::vector<PartPose>& AnimationState::Pose()
{
    Catch();
    if (_data == nullptr)
    {
        _pose.clear();
        return _pose;
    }
    const auto& parts = _data->Parts();
    // Every part is reset on each call, so a property that no track sets falls back to the
    // figure's own value. The returned vector is reused by the next call.
    _pose.resize(parts.size());
    for (size_t i = 0; i < parts.size(); i++)
    {
        const PartData& part = parts[i];
        PartPose& pose = _pose[i];
        pose.sprite = part.sprite;
        pose.position = part.position;
        pose.rotation = part.rotation;
        pose.scale = part.scale;
        pose.color = part.color;
        pose.order = part.order;
    }
    for (const Track& track : _tracks)
    {
        const TrackEntry& entry = track.current;
        if (entry.animation == nullptr || entry.time < 0.0)
        {
            continue;
        }
        // A finished entry's time keeps growing past the duration, so it is held at the end here.
        const double time = std::min(entry.time, entry.animation->duration);
        for (const Timeline& timeline : entry.animation->timelines)
        {
            if (timeline.part < 0 || static_cast<size_t>(timeline.part) >= _pose.size() || timeline.keys.empty())
            {
                continue;
            }
            PartPose& pose = _pose[static_cast<size_t>(timeline.part)];
            Sample(timeline, time, [&](const Keyframe& a, const Keyframe& b, float t) {
                const float value = Blend(a.number, b.number, t);
                switch (timeline.property)
                {
                    case EPartProperty::X:
                        pose.position.x = value;
                        break;
                    case EPartProperty::Y:
                        pose.position.y = value;
                        break;
                    case EPartProperty::Rotation:
                        pose.rotation = value;
                        break;
                    case EPartProperty::ScaleX:
                        pose.scale.x = value;
                        break;
                    case EPartProperty::ScaleY:
                        pose.scale.y = value;
                        break;
                    case EPartProperty::Alpha:
                        pose.color.a = value;
                        break;
                    case EPartProperty::Color:
                        pose.color = a.color.Lerp(b.color, t);
                        break;
                    case EPartProperty::Sprite:
                        // Sprites cannot be blended: the earlier one stays until the eased
                        // progress reaches 1.
                        pose.sprite = t >= 1.0f ? b.sprite : a.sprite;
                        break;
                }
            });
        }
    }
    // Parents come first, so each part combines with an already combined parent.
    for (size_t i = 0; i < parts.size(); i++)
    {
        PartPose& pose = _pose[i];
        const int parent = parts[i].parent;
        // A parent at or after this index has not been combined yet, so such a part is treated as
        // a root.
        if (parent < 0 || static_cast<size_t>(parent) >= i)
        {
            pose.figurePosition = pose.position;
            pose.figureRotation = pose.rotation;
            pose.figureScale = pose.scale;
            pose.figureColor = pose.color;
            continue;
        }
        const PartPose& up = _pose[static_cast<size_t>(parent)];
        const float radians = up.figureRotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float x = pose.position.x * up.figureScale.x;
        const float y = pose.position.y * up.figureScale.y;
        // The offset is scaled, then turned, then moved by the parent. For a parent at (10, 0),
        // turned 90 degrees with scale 2, a child at (3, 0) becomes (6, 0), then (0, 6), and lands
        // at (10, 6).
        pose.figurePosition = {up.figurePosition.x + x * c - y * s, up.figurePosition.y + x * s + y * c};
        pose.figureRotation = up.figureRotation + pose.rotation;
        pose.figureScale = {up.figureScale.x * pose.scale.x, up.figureScale.y * pose.scale.y};
        pose.figureColor = up.figureColor * pose.color;
    }
    return _pose;
}

} // namespace Platform::Animation
