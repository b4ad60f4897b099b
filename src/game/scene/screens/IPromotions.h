#pragma once

#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// The scene's promotions as the tower sees them: a purchase the player's coins could not pay
/// tells them the amount missing, and they may offer a way to it (a boost, a time jump). Main
/// thread only.
class IPromotions : public Toolkit::SerializedUiBehaviour
{
public:
    virtual void NotEnoughSoftCurrency(double currencyNeeded) = 0;

    /// The promotions of the running scene, or null when the scene has none.
    static IPromotions* Current() { return s_current; }

protected:
    void Awake() override { s_current = this; }

    void OnDestroy() override
    {
        if (s_current == this)
        {
            s_current = nullptr;
        }
    }

private:
    static inline IPromotions* s_current = nullptr;
};

} // namespace Game
