#pragma once

#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Label.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Game {

/// The small toast that pops up over the HUD when a locked or unavailable action is tapped: it
/// rises by `_upAnimation` in 0.15 s, stays 1.2 s and sinks back in 0.15 s. Fields:
/// "_warningText" (the label object), "_upAnimation" (default 180). Main thread only.
class Warning final : public Toolkit::UiBehaviour
{
public:
    static constexpr double kMoveDuration = 0.15;
    static constexpr double kStayDuration = 1.2;

    /// Sets the text (also while visible), then `Show()`.
    void Show(const std::string& text);
    /// Does nothing while visible; otherwise rises and schedules its hide.
    void Show();
    /// Sinks back, then switches the panel off.
    void Hide();

    bool IsVisible() const { return _isVisible; }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetWarningText(Platform::UI::Label* label) { _warningText = label; }

private:
    Platform::ComponentRef<Platform::UI::Label> _warningText;
    float _upAnimation = 180.0f;
    bool _isVisible = false;
    Platform::ScheduleHandle _hideCall;
};

} // namespace Game
