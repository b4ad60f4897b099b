#pragma once

#include "economy/expansions/IExpansionComponent.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Economy::Expansions {

/// A decoration of a floor's expansion: it shows and hides its object and plays a flash that
/// fades over one second when it appears, kept as a value and written to the material float
/// "_FlashAmount" of the object's sprite renderer when it has one. No fields.
/// Main thread only.
class ExpansionComponent final : public Toolkit::WorldBehaviour, public IExpansionComponent
{
public:
    static constexpr double kFlashSeconds = 1.0;

    /// Activates or deactivates the object at once.
    void SetVisible(bool visible) override;
    /// Nothing when the object is already active; otherwise activates it at full flash and marks
    /// it ready to expand.
    void PrepareExpand() override;
    /// Nothing unless prepared; otherwise fades the flash from 1 to 0 over `kFlashSeconds` with
    /// an in-out ease.
    void Expand() override;

    float FlashAmount() const { return _flashAmount; }

    bool IsReadyToExpand() const { return _readyToExpand; }

    bool IsExpanding() const { return _expanding; }

    /// The in-out quadratic ease of the flash: 0 at 0, 1 at 1, half way at 0.5.
    static float EaseInOut(float t);

private:
    void ApplyFlash();

    float _flashAmount = 0.0f;
    bool _readyToExpand = false;
    bool _expanding = false;
    double _elapsed = 0.0;
    Platform::ScheduleHandle _animation;
};

} // namespace Economy::Expansions
