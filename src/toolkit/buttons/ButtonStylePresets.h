#pragma once

#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

#include <string_view>

namespace Toolkit {

class StylePreset;

/// The three looks of a button (normal, pressed, disabled) and how long a change of look takes.
/// A data asset: fields "_normal", "_pressed", "_disabled" (each {"_resize": [x, y],
/// "_resizeEase", "_rescale": [x, y], "_rescaleEase", "_style": a StylePreset's name,
/// "_tintColor": "#RRGGBB[AA]"}) and "_transitionsDuration" (0.06 s).
class ButtonStylePresets final : public Platform::DataAsset
{
public:
    /// One look. The eases are kept with the asset; transitions run with the tween default.
    class ButtonStatePreset
    {
    public:
        Platform::Vector2 Resize() const { return _resize; }

        Platform::Vector2 Rescale() const { return _rescale; }

        /// The colours; null when the asset names none (nothing is recoloured then).
        const StylePreset* Style() const { return _style.Get(); }

        Platform::Render::Color TintColor() const { return _tintColor; }

        void Read(const Platform::FieldReader& fields, std::string_view key);

    private:
        Platform::Vector2 _resize;
        Platform::Tween::EEase _resizeEase = Platform::Tween::kDefaultEase;
        Platform::Vector2 _rescale;
        Platform::Tween::EEase _rescaleEase = Platform::Tween::kDefaultEase;
        Platform::Ref<StylePreset> _style;
        Platform::Render::Color _tintColor = Platform::Render::Color::White();
    };

    ButtonStatePreset Normal() const { return _normal; }

    ButtonStatePreset Pressed() const { return _pressed; }

    ButtonStatePreset Disabled() const { return _disabled; }

    float TransitionsDuration() const { return _transitionsDuration; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    ButtonStatePreset _normal;
    ButtonStatePreset _pressed;
    ButtonStatePreset _disabled;
    float _transitionsDuration = 0.06f;
};

} // namespace Toolkit
