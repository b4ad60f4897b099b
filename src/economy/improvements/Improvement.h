#pragma once

#include "platform/core/Event.h"

namespace Economy::Generators {
class Generator;
}

namespace Economy::Improvements {

class GeneralImprovementsModule;

/// One general improvement, built from its global index g: with n floors it has the level
/// g div (n + 1) and targets floor g mod (n + 1), or every floor when that is n. Its factor comes
/// from the settings' power multiplier equation at [level], its price from the purchase cost
/// equation at [g]. Two improvements are the same only when they are the same object. Main
/// thread only.
class Improvement final
{
public:
    Improvement(const GeneralImprovementsModule& module, int globalIndex);
    Improvement(const Improvement&) = delete;
    Improvement& operator=(const Improvement&) = delete;

    int GlobalIndex() const { return _globalIndex; }

    int Level() const { return _level; }

    int LocalIndex() const { return _localIndex; }

    float PowerMultiplier() const { return _powerMultipier; }

    /// 0 or more; +infinity (never for sale) when the equation is missing or gives no number.
    double PurchaseCost() const { return _purchaseCost; }

    /// The floor this improvement multiplies; null for an improvement of every floor.
    Generators::Generator* Target() const { return _target; }

    /// Raised with the improvement's position in the window when a purchase applies it.
    Platform::Sink<int> OnImprovementApplied() { return Platform::Sink<int>(_onImprovementApplied); }

    void SendImprovementApplied(int listIndex) { _onImprovementApplied.Raise(listIndex); }

private:
    int _globalIndex = 0;
    int _level = 0;
    int _localIndex = 0;
    float _powerMultipier = 1.0f;
    double _purchaseCost = 0.0;
    Generators::Generator* _target = nullptr;
    Platform::Event<int> _onImprovementApplied;
};

} // namespace Economy::Improvements
