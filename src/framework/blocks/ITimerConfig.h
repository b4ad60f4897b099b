#pragma once

#include "framework/blocks/IConfigRecord.h"

#include <memory>

namespace Framework {

class Timer;

/// The data record of a timer.
class ITimerConfig : public IConfigRecord
{
public:
    virtual ~ITimerConfig() = default;
    virtual std::unique_ptr<Timer> Get() const = 0;
};

} // namespace Framework
