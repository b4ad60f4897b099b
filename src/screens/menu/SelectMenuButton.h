#pragma once

#include "platform/core/Event.h"
#include "platform/render/Color.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/buttons/StyledButton.h"

#include <functional>

namespace Screens::Menu {

/// A tab of the bottom menu: its icon, name and outline turn to the selected colour while its
/// screen is the menu's panel, and follow the button's enabled flag: the button's normal look
/// (its style's inner-panel colour for the icon, base-text colour for the name, stroke colour for
/// the outline) when enabled and not selected, its disabled look when disabled, selected or not.
/// Fields: "_button" (the object of its toolkit button), "_iconImage", "_nameText",
/// "_strokeImage" (objects). Main thread only.
class SelectMenuButton final : public Toolkit::UiBehaviour
{
public:
    /// The colour of a selected tab's icon, name and outline.
    static constexpr Platform::Render::Color kSelectedColor{1.0f, 1.0f, 0.1f, 1.0f};
    static constexpr double kColorDuration = 0.2;

    /// Turns the tab to the selected colour in 0.2 s, then calls `onComplete`; nothing (and no
    /// call) when it is selected already. Runs whether or not the button is enabled.
    void Select(std::function<void()> onComplete = {});
    /// Turns the tab back to its normal colours in 0.2 s, then calls `onComplete`; nothing when it
    /// is not selected.
    void Unselect(std::function<void()> onComplete = {});

    bool Selected() const { return _selected; }

    /// Sets the flag; an enabled button takes the colours at once.
    void SetSelected(bool selected);

    /// Tweens to the colours of the button's state (on start and when its enabled flag changes).
    void SetEnable();
    /// Sets the colours of the button's state at once (when its style changes).
    void RefreshStyle();

    Toolkit::StyledButton* Button() const { return _button.Get(); }

    /// The colours the icon, the name and the outline stand at now.
    Platform::Render::Color IconColor() const;
    Platform::Render::Color NameColor() const;
    Platform::Render::Color StrokeColor() const;

    bool IsAnimating() const { return _tweener.IsActive(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Colors
    {
        Platform::Render::Color icon;
        Platform::Render::Color name;
        Platform::Render::Color stroke;
    };

    bool IsEnabled() const;
    Colors NormalColors() const;
    Colors DisabledColors() const;
    Colors StateColors() const;

    static Colors SelectedColors() { return {kSelectedColor, kSelectedColor, kSelectedColor}; }

    void ApplyAtOnce(const Colors& colors);
    void TweenTo(const Colors& colors, std::function<void()> onComplete);

    Platform::ComponentRef<Toolkit::StyledButton> _button;
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Label> _nameText;
    Platform::ComponentRef<Platform::UI::Image> _strokeImage;
    bool _selected = false;
    Platform::Tween::Sequence _tweener;
    Platform::Subscription _enableChange;
    Platform::Subscription _styleChange;
};

} // namespace Screens::Menu
