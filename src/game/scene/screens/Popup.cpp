/*
 * Builds a popup's opening and closing motion as one tween sequence, and reads its parts, timings
 * and eases from the template. Both animations share `_motion`: each kills the sequence held there
 * before making its own, so a popup has a single motion at a time. Opening sets the start state by
 * hand, while closing sets out from whatever state the parts are in.
 */
#include "game/scene/screens/Popup.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/UiFields.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {

namespace {
// Upper limit in seconds for the show, hide and button durations read from a template.
constexpr double kLongestStep = 10.0;

/// An ease written by name ("OutBack") or by number.
void ReadEase(const Platform::FieldReader& fields, std::string_view key, Platform::Tween::EEase& out)
{
    if (!fields.Has(key))
    {
        return;
    }
    const Platform::FieldReader value = fields.Child(key);
    if (value.IsString())
    {
        if (auto ease = Platform::Tween::ParseEase(*value.AsString()))
        {
            out = *ease;
            return;
        }
        // An unknown name is reported and the ease keeps its earlier value.
        fields.Error("field '" + std::string(key) + "' names no ease");
        return;
    }
    int number = static_cast<int>(out);
    if (Platform::UI::ReadEnumRange(fields, key, number, 0, static_cast<int>(Platform::Tween::EEase::OutFlash)))
    {
        out = static_cast<Platform::Tween::EEase>(number);
    }
}

void ReadSeconds(const Platform::FieldReader& fields, std::string_view key, double& out)
{
    // Read through a float because the reader works on floats; `out` changes only when the read
    // reports success.
    float seconds = static_cast<float>(out);
    if (Platform::UI::ReadClamped(fields, key, seconds, 0.0f, static_cast<float>(kLongestStep)))
    {
        out = seconds;
    }
}

Platform::Vector3 Scale3(Platform::Vector2 scale)
{
    return {scale.x, scale.y, 1.0f};
}
} // namespace

double Popup::OpenDuration() const
{
    // With the defaults this is 0.25 + 0.2 = 0.45 s, or 0.25 s for a popup without buttons.
    return _showDuration + (_buttons.empty() ? 0.0 : _buttonsDuration);
}

void Popup::PlayShowAnimation()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance(); audio != nullptr && _sounds)
    {
        audio->PlayGenericButtonSound();
    }
    // A hide still in progress would otherwise pull the same parts the other way.
    _motion.Kill();
    auto& tweens = Platform::Engine::Current().GetTweens();
    _motion = tweens.CreateSequence(&GetGameObject());
    if (Platform::UI::Graphic* overlay = _overlay.Get())
    {
        Platform::Render::Color clear = overlay->Color();
        clear.a = 0.0f;
        overlay->SetColor(clear);
        _motion.Join(
            Platform::UI::DoFade(*overlay, _overlayAlpha, _showDuration).SetEase(Platform::Tween::EEase::Linear));
    }
    if (Platform::Transform* content = _content.Get())
    {
        content->SetLocalScale(Scale3(_fromScale));
        _motion.Join(Platform::Tween::DoScale(*content, 1.0f, _showDuration).SetEase(_showEase));
    }
    // The first button that resolves is placed at `_showDuration` and the others join it, so with
    // the defaults all pop from 0.25 s to 0.45 s. The flag drops only on a live button, so a dead
    // link at the head of the list does not leave the rest joined to the panel.
    bool first = true;
    for (const auto& link : _buttons)
    {
        Platform::Transform* button = link.Get();
        if (button == nullptr)
        {
            continue;
        }
        button->SetLocalScale({0.0f, 0.0f, 1.0f});
        Platform::Tween::Tween pop =
            Platform::Tween::DoScale(*button, 1.0f, _buttonsDuration).SetEase(Platform::Tween::EEase::OutBack);
        if (first)
        {
            _motion.Insert(_showDuration, pop);
            first = false;
        }
        else
        {
            _motion.Join(pop);
        }
    }
}

void Popup::PlayHideAnimation(std::function<void()> done)
{
    if (auto* audio = Services::Audio::GameAudioController::Instance(); audio != nullptr && _sounds)
    {
        audio->PlayCloseButtonSound();
    }
    _motion.Kill();
    // Without a duration `done` runs inside this call; it can lead to the popup's release, so
    // nothing is touched after it.
    if (_hideDuration <= 0.0)
    {
        done();
        return;
    }
    auto& tweens = Platform::Engine::Current().GetTweens();
    _motion = tweens.CreateSequence(&GetGameObject());
    // Holds the sequence open for the full time even when no overlay, panel or button resolves;
    // the fades and scales are inserted at 0 to run alongside it.
    _motion.AppendInterval(_hideDuration);
    if (Platform::UI::Graphic* overlay = _overlay.Get())
    {
        _motion.Insert(
            0.0, Platform::UI::DoFade(*overlay, 0.0f, _hideDuration).SetEase(Platform::Tween::EEase::Linear));
    }
    if (Platform::Transform* content = _content.Get())
    {
        _motion.Insert(0.0, Platform::Tween::DoScale(*content, Scale3(_fromScale), _hideDuration).SetEase(_hideEase));
    }
    for (const auto& link : _buttons)
    {
        // `_hideEase` shapes the panel alone; the buttons use a fixed InBack.
        if (Platform::Transform* button = link.Get())
        {
            _motion.Insert(
                0.0, Platform::Tween::DoScale(*button, 0.0f, _hideDuration).SetEase(Platform::Tween::EEase::InBack));
        }
    }
    _motion.OnComplete(std::move(done));
}

void Popup::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _overlay.Read(fields, "_overlay");
    _content.Read(fields, "_content");
    Platform::ReadRefs(fields, "_buttons", _buttons);
    Platform::UI::ReadClamped(fields, "_overlayAlpha", _overlayAlpha, 0.0f, 1.0f);
    ReadSeconds(fields, "_showDuration", _showDuration);
    // A value of 0 is accepted and makes the popup hide at once.
    ReadSeconds(fields, "_hideDuration", _hideDuration);
    ReadSeconds(fields, "_buttonsDuration", _buttonsDuration);
    ReadEase(fields, "_showEase", _showEase);
    ReadEase(fields, "_hideEase", _hideEase);
    Platform::UI::ReadVector(fields, "_fromScale", _fromScale);
    fields.Read("_sounds", _sounds);
}

} // namespace Game
