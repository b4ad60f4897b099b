#pragma once

#include "platform/core/Event.h"

namespace Engagement::Deals {

/// Whether the player has removed adverts, as the deals see it. The game state writes it when
/// it loads its record and whenever the flag changes; the "NoAds" deal ends for good once it is
/// set. Process-wide. Main thread only.
class NoAdsFlag final
{
public:
    NoAdsFlag() = delete;

    static bool IsSet() { return s_isSet; }

    /// Raises OnChange only when the value changes.
    static void Set(bool noAds);

    static Platform::Sink<> OnChange() { return Platform::Sink<>(s_onChange); }

    /// For tests: the state a new process starts with, subscribers dropped.
    static void Reset();

private:
    static inline bool s_isSet = false;
    static inline Platform::Event<> s_onChange;
};

} // namespace Engagement::Deals
