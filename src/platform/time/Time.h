#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Platform {

/// The engine's view of time for the current frame. Written by the frame loop only.
class Time final
{
public:
    /// Real seconds since the engine started.
    double RealtimeSinceStartup() const { return _realtime; }

    /// Scaled game seconds since the engine started.
    double GameTime() const { return _gameTime; }

    /// Scaled seconds of the current frame.
    double DeltaTime() const { return _deltaTime; }

    /// Real seconds of the current frame.
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }

    double TimeScale() const { return _timeScale; }

    void SetTimeScale(double scale) { _timeScale = scale < 0.0 ? 0.0 : scale; }

    /// The step of the fixed update.
    double FixedDeltaTime() const { return _fixedDeltaTime; }

    void SetFixedDeltaTime(double step) { _fixedDeltaTime = step > 0.0 ? step : _fixedDeltaTime; }

    uint64_t FrameCount() const { return _frameCount; }

    /// Calls `step(delta)` with the scaled length of every frame after frame `after`, up to the
    /// current one, oldest first: what a component that steps only when looked at has missed.
    /// The recent frames are kept as runs of equal lengths; frames older than the kept runs
    /// step at the oldest kept length.
    template <typename F>
    void ForEachStepSince(uint64_t after, F&& step) const
    {
        if (after >= _frameCount || _runCount == 0)
        {
            return;
        }
        const StepRun& oldest = _runs[_firstRun];
        for (uint64_t frame = after; frame < oldest.lastFrame - oldest.count; frame++)
        {
            step(oldest.delta);
        }
        for (size_t i = 0; i < _runCount; i++)
        {
            const StepRun& run = _runs[(_firstRun + i) % kKeptStepRuns];
            const uint64_t first = run.lastFrame - run.count;
            for (uint64_t frame = std::max(first, after); frame < run.lastFrame; frame++)
            {
                step(run.delta);
            }
        }
    }

    /// Called by the frame loop at the start of each frame with the time source's reading.
    void BeginFrame(double realNow)
    {
        // A source that steps backwards (a virtual machine resumed, say) would move real time
        // back and every countdown measured on it ahead: real time only ever goes forward, and
        // the source is followed from where it stands now.
        double now = realNow + _sourceOffset;
        if (!(now >= _realtime))
        {
            if (std::isfinite(realNow))
            {
                _sourceOffset = _realtime - realNow;
            }
            now = _realtime;
        }
        const double delta = now - _realtime;
        _realtime = now;
        _unscaledDeltaTime = delta;
        _deltaTime = delta * _timeScale;
        _gameTime += _deltaTime;
        _frameCount++;
        KeepStep(_deltaTime);
    }

    /// Called once when the engine starts, so that the first frame is measured from then.
    void Start(double realNow)
    {
        _realtime = std::isfinite(realNow) ? realNow : 0.0;
        _sourceOffset = 0.0;
    }

private:
    /// `count` frames of `delta` seconds, the last of them frame `lastFrame`.
    struct StepRun
    {
        double delta = 0.0;
        uint64_t count = 0;
        uint64_t lastFrame = 0;
    };

    static constexpr size_t kKeptStepRuns = 256;

    void KeepStep(double delta)
    {
        if (_runCount > 0)
        {
            StepRun& last = _runs[(_firstRun + _runCount - 1) % kKeptStepRuns];
            if (last.delta == delta)
            {
                last.count++;
                last.lastFrame = _frameCount;
                return;
            }
        }
        if (_runCount == kKeptStepRuns)
        {
            _firstRun = (_firstRun + 1) % kKeptStepRuns;
            _runCount--;
        }
        _runs[(_firstRun + _runCount) % kKeptStepRuns] = {delta, 1, _frameCount};
        _runCount++;
    }

    double _realtime = 0.0;
    /// Added to the source's readings since it last stepped backwards.
    double _sourceOffset = 0.0;
    double _gameTime = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _timeScale = 1.0;
    double _fixedDeltaTime = 0.02;
    uint64_t _frameCount = 0;
    std::array<StepRun, kKeptStepRuns> _runs{};
    size_t _firstRun = 0;
    size_t _runCount = 0;
};

} // namespace Platform
