#include "engagement/deals/DealsModule.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Deals {

void DealsController::MarkDealAsPurchasedByKey(std::string_view key)
{
    if (_purchased.insert(std::string(key)).second)
    {
        Framework::Log::Notice("DealsController", "Deal {0} marked as purchased", std::string(key));
    }
}

DealsModule::DealsModule() = default;

DealsModule::~DealsModule() = default;

std::string DealsModule::PersistenceKey() const
{
    const DealsSettings* settings = _settings.Get();
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

void DealsModule::RunSetup(Framework::Callback callback)
{
    if (!_controller)
    {
        _controller = std::make_unique<DealsController>();
    }
    if (callback)
    {
        callback();
    }
}

void DealsModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    DealsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
}

} // namespace Engagement::Deals
