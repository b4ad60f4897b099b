/*
 * Flies a tappable object across the camera's view on three tweens: a horizontal flight with a set
 * number of loops, an endless bob and an endless chase of lights. Awake collects the lights and
 * Deserialize checks the settings, and both must come before SetMovement, which uses them to start
 * everything. The end of the flight stops the other two tweens and kills the object. A tap takes
 * the other way out: Explode notes where the renderer was, and ShowRewardEffectAndKill starts the
 * reward from that point.
 */
#include "game/scene/bonus/Ufo.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/bonus/BonusElementEffects.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Platform::Render::Color;
using Platform::Render::SpriteRenderer;

namespace {
// Half the visible width in world units, or 2 when there is no camera, so that a flight still has
// a distance to cover.
float CameraHalfWidth()
{
    const auto* camera = Platform::Engine::Current().FindObjectOfType<Platform::Render::Camera>();
    return camera != nullptr ? camera->VisibleWorld().w * 0.5f : 2.0f;
}

// Leaves `out` as it was when the key is absent or the name is unknown, so the default survives;
// only the unknown name is reported.
void ReadEase(const Platform::FieldReader& fields, std::string_view key, Platform::Tween::EEase& out)
{
    std::string name;
    if (!fields.Read(key, name))
    {
        return;
    }
    if (auto ease = Platform::Tween::ParseEase(name))
    {
        out = *ease;
    }
    else
    {
        fields.Error(std::string(key) + " is not an ease name");
    }
}

float Positive(float value, float fallback)
{
    return std::isfinite(value) && value > 0.0f ? value : fallback;
}

/// One light blinking to a colour and back, twice over `seconds`.
Platform::Tween::Tween Blink(const Platform::Object* owner, SpriteRenderer& light, Color to, double seconds)
{
    // Held as a Ref because Explode destroys the renderer's object, and the lights under it, while
    // this tween may still be running.
    Platform::Ref<SpriteRenderer> target(&light);
    const Color from = light.GetColor();
    auto tween = Platform::Tween::DoFloat(
        owner,
        []() { return 0.0f; },
        [target, from, to](float t) {
            if (SpriteRenderer* drawn = target.Get())
            {
                drawn->SetColor(from.Lerp(to, t));
            }
        },
        1.0f,
        seconds);
    // Two Yoyo loops are one way there and one way back, so 0.15 s a loop makes a blink of 0.3 s.
    tween.SetLoops(2, Platform::Tween::ELoopType::Yoyo);
    return tween;
}
} // namespace

void Ufo::Deserialize(const Platform::FieldReader& fields)
{
    DynamicInteractiveElement::Deserialize(fields);
    std::vector<float> origin;
    if (fields.Read("_originPosition", origin) && origin.size() == 2 && std::isfinite(origin[0])
        && std::isfinite(origin[1]))
    {
        // Sorted so that x is the lowest and y the highest height, as SetMovement expects: [6, 1]
        // is kept as 1 to 6.
        _originPosition = {std::min(origin[0], origin[1]), std::max(origin[0], origin[1])};
    }
    fields.Read("_flyDuration", _flyDuration);
    fields.Read("_flyLoops", _flyLoops);
    fields.Read("_zigZagDuration", _zigZagDuration);
    fields.Read("_zigZagAmplitude", _zigZagAmplitude);
    fields.Read("_graphicWidth", _graphicWidth);
    ReadEase(fields, "_flyCurve", _flyCurve);
    ReadEase(fields, "_zigZagCurve", _zigZagCurve);
    std::string colour;
    if (fields.Read("_lightsColor", colour))
    {
        if (auto parsed = Color::ParseHex(colour))
        {
            _lightsColor = *parsed;
        }
        else
        {
            fields.Error("_lightsColor should be #RRGGBB or #RRGGBBAA");
        }
    }
    _flyDuration = Positive(_flyDuration, 10.0f);
    _zigZagDuration = Positive(_zigZagDuration, 1.0f);
    // At least one loop and never an endless count: the object is removed when the flight
    // completes, so -1 in the data becomes 1.
    _flyLoops = std::clamp(_flyLoops, 1, 100);
    if (!std::isfinite(_zigZagAmplitude))
    {
        _zigZagAmplitude = 0.2f;
    }
    if (!std::isfinite(_graphicWidth) || _graphicWidth < 0.0f)
    {
        _graphicWidth = 0.0f;
    }
}

void Ufo::Awake()
{
    Platform::Transform* renderer = RendererTransform();
    if (renderer == nullptr)
    {
        return;
    }
    for (Platform::Transform* child : renderer->Children())
    {
        // Only direct children of the renderer are searched, and their order is the order in which
        // the lights chase.
        if (child->GetGameObject().Name().starts_with("Light"))
        {
            if (auto* light = child->GetGameObject().GetComponent<SpriteRenderer>())
            {
                _lights.emplace_back(light);
            }
        }
    }
}

