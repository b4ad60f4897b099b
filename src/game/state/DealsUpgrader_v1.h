#pragma once

#include "game/state/SaveFileUpgrader.h"
#include "platform/core/Object.h"

namespace Engagement::Deals {
class DealsModule;
}

namespace Game::Deprecated {

/// "Deals_1.gd" (the one current deal) → "Deals_2.gd" (that deal, active, in the unlocked list).
/// An old file without a current deal writes nothing and is still moved to its ".bak" name.
/// Fields: "_dealsV1Provider", "_dealsModule".
class DealsUpgrader_v1 final : public SaveFileUpgrader
{
public:
    static constexpr std::string_view kOldFile = "Deals_1.gd";

    DealsUpgrader_v1();
    ~DealsUpgrader_v1() override;

    void Upgrade(Framework::Callback callback) override;
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetDealsV1Provider(Framework::IPersistenceProvider* provider) { _dealsV1Provider = provider; }

    void SetDealsModule(Engagement::Deals::DealsModule* deals);

private:
    void Migrate();

    Framework::IPersistenceProvider* _dealsV1Provider = nullptr;
    Platform::Ref<Engagement::Deals::DealsModule> _dealsModule;
};

} // namespace Game::Deprecated
