#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace Screens::Settings {

/// The HUD's settings button: opens the settings popup through its view. Field: "_settings"
/// (the popup's template, "Settings"). Bind a button to "SettingsLink.Show".
class SettingsLink final : public Platform::Component
{
public:
    void Show();

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _settings = "Settings";
};

} // namespace Screens::Settings
