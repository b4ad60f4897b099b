/*
 * Gives the process one event per advert callback, each a function-local static built on first
 * use, so providers and listeners share the same object whatever the order of static
 * initialisation.
 */
#include "services/adverts/IAdsProvider.h"

namespace Services::Adverts {

Platform::Event<const ImpressionData&>& IAdsProvider::Impression()
{
    static Platform::Event<const ImpressionData&> s_event;
    return s_event;
}

Platform::Event<>& IAdsProvider::InterstitialAdClose()
{
    static Platform::Event<> s_event;
    return s_event;
}

Platform::Event<>& IAdsProvider::InterstitialAdFail()
{
    static Platform::Event<> s_event;
    return s_event;
}

Platform::Event<>& IAdsProvider::RewardedAdShow()
{
    static Platform::Event<> s_event;
    return s_event;
}

Platform::Event<bool>& IAdsProvider::RewardedAdClose()
{
    static Platform::Event<bool> s_event;
    return s_event;
}

} // namespace Services::Adverts
