#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform::UI {
class Image;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Shop {

/// One titled group of the shop's list. Fields: "_titlePanel" (the title's image), "_titleText"
/// (its localised label).
class MenuGroup final : public Platform::Component
{
public:
    Platform::UI::Image* TitlePanel() const;

    Platform::UI::LocalizedText* TitleText() const;

    /// The title's term; empty without a label.
    std::string TitleTerm() const;

    /// Tints the title panel (the discount skin's colours).
    void SetColor(Platform::Render::Color color);

    /// Draws the title or leaves its place empty (the list keeps its room).
    void SetTitleShown(bool shown);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<Platform::UI::Image> _titlePanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _titleText;
};

} // namespace Screens::Shop
