#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "toolkit/easing/EasingCurves.h"

namespace Platform::Render {
class LineRenderer;
class SpriteRenderer;
} // namespace Platform::Render

namespace Platform::UI {
class Image;
class Label;
} // namespace Platform::UI

namespace Toolkit {

/// The colours and period shared by the flicks. Fields "_startColor", "_endColor", "_duration".
class ColorFlick : public Platform::Component
{
public:
    Platform::Render::Color StartColor() const { return _startColor; }

    void SetStartColor(Platform::Render::Color color) { _startColor = color; }

    Platform::Render::Color EndColor() const { return _endColor; }

    void SetEndColor(Platform::Render::Color color) { _endColor = color; }

    float Duration() const { return _duration; }

    void SetDuration(float seconds) { _duration = seconds; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    /// start + (end - start) * a, channel by channel, not clamped.
    Platform::Render::Color Blend(double a) const;

    Platform::Render::Color _startColor = Platform::Render::Color::White();
    Platform::Render::Color _endColor = Platform::Render::Color::White();
    float _duration = 1.0f;
};

/// Pulses an interface image between its colours with a colour tween: by default back and forth
/// for ever along an in-out sine. Fields: those of the flicks, "_ease" (a name such as
/// "InOutSine"), "_loopType" (0 restart, 1 back and forth, 2 incremental), "_loops" (-1 endless),
/// "_playOnEnable" (true).
class ImageColorFlick final : public ColorFlick
{
public:
    /// Starts from the start colour; does nothing while the flick runs.
    void Play();
    void Stop();
    void Pause();
    void Resume();

    bool IsPlaying() const { return _tweener.IsActive(); }

    Platform::UI::Image* Image();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::UI::Image> _image;
    Platform::Tween::EEase _ease = Platform::Tween::EEase::InOutSine;
    Platform::Tween::ELoopType _loopType = Platform::Tween::ELoopType::Yoyo;
    int _loops = -1;
    bool _playOnEnable = true;
    Platform::Tween::Tween _tweener;
};

/// A flick driven from the update list: joins it when it starts, leaves it when destroyed.
class UpdatedColorFlick : public ColorFlick, public Framework::IUpdatable
{
protected:
    void JoinUpdates();
    void OnDestroy() override;

private:
    Platform::Ref<Framework::UpdateManager> _updateManager;
};

/// Pulses the text on its object between its colours, in phase with every other text flick:
/// a = 0.5 + 0.5 sin(game time / duration * pi / 2), a period of four durations.
class TextColorFlick : public UpdatedColorFlick
{
public:
    void OnUpdate() override;

protected:
    void Start() override;

private:
    Platform::Ref<Platform::UI::Label> _text;
};

/// The same for rich texts (the game's texts are all rich).
class TextProColorFlick final : public TextColorFlick
{ };

/// Pulses a sprite between its colours from its own start time, after "_delay" seconds showing
/// "_sleepColor"; with "_inverseLoop" each cycle rises along the first half of "_curve" (13, sine
/// ease-out) and starts over after the delay.
class SpriteColorFlick final : public UpdatedColorFlick
{
public:
    void OnUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Restart();

    Platform::Ref<Platform::Render::SpriteRenderer> _image;
    float _delay = 0.0f;
    Platform::Render::Color _sleepColor = Platform::Render::Color::White();
    bool _inverseLoop = false;
    EasingCurves::Curve _curve = EasingCurves::Curve::SineEaseOut;
    double _baseMod = 0.5;
    double _finalMod = 0.5;
    double _startTime = 0.0;
    double _endTime = 0.0;
};

/// Tweens of line renderers.
class LineRendererExtensions final
{
public:
    LineRendererExtensions() = delete;

    /// Moves the x of point `index` to `to` over `duration`, keeping its y; tied to the renderer.
    /// A point that does not exist is left alone.
    static Platform::Tween::Tween
    DOMoveX(Platform::Render::LineRenderer& renderer, int index, float to, float duration);
};

} // namespace Toolkit
