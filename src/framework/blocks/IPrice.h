#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <memory>

namespace Framework {

class IPriceConfig;

/// A data-driven price; paying is done on the concrete price kind.
class IPrice
{
public:
    virtual ~IPrice() = default;
    virtual std::unique_ptr<IPriceConfig> GetConfig() const = 0;
};

/// The data record of a price.
class IPriceConfig : public IConfigRecord
{
public:
    virtual ~IPriceConfig() = default;
    virtual std::unique_ptr<IPrice> Get() const = 0;
};

} // namespace Framework
