/*
 * Plays eased values as routines that advance one step per frame. `PlayCoroutine` stamps the start
 * time, takes a routine from the virtual `DoEasing` and runs its first step at once; the scheduler
 * repeats it until it answers false. Each step of the base routine sets the current time, then
 * calls the virtual `EasingUpdate`, where subclasses compute their values and write them to an
 * image, label or transform before update listeners run. The sequence replaces the routine itself
 * and waits on the scheduler handles of the animations it plays.
 */
#include "toolkit/easing/EasingAnimation.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace Toolkit {

void EasingInfo::Read(const Platform::FieldReader& fields, std::string_view key)
{
    const Platform::FieldReader info = fields.Child(key);
    // A missing key leaves the values as they were, so defaults survive.
    if (!info.IsValid())
    {
        return;
    }
    info.Read("_startValue", _startValue);
    info.Read("_changeValue", _changeValue);
    info.ReadEnum("_curve", _curve);
    info.Read("_currentValue", _currentValue);
}

void EasingAnimation::Play()
{
    PlayCoroutine();
}

Platform::ScheduleHandle EasingAnimation::PlayCoroutine()
{
    auto& engine = Platform::Engine::Current();
    // Stamped before the routine is built because its steps measure elapsed time from here.
    _starTime = engine.GetTime().GameTime();
    Routine routine = DoEasing();
    // The first step runs inside this call, so the start event and first update are raised before
    // the caller gets the handle. A duration of 0 also finishes here and schedules nothing.
    if (!routine())
    {
        return {};
    }
    // Tied to this component: destroying it or its object drops the routine.
    return engine.GetScheduler().EveryFrame(std::move(routine), this);
}

EasingAnimation::Routine EasingAnimation::DoEasing()
{
    // Held by shared pointer so that copies of the routine share one state. A negative value means
    // not started.
    auto state = std::make_shared<double>(-1.0); // the end time, once started
    return [this, state]() {
        const double now = Platform::Engine::Current().GetTime().GameTime();
        if (*state < 0.0)
        {
            // Raised before the end time is computed, so a duration set by a start listener counts
            // for this run.
            _onStart.Raise(*this);
            *state = _starTime + _duration;
        }
        if (*state > now)
        {
            _currentTime = now - _starTime;
            EasingUpdate();
            _onUpdate.Raise(*this);
            return true;
        }
        // Uses the duration rather than the elapsed time so the last update lands on the end of
        // the curve. Started at 10 with a duration of 0.5, a frame at 10.2 uses 0.2 and one at
        // 10.6 uses 0.5, not 0.6.
        _currentTime = _duration;
        EasingUpdate();
        _onUpdate.Raise(*this);
        _onEnd.Raise(*this);
        return false;
    };
}

void EasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_duration", _duration);
    // Written as a negation so NaN fails too. Zero is allowed and shows the end value in a single
    // step.
    if (!(_duration >= 0.0) || !std::isfinite(_duration))
    {
        fields.Error("_duration must be a finite number of seconds, not negative");
        _duration = 0.0;
    }
}

void ValueEasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    EasingAnimation::Deserialize(fields);
    _easingInfo.Read(fields, "_easingInfo");
}

void FillAmountImageEasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    ValueEasingAnimation::Deserialize(fields);
    fields.Read("_maxValue", _maxValue);
}

void FillAmountImageEasingAnimation::Awake()
{
    _image = GetGameObject().GetComponent<Platform::UI::Image>();
}

void FillAmountImageEasingAnimation::EasingUpdate()
{
    ValueEasingAnimation::EasingUpdate();
    // Without an image, or with a maximum of 0 that cannot be divided by, the value still advances
    // but nothing is drawn. A value of 30 with a maximum of 120 fills 0.25.
    if (_image && _maxValue != 0.0f)
    {
        _image->SetFillAmount(static_cast<float>(_easingInfo._currentValue / _maxValue));
    }
}

