#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/easing/EasingCurves.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform::UI {
class Image;
class Label;
} // namespace Platform::UI

namespace Toolkit {

/// Something the effects queue can play; it reports when it is done.
class IEffectable
{
public:
    virtual ~IEffectable() = default;
    virtual void Play() = 0;
    virtual Platform::Event<IEffectable&>& OnEnd() = 0;
};

/// One eased number: a start, a change and a curve; `Update` moves the current value.
struct EasingInfo
{
    double _startValue = 0.0;
    double _changeValue = 0.0;
    EasingCurves::Curve _curve = EasingCurves::Curve::Linear;
    double _currentValue = 0.0;

    double StartValue() const { return _startValue; }

    void SetStartValue(double value) { _startValue = value; }

    double ChangeValue() const { return _changeValue; }

    void SetChangeValue(double value) { _changeValue = value; }

    double CurrentValue() const { return _currentValue; }

    /// A duration of 0 or less shows the end value at once (the curves divide by the duration).
    void Update(double currentTime, double duration)
    {
        _currentValue = duration > 0.0
            ? EasingCurves::Evaluate(_curve, currentTime, _startValue, _changeValue, duration)
            : _startValue + _changeValue;
    }

    /// Reads the fields of `key` when present.
    void Read(const Platform::FieldReader& fields, std::string_view key);
};

/// Animates values frame by frame on the routine scheduler between `Play` and the end of its
/// duration. The routine is tied to the component: destroying it (or its object) drops the
/// routine, so nothing is written to a destroyed scene and `OnEnd` is not raised.
class EasingAnimation : public WorldBehaviour, public IEffectable
{
public:
    /// One step of a routine: answers true while it wants another frame.
    using Routine = std::function<bool()>;

    void Play() override;
    /// Starts the routine and answers its scheduler handle; an empty handle when the routine ended
    /// in its first step.
    Platform::ScheduleHandle PlayCoroutine();

    Platform::Event<IEffectable&>& OnStart() { return _onStart; }

    Platform::Event<IEffectable&>& OnUpdate() { return _onUpdate; }

    Platform::Event<IEffectable&>& OnEnd() override { return _onEnd; }

    double Duration() const { return _duration; }

    void SetDuration(double seconds) { _duration = seconds; }

    double CurrentTime() const { return _currentTime; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    virtual Routine DoEasing();

    virtual void EasingUpdate() { }

    double _duration = 0.0;
    double _starTime = 0.0;
    double _currentTime = 0.0;

    Platform::Event<IEffectable&> _onStart;
    Platform::Event<IEffectable&> _onUpdate;
    Platform::Event<IEffectable&> _onEnd;
};

class ValueEasingAnimation : public EasingAnimation
{
public:
    const EasingInfo& Info() const { return _easingInfo; }

    EasingInfo& Info() { return _easingInfo; }

    double CurrentValue() const { return _easingInfo._currentValue; }

    void SetCurve(EasingCurves::Curve curve) { _easingInfo._curve = curve; }

    void SetStartValue(double value) { _easingInfo._startValue = value; }

    void SetChangeValue(double value) { _easingInfo._changeValue = value; }

    void SetEndValue(double value) { _easingInfo._changeValue = value - _easingInfo._startValue; }

    void SetStartValueAsCurrentValue() { _easingInfo._startValue = _easingInfo._currentValue; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void EasingUpdate() override { _easingInfo.Update(_currentTime, _duration); }

    EasingInfo _easingInfo;
};

/// Fills the image on its object: fill amount = current value / `MaxValue`.
class FillAmountImageEasingAnimation final : public ValueEasingAnimation
{
public:
    float MaxValue() const { return _maxValue; }

    void SetMaxValue(float value) { _maxValue = value; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void EasingUpdate() override;

private:
    float _maxValue = 1.0f;
    Platform::Ref<Platform::UI::Image> _image;
};

/// Shows the current value in the text on its object, in a numeric format ("0": whole number,
/// "0.00": two decimals, "N0"/"F2": the same with the digits as a count).
class TextValueEasingAnimation final : public ValueEasingAnimation
{
public:
    const std::string& StringFormat() const { return _stringFormat; }

    void SetStringFormat(std::string format) { _stringFormat = std::move(format); }

    /// `value` written in `format`; an unknown format shows the whole number.
    static std::string Format(double value, const std::string& format);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void EasingUpdate() override;

private:
    std::string _stringFormat = "0";
    Platform::Ref<Platform::UI::Label> _text;
};

/// Scales its object evenly by the current value.
class ScaleEasingAnimation final : public ValueEasingAnimation
{
public:
    void SetStartScaleAsCurrentScale() { _easingInfo._startValue = Transform().LocalScale().x; }

protected:
    void EasingUpdate() override;
};

/// Three eased axes; an axis whose change is 0 keeps its current value.
class Vector3EasingAnimation : public EasingAnimation
{
public:
    EasingInfo& X() { return _xEasingInfo; }

    EasingInfo& Y() { return _yEasingInfo; }

    EasingInfo& Z() { return _zEasingInfo; }

    Platform::Vector3 CurrentValues() const
    {
        return {
            static_cast<float>(_xEasingInfo._currentValue),
            static_cast<float>(_yEasingInfo._currentValue),
            static_cast<float>(_zEasingInfo._currentValue)};
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void EasingUpdate() override;

    EasingInfo _xEasingInfo;
    EasingInfo _yEasingInfo;
    EasingInfo _zEasingInfo;
};

/// Moves its object's local position.
class MoveToEasingAnimation final : public Vector3EasingAnimation
{
public:
    void SetStartPosition(Platform::Vector3 start);

    void SetStartPositionAsCurrentLocalPosition() { SetStartPosition(Transform().LocalPosition()); }

    void SetChangePosition(Platform::Vector3 change);
    void SetEndPosition(Platform::Vector3 end);

    void SetEndPositionAsCurrentLocalPosition() { SetEndPosition(Transform().LocalPosition()); }

protected:
    void EasingUpdate() override;
};

/// Sets its object's local scale per axis.
class ScaleVector3EasingAnimation final : public Vector3EasingAnimation
{
protected:
    void EasingUpdate() override;
};

/// Several eased values at once; listeners read them in `OnUpdate`.
class MultiEasingAnimation final : public EasingAnimation
{
public:
    std::vector<EasingInfo>& Infos() { return _easingInfo; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void EasingUpdate() override;
    virtual void EasingUpdate(int easingInfoIndex);

private:
    std::vector<EasingInfo> _easingInfo;
};

/// Plays its animations one after another; `OnUpdate` after each, `OnEnd` after the last.
class SequenceEasingAnimation final : public EasingAnimation
{
public:
    void SetAnimations(const std::vector<EasingAnimation*>& animations);

protected:
    Routine DoEasing() override;

private:
    std::vector<Platform::Ref<EasingAnimation>> _easingAnimations;
};

} // namespace Toolkit
