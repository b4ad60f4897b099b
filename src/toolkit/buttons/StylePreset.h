#pragma once

#include "platform/render/Color.h"
#include "platform/scene/DataAsset.h"

namespace Toolkit {

/// The six colours of one look of a button: bottom, stroke, base, base text, inner panel and
/// inner panel text. Each defaults to opaque white. A data asset: fields "_bottomColor",
/// "_strokeColor", "_baseColor", "_baseTextColor", "_innerPanelColor", "_innerPanelTextColor"
/// ("#RRGGBB[AA]").
class StylePreset final : public Platform::DataAsset
{
public:
    Platform::Render::Color BottomColor() const { return _bottomColor; }

    Platform::Render::Color StrokeColor() const { return _strokeColor; }

    Platform::Render::Color BaseColor() const { return _baseColor; }

    Platform::Render::Color BaseTextColor() const { return _baseTextColor; }

    Platform::Render::Color InnerPanelColor() const { return _innerPanelColor; }

    Platform::Render::Color InnerPanelTextColor() const { return _innerPanelTextColor; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Render::Color _bottomColor = Platform::Render::Color::White();
    Platform::Render::Color _strokeColor = Platform::Render::Color::White();
    Platform::Render::Color _baseColor = Platform::Render::Color::White();
    Platform::Render::Color _baseTextColor = Platform::Render::Color::White();
    Platform::Render::Color _innerPanelColor = Platform::Render::Color::White();
    Platform::Render::Color _innerPanelTextColor = Platform::Render::Color::White();
};

} // namespace Toolkit