std::string TextValueEasingAnimation::Format(double value, const std::string& format)
{
    int decimals = 0;
    bool grouped = false;
    // A lone letter is too short for this branch and ends up as a whole number without grouping.
    if (format.size() >= 2 && (format[0] == 'N' || format[0] == 'n' || format[0] == 'F' || format[0] == 'f'))
    {
        grouped = format[0] == 'N' || format[0] == 'n';
        const std::string digits = format.substr(1);
        // Checked before `std::stoi`, which throws when there is no number to convert. An "N"
        // format with bad digits still gets its thousands separators.
        if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        {
            decimals = 0;
        }
        else
        {
            decimals = std::stoi(digits);
        }
    }
    else if (const auto point = format.find('.'); point != std::string::npos)
    {
        // Counts the characters after the point: "0.00" has length 4 with the point at 1, giving 2
        // decimals.
        decimals = static_cast<int>(format.size() - point - 1);
        decimals = decimals > 15 ? 15 : decimals;
    }
    // Handled before rounding, since infinities and NaN have no digits to group. Only NaN differs
    // from itself.
    if (!std::isfinite(value))
    {
        return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    // Halves round away from zero.
    const double scale = std::pow(10.0, decimals);
    // Rounded here because `snprintf` may round an exact half to even: 2.5 with no decimals
    // becomes 3, where it could print 2.
    const double rounded = std::round(value * scale) / scale;
    char buffer[64];
    // Replaces negative zero, so -0.3 with no decimals shows "0" and not "-0".
    std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
    std::string text = buffer;
    if (grouped)
    {
        // Skipping the sign keeps "-123" from becoming "-,123".
        const size_t start = text[0] == '-' ? 1 : 0;
        size_t end = text.find('.');
        end = end == std::string::npos ? text.size() : end;
        // Works leftwards from the point, so an insertion never shifts the positions still to
        // come. "1234567" gets a comma at 4, then at 1, and becomes "1,234,567".
        for (size_t i = end; i > start + 3; i -= 3)
        {
            text.insert(i - 3, ",");
        }
    }
    return text;
}

void TextValueEasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    ValueEasingAnimation::Deserialize(fields);
    fields.Read("_stringFormat", _stringFormat);
}

void TextValueEasingAnimation::Awake()
{
    _text = GetGameObject().GetComponent<Platform::UI::Label>();
}

void TextValueEasingAnimation::EasingUpdate()
{
    ValueEasingAnimation::EasingUpdate();
    if (_text)
    {
        _text->SetText(Format(_easingInfo._currentValue, _stringFormat));
    }
}

void ScaleEasingAnimation::EasingUpdate()
{
    ValueEasingAnimation::EasingUpdate();
    const auto v = static_cast<float>(_easingInfo._currentValue);
    // Writes all three axes, so an uneven scale set elsewhere is replaced.
    Transform().SetLocalScale({v, v, v});
}

void Vector3EasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    EasingAnimation::Deserialize(fields);
    _xEasingInfo.Read(fields, "_xEasingInfo");
    _yEasingInfo.Read(fields, "_yEasingInfo");
    _zEasingInfo.Read(fields, "_zEasingInfo");
}

void Vector3EasingAnimation::EasingUpdate()
{
    for (EasingInfo* info : {&_xEasingInfo, &_yEasingInfo, &_zEasingInfo})
    {
        // A still axis is skipped because updating it would overwrite its current value with its
        // start value.
        if (info->_changeValue != 0.0)
        {
            info->Update(_currentTime, _duration);
        }
    }
}

namespace {

/// Axes that do not move follow what the object shows now.
void KeepStillAxes(EasingInfo& x, EasingInfo& y, EasingInfo& z, Platform::Vector3 now)
{
    if (x._changeValue == 0.0)
    {
        x._currentValue = now.x;
    }
    if (y._changeValue == 0.0)
    {
        y._currentValue = now.y;
    }
    if (z._changeValue == 0.0)
    {
        z._currentValue = now.z;
    }
}

} // namespace

void MoveToEasingAnimation::SetStartPosition(Platform::Vector3 start)
{
    // Leaves the changes alone, so moving the start also moves the end. Set the start before
    // calling `SetEndPosition`.
    _xEasingInfo._startValue = start.x;
    _yEasingInfo._startValue = start.y;
    _zEasingInfo._startValue = start.z;
}

void MoveToEasingAnimation::SetChangePosition(Platform::Vector3 change)
{
    _xEasingInfo._changeValue = change.x;
    _yEasingInfo._changeValue = change.y;
    _zEasingInfo._changeValue = change.z;
}

