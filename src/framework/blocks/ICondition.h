#pragma once

#include "framework/blocks/IConfigRecord.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Platform::UI {
class Image;
}

namespace Framework {

class IConditionConfig;
class IConditionController;
using Image = Platform::UI::Image;

/// A data-driven condition: each use asks for its own running controller.
class ICondition
{
public:
    virtual ~ICondition() = default;
    /// A new controller, not yet started.
    virtual std::unique_ptr<IConditionController> GetController() = 0;
    /// A new controller that resumes from a stored complete value and progress. Kinds that keep
    /// no progress log "This condition does not use progress" and answer null.
    virtual std::unique_ptr<IConditionController> GetController(double completeValue, double progress);
    virtual std::unique_ptr<IConditionConfig> GetConfig() const = 0;
};

/// The running form of a condition. Its owner disposes it; destruction disposes too.
class IConditionController
{
public:
    virtual ~IConditionController() = default;
    /// Raised with the controller when its progress moves.
    virtual Platform::Sink<IConditionController&> OnProgress() = 0;
    /// Raised with the controller when the condition becomes met.
    virtual Platform::Sink<IConditionController&> OnComplete() = 0;
    virtual double Progress() const = 0;
    /// The progress at which the condition counts as met.
    virtual double CompleteValue() const = 0;
    /// Whether the condition is met now.
    virtual bool Check() = 0;
    /// Begins listening; answers whether the condition is met already.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    /// Restarts counting, for kinds that count.
    virtual void Reset() = 0;
    /// Stops and drops every subscriber.
    virtual void Dispose() = 0;

    /// Localisation term describing the condition in a mission; empty when none.
    virtual std::string MissionDescriptionKey() const { return {}; }

    /// Ready text describing the condition; empty when none.
    virtual std::string MissionDescription() const { return {}; }

    /// Puts the condition's icon into a mission widget's image; kinds without one leave it as it is.
    virtual void SetMissionIcon(Image& /*image*/) const { }
};

/// The data record of a condition: builds the condition model.
class IConditionConfig : public IConfigRecord
{
public:
    virtual ~IConditionConfig() = default;
    virtual std::unique_ptr<ICondition> Get() const = 0;
};

} // namespace Framework
