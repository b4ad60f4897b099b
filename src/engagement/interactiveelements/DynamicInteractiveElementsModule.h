#pragma once

#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsSettings.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"

#include <memory>

namespace Engagement::DynamicInteractiveElements {

/// The bonus objects that cross the main scene. Field: "_settings" (a
/// `DynamicInteractiveElementsSettings` asset). Nothing of it is saved. Main thread only.
class DynamicInteractiveElementsModule final : public Framework::Module
{
public:
    DynamicInteractiveElementsModule();
    ~DynamicInteractiveElementsModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    DynamicInteractiveElementsSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(DynamicInteractiveElementsSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    DynamicInteractiveElementsController* Controller() const { return _controller.get(); }

    void Stop() override;

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<DynamicInteractiveElementsSettings> _settings;
    std::unique_ptr<DynamicInteractiveElementsController> _controller;
};

} // namespace Engagement::DynamicInteractiveElements
