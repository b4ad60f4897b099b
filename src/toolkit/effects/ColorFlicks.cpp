/*
 * Turns time into colours for images, texts and sprites, and moves single points of a line
 * renderer. The image flick hands its whole pulse to the tween engine and keeps the handle, while
 * the text and sprite flicks join the update list and work out a colour in OnUpdate. Those two get
 * a blend factor from EasingCurves and the game time, and Blend mixes the shared colours with it.
 */
#include "toolkit/effects/ColorFlicks.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFields.h"

namespace Toolkit {

using Platform::Render::Color;

namespace {

double GameTime()
{
    return Platform::Engine::Current().GetTime().GameTime();
}

} // namespace

// The factor may leave 0 to 1, as back and elastic curves do, and the colour then passes its end:
// red from 0.2 to 0.7 at 1.1 gives 0.75.
Color ColorFlick::Blend(double a) const
{
    const auto t = static_cast<float>(a);
    return {
        _startColor.r + (_endColor.r - _startColor.r) * t,
        _startColor.g + (_endColor.g - _startColor.g) * t,
        _startColor.b + (_endColor.b - _startColor.b) * t,
        _startColor.a + (_endColor.a - _startColor.a) * t};
}

void ColorFlick::Deserialize(const Platform::FieldReader& fields)
{
    Platform::UI::ReadColor(fields, "_startColor", _startColor);
    Platform::UI::ReadColor(fields, "_endColor", _endColor);
    Platform::UI::ReadClamped(fields, "_duration", _duration, 0.0f, 3600.0f);
}

Platform::UI::Image* ImageColorFlick::Image()
{
    if (!_image)
    {
        _image = GetGameObject().GetComponent<Platform::UI::Image>();
    }
    return _image.Get();
}

void ImageColorFlick::Play()
{
    Platform::UI::Image* image = Image();
    if (_tweener.IsActive() || image == nullptr)
    {
        return;
    }
    image->SetColor(_startColor);
    _tweener = Platform::UI::DoColor(*image, _endColor, _duration);
    // Dropping the finished handle readies the flick for another Play. The callback holds a bare
    // this, so the tween must be killed before the flick goes, as OnDisable and OnDestroy do.
    _tweener.SetEase(_ease).SetLoops(_loops, _loopType).OnComplete([this]() { _tweener = {}; });
}

void ImageColorFlick::Stop()
{
    _tweener.Kill();
    _tweener = {};
}

void ImageColorFlick::Pause()
{
    _tweener.Pause();
}

void ImageColorFlick::Resume()
{
    _tweener.Play();
}

void ImageColorFlick::OnEnable()
{
    if (_playOnEnable)
    {
        Play();
    }
}

void ImageColorFlick::OnDisable()
{
    Stop();
}

void ImageColorFlick::OnDestroy()
{
    Stop();
}

void ImageColorFlick::Deserialize(const Platform::FieldReader& fields)
{
    ColorFlick::Deserialize(fields);
    std::string ease;
    if (fields.Read("_ease", ease))
    {
        if (auto parsed = Platform::Tween::ParseEase(ease))
        {
            _ease = *parsed;
        }
        else
        {
            fields.Error("_ease names the unknown ease '" + ease + "'");
        }
    }
    int loopType = static_cast<int>(_loopType);
    if (Platform::UI::ReadEnumRange(fields, "_loopType", loopType, 0, 2))
    {
        _loopType = static_cast<Platform::Tween::ELoopType>(loopType);
    }
    fields.Read("_loops", _loops);
    fields.Read("_playOnEnable", _playOnEnable);
}

void UpdatedColorFlick::JoinUpdates()
{
    if (Framework::UpdateManager* manager = Framework::UpdateManager::Instance())
    {
        _updateManager = manager;
        manager->Add(*this);
    }
}

void UpdatedColorFlick::OnDestroy()
{
    if (auto* manager = _updateManager.Get())
    {
        manager->Remove(this);
    }
}

void TextColorFlick::Start()
{
    _text = GetGameObject().GetComponent<Platform::UI::Label>();
    JoinUpdates();
}

void TextColorFlick::OnUpdate()
{
    Platform::UI::Label* text = _text.Get();
    if (text == nullptr || !(_duration > 0.0f))
    {
        return;
    }
    // With a duration of 2, game time 2 gives 1 (end colour), 4 gives 0.5 and 6 gives 0 (start
    // colour).
    text->SetColor(Blend(EasingCurves::Evaluate(EasingCurves::Curve::SineEaseOut, GameTime(), 0.5, 0.5, _duration)));
}

void SpriteColorFlick::Awake()
{
    _image = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
    // Fixed once here from _inverseLoop: 0.5 + 0.5 * curve swings around the middle, 0 + 1 * curve
    // rises from the start colour. A later change of the flag does not reach them.
    _baseMod = _inverseLoop ? 0.0 : 0.5;
    _finalMod = _inverseLoop ? 1.0 : 0.5;
}

void SpriteColorFlick::Restart()
{
    _startTime = GameTime() + _delay;
    _endTime = _startTime + _duration;
    if (auto* image = _image.Get())
    {
        image->SetColor(_sleepColor);
    }
}

void SpriteColorFlick::OnEnable()
{
    // The negated comparison refuses NaN along with zero and below; such a flick does not join the
    // updates.
    if (!(_duration > 0.0f))
    {
        return;
    }
    Restart();
    JoinUpdates();
}

void SpriteColorFlick::OnDisable()
{
    if (auto* image = _image.Get())
    {
        image->SetColor(_startColor);
    }
    // Called here to leave the update list; OnEnable joins again.
    UpdatedColorFlick::OnDestroy();
}

void SpriteColorFlick::OnUpdate()
{
    Platform::Render::SpriteRenderer* image = _image.Get();
    if (image == nullptr)
    {
        return;
    }
    const double now = GameTime();
    // Restart moves the start ahead by the delay, so with a delay of 2 the test below fails for
    // two seconds and the sleep colour stays.
    if (_inverseLoop && now > _endTime)
    {
        Restart();
    }
    if (now >= _startTime)
    {
        // Doubling the length halves the reach: a duration of 2 gives d = 4, so the cycle ends at
        // progress 0.5, about 0.71 on the sine ease-out.
        const double d = _inverseLoop ? 2.0 * _duration : _duration;
        image->SetColor(Blend(EasingCurves::Evaluate(_curve, now - _startTime, _baseMod, _finalMod, d)));
    }
}

void SpriteColorFlick::Deserialize(const Platform::FieldReader& fields)
{
    ColorFlick::Deserialize(fields);
    Platform::UI::ReadClamped(fields, "_delay", _delay, 0.0f, 3600.0f);
    Platform::UI::ReadColor(fields, "_sleepColor", _sleepColor);
    fields.Read("_inverseLoop", _inverseLoop);
    int curve = static_cast<int>(_curve);
    if (Platform::UI::ReadEnumRange(fields, "_curve", curve, 0, 40))
    {
        _curve = static_cast<EasingCurves::Curve>(curve);
    }
}

Platform::Tween::Tween
LineRendererExtensions::DOMoveX(Platform::Render::LineRenderer& renderer, int index, float to, float duration)
{
    Platform::Ref<Platform::Render::LineRenderer> line(&renderer);
    const auto at = static_cast<size_t>(index);
    // Asked again on each read and write, because the renderer or its points may go while the
    // tween runs. An index of -1 becomes huge in the cast, but the sign test rejects it first.
    auto exists = [line, index, at]() {
        return line && index >= 0 && at < line->Points().size();
    };
    return Platform::Tween::DoFloat(
        &renderer,
        [line, exists, at]() { return exists() ? line->Points()[at].x : 0.0f; },
        [line, exists, at](float x) {
            if (exists())
            {
                line->SetPoint(at, {x, line->Points()[at].y});
            }
        },
        to,
        duration);
}

} // namespace Toolkit
