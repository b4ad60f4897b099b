/*
 * Simulates a 2D particle stream in small time steps. Play reseeds the generator and makes the
 * first burst; each Update with a usable step then ages and moves the live particles, drops the
 * expired ones and, while emitting, makes the new ones this step has earned. Random values come
 * from one generator through Range, so the number and order of draws decide the result for a seed.
 * Fractions of a particle carry over in _owed, which keeps low rates on pace.
 */
#include "platform/animation/ParticleEmitter.h"

#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Animation {

namespace {
constexpr int kParticleLimit = 10000;
/// Longer frames are cut: a huge step must not make a huge burst or a long loop.
constexpr double kMaxStep = 0.25;

// NaN and both infinities give the fallback, not the nearest bound. std::clamp alone would hand
// NaN straight back, because its comparisons with NaN are false.
float Clamp(float value, float min, float max, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, min, max) : fallback;
}

// Leaves `out` as it was when the key is absent or the text does not parse; only the second is
// reported.
void ReadColor(const FieldReader& fields, std::string_view key, Render::Color& out)
{
    std::string text;
    if (fields.Read(key, text))
    {
        if (auto color = Render::Color::ParseHex(text))
        {
            out = *color;
        }
        else
        {
            fields.Error(std::string(key) + " should be #RRGGBB or #RRGGBBAA");
        }
    }
}
} // namespace

void ParticleSettings::Read(const FieldReader& fields)
{
    fields.Read("duration", duration);
    fields.Read("loop", loop);
    fields.Read("rate", rate);
    fields.Read("burst", burst);
    fields.Read("maxParticles", maxParticles);
    fields.Read("lifetimeMin", lifetimeMin);
    fields.Read("lifetimeMax", lifetimeMax);
    fields.Read("speedMin", speedMin);
    fields.Read("speedMax", speedMax);
    fields.Read("direction", direction);
    fields.Read("spread", spread);
    fields.Read("radius", radius);
    fields.Read("gravityX", gravity.x);
    fields.Read("gravityY", gravity.y);
    fields.Read("sizeStart", sizeStart);
    fields.Read("sizeEnd", sizeEnd);
    fields.Read("spinMin", spinMin);
    fields.Read("spinMax", spinMax);
    fields.Read("sprite", sprite);
    ReadColor(fields, "colorStart", colorStart);
    ReadColor(fields, "colorEnd", colorEnd);
    // The floor above zero matters to Update: its loop moves on by slices of a cycle, and a cycle
    // of no length would give slices of 0 and never end.
    duration = std::isfinite(duration) ? std::clamp(duration, 0.01, 3600.0) : 1.0;
    rate = Clamp(rate, 0.0f, 10000.0f, 10.0f);
    burst = std::clamp(burst, 0, kParticleLimit);
    maxParticles = std::clamp(maxParticles, 0, kParticleLimit);
    // Kept above zero because Update divides a particle's age by its lifetime.
    lifetimeMin = Clamp(lifetimeMin, 0.001f, 3600.0f, 1.0f);
    // The lower bound is the minimum just clamped, so that line must come first. A pair of 2 and 1
    // becomes 2 and 2. The speed and spin pairs work the same way.
    lifetimeMax = Clamp(lifetimeMax, lifetimeMin, 3600.0f, lifetimeMin);
    speedMin = Clamp(speedMin, -1e6f, 1e6f, 1.0f);
    speedMax = Clamp(speedMax, speedMin, 1e6f, speedMin);
    direction = Clamp(direction, -3600.0f, 3600.0f, 90.0f);
    spread = Clamp(spread, 0.0f, 360.0f, 360.0f);
    radius = Clamp(radius, 0.0f, 1e6f, 0.0f);
    gravity = {Clamp(gravity.x, -1e6f, 1e6f, 0.0f), Clamp(gravity.y, -1e6f, 1e6f, 0.0f)};
    sizeStart = Clamp(sizeStart, 0.0f, 1e6f, 1.0f);
    sizeEnd = Clamp(sizeEnd, 0.0f, 1e6f, 1.0f);
    spinMin = Clamp(spinMin, -1e5f, 1e5f, 0.0f);
    spinMax = Clamp(spinMax, spinMin, 1e5f, spinMin);
}

