#pragma once

#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Label.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>
#include <string>

namespace Game {

/// A floating amount text: it grows to the text, rises by `_traslation` in `_totalDuration`, fades
/// in and out and pulses once. Fields: "_currencyText" (the label object), "_traslation" (120),
/// "_totalDuration" (1), "_fadeInTime" (0.2), "_fadeOutTime" (0.4). Main thread only.
class CurrencyTextEffect final : public Toolkit::UiBehaviour
{
public:
    /// Added to the label's preferred size.
    static constexpr Platform::Vector2 kTextMargin{60.0f, 0.0f};

    /// Shows `currencyText`; with `controlsScreenLimits` the effect is shifted so that it stays
    /// within the screen's half-extent. `onComplete` runs once when the rise ends.
    void Play(
        const std::string& currencyText, const std::string& material, bool controlsScreenLimits,
        std::function<void()> onComplete);

    Platform::UI::Label* Text() const { return _currencyText.Get(); }

    void SetText(Platform::UI::Label* label) { _currencyText = label; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDisable() override;

private:
    Platform::ComponentRef<Platform::UI::Label> _currencyText;
    float _traslation = 120.0f;
    float _totalDuration = 1.0f;
    float _fadeInTime = 0.2f;
    float _fadeOutTime = 0.4f;
};

} // namespace Game
