/*
 * Moves, scales or turns objects in repeated passes, spins them endlessly, or drifts an interface
 * element and destroys it after a time. The cyclic classes share one loop in CyclicMotion: Play
 * waits out the delay or goes straight to Step, Step has the derived class start its tweens and
 * sets a timer, and that timer calls Next, which counts the cycle and begins the following pass.
 * One scheduler handle, `_handler`, serves both the waiting and the running phase, so a single
 * cancel in Stop halts the loop. MoveAndDestroy works from per-frame updates instead.
 */
#include "toolkit/motions/CyclicMotions.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/UiFields.h"
#include "toolkit/behaviours/BehaviourFields.h"

#include <cmath>
#include <string>
#include <vector>

namespace Toolkit {

using Platform::Vector3;
using Platform::Tween::EEase;

namespace {

// A missing key keeps the ease already in `out`. An unknown name is reported and keeps it too, so
// the motion still has a usable ease.
void ReadEase(const Platform::FieldReader& fields, std::string_view key, EEase& out)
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
        fields.Error("field '" + std::string(key) + "' names the unknown ease '" + name + "'");
    }
}

/// One component of a transform's vector, tweened on its own with its own ease.
Platform::Tween::Tween
AxisTween(Platform::Transform& transform, bool scale, int axis, float end, float length, EEase ease)
{
    // The closures hold a reference that they test on each use, since the transform may go while
    // the tween still runs.
    Platform::Ref<Platform::Transform> target(&transform);
    auto component = [axis](Vector3& v) -> float& {
        return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    };
    return Platform::Tween::DoFloat(
               &transform,
               [target, scale, component]() {
                   if (!target)
                   {
                       return 0.0f;
                   }
                   Vector3 v = scale ? target->LocalScale() : target->LocalPosition();
                   return component(v);
               },
               [target, scale, component](float value) {
                   if (Platform::Transform* alive = target.Get())
                   {
                       // Reads the whole vector anew for each write and replaces one component, so
                       // that three axis tweens on one transform do not undo each other's values.
                       Vector3 v = scale ? alive->LocalScale() : alive->LocalPosition();
                       component(v) = value;
                       scale ? alive->SetLocalScale(v) : alive->SetLocalPosition(v);
                   }
               },
               end,
               length)
        .SetEase(ease);
}

// Also called on handles that hold no tween, such as the y and z ones after a joint move.
void Kill(Platform::Tween::Tween& tween)
{
    tween.Kill();
    tween = {};
}

} // namespace

void AutoRotate::OnEnable()
{
    // A loop lasts one second and adds `_angularSpeed.z`, so the field is a speed in degrees per
    // second: 90 gives a full turn in 4 s. Linear easing keeps the pace even where one loop meets
    // the next. The speed is read here, so a change takes effect at the next enable.
    _tween = Platform::Tween::DoRotate(
        Transform(), Transform().LocalRotation() + _angularSpeed.z, 1.0, Platform::Tween::ERotateMode::Beyond360);
    _tween.SetEase(EEase::Linear).SetLoops(-1, Platform::Tween::ELoopType::Incremental);
}

void AutoRotate::OnDisable()
{
    Kill(_tween);
}

void AutoRotate::Deserialize(const Platform::FieldReader& fields)
{
    ReadVector3(fields, "_angularSpeed", _angularSpeed);
}

void CyclicMotion::OnEnable()
{
    Capture();
    if (_playOnEnable)
    {
        Play();
    }
}

void CyclicMotion::OnDisable()
{
    Restore();
    Stop();
}

void CyclicMotion::OnDestroy()
{
    Stop();
}

bool CyclicMotion::IsWaiting() const
{
    return Platform::Engine::HasCurrent() && Platform::Engine::Current().GetScheduler().IsPending(_handler);
}

void CyclicMotion::Schedule(double seconds, bool inverse)
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Dropping the pending timer first means that calling Play twice during a delay leaves one
    // loop running, not two.
    scheduler.Cancel(_handler);
    _handler = scheduler.Delay(
        seconds, [this, inverse]() { Step(inverse); }, this);
}

void CyclicMotion::Play()
{
    if (_delay > 0.0f)
    {
        Schedule(_delay, false);
    }
    else
    {
        Step(false);
    }
}

void CyclicMotion::Stop()
{
    // Without a current engine there is no scheduler to ask, but the handle and the tweens are
    // still cleared.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_handler);
    }
    _handler = {};
    KillTweens();
}

void CyclicMotion::Step(bool inverse)
{
    const float length = inverse ? _inverseDuration : _duration;
    StartTweens(inverse, length);
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_handler);
    // The loop follows this timer, not the end of the tweens: with a duration of 2 s and a sleep
    // of 0.5 s, Next runs after 2.5 s, and the object rests for the last half second.
    _handler = scheduler.Delay(
        length + _sleep, [this, inverse]() { Next(inverse); }, this);
}

