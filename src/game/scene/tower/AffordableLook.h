#pragma once

#include "platform/core/Object.h"
#include "platform/render/Color.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::UI {
class Button;
class Label;
} // namespace Platform::UI

namespace Game {

/// The look of a floor's price button: one that can be paid shows its own sprite and its labels
/// in their own colours; one that cannot shows the disabled grey with its labels in the
/// not-affordable red, and takes no tap. One per button. Main thread only.
class AffordableLook final
{
public:
    static constexpr std::string_view kDisabledSprite = "ButtonDisabled";
    static constexpr Platform::Render::Color kNotAffordable = Platform::Render::Color::FromBytes(0xC0, 0x39, 0x2B);

    /// Makes `button` interactable when `affordable` and gives it the matching look.
    void Show(Platform::UI::Button& button, bool affordable);

private:
    void Note(Platform::UI::Button& button);

    Platform::Ref<Platform::UI::Button> _button;
    std::string _sprite;
    std::vector<std::pair<Platform::Ref<Platform::UI::Label>, Platform::Render::Color>> _labels;
};

} // namespace Game
