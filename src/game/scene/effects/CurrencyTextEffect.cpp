/*
 * Raises a text for the whole duration while its label fades in, holds and fades out, with a short
 * stretch at the start. Play sizes the rectangle first because the optional screen limit depends
 * on its width, then starts three independent tweens. OnDisable empties the label and sets its
 * alpha to zero, from which the next fade-in starts.
 */
#include "game/scene/effects/CurrencyTextEffect.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Label.h"
#include "toolkit/input/ScreenDeviceHelper.h"

namespace Game {

void CurrencyTextEffect::Play(
    const std::string& currencyText, const std::string& /*material*/, bool controlsScreenLimits,
    std::function<void()> onComplete)
{
    using Platform::Tween::DoFloat;
    using Platform::Tween::DoLocalMoveY;
    using Platform::Tween::DoScale;

    Platform::UI::Label* label = _currencyText.Get();
    Platform::RectTransform* rect = RectTransform();
    if (label != nullptr)
    {
        label->SetText(currencyText);
        Platform::Vector2 preferred;
        if (rect != nullptr && label->PreferredSize(preferred))
        {
            rect->SetSizeDelta({preferred.x + kTextMargin.x, preferred.y + kTextMargin.y});
        }
    }

    auto& transform = GetTransform();
    if (controlsScreenLimits && rect != nullptr)
    {
        // A rectangle 400 wide counts as 0.4 to each side. With a limit of 2, a text at 1.9 would
        // reach 2.3 and is moved to 1.6; one at -1.9 is moved to -1.6. The right edge is tested
        // first, so it wins when the text is too wide for both.
        const float halfWidth = rect->SizeDelta().x / 1000.0f;
        const float limit = Toolkit::ScreenDeviceHelper::ScreenLimits().x;
        Platform::Vector3 position = transform.Position();
        if (limit < position.x + halfWidth)
        {
            position.x = limit - halfWidth;
            transform.SetPosition(position);
        }
        else if (position.x - halfWidth < -limit)
        {
            position.x = halfWidth - limit;
            transform.SetPosition(position);
        }
    }

    // Comes after the screen limit and before the label check: the rise alone reports completion,
    // so `onComplete` is still called when there is no label.
    Platform::Tween::DoLocalMoveY(transform, transform.LocalPosition().y + _traslation, _totalDuration)
        .OnComplete([onComplete = std::move(onComplete)]() {
            if (onComplete)
            {
                onComplete();
            }
        });
    if (label == nullptr)
    {
        return;
    }
    // The tweens may outlast the label, so both accessors check the Ref each time.
    Platform::Ref<Platform::UI::Label> labelRef(label);
    auto getAlpha = [labelRef]() {
        return labelRef ? labelRef->Alpha() : 0.0f;
    };
    auto setAlpha = [labelRef](float alpha) {
        if (labelRef)
        {
            labelRef->SetAlpha(alpha);
        }
    };
    auto& tweens = Platform::Engine::Current().GetTweens();
    auto fade = tweens.CreateSequence(label);
    // The hold fills what the fades leave: 1.5 s with fades of 0.2 and 0.3 holds for 1 s. The
    // fades together must not exceed the total.
    fade.Append(DoFloat(label, getAlpha, setAlpha, 1.0f, _fadeInTime))
        .AppendInterval(_totalDuration - (_fadeInTime + _fadeOutTime))
        .Append(DoFloat(label, getAlpha, setAlpha, 0.0f, _fadeOutTime));
    auto& labelTransform = label->GetTransform();
    auto pulse = tweens.CreateSequence(label);
    // Scales the label's own transform, apart from the rise, and ends at 1 after 0.45 s.
    pulse.Append(DoScale(labelTransform, Platform::Vector3{1.2f, 1.0f, 1.0f}, 0.25))
        .Append(DoScale(labelTransform, Platform::Vector3{1.0f, 1.0f, 1.0f}, 0.2));
}

void CurrencyTextEffect::OnDisable()
{
    if (Platform::UI::Label* label = _currencyText.Get())
    {
        label->SetText({});
        label->SetAlpha(0.0f);
    }
}

void CurrencyTextEffect::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _currencyText.Read(fields, "_currencyText");
    fields.Read("_traslation", _traslation);
    fields.Read("_totalDuration", _totalDuration);
    fields.Read("_fadeInTime", _fadeInTime);
    fields.Read("_fadeOutTime", _fadeOutTime);
}

} // namespace Game