void CyclicMotion::Next(bool playedInverse)
{
    _handler = {};
    // With `_inverseLoop` a cycle is a forward and an inverse pass, counted after the inverse one;
    // otherwise each forward pass is a cycle. From a count of 0 with `_repeat` 2 and an inverse
    // loop, the passes are forward, inverse (1), forward, inverse (2), then Stop. A `_repeat` of 0
    // or less runs without end.
    const bool closesCycle = _inverseLoop ? playedInverse : !playedInverse;
    if (_repeat > 0 && closesCycle)
    {
        _repetitions++;
        if (_repetitions >= _repeat)
        {
            Stop();
            // Leaves before the Restore below, which thus runs between forward passes but not
            // after the last one.
            return;
        }
    }
    bool nextInverse = false;
    // `_delay` is waited before each forward pass, not just before the first.
    float wait = _delay;
    if (_inverseLoop)
    {
        nextInverse = !playedInverse;
        wait = nextInverse ? _inverseDelay : _delay;
    }
    else
    {
        Restore();
    }
    if (wait > 0.0f)
    {
        Schedule(wait, nextInverse);
    }
    else
    {
        Step(nextInverse);
    }
}

void CyclicMotion::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_inverseLoop", _inverseLoop);
    Platform::UI::ReadClamped(fields, "_duration", _duration, 0.0f, 3600.0f);
    Platform::UI::ReadClamped(fields, "_inverseDuration", _inverseDuration, 0.0f, 3600.0f);
    fields.Read("_playOnEnable", _playOnEnable);
    fields.Read("_repeat", _repeat);
    Platform::UI::ReadClamped(fields, "_delay", _delay, 0.0f, 3600.0f);
    Platform::UI::ReadClamped(fields, "_inverseDelay", _inverseDelay, 0.0f, 3600.0f);
    Platform::UI::ReadClamped(fields, "_sleep", _sleep, 0.0f, 3600.0f);
    fields.Read("_isolatedCurves", _isolatedCurves);
    // `whole` shapes the joint tween; x, y and z are for the separate axis tweens that
    // `_isolatedCurves` turns on.
    ReadEase(fields, "_curve", _forwardEases.whole);
    ReadEase(fields, "_inverseCurve", _inverseEases.whole);
    ReadEase(fields, "_xCurve", _forwardEases.x);
    ReadEase(fields, "_yCurve", _forwardEases.y);
    ReadEase(fields, "_zCurve", _forwardEases.z);
    ReadEase(fields, "_inverseXCurve", _inverseEases.x);
    ReadEase(fields, "_inverseYCurve", _inverseEases.y);
    ReadEase(fields, "_inverseZCurve", _inverseEases.z);
}

void CyclicMove::StartTweens(bool inverse, float length)
{
    // The forward target is counted from the present position: from (1, 2, 0) with a translation
    // of (3, 0, 0) it is (4, 2, 0). The inverse pass heads for `_startPosition` instead of
    // subtracting the translation, so it ends there even if the forward pass was cut short.
    const Vector3 now = Transform().LocalPosition();
    const Vector3 target =
        inverse ? _startPosition : Vector3{now.x + _translation.x, now.y + _translation.y, now.z + _translation.z};
    const Eases& eases = EasesFor(inverse);
    KillTweens();
    if (_isolatedCurves)
    {
        // An axis without translation gets no tween, which leaves it free for other code to move.
        if (_translation.x != 0.0f)
        {
            _xTweener = AxisTween(Transform(), false, 0, target.x, length, eases.x);
        }
        if (_translation.y != 0.0f)
        {
            _yTweener = AxisTween(Transform(), false, 1, target.y, length, eases.y);
        }
        if (_translation.z != 0.0f)
        {
            _zTweener = AxisTween(Transform(), false, 2, target.z, length, eases.z);
        }
        return;
    }
    // The joint tween borrows the x handle, so KillTweens ends either kind.
    _xTweener = Platform::Tween::DoLocalMove(Transform(), target, length);
    _xTweener.SetEase(eases.whole);
}

void CyclicMove::KillTweens()
{
    Kill(_xTweener);
    Kill(_yTweener);
    Kill(_zTweener);
}

void CyclicMove::Deserialize(const Platform::FieldReader& fields)
{
    CyclicMotion::Deserialize(fields);
    ReadVector3(fields, "_translation", _translation);
}