void MoveToEasingAnimation::SetEndPosition(Platform::Vector3 end)
{
    // Stored as a change from the start held now: start 2 and end 5 give 3. An end equal to the
    // start gives 0, which makes the axis still, so it is not moved to the start value.
    _xEasingInfo._changeValue = end.x - _xEasingInfo._startValue;
    _yEasingInfo._changeValue = end.y - _yEasingInfo._startValue;
    _zEasingInfo._changeValue = end.z - _zEasingInfo._startValue;
}

void MoveToEasingAnimation::EasingUpdate()
{
    // Must come before the write below, which sets all three axes. An animation along x alone then
    // keeps a y that other code changed since the last frame, instead of restoring an old one.
    KeepStillAxes(_xEasingInfo, _yEasingInfo, _zEasingInfo, Transform().LocalPosition());
    Vector3EasingAnimation::EasingUpdate();
    Transform().SetLocalPosition(CurrentValues());
}

void ScaleVector3EasingAnimation::EasingUpdate()
{
    // Refreshes the still axes first, so scaling one axis does not undo changes made to the
    // others.
    KeepStillAxes(_xEasingInfo, _yEasingInfo, _zEasingInfo, Transform().LocalScale());
    Vector3EasingAnimation::EasingUpdate();
    Transform().SetLocalScale(CurrentValues());
}

void MultiEasingAnimation::Deserialize(const Platform::FieldReader& fields)
{
    EasingAnimation::Deserialize(fields);
    const auto items = fields.Items("_easingInfo");
    // Reading again replaces the list instead of appending to it.
    _easingInfo.clear();
    for (const auto& item : items)
    {
        EasingInfo info;
        item.Read("_startValue", info._startValue);
        item.Read("_changeValue", info._changeValue);
        item.ReadEnum("_curve", info._curve);
        item.Read("_currentValue", info._currentValue);
        _easingInfo.push_back(info);
    }
}

void MultiEasingAnimation::EasingUpdate()
{
    for (size_t i = 0; i < _easingInfo.size(); i++)
    {
        EasingUpdate(static_cast<int>(i));
    }
}

void MultiEasingAnimation::EasingUpdate(int easingInfoIndex)
{
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index. An index
    // outside the list is ignored.
    if (easingInfoIndex >= 0 && static_cast<size_t>(easingInfoIndex) < _easingInfo.size())
    {
        _easingInfo[static_cast<size_t>(easingInfoIndex)].Update(_currentTime, _duration);
    }
}

void SequenceEasingAnimation::SetAnimations(const std::vector<EasingAnimation*>& animations)
{
    _easingAnimations.assign(animations.begin(), animations.end());
}

// Ignores this object's own duration: the sequence lasts as long as its members do. `next` is the
// index of the member to play after the running one.
EasingAnimation::Routine SequenceEasingAnimation::DoEasing()
{
    struct State
    {
        bool started = false;
        size_t next = 0;
        Platform::ScheduleHandle running;
    };

    auto state = std::make_shared<State>();
    return [this, state]() {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        if (!state->started)
        {
            state->started = true;
            _onStart.Raise(*this);
        }
        else if (scheduler.IsPending(state->running))
        {
            // The current member is still playing, so wait another frame.
            return true;
        }
        else
        {
            // Reached once the member started in an earlier step is no longer pending, so its
            // update is raised here.
            _onUpdate.Raise(*this);
        }
        while (state->next < _easingAnimations.size())
        {
            // The index advances before the null check, so a skipped member is not tried again.
            EasingAnimation* animation = _easingAnimations[state->next++].Get();
            if (animation == nullptr)
            {
                // A destroyed member is skipped.
                continue;
            }
            state->running = animation->PlayCoroutine();
            // A member that ends in its first step leaves nothing pending, so the loop goes on in
            // the same frame. With durations of 0.5, 0 and 1, the second and third both start in
            // the step that finds the first one done.
            if (scheduler.IsPending(state->running))
            {
                return true;
            }
            _onUpdate.Raise(*this);
        }
        // An empty list gets here in the first step, raising start and end with no update between
        // them.
        _onEnd.Raise(*this);
        return false;
    };
}

} // namespace Toolkit
