#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/render/Color.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::UI {
class Graphic;
class Label;
} // namespace Platform::UI

namespace Screens::Offers {

/// A tick box that takes one multiplier in or out of the figures of an information popup. Its
/// button binds to "FilterTick.SwitchSelected". Fields: "_selected" (the starting state),
/// "_labelText", "_tick" (the mark's object), "_tickStroke" (the box outline), "_selectedColor",
/// "_labelUnselectedColor", "_tickStrokeUnselectedColor". Main thread only.
class FilterTick final : public Toolkit::UiBehaviour
{
public:
    /// Flips the state, recolours the box and raises `OnSelectedChange` once.
    void SwitchSelected();

    bool Selected() const { return _selected; }

    Platform::UI::Label* LabelText() const { return _labelText.Get(); }

    Platform::Sink<> OnSelectedChange() { return Platform::Sink<>(_onSelectedChange); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void Refresh();

    bool _selected = false;
    Game::ComponentLink<Platform::UI::Label> _labelText;
    Game::ComponentLink<Platform::Transform> _tick;
    Game::ComponentLink<Platform::UI::Graphic> _tickStroke;
    Platform::Render::Color _selectedColor = Platform::Render::Color::White();
    Platform::Render::Color _labelUnselectedColor = Platform::Render::Color::White();
    Platform::Render::Color _tickStrokeUnselectedColor = Platform::Render::Color::White();
    Platform::Event<> _onSelectedChange;
};

} // namespace Screens::Offers
