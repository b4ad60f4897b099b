/*
 * Swings an arrow across a row of panels and remembers the value of the panel it last touched.
 * Setup comes first, giving the panels their values and placing the arrow at the left end; Init
 * then starts an endless tween whose updates call CheckValue. Stop ends the tween and hands out
 * the remembered value.
 */
#include "screens/offers/SwingingBar.h"

#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Label.h"
#include "screens/offers/NumberTexts.h"

namespace Screens::Offers {

void SwingingBar::Setup(float maxValue, float interval)
{
    for (size_t i = 0; i < _valuePanels.size(); i++)
    {
        SwingingBarPanelValue& panel = _valuePanels[i];
        // Values follow the list order, not the position on screen: a maximum of 5 and an interval
        // of 0.5 give 5, 4.5, 4 and so on.
        panel.value = maxValue - static_cast<float>(i) * interval;
        const std::string text = "x" + GeneralNumber(panel.value);
        for (const auto& label : panel.valueTexts)
        {
            if (label)
            {
                label->SetText(text);
            }
        }
    }
    if (Platform::RectTransform* arrow = _arrow.Get())
    {
        arrow->SetAnchoredPosition({-kTravel, arrow->AnchoredPosition().y});
    }
    CheckValue();
}

void SwingingBar::Init()
{
    Platform::RectTransform* arrow = _arrow.Get();
    if (arrow == nullptr || _swingingTween.IsActive())
    {
        return;
    }
    // The update callback holds `this`, so the tween must be killed before the bar goes away;
    // OnDisable and OnDestroy see to that.
    _swingingTween = Platform::Tween::DoAnchorPosX(*arrow, kTravel, kSwingSeconds)
                         .SetEase(Platform::Tween::EEase::InOutSine)
                         .SetLoops(-1, Platform::Tween::ELoopType::Yoyo)
                         .OnUpdate([this]() { CheckValue(); });
}

// Does not check again: the answer dates from the last CheckValue.
float SwingingBar::Stop()
{
    DisposeTween();
    return _currentValue;
}

void SwingingBar::DisposeTween()
{
    _swingingTween.Kill();
    // The cleared handle lets Init start a new swing.
    _swingingTween = {};
}

void SwingingBar::CheckValue()
{
    const Platform::RectTransform* arrow = _arrow.Get();
    if (arrow == nullptr)
    {
        return;
    }
    // Compared on the screen, so the arrow and its panels need not share a parent.
    const float x = arrow->PivotInRoot().x;
    for (const SwingingBarPanelValue& panel : _valuePanels)
    {
        const Platform::RectTransform* rect = panel.panel.Get();
        if (rect == nullptr)
        {
            continue;
        }
        const Platform::Rect area = rect->RectInRoot();
        // Both edges are excluded. On an edge or in a gap no panel matches and the earlier value
        // stays; where panels overlap, the first in the list wins.
        if (x > area.x && x < area.XMax())
        {
            if (panel.value != _currentValue)
            {
                _currentValue = panel.value;
                _onValueChange.Raise(_currentValue);
            }
            return;
        }
    }
}

void SwingingBar::OnDisable()
{
    DisposeTween();
}

void SwingingBar::OnDestroy()
{
    DisposeTween();
}

void SwingingBar::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::UiBehaviour::Deserialize(fields);
    _arrow.Read(fields, "_arrow");
    // The panels' references are filled once the bar is built: the list keeps its size from here.
    const std::vector<Platform::FieldReader> items = fields.Items("_valuePanels");
    _valuePanels.clear();
    // Sized once before any reference is read, since growing the list later would move entries
    // that are still to be filled.
    _valuePanels.resize(items.size());
    for (size_t i = 0; i < items.size(); i++)
    {
        if (!_valuePanels[i].panel.Read(items[i], "panel"))
        {
            fields.Error("field '_valuePanels' needs a \"panel\" in every entry");
        }
        Platform::ReadRefs(items[i], "valueTexts", _valuePanels[i].valueTexts);
        items[i].Read("value", _valuePanels[i].value);
    }
}

} // namespace Screens::Offers
