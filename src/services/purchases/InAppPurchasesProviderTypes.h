#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Services::Purchases {

class InAppPurchasesProviderBase;

/// The provider types a settings asset may name. The store provider is always there; the test
/// provider only in builds that register it.
namespace InAppPurchasesProviderTypes {
void Register(std::string typeName, std::function<std::unique_ptr<InAppPurchasesProviderBase>()> factory);
/// A new provider of that type; null when the type is not registered in this build.
std::unique_ptr<InAppPurchasesProviderBase> Create(std::string_view typeName);
bool IsRegistered(std::string_view typeName);
} // namespace InAppPurchasesProviderTypes

} // namespace Services::Purchases