ParticleEmitter::ParticleEmitter(ParticleSettings settings, uint32_t seed)
    : _settings(std::move(settings))
    , _seed(seed)
    , _random(seed)
{ }

float ParticleEmitter::Range(float min, float max)
{
    // A closed range draws nothing from the generator, so opening one up shifts the values of all
    // later draws for the same seed.
    if (max <= min)
    {
        return min;
    }
    // Both ends included.
    const float t = static_cast<float>(_random() - std::mt19937::min())
        / static_cast<float>(std::mt19937::max() - std::mt19937::min());
    return min + (max - min) * t;
}

// Particles still alive from an earlier run are kept and count towards the limit of the new burst.
void ParticleEmitter::Play()
{
    _random.seed(_seed);
    _emitting = true;
    _cycleTime = 0.0;
    _owed = 0.0;
    Emit(_settings.burst);
}

void ParticleEmitter::Stop(bool clear)
{
    _emitting = false;
    if (clear)
    {
        _particles.clear();
    }
}

void ParticleEmitter::Emit(int count)
{
    // Clamped again because settings given to the constructor or SetSettings do not pass through
    // Read.
    const int limit = std::clamp(_settings.maxParticles, 0, kParticleLimit);
    // A count of zero or less makes nothing, and what the limit refuses is dropped, not saved for
    // later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < limit; i++)
    {
        Particle p;
        const float angle = (_settings.direction + Range(-_settings.spread * 0.5f, _settings.spread * 0.5f))
            * std::numbers::pi_v<float> / 180.0f;
        const float speed = Range(_settings.speedMin, _settings.speedMax);
        const float offsetAngle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        // The square root spreads particles evenly over the disc; a plain draw would crowd the
        // centre. A draw of 0.25 gives half the radius, and that inner circle holds a quarter of
        // the area.
        const float offset = _settings.radius * std::sqrt(Range(0.0f, 1.0f));
        p.position = {std::cos(offsetAngle) * offset, std::sin(offsetAngle) * offset};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = Range(_settings.lifetimeMin, _settings.lifetimeMax);
        p.spin = Range(_settings.spinMin, _settings.spinMax);
        p.rotation = 0.0f;
        p.size = _settings.sizeStart;
        p.color = _settings.colorStart;
        _particles.push_back(p);
    }
}

void ParticleEmitter::Update(double deltaTime)
{
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0)
    {
        return;
    }
    const double step = std::min(deltaTime, kMaxStep);
    const auto dt = static_cast<float>(step);
    for (Particle& p : _particles)
    {
        p.age += dt;
        // Velocity changes before position, so the new velocity already moves the particle in this
        // step.
        p.velocity.x += _settings.gravity.x * dt;
        p.velocity.y += _settings.gravity.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.spin * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.size = _settings.sizeStart + (_settings.sizeEnd - _settings.sizeStart) * t;
        p.color = _settings.colorStart.Lerp(_settings.colorEnd, t);
    }
    // Done before emitting, so that the expired make room under the limit for new particles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_emitting)
    {
        return;
    }
    double remaining = step;
    while (remaining > 0.0 && _emitting)
    {
        // A step is cut at the cycle's end. With a looping cycle of 0.1 s and a step of 0.25 s the
        // slices are 0.1, 0.1 and 0.05, with a burst after each of the first two.
        const double left = _settings.duration - _cycleTime;
        const double slice = std::min(remaining, left);
        // At a rate of 4 and steps of 0.125 s, each step adds 0.5, so every second one makes a
        // particle.
        _owed += slice * _settings.rate;
        const int count = static_cast<int>(std::floor(_owed));
        _owed -= count;
        Emit(count);
        _cycleTime += slice;
        remaining -= slice;
        if (_cycleTime >= _settings.duration)
        {
            if (_settings.loop)
            {
                _cycleTime = 0.0;
                Emit(_settings.burst);
            }
            else
            {
                _emitting = false;
            }
        }
    }
}

} // namespace Platform::Animation
