#pragma once

#include "toolkit/behaviours/Behaviours.h"

#include <functional>
#include <string>

namespace Game {

/// The scene's advert coordinator as the HUD, the tower and its popups see it: every rewarded
/// advert and every interstitial of the scene goes through the one `IAdView` of the scene (the
/// store screens build it). Main thread only.
class IAdView : public Toolkit::SerializedUiBehaviour
{
public:
    /// Runs a rewarded advert for the placement `adKey`; `adEndCallback` is called exactly once,
    /// also on failure, with true when the player is to be rewarded.
    virtual void ShowRewardedAd(const std::string& adKey, std::function<void(bool rewarded)> adEndCallback) = 0;

    /// Shows an interstitial for the placement `adKey` when the rules allow one; `adEndCallback`
    /// is called exactly once: at once when none is shown, else after it has closed or failed.
    virtual void TryShowInterstitial(const std::string& adKey, std::function<void()> adEndCallback) = 0;

    /// The coordinator of the running scene, or null when the scene has none.
    static IAdView* Current() { return s_current; }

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
    static inline IAdView* s_current = nullptr;
};

} // namespace Game
