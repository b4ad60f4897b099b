#include "services/adverts/AdvertsTypes.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"
#include "services/adverts/AdsModule.h"
#include "services/adverts/CompleteRewardedAdsCondition.h"
#include "services/adverts/MediationAdsProvider.h"

#ifdef TIDEMOOR_TEST_PROVIDERS
    #include "services/adverts/DummyAdsProvider.h"
#endif

namespace Services::Adverts {

void RegisterAdvertsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<AdsModule>("AdsModule");
    assets.Register<AdsSettings>("AdsSettings");
    assets.Register<Mediation::MediationAdsProvider>("MediationAdsProvider");
#ifdef TIDEMOOR_TEST_PROVIDERS
    // The simulated adverts exist only in builds made for testing; a release build cannot select them.
    assets.Register<DummyAds::DummyAdsProvider>("DummyAdsProvider");
#endif
    Framework::ConfigTypeRegistry::Instance().Register<CompleteRewardedAdsConditionConfig>();
}

} // namespace Services::Adverts