void Ufo::Turn()
{
    _facingRight = !_facingRight;
    Platform::Transform* renderer = RendererTransform();
    if (renderer == nullptr)
    {
        return;
    }
    // The art faces left; facing right mirrors every sprite of the renderer about its centre.
    std::vector<Platform::Transform*> open{renderer};
    while (!open.empty())
    {
        Platform::Transform* at = open.back();
        open.pop_back();
        if (auto* sprite = at->GetGameObject().GetComponent<SpriteRenderer>())
        {
            sprite->SetFlipX(_facingRight);
        }
        // The renderer stays where it is and each object below it has its local x negated: a light
        // at 0.3 goes to -0.3, and the next Turn brings it back.
        if (at != renderer)
        {
            const Platform::Vector3 p = at->LocalPosition();
            at->SetLocalPosition({-p.x, p.y, p.z});
        }
        for (Platform::Transform* child : at->Children())
        {
            open.push_back(child);
        }
    }
}

void Ufo::SetMovement()
{
    // Far enough out to hide the whole graphic: a half width of 2 and a graphic width of 0.45 give
    // 2.45. The sign picks the side, so 2.45 starts at -2.45 on the left and -2.45 starts on the
    // right.
    _xOffset = _graphicWidth + CameraHalfWidth();
    if (Framework::RandomHelper::Range(0.0f, 1.0f) < 0.5f)
    {
        _xOffset = -_xOffset;
    }
    const float y = Framework::RandomHelper::Range(_originPosition.x, _originPosition.y);
    Transform().SetPosition({-_xOffset, y, kDepth});
    if (_xOffset < 0.0f)
    {
        Turn();
    }
    // Must follow SetPosition, because the top of the bob is counted from the height just chosen.
    _bobTweener =
        Platform::Tween::DoLocalMoveY(Transform(), Transform().LocalPosition().y + _zigZagAmplitude, _zigZagDuration);
    _bobTweener.SetEase(_zigZagCurve).SetLoops(-1, Platform::Tween::ELoopType::Yoyo);
    // The start was set in world space but the tween runs in local space, so the end is counted
    // from the local start: -2.45 + 2 x 2.45 = 2.45 under a parent at the origin.
    const float localEnd = Transform().LocalPosition().x + 2.0f * _xOffset;
    _moveTweener = Platform::Tween::DoLocalMoveX(Transform(), localEnd, _flyDuration);
    // Each further Yoyo loop flies the way back, so one loop ends at the far side and two end
    // where the flight began.
    _moveTweener.SetEase(_flyCurve)
        .SetLoops(_flyLoops, Platform::Tween::ELoopType::Yoyo)
        .OnStepComplete([this]() { Turn(); })
        .OnComplete([this]() {
            // These two loop without end and would not stop by themselves.
            _lightsTweener.Kill();
            _bobTweener.Kill();
            Kill();
        });
    StartLights();
}

// Lights blink in order and then in reverse. Three lights start at 0, 0.2 and 0.4 s, then, after a
// gap of 0.5 s, at 0.9, 1.1 and 1.3 s in reverse; the last blink ends at 1.7 s and the sequence
// restarts. A light that is gone keeps its time slot, so the rhythm holds.
void Ufo::StartLights()
{
    if (_lights.empty())
    {
        return;
    }
    _lightsTweener = Platform::Tween::TweenEngine::Current().CreateSequence(this);
    double at = 0.0;
    for (size_t i = 0; i < _lights.size(); i++)
    {
        at += i == 0 ? 0.0 : 0.2;
        if (SpriteRenderer* light = _lights[i].Get())
        {
            _lightsTweener.Insert(at, Blink(this, *light, _lightsColor, 0.15));
        }
    }
    for (size_t j = _lights.size(); j-- > 0;)
    {
        at += j + 1 == _lights.size() ? 0.5 : 0.2;
        if (SpriteRenderer* light = _lights[j].Get())
        {
            _lightsTweener.Insert(at, Blink(this, *light, _lightsColor, 0.2));
        }
    }
    _lightsTweener.SetLoops(-1, Platform::Tween::ELoopType::Restart);
}

void Ufo::Explode(bool popup)
{
    if (Platform::Transform* renderer = RendererTransform())
    {
        // The position has to be read before the renderer's object is destroyed.
        _tapped = renderer->Position();
        Platform::Engine::Current().Destroy(renderer->GetGameObject());
    }
    DynamicInteractiveElement::Explode(popup);
}

void Ufo::Dispose()
{
    // The flight's callbacks hold a plain this, so the tweens are stopped here.
    _moveTweener.Kill();
    _bobTweener.Kill();
    _lightsTweener.Kill();
}

void Ufo::ShowRewardEffectAndKill()
{
    // The effect can outlast this object, so its callback holds a Ref and does nothing once the
    // object is gone.
    Platform::Ref<Ufo> self(this);
    _shownReward = BonusElementEffects::Show(*this, _tapped, [self]() {
        if (Ufo* ufo = self.Get())
        {
            ufo->FinishReward();
        }
    });
}

} // namespace Game
