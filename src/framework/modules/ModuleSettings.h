#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Framework {

/// Base of every feature's settings asset. Fields: "_initCondition" (a condition record),
/// "_overrideViewKey", "_viewKey".
class ModuleSettings : public Platform::DataAsset
{
public:
    ICondition* InitCondition() const { return _initCondition.get(); }

    bool OverrideViewKey() const { return _overrideViewKey; }

    const std::string& ViewKey() const { return _viewKey; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::unique_ptr<ICondition> _initCondition;
    bool _overrideViewKey = false;
    std::string _viewKey;
};

} // namespace Framework
