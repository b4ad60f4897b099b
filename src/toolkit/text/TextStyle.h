#pragma once

#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"

#include <optional>

namespace Platform::UI {
class Label;
}

namespace Toolkit {

/// How a skin dresses a text: its colour and, when given, its size and weight. A data asset:
/// fields "_color", "_styleSheet" ({"fontSize", "bold"}).
class TextStyle final : public Platform::DataAsset
{
public:
    void SetStyle(Platform::UI::Label& text) const;

    Platform::Render::Color Color() const { return _color; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Render::Color _color = Platform::Render::Color::White();
    std::optional<float> _fontSize;
    std::optional<bool> _bold;
};

/// A skin of the scene: the text style its texts take. A data asset: field "_textStyle".
class SkinTemplate final : public Platform::DataAsset
{
public:
    void SetTextStyle(Platform::UI::Label& text) const;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Ref<TextStyle> _textStyle;
};

/// When it starts, dresses the text on its object in the skin the current scene gives its tag
/// (the scene's default skin when the tag has none).
class TextStyleSelector final : public Platform::Component
{
protected:
    void Start() override;
};

} // namespace Toolkit
