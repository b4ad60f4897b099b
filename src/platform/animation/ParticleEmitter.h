#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Platform {
class FieldReader;
}

namespace Platform::Animation {

/// How an emitter makes its particles. Ranges are [min, max], both ends included.
struct ParticleSettings
{
    /// Seconds of one emission cycle.
    double duration = 1.0;
    bool loop = false;
    /// Particles per second while emitting.
    float rate = 10.0f;
    /// Particles made at once when a cycle starts.
    int burst = 0;
    int maxParticles = 200;
    float lifetimeMin = 1.0f;
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;
    float speedMax = 1.0f;
    /// Direction of travel in degrees (0 = right, 90 = up) and the spread around it.
    float direction = 90.0f;
    float spread = 360.0f;
    /// Particles start within this radius of the emitter.
    float radius = 0.0f;
    Vector2 gravity;
    float sizeStart = 1.0f;
    float sizeEnd = 1.0f;
    Render::Color colorStart;
    Render::Color colorEnd;
    float spinMin = 0.0f;
    float spinMax = 0.0f;
    std::string sprite;

    /// Reads the fields of the same names; bad values are logged and keep their defaults, and
    /// the numbers are clamped to sane ranges (at most 10000 particles).
    void Read(const FieldReader& fields);
};

/// One live particle, in the emitter's space.
struct Particle
{
    Vector2 position;
    Vector2 velocity;
    float size = 1.0f;
    Render::Color color;
    float rotation = 0.0f;
    float spin = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

/// A seeded particle emitter: the same seed and the same steps give the same particles. Main
/// thread only.
class ParticleEmitter final
{
public:
    explicit ParticleEmitter(ParticleSettings settings = {}, uint32_t seed = 1);

    const ParticleSettings& Settings() const { return _settings; }

    void SetSettings(const ParticleSettings& settings) { _settings = settings; }

    /// Starts emitting from the start of a cycle (the seed starts again too).
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);

    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }

    bool IsEmitting() const { return _emitting; }

    /// One emission cycle in seconds.
    double Duration() const { return _settings.duration; }

    /// Makes `count` particles now (within the limit).
    void Emit(int count);
    void Update(double deltaTime);

    const std::vector<Particle>& Particles() const { return _particles; }

private:
    float Range(float min, float max);

    ParticleSettings _settings;
    uint32_t _seed;
    std::mt19937 _random;
    std::vector<Particle> _particles;
    bool _emitting = false;
    double _cycleTime = 0.0;
    double _owed = 0.0;
};

} // namespace Platform::Animation
