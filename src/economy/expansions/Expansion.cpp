/*
 * Loads the numbers and object list of one expansion and decides which decorations belong to it.
 * Deserialize corrects each number right after reading it, so the code that compares levels, pays
 * rewards and multiplies factors can use them unchecked. Object names are resolved once, at
 * loading; IsVisible then compares object identities, not names.
 */
#include "economy/expansions/Expansion.h"

#include "economy/expansions/IExpansionComponent.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Component.h"

#include <cmath>
#include <limits>
#include <string>

namespace Economy::Expansions {

namespace {
constexpr std::string_view kLogClass = "Expansion";
}

Expansion::Expansion(
    double levelRequired, double currencyReward, double generatorPowerMultiplicator,
    std::vector<Platform::Ref<Platform::GameObject>> visibleComponents)
    : _levelRequired(levelRequired)
    , _currencyReward(currencyReward)
    , _generatorPowerMultiplicator(generatorPowerMultiplicator)
    , _visibleComponents(std::move(visibleComponents))
{ }

// Matches only a component sitting directly on a listed object; one on a child of that object does
// not count.
bool Expansion::IsVisible(const IExpansionComponent& component) const
{
    // The interface is no scene component itself, so a cross-cast finds the object it sits on. An
    // implementation outside the scene is never visible.
    const auto* sceneComponent = dynamic_cast<const Platform::Component*>(&component);
    if (sceneComponent == nullptr || !sceneComponent->IsAlive())
    {
        return false;
    }
    const Platform::GameObject* object = &sceneComponent->GetGameObject();
    for (const auto& visible : _visibleComponents)
    {
        if (visible.Get() == object)
        {
            return true;
        }
    }
    return false;
}

void Expansion::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_levelRequired", _levelRequired);
    if (std::isnan(_levelRequired))
    {
        fields.Error("an expansion's required level is not a number; it is never reached");
        // Infinity fails `LevelRequired() <= level` for every finite level, so the expansion stays
        // locked.
        _levelRequired = std::numeric_limits<double>::infinity();
    }
    fields.Read("_currencyReward", _currencyReward);
    // The finiteness test is needed beside the sign test, because NaN < 0.0 is false.
    if (!std::isfinite(_currencyReward) || _currencyReward < 0.0)
    {
        fields.Error("an expansion's reward of " + std::to_string(_currencyReward) + " is not usable; it pays nothing");
        _currencyReward = 0.0;
    }
    fields.Read("_generatorPowerMultiplicator", _generatorPowerMultiplicator);
    // Factors are multiplied together, so a single 0 would wipe out the product of all the others;
    // 1 leaves it unchanged.
    if (!std::isfinite(_generatorPowerMultiplicator) || _generatorPowerMultiplicator <= 0.0)
    {
        fields.Error(
            "an expansion's income factor of " + std::to_string(_generatorPowerMultiplicator)
            + " is not usable; it is 1");
        _generatorPowerMultiplicator = 1.0;
    }
    std::vector<std::string> names;
    // Without a readable list the objects given earlier, for example through the constructor, are
    // kept.
    if (!fields.Has("_visibleComponents") || !fields.Read("_visibleComponents", names))
    {
        return;
    }
    _visibleComponents.clear();
    Platform::IReferenceResolver* resolver = fields.Resolver();
    for (const std::string& name : names)
    {
        // Without a resolver every name counts as unknown and is logged.
        Platform::Object* object = resolver != nullptr ? resolver->ResolveObject(name) : nullptr;
        auto* gameObject = dynamic_cast<Platform::GameObject*>(object);
        if (gameObject == nullptr)
        {
            Framework::Log::Error(
                kLogClass, "{0}: an expansion shows the unknown object '{1}'", fields.Context(), name);
            continue;
        }
        _visibleComponents.emplace_back(gameObject);
    }
}

} // namespace Economy::Expansions
