#pragma once

#include "game/state/SaveFileUpgrader.h"
#include "platform/core/Object.h"

#include <string>

namespace Economy {
class EconomyModule;
}

namespace Game::Deprecated {

/// "Economy_1.gd" (one amount per currency, by position) → "Economy_2.gd" (amounts by currency
/// key). A currency the old file has no amount for starts at its starting value. One frame passes
/// between writing and renaming. Fields: "_economyV1Provider", "_economyModule",
/// "_oldSaveDataName", "_newSaveDataName".
class CurrencyIndexToKeysUpgrader final : public SaveFileUpgrader
{
public:
    CurrencyIndexToKeysUpgrader();
    ~CurrencyIndexToKeysUpgrader() override;

    void Upgrade(Framework::Callback callback) override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetEconomyV1Provider(Framework::IPersistenceProvider* provider) { _economyV1Provider = provider; }

    void SetEconomyModule(Economy::EconomyModule* economy);

private:
    Framework::IPersistenceProvider* _economyV1Provider = nullptr;
    Platform::Ref<Economy::EconomyModule> _economyModule;
    std::string _oldSaveDataName = "Economy_1.gd";
    std::string _newSaveDataName = "Economy_2.gd";
};

} // namespace Game::Deprecated
