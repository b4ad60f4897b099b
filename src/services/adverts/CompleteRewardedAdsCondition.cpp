/*
 * Counts adverts watched to their reward towards a mission. The config record turns saved fields
 * into a condition and back; the condition makes controllers, either fresh or from saved progress;
 * a controller listens for closed adverts between `Start` and `Stop`. The condition must outlive
 * its controllers, which use it to find the module and to work out the needed count again.
 */
#include "services/adverts/CompleteRewardedAdsCondition.h"

#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"
#include "platform/localisation/Localisation.h"
#include "services/adverts/AdsModule.h"
#include "services/adverts/IAdsProvider.h"

namespace Services::Adverts {

namespace {
constexpr std::string_view kLogClass = "CompleteRewardedAdsCondition";
} // namespace

CompleteRewardedAdsCondition::CompleteRewardedAdsCondition(
    AdsModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> equation)
    : _adsModule(module)
    , _moduleKey(std::move(moduleKey))
    , _adsNeededEquation(std::move(equation))
{ }

double CompleteRewardedAdsCondition::NeededCount() const
{
    return Framework::NeededCountOf(_adsNeededEquation.get(), kLogClass, "adverts");
}

std::unique_ptr<Framework::IConditionController> CompleteRewardedAdsCondition::GetController()
{
    return std::make_unique<CompleteRewardedAdsConditionController>(*this, NeededCount(), 0.0);
}

std::unique_ptr<Framework::IConditionController>
CompleteRewardedAdsCondition::GetController(double completeValue, double progress)
{
    // The two values come from a saved mission: a damaged one starts counting afresh.
    if (!Framework::IsSavedCount(completeValue, progress, kLogClass, "adverts"))
    {
        return GetController();
    }
    return std::make_unique<CompleteRewardedAdsConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> CompleteRewardedAdsCondition::GetConfig() const
{
    auto config = std::make_unique<CompleteRewardedAdsConditionConfig>();
    const AdsModule* module = _adsModule.Get();
    // The stored key stands in when the module is null, so a condition whose module was not found
    // still writes its key back.
    config->adsModule = module != nullptr ? module->Key() : _moduleKey;
    config->adsNeededEquation = Framework::EquationConfig::FromModel(_adsNeededEquation.get());
    return config;
}

// A saved 5 of 5 is complete at once, and so is a needed count of 0 with no progress; 3 of 5 still
// has to be started.
CompleteRewardedAdsConditionController::CompleteRewardedAdsConditionController(
    CompleteRewardedAdsCondition& condition, double completeValue, double progress)
    : CountingConditionController(completeValue, progress)
    , _condition(condition)
{
    // Met from the start when nothing more is needed; Start then answers so without raising.
    _completed = completeValue <= progress;
}

CompleteRewardedAdsConditionController::~CompleteRewardedAdsConditionController()
{
    // Called here rather than left to the base destructor, where virtual calls would no longer
    // resolve to this class.
    Dispose();
}

// Returns true when the count is already met and false when it has begun to wait.
bool CompleteRewardedAdsConditionController::Start()
{
    if (_completed)
    {
        return true;
    }
    // Drops earlier subscriptions first, so that starting twice does not leave an old wait
    // running.
    Stop();
    AdsModule* module = _condition.GetAdsModule();
    // A module not yet set up delays listening until it is. A null module does not, since the
    // close event is reached through `IAdsProvider` itself.
    if (module != nullptr && !module->IsSetup())
    {
        _setupSubscription = module->OnSetup().Subscribe([this]() {
            _setupSubscription.Reset();
            Listen();
        });
        return false;
    }
    Listen();
    return false;
}

void CompleteRewardedAdsConditionController::Listen()
{
    _closeSubscription =
        IAdsProvider::OnRewardedAdClose().Subscribe([this](bool rewarded) { OnRewardedAdClose(rewarded); });
}

void CompleteRewardedAdsConditionController::OnRewardedAdClose(bool rewarded)
{
    // An advert closed without its reward does not count.
    if (!rewarded)
    {
        return;
    }
    CountOne();
}

void CompleteRewardedAdsConditionController::Stop()
{
    _setupSubscription.Reset();
    _closeSubscription.Reset();
}

void CompleteRewardedAdsConditionController::Reset()
{
    // The needed count is worked out again from the condition, so it may differ from the one this
    // controller was made with.
    ResetCounting(_condition.NeededCount());
}

std::string CompleteRewardedAdsConditionController::MissionDescription() const
{
    // Fills placeholder "0" with the needed total, not with what is left. With no engine running,
    // the key itself serves as the text to format.
    const Platform::Localisation::Parameters parameters{{"0", Framework::CountText(_completeValue)}};
    return Platform::Engine::HasCurrent()
        ? Platform::Engine::Current().GetLocalisation().Translate(kMissionDescriptionKey, parameters)
        : Platform::Localisation::FormatText(kMissionDescriptionKey, parameters);
}

void CompleteRewardedAdsConditionController::SetMissionIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(kMissionIconAddress, image);
}

bool CompleteRewardedAdsConditionConfig::Read(const Platform::FieldReader& data)
{
    // A missing key is accepted and leaves the field unchanged; one that is present but unreadable
    // rejects the record.
    if (data.Has("adsModule") && !data.Read("adsModule", adsModule))
    {
        return false;
    }
    adsNeededEquation = Framework::EquationConfig::Read(data.Child("adsNeededEquation"));
    return true;
}

void CompleteRewardedAdsConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("adsModule", adsModule);
    Platform::FieldWriter equation;
    adsNeededEquation.Write(equation);
    data.Write("adsNeededEquation", equation);
}

std::unique_ptr<Framework::ICondition> CompleteRewardedAdsConditionConfig::Get() const
{
    // A key that belongs to another type of module also gives null here, through the cast.
    auto* module = adsModule.empty() ? nullptr : dynamic_cast<AdsModule*>(Framework::ModulesManager::Get(adsModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No adverts module '{0}'", adsModule);
    }
    // The condition is made even without a module; it keeps the key and can still count.
    return std::make_unique<CompleteRewardedAdsCondition>(
        module, adsModule, adsNeededEquation.Get("adsNeededEquation"));
}

} // namespace Services::Adverts