void CyclicScale::StartTweens(bool inverse, float length)
{
    const Vector3 now = Transform().LocalScale();
    // `_rescale` is added, not multiplied: a scale of 1 with 0.5 grows to 1.5, and with -1 it
    // shrinks to 0.
    const Vector3 target = inverse ? _startScale : Vector3{now.x + _rescale.x, now.y + _rescale.y, now.z + _rescale.z};
    const Eases& eases = EasesFor(inverse);
    KillTweens();
    if (_isolatedCurves)
    {
        if (_rescale.x != 0.0f)
        {
            _xTweener = AxisTween(Transform(), true, 0, target.x, length, eases.x);
        }
        if (_rescale.y != 0.0f)
        {
            _yTweener = AxisTween(Transform(), true, 1, target.y, length, eases.y);
        }
        if (_rescale.z != 0.0f)
        {
            _zTweener = AxisTween(Transform(), true, 2, target.z, length, eases.z);
        }
        return;
    }
    _xTweener = Platform::Tween::DoScale(Transform(), target, length);
    _xTweener.SetEase(eases.whole);
}

void CyclicScale::KillTweens()
{
    Kill(_xTweener);
    Kill(_yTweener);
    Kill(_zTweener);
}

void CyclicScale::Deserialize(const Platform::FieldReader& fields)
{
    CyclicMotion::Deserialize(fields);
    ReadVector3(fields, "_rescale", _rescale);
}

void CyclicRotation::StartTweens(bool inverse, float length)
{
    float target = _startRotation;
    if (!inverse)
    {
        // fmod keeps the sign, so -30 stays -30 and the step below makes it 330; with a
        // `_rotation.z` of 90 the target is then 420. However often the object has turned before,
        // the target is counted from an angle within one turn.
        float now = std::fmod(Transform().LocalRotation(), 360.0f);
        if (now < 0.0f)
        {
            now += 360.0f;
        }
        target = now + _rotation.z;
    }
    KillTweens();
    _tweener = Platform::Tween::DoRotate(Transform(), target, length, Platform::Tween::ERotateMode::Shortest);
    // One angle is tweened as a whole, so the per-axis eases and `_isolatedCurves` have no effect
    // here.
    _tweener.SetEase(EasesFor(inverse).whole);
}

void CyclicRotation::KillTweens()
{
    Kill(_tweener);
}

void CyclicRotation::Deserialize(const Platform::FieldReader& fields)
{
    CyclicMotion::Deserialize(fields);
    ReadVector3(fields, "_rotation", _rotation);
}

void MoveAndDestroy::Start()
{
    _startTime = Platform::Engine::Current().GetTime().GameTime();
    // The updates drive both the movement and the expiry, so without a manager neither happens.
    if (Framework::UpdateManager* manager = Framework::UpdateManager::Instance())
    {
        _updateManager = manager;
        manager->Add(*this);
    }
}

void MoveAndDestroy::OnDestroy()
{
    // After an expiry this is a second removal, as OnUpdate has already taken the object out.
    if (auto* manager = _updateManager.Get())
    {
        manager->Remove(this);
    }
}

void MoveAndDestroy::OnUpdate()
{
    auto& engine = Platform::Engine::Current();
    if (engine.GetTime().GameTime() > _startTime + _duration)
    {
        if (auto* manager = _updateManager.Get())
        {
            // Leaves the updates before destroying, so no later update asks for the same
            // destruction again.
            manager->Remove(this);
        }
        Platform::Transform& own = GetTransform();
        switch (_mode)
        {
            case DestroyMode::Component:
                engine.Destroy(*this);
                break;
            case DestroyMode::GameObject:
                engine.Destroy(GetGameObject());
                break;
            case DestroyMode::Parent:
                // Without a parent, the object itself goes.
                engine.Destroy(own.Parent() != nullptr ? own.Parent()->GetGameObject() : GetGameObject());
                break;
            case DestroyMode::Root:
            {
                Platform::Transform* root = &own;
                // Climbs to the topmost ancestor; an object without a parent is its own root.
                while (root->Parent() != nullptr)
                {
                    root = root->Parent();
                }
                engine.Destroy(root->GetGameObject());
                break;
            }
        }
        return;
    }
    // Movement is for interface elements: with another kind of transform the object stays in place
    // but still expires. At a velocity of 100 and a frame of 0.02 s the element moves by 2.
    if (Platform::RectTransform* rect = RectTransform())
    {
        const auto dt = static_cast<float>(engine.GetTime().DeltaTime());
        const Platform::Vector2 at = rect->AnchoredPosition();
        rect->SetAnchoredPosition({at.x + _velocity.x * dt, at.y + _velocity.y * dt});
    }
}

void MoveAndDestroy::Deserialize(const Platform::FieldReader& fields)
{
    Platform::UI::ReadVector(fields, "_velocity", _velocity);
    Platform::UI::ReadClamped(fields, "_duration", _duration, 0.0f, 3600.0f);
    int mode = static_cast<int>(_mode);
    // The accepted range has to match the four modes handled in OnUpdate; a new mode needs it
    // widened, or the field cannot select it.
    if (Platform::UI::ReadEnumRange(fields, "_mode", mode, 0, 3))
    {
        _mode = static_cast<DestroyMode>(mode);
    }
}

} // namespace Toolkit
