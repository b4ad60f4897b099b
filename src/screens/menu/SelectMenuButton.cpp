/*
 * Colours a tab's icon, name and outline from two inputs: the selected flag kept here and the
 * enabled flag of its StyledButton. Normal and disabled colours are read from the button's style
 * presets on each request, so no copy can go stale. TweenTo fades to a set of colours and
 * ApplyAtOnce sets it directly; both skip missing parts. Start subscribes to the button's events,
 * and OnDestroy stops the tween and drops the subscriptions.
 */
#include "screens/menu/SelectMenuButton.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "toolkit/buttons/ButtonStylePresets.h"
#include "toolkit/buttons/StylePreset.h"
#include "toolkit/buttons/StyledButton.h"

namespace Screens::Menu {

namespace {
const Toolkit::StylePreset* StyleOf(const Toolkit::ButtonStylePresets::ButtonStatePreset& state)
{
    return state.Style();
}
} // namespace

bool SelectMenuButton::IsEnabled() const
{
    const Toolkit::StyledButton* button = _button.Get();
    // Without a linked button the tab counts as enabled.
    return button == nullptr || button->ButtonEnabled();
}

SelectMenuButton::Colors SelectMenuButton::NormalColors() const
{
    const Toolkit::StyledButton* button = _button.Get();
    const Toolkit::ButtonStylePresets* presets = button != nullptr ? button->StylePresets() : nullptr;
    const Toolkit::StylePreset* style = presets != nullptr ? StyleOf(presets->Normal()) : nullptr;
    // White is used when the button, its presets or the normal style is missing.
    if (style == nullptr)
    {
        const auto white = Platform::Render::Color::White();
        return {white, white, white};
    }
    return {style->InnerPanelColor(), style->BaseTextColor(), style->StrokeColor()};
}

SelectMenuButton::Colors SelectMenuButton::DisabledColors() const
{
    const Toolkit::StyledButton* button = _button.Get();
    const Toolkit::ButtonStylePresets* presets = button != nullptr ? button->StylePresets() : nullptr;
    const Toolkit::StylePreset* style = presets != nullptr ? StyleOf(presets->Disabled()) : nullptr;
    if (style == nullptr)
    {
        // With no disabled style the normal colours are used, so a selected tab still loses the
        // selected colour when it is disabled.
        return NormalColors();
    }
    return {style->InnerPanelColor(), style->BaseTextColor(), style->StrokeColor()};
}

SelectMenuButton::Colors SelectMenuButton::StateColors() const
{
    if (!IsEnabled())
    {
        return DisabledColors();
    }
    return _selected ? SelectedColors() : NormalColors();
}

void SelectMenuButton::ApplyAtOnce(const Colors& colors)
{
    if (Platform::UI::Image* icon = _iconImage.Get())
    {
        icon->SetColor(colors.icon);
    }
    if (Platform::UI::Label* name = _nameText.Get())
    {
        name->SetColor(colors.name);
    }
    if (Platform::UI::Image* stroke = _strokeImage.Get())
    {
        stroke->SetColor(colors.stroke);
    }
}

void SelectMenuButton::TweenTo(const Colors& colors, std::function<void()> onComplete)
{
    _tweener.Kill();
    _tweener = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The sequence lasts its full time even when a part is missing from the template.
    _tweener.AppendInterval(kColorDuration);
    // The fades are inserted at 0.0, so they run side by side within the interval: the whole
    // change takes 0.2 s, not 0.6 s.
    if (Platform::UI::Image* icon = _iconImage.Get())
    {
        _tweener.Insert(0.0, Platform::UI::DoColor(*icon, colors.icon, kColorDuration));
    }
    if (Platform::UI::Label* name = _nameText.Get())
    {
        _tweener.Insert(0.0, Platform::UI::DoColor(*name, colors.name, kColorDuration));
    }
    if (Platform::UI::Image* stroke = _strokeImage.Get())
    {
        _tweener.Insert(0.0, Platform::UI::DoColor(*stroke, colors.stroke, kColorDuration));
    }
    // The callback holds a Ref instead of a bare pointer, so it can tell whether the button still
    // exists. _tweener is cleared before onComplete runs; the other way round, a tween started by
    // onComplete would lose its handle.
    _tweener.OnComplete([self = Platform::Ref<SelectMenuButton>(this), onComplete = std::move(onComplete)]() {
        if (SelectMenuButton* button = self.Get())
        {
            button->_tweener = {};
        }
        if (onComplete)
        {
            onComplete();
        }
    });
}

void SelectMenuButton::Select(std::function<void()> onComplete)
{
    if (_selected)
    {
        return;
    }
    // The flag changes before the fade starts, so Selected() gives the new state while the colours
    // are still moving.
    _selected = true;
    TweenTo(SelectedColors(), std::move(onComplete));
}

void SelectMenuButton::Unselect(std::function<void()> onComplete)
{
    if (!_selected)
    {
        return;
    }
    _selected = false;
    TweenTo(NormalColors(), std::move(onComplete));
}

void SelectMenuButton::SetSelected(bool selected)
{
    if (selected == _selected)
    {
        return;
    }
    _selected = selected;
    // A disabled button keeps its disabled colours. The new flag shows once the button is enabled
    // again, when SetEnable takes its colours from StateColors.
    if (IsEnabled())
    {
        ApplyAtOnce(_selected ? SelectedColors() : NormalColors());
    }
}

void SelectMenuButton::SetEnable()
{
    TweenTo(StateColors(), {});
}

void SelectMenuButton::RefreshStyle()
{
    // A fade still running would overwrite the new colours, so it is stopped before they are set.
    _tweener.Kill();
    _tweener = {};
    ApplyAtOnce(StateColors());
}

Platform::Render::Color SelectMenuButton::IconColor() const
{
    const Platform::UI::Image* icon = _iconImage.Get();
    return icon != nullptr ? icon->Color() : Platform::Render::Color::Clear();
}

Platform::Render::Color SelectMenuButton::NameColor() const
{
    const Platform::UI::Label* name = _nameText.Get();
    return name != nullptr ? name->Color() : Platform::Render::Color::Clear();
}

Platform::Render::Color SelectMenuButton::StrokeColor() const
{
    const Platform::UI::Image* stroke = _strokeImage.Get();
    return stroke != nullptr ? stroke->Color() : Platform::Render::Color::Clear();
}

void SelectMenuButton::Start()
{
    SetEnable();
    if (Toolkit::StyledButton* button = _button.Get())
    {
        // The callbacks capture this, so the subscriptions are held in members and reset in
        // OnDestroy; they must not outlive the component.
        _enableChange = button->OnEnableChange().Subscribe([this]() { SetEnable(); });
        _styleChange = button->OnStyleChange().Subscribe([this]() { RefreshStyle(); });
    }
}

void SelectMenuButton::OnDestroy()
{
    _tweener.Kill();
    _enableChange.Reset();
    _styleChange.Reset();
}

void SelectMenuButton::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _button.Read(fields, "_button");
    _iconImage.Read(fields, "_iconImage");
    _nameText.Read(fields, "_nameText");
    _strokeImage.Read(fields, "_strokeImage");
}

} // namespace Screens::Menu
