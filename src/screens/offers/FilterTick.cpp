/*
 * Keeps one on/off flag and shows it through the mark's visibility and the colours of the label
 * and the outline. SwitchSelected flips the flag, redraws and only then raises the event, so a
 * listener already finds the new value in Selected() and the new look in place.
 */
#include "screens/offers/FilterTick.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFields.h"

namespace Screens::Offers {

void FilterTick::SwitchSelected()
{
    _selected = !_selected;
    Refresh();
    _onSelectedChange.Raise();
}

// Parts that are not linked are skipped. The label and the outline share the selected colour, but
// each has its own unselected one.
void FilterTick::Refresh()
{
    if (Platform::Transform* tick = _tick.Get())
    {
        tick->GetGameObject().SetActive(_selected);
    }
    if (Platform::UI::Label* label = _labelText.Get())
    {
        label->SetColor(_selected ? _selectedColor : _labelUnselectedColor);
    }
    if (Platform::UI::Graphic* stroke = _tickStroke.Get())
    {
        stroke->SetColor(_selected ? _selectedColor : _tickStrokeUnselectedColor);
    }
}

void FilterTick::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    fields.Read("_selected", _selected);
    _labelText.Read(fields, "_labelText");
    _tick.Read(fields, "_tick");
    _tickStroke.Read(fields, "_tickStroke");
    Platform::UI::ReadColor(fields, "_selectedColor", _selectedColor);
    Platform::UI::ReadColor(fields, "_labelUnselectedColor", _labelUnselectedColor);
    Platform::UI::ReadColor(fields, "_tickStrokeUnselectedColor", _tickStrokeUnselectedColor);
}

} // namespace Screens::Offers
