#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <memory>
#include <span>

namespace Framework {

class IActionConfig;
class IActionController;

/// A data-driven action, run with numeric arguments.
class IAction
{
public:
    virtual ~IAction() = default;
    virtual std::unique_ptr<IActionController> GetController() = 0;
    virtual std::unique_ptr<IActionConfig> GetConfig() const = 0;
};

/// Runs an action; answers false when it could not act (its target is not ready).
class IActionController
{
public:
    virtual ~IActionController() = default;
    virtual bool Execute(std::span<const double> args) = 0;
};

/// The data record of an action.
class IActionConfig : public IConfigRecord
{
public:
    virtual ~IActionConfig() = default;
    virtual std::unique_ptr<IAction> Get() const = 0;
};

} // namespace Framework
