#pragma once

#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class FieldReader;
}

namespace Economy::Expansions {

class IExpansionComponent;

/// One expansion of a floor, configured on the floor's object template: the generator level
/// from which it is allowed, the reward paid once it is reached, the factor it puts on the
/// floor's income and the world objects shown while it is the floor's current expansion. JSON
/// fields: "_levelRequired", "_currencyReward", "_generatorPowerMultiplicator" (numbers),
/// "_visibleComponents" (names of objects of the same template). Main thread only.
class Expansion final
{
public:
    double LevelRequired() const { return _levelRequired; }

    double CurrencyReward() const { return _currencyReward; }

    double GeneratorPowerMultiplicator() const { return _generatorPowerMultiplicator; }

    /// Position in its controller's list; -1 until set up.
    int Index() const { return _index; }

    void Setup(int index) { _index = index; }

    /// Whether the component sits on one of the objects shown in this expansion.
    bool IsVisible(const IExpansionComponent& component) const;

    const std::vector<Platform::Ref<Platform::GameObject>>& VisibleObjects() const { return _visibleComponents; }

    /// Reads one expansion. Unusable numbers are logged and replaced: a required level that is
    /// not a number is never reached, a reward that is not a finite amount of 0 or more pays
    /// nothing, a factor that is not a finite number above 0 is 1. Unknown object names are
    /// logged and skipped.
    void Deserialize(const Platform::FieldReader& fields);

    /// For expansions made in code (tests, tools).
    Expansion(
        double levelRequired, double currencyReward, double generatorPowerMultiplicator,
        std::vector<Platform::Ref<Platform::GameObject>> visibleComponents = {});
    Expansion() = default;

private:
    double _levelRequired = 0.0;
    double _currencyReward = 0.0;
    double _generatorPowerMultiplicator = 1.0;
    std::vector<Platform::Ref<Platform::GameObject>> _visibleComponents;
    int _index = -1;
};

} // namespace Economy::Expansions
