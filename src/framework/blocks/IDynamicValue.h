#pragma once

#include "platform/core/Event.h"

#include <memory>

namespace Framework {

class IDynamicValueController;

/// A value that changes while the game runs (income per second, prestige count...).
class IDynamicValue
{
public:
    virtual ~IDynamicValue() = default;
    virtual std::unique_ptr<IDynamicValueController> GetController() = 0;
};

/// Follows one dynamic value.
class IDynamicValueController
{
public:
    virtual ~IDynamicValueController() = default;
    virtual double Value() const = 0;
    /// Raised with the change (new value minus old).
    virtual Platform::Sink<double> OnValueChange() = 0;
};

} // namespace Framework
