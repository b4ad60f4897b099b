/*
 * Gives access to a shop group's title, which is an image panel and a localised text linked by
 * `Deserialize`, and works with either of them missing.
 */
#include "screens/shop/MenuGroup.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"

namespace Screens::Shop {

Platform::UI::Image* MenuGroup::TitlePanel() const
{
    return _titlePanel.Get();
}

Platform::UI::LocalizedText* MenuGroup::TitleText() const
{
    return _titleText.Get();
}

std::string MenuGroup::TitleTerm() const
{
    const Platform::UI::LocalizedText* text = _titleText.Get();
    return text != nullptr ? text->Term() : std::string();
}

void MenuGroup::SetColor(Platform::Render::Color color)
{
    if (Platform::UI::Image* panel = _titlePanel.Get())
    {
        panel->SetColor(color);
    }
}

void MenuGroup::SetTitleShown(bool shown)
{
    // Switches off the drawing component, not its object, and only when the state really differs.
    if (Platform::UI::Image* panel = _titlePanel.Get(); panel != nullptr && panel->Enabled() != shown)
    {
        panel->SetEnabled(shown);
    }
    if (Platform::UI::LocalizedText* text = _titleText.Get())
    {
        // The text is drawn by a `Label` on the same object as the `LocalizedText`, so it is the
        // label that is switched and the term stays readable.
        if (auto* label = text->GetGameObject().GetComponent<Platform::UI::Label>();
            label != nullptr && label->Enabled() != shown)
        {
            label->SetEnabled(shown);
        }
    }
}

void MenuGroup::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _titlePanel.Read(fields, "_titlePanel");
    _titleText.Read(fields, "_titleText");
}

} // namespace Screens::Shop
