/*
 * Dresses labels from data assets. TextStyleSelector asks the current scene's context for the skin
 * that belongs to its object's tag, the SkinTemplate passes the label to its TextStyle, and that
 * writes colour, size and weight. A missing link anywhere along this path leaves the label as it
 * was.
 */
#include "toolkit/text/TextStyle.h"

#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFields.h"

namespace Toolkit {

void TextStyle::SetStyle(Platform::UI::Label& text) const
{
    text.SetColor(_color);
    // Size and weight are written only when the asset gave them, so a style with just a colour
    // keeps the label's own.
    if (_fontSize)
    {
        text.SetFontSize(*_fontSize);
    }
    if (_bold)
    {
        text.SetBold(*_bold);
    }
}

void TextStyle::Deserialize(const Platform::FieldReader& fields)
{
    Platform::UI::ReadColor(fields, "_color", _color);
    const Platform::FieldReader sheet = fields.Child("_styleSheet");
    if (!sheet.IsValid())
    {
        return;
    }
    // Read into a local first, so that _fontSize stays empty when the sheet has no size.
    float size = 0.0f;
    if (Platform::UI::ReadClamped(sheet, "fontSize", size, 1.0f, 1000.0f))
    {
        _fontSize = size;
    }
    bool bold = false;
    if (sheet.Read("bold", bold))
    {
        _bold = bold;
    }
}

void SkinTemplate::SetTextStyle(Platform::UI::Label& text) const
{
    if (const TextStyle* style = _textStyle.Get())
    {
        style->SetStyle(text);
    }
}

void SkinTemplate::Deserialize(const Platform::FieldReader& fields)
{
    TextStyle* style = nullptr;
    if (fields.ReadAsset("_textStyle", style))
    {
        _textStyle = style;
    }
}

void TextStyleSelector::Start()
{
    auto* text = GetGameObject().GetComponent<Platform::UI::Label>();
    const Framework::Scene* scene = Framework::ScenesManager::CurrentScene();
    const Framework::SceneContext* context = scene != nullptr ? scene->Context() : nullptr;
    if (text == nullptr || context == nullptr)
    {
        return;
    }
    // A skin of another type fails the cast and is passed over.
    if (const auto* skin = dynamic_cast<const SkinTemplate*>(context->GetSkinTemplate(GetGameObject().Tag())))
    {
        skin->SetTextStyle(*text);
    }
}

} // namespace Toolkit
