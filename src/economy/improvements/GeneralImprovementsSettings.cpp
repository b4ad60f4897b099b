/*
 * Loads the tuning data of the improvements and offers price read-outs for balancing. Faulty
 * fields are reported while loading, and the object stays usable: equations may be null and the
 * window size stays within its limits. Code that reads the equations therefore has to handle null
 * itself.
 */
#include "economy/improvements/GeneralImprovementsSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "framework/config/ConfigRecords.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <array>

namespace Economy::Improvements {

namespace {
constexpr std::string_view kLogClass = "GeneralImprovementsSettings";

// A missing equation counts as 0 here, which serves the read-outs only; `Improvement` turns the
// same case into an infinite price.
double Price(const Framework::IEquation* equation, int globalIndex)
{
    if (equation == nullptr)
    {
        return 0.0;
    }
    const std::array<double, 1> vars{static_cast<double>(globalIndex)};
    return equation->Calc(vars);
}
} // namespace

GeneralImprovementsSettings::GeneralImprovementsSettings() = default;

GeneralImprovementsSettings::~GeneralImprovementsSettings() = default;

void GeneralImprovementsSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _powerMultiplierEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_powerMultiplierEquation"));
    _purchaseCostEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_purchaseCostEquation"));
    if (!_powerMultiplierEquation)
    {
        fields.Error("general improvements need a power multiplier equation; every factor counts as 1");
    }
    if (!_purchaseCostEquation)
    {
        fields.Error("general improvements need a purchase cost equation; none can be bought");
    }
    // The value is read into a local so that a bad one never reaches the field: 0 or 1001 is
    // refused and the size in force stays, while 1 and 1000 are both accepted.
    int size = _improvementsListSize;
    if (fields.Read("_improvementsListSize", size))
    {
        if (size < 1 || size > kMaxImprovementsListSize)
        {
            Framework::Log::Warn(
                kLogClass,
                "{0}: a window of {1} improvements is out of range; it keeps {2}",
                Key(),
                size,
                _improvementsListSize);
        }
        else
        {
            _improvementsListSize = size;
        }
    }
    fields.ReadAsset("_purchaseCurrency", _purchaseCurrency);
}

std::string GeneralImprovementsSettings::DebugCalcPurchaseCost(int globalIndex) const
{
    return Framework::BigNumbersHelper::FormatWithSuffix(Price(_purchaseCostEquation.get(), globalIndex));
}

std::string GeneralImprovementsSettings::DebugCalcTotalPurchaseCost(int globalIndex) const
{
    double total = 0.0;
    // The equation runs once per index, so index 2 adds the prices of 0, 1 and 2. A negative index
    // skips the loop and gives 0.
    for (int g = 0; g <= globalIndex; g++)
    {
        total += Price(_purchaseCostEquation.get(), g);
    }
    return Framework::BigNumbersHelper::FormatWithSuffix(total);
}

// Takes ownership and destroys the previous equations, so pointers obtained earlier from the
// getters become invalid. Null is allowed for either.
void GeneralImprovementsSettings::SetEquations(
    std::unique_ptr<Framework::IEquation> powerMultiplier, std::unique_ptr<Framework::IEquation> purchaseCost)
{
    _powerMultiplierEquation = std::move(powerMultiplier);
    _purchaseCostEquation = std::move(purchaseCost);
}

// Unlike loading, which refuses a bad size, this moves it to the nearest limit: 5000 becomes 1000.
void GeneralImprovementsSettings::SetImprovementsListSize(int size)
{
    _improvementsListSize = std::clamp(size, 1, kMaxImprovementsListSize);
}

} // namespace Economy::Improvements
