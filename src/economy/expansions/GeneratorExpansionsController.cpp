/*
 * Moves a floor through its expansions and pays their rewards, using three indexes: allowed,
 * current and next reward. Setup must come before Init: it links module and floor and restores the
 * saved indexes, while Init applies the income factors and starts following the level. From then
 * on level changes raise the allowed index, Open and Expand raise the current one, and ClaimReward
 * raises the reward one. Changes to the last two go through setters that only move forward,
 * refresh the claim flag and request a save. The claim flag also feeds a count shared by all
 * floors.
 */
#include "economy/expansions/GeneratorExpansionsController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/expansions/GeneratorsExpansionsPersistenceManager.h"
#include "economy/expansions/IExpansionComponent.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>

namespace Economy::Expansions {

namespace {
constexpr std::string_view kLogClass = "GeneratorExpansionsController";

// The class-wide events are function-local statics: each is built on first use, so subscribing
// does not depend on the initialisation order of static objects.
Platform::Event<GeneratorExpansionsController&>& CanClaimRewardChangeEvent()
{
    static Platform::Event<GeneratorExpansionsController&> event;
    return event;
}

Platform::Event<bool>& CanClaimSomeRewardChangeEvent()
{
    static Platform::Event<bool> event;
    return event;
}

Platform::Event<GeneratorExpansionsController&, const Expansion&>& ClaimRewardEvent()
{
    static Platform::Event<GeneratorExpansionsController&, const Expansion&> event;
    return event;
}

// Walks the object and its children depth first, a parent's components before those of its
// children. Active state is not tested, since hidden decorations must be found to be shown later.
void CollectExpansionComponents(
    const Platform::GameObject& object, std::vector<Platform::Ref<Platform::Component>>& out)
{
    for (const auto& component : object.Components())
    {
        if (component->IsAlive() && dynamic_cast<IExpansionComponent*>(component.get()) != nullptr)
        {
            out.emplace_back(component.get());
        }
    }
    for (const Platform::Transform* child : object.GetTransform().Children())
    {
        CollectExpansionComponents(child->GetGameObject(), out);
    }
}
} // namespace

int GeneratorExpansionsController::s_canClaimSomeRewardCount = 0;

GeneratorExpansionsController::GeneratorExpansionsController() = default;

GeneratorExpansionsController::~GeneratorExpansionsController()
{
    // Covers a controller destroyed without OnDestroy; after OnDestroy the flag is already false
    // and this does nothing.
    ReleaseClaimCount();
}

Platform::Sink<GeneratorExpansionsController&> GeneratorExpansionsController::OnCanClaimRewardChange()
{
    return Platform::Sink<GeneratorExpansionsController&>(CanClaimRewardChangeEvent());
}

Platform::Sink<bool> GeneratorExpansionsController::OnCanClaimSomeRewardChange()
{
    return Platform::Sink<bool>(CanClaimSomeRewardChangeEvent());
}

Platform::Sink<GeneratorExpansionsController&, const Expansion&> GeneratorExpansionsController::OnClaimReward()
{
    return Platform::Sink<GeneratorExpansionsController&, const Expansion&>(ClaimRewardEvent());
}

void GeneratorExpansionsController::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    if (!fields.Has("_expansions"))
    {
        return;
    }
    // Cleared only when the field is present, so data without it keeps the earlier expansions.
    _expansions.clear();
    for (const Platform::FieldReader& item : fields.Items("_expansions"))
    {
        if (!item.IsObject())
        {
            item.Error("an expansion should be an object; it is skipped");
            continue;
        }
        Expansion expansion;
        expansion.Deserialize(item);
        _expansions.push_back(std::move(expansion));
    }
}

Generators::Generator* GeneratorExpansionsController::Generator() const
{
    // `_generator` is a raw pointer, so the token decides whether it may still be used. All access
    // after set-up goes through here.
    return _generatorLife.expired() ? nullptr : _generator;
}

void GeneratorExpansionsController::Setup(GeneratorsExpansionsModule& module, Generators::Generator& generator)
{
    _context = &module;
    _generator = &generator;
    // A floor without a context gets an empty token, which counts as expired, so Generator()
    // answers null for it.
    _generatorLife = generator.Context() != nullptr ? generator.Context()->RuntimeToken() : std::weak_ptr<const bool>{};
    _expansionsComponents.clear();
    CollectExpansionComponents(GetGameObject(), _expansionsComponents);

    const double level = static_cast<double>(generator.Level());
    for (size_t i = 0; i < _expansions.size(); i++)
    {
        _expansions[i].Setup(static_cast<int>(i));
        // The last expansion whose level is reached wins: with levels 0, 25 and 50 and a floor at
        // 30, the allowed index is 1.
        if (_expansions[i].LevelRequired() <= level)
        {
            _allowedExpansionIndex = static_cast<int>(i);
        }
    }

    GeneratorsExpansionsPersistenceManager* persistence = module.Persistence();
    const GeneratorExpansionData* entry =
        persistence != nullptr ? persistence->Data().EntryAt(generator.Index()) : nullptr;
    if (entry == nullptr)
    {
        return;
    }
    const int count = static_cast<int>(_expansions.size());
    int current = entry->_currentExpansionIndex;
    int reward = entry->_currentRewardIndex;
    // -1 is valid and means never opened. With three expansions a saved 5 becomes 2; with none,
    // the only value left is -1.
    if (current < -1 || current >= count)
    {
        const int clamped = std::clamp(current, -1, count - 1);
        Framework::Log::Warn(
            kLogClass,
            "{0}: the saved expansion {1} does not exist; expansion {2} is kept",
            generator.Model().Key(),
            current,
            clamped);
        current = clamped;
    }
    // The upper limit is `count`, not `count - 1`: an index one past the end means that all
    // rewards were claimed.
    if (reward < 0 || reward > count)
    {
        const int clamped = std::clamp(reward, 0, count);
        Framework::Log::Warn(
            kLogClass,
            "{0}: the saved reward index {1} does not exist; {2} is kept",
            generator.Model().Key(),
            reward,
            clamped);
        reward = clamped;
    }
    // Assigned directly, because the setters would request a save of values that were just loaded.
    _currentExpansionIndex = current;
    _currentRewardIndex = reward;
    // Decided from the saved indexes alone: current 2 with reward 1 leaves two rewards to claim,
    // current 2 with reward 3 leaves none.
    SetCanClaimReward(current >= 0 && current < count && current >= reward);
}

void GeneratorExpansionsController::Init()
{
    Generators::Generator* generator = Generator();
    if (generator == nullptr || _initialized)
    {
        return;
    }
    // Guards against a second run, which would multiply the reached factors into the income again.
    _initialized = true;
    if (generator->Level() > 0 && _currentExpansionIndex < 0 && !_expansions.empty())
    {
        // The floor was bought but its opening never reached the save file.
        Framework::Log::Notice(
            kLogClass, "{0} is owned but was never opened; it is opened now", generator->Model().Key());
        // Must come before ReachedFactor below, so that the product already includes the factor of
        // expansion 0.
        SetCurrentExpansionIndex(0);
    }
    ApplyFactor(ReachedFactor());
    if (CanExpand())
    {
        _onCanExpandChange.Raise(true);
    }
    ShowCurrentComponents();
    // With the last expansion already allowed, a level change can bring nothing new, so no
    // subscription is made.
    if (_allowedExpansionIndex + 1 < static_cast<int>(_expansions.size()))
    {
        _levelChangeSubscription = generator->OnLevelChange().Subscribe([this](uint32_t) { OnLevelChange(); });
    }
}

// While an expansion waits to be taken, level changes are ignored; the first change after it is
// taken catches up on all the levels passed meanwhile.
void GeneratorExpansionsController::OnLevelChange()
{
    Generators::Generator* generator = Generator();
    if (generator == nullptr || CanExpand())
    {
        return;
    }
    const double level = static_cast<double>(generator->Level());
    const int before = _allowedExpansionIndex;
    const int count = static_cast<int>(_expansions.size());
    // A level jump can pass several expansions at once: with levels 0, 25 and 50, going from 10 to
    // 60 moves the index from 0 to 2 and raises a single event.
    while (_allowedExpansionIndex + 1 < count
           && _expansions[static_cast<size_t>(_allowedExpansionIndex) + 1].LevelRequired() <= level)
    {
        _allowedExpansionIndex++;
    }
    if (_allowedExpansionIndex == before)
    {
        return;
    }
    if (_allowedExpansionIndex + 1 >= count)
    {
        _levelChangeSubscription.Reset();
    }
    // After a prestige the current expansion can lie beyond the allowed one: the floor can expand
    // only once the level passes the current expansion again.
    if (CanExpand())
    {
        _onCanExpandChange.Raise(true);
    }
}

void GeneratorExpansionsController::Open()
{
    if (_currentExpansionIndex < 0 && !_expansions.empty())
    {
        SetCurrentExpansionIndex(0);
        // Only the factor of expansion 0 is applied here, and only on the first opening, as it
        // multiplies what the floor already has.
        ApplyFactor(_expansions.front().GeneratorPowerMultiplicator());
    }
    // Tested even when the floor was already open, so listeners can be told false again.
    if (_allowedExpansionIndex == _currentExpansionIndex)
    {
        _onCanExpandChange.Raise(false);
    }
}

void GeneratorExpansionsController::Expand()
{
    if (_currentExpansionIndex + 1 >= static_cast<int>(_expansions.size()))
    {
        const Generators::Generator* generator = Generator();
        Framework::Log::Warn(
            kLogClass,
            "{0} has no expansion after {1}; nothing to expand",
            generator != nullptr ? generator->Model().Key() : Name(),
            _currentExpansionIndex);
        return;
    }
    // CanExpand is not checked here; a caller that ignores it moves the floor past its allowed
    // index.
    SetCurrentExpansionIndex(_currentExpansionIndex + 1);
    if (_allowedExpansionIndex == _currentExpansionIndex)
    {
        _onCanExpandChange.Raise(false);
    }
    // Only the new factor is multiplied in, since the earlier ones are already in the income. With
    // factors 1, 2 and 3, the steps build up the same 6 that Init applies at once after loading.
    ApplyFactor(_expansions[static_cast<size_t>(_currentExpansionIndex)].GeneratorPowerMultiplicator());
}

// Reads the current index, so it belongs after Expand or Open and before ExpandComponents, which
// plays only what was prepared.
void GeneratorExpansionsController::PrepareExpandComponents()
{
    for (IExpansionComponent* component : ExpansionsComponents())
    {
        if (IsVisibleNow(*component))
        {
            component->PrepareExpand();
        }
        else
        {
            component->SetVisible(false);
        }
    }
}

void GeneratorExpansionsController::ExpandComponents()
{
    for (IExpansionComponent* component : ExpansionsComponents())
    {
        if (IsVisibleNow(*component))
        {
            component->Expand();
        }
    }
}

// An answer of 0 can also be a real claim, of an expansion whose reward is 0; the index moves on
// in that case too.
double GeneratorExpansionsController::ClaimReward()
{
    if (!_canClaimReward)
    {
        return 0.0;
    }
    const GeneratorsExpansionsModule* module = _context.Get();
    CurrencyController* currency = module != nullptr ? module->RewardCurrency() : nullptr;
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0}: there is no reward currency; the reward stays unclaimed", Name());
        return 0.0;
    }
    // In range because the claim flag is set only while the reward index is not above a valid
    // current index.
    const Expansion& expansion = _expansions[static_cast<size_t>(_currentRewardIndex)];
    const double amount = expansion.CurrencyReward();
    currency->Add(amount);
    currency->RequestSave(ESaveTiming::Async);
    // Raised before the index moves, so handlers still find the paid expansion at
    // CurrentRewardIndex; `_onCurrentRewardChange` comes after the move.
    ClaimRewardEvent().Raise(*this, expansion);
    SetCurrentRewardIndex(_currentRewardIndex + 1);
    _onCurrentRewardChange.Raise();
    return amount;
}

const Expansion* GeneratorExpansionsController::CurrentExpansion() const
{
    if (_currentExpansionIndex < 0 || _currentExpansionIndex >= static_cast<int>(_expansions.size()))
    {
        return nullptr;
    }
    return &_expansions[static_cast<size_t>(_currentExpansionIndex)];
}

// While never opened, the current index is -1, the loop does not run and the answer is 1.
double GeneratorExpansionsController::ReachedFactor() const
{
    double product = 1.0;
    for (int i = 0; i <= _currentExpansionIndex && i < static_cast<int>(_expansions.size()); i++)
    {
        product *= _expansions[static_cast<size_t>(i)].GeneratorPowerMultiplicator();
    }
    return product;
}

std::vector<IExpansionComponent*> GeneratorExpansionsController::ExpansionsComponents() const
{
    std::vector<IExpansionComponent*> components;
    components.reserve(_expansionsComponents.size());
    for (const auto& component : _expansionsComponents)
    {
        // A reference whose component is gone gives null, and the cast of null is null, so it
        // drops out.
        if (auto* expansionComponent = dynamic_cast<IExpansionComponent*>(component.Get()))
        {
            components.push_back(expansionComponent);
        }
    }
    return components;
}

void GeneratorExpansionsController::SetCurrentExpansionIndex(int value)
{
    // Equal or lower values are ignored, so the index never goes back and no needless save is
    // requested.
    if (value <= _currentExpansionIndex)
    {
        return;
    }
    _currentExpansionIndex = value;
    RecomputeCanClaimReward();
    RequestSave();
}

void GeneratorExpansionsController::SetCurrentRewardIndex(int value)
{
    if (value <= _currentRewardIndex)
    {
        return;
    }
    _currentRewardIndex = value;
    RecomputeCanClaimReward();
    RequestSave();
}

// A reward needs an opened expansion, a level that still meets its requirement and a reward index
// not yet past it. At current 1, claiming reward 0 leaves the flag true, and claiming reward 1
// makes it false.
void GeneratorExpansionsController::RecomputeCanClaimReward()
{
    const Generators::Generator* generator = Generator();
    const Expansion* current = CurrentExpansion();
    SetCanClaimReward(
        current != nullptr && generator != nullptr
        && current->LevelRequired() <= static_cast<double>(generator->Level())
        && _currentExpansionIndex >= _currentRewardIndex);
}

void GeneratorExpansionsController::SetCanClaimReward(bool value)
{
    // Passing only real changes counts each floor at most once in the shared total.
    if (value == _canClaimReward)
    {
        return;
    }
    _canClaimReward = value;
    // Raised before the count changes, so handlers that ask CanClaimSomeReward still get the
    // earlier answer.
    CanClaimRewardChangeEvent().Raise(*this);
    if (value)
    {
        s_canClaimSomeRewardCount++;
        // Only the step from 0 to 1 is announced; a second floor with a reward takes the count to
        // 2 silently.
        if (s_canClaimSomeRewardCount == 1)
        {
            CanClaimSomeRewardChangeEvent().Raise(true);
        }
    }
    else
    {
        // ResetValues can zero the count while a floor still holds its flag; the lower limit keeps
        // it from going negative.
        s_canClaimSomeRewardCount = std::max(0, s_canClaimSomeRewardCount - 1);
        if (s_canClaimSomeRewardCount == 0)
        {
            CanClaimSomeRewardChangeEvent().Raise(false);
        }
    }
}

void GeneratorExpansionsController::RequestSave()
{
    GeneratorsExpansionsModule* module = _context.Get();
    if (module == nullptr || module->Persistence() == nullptr)
    {
        return;
    }
    // The callback holds a reference instead of `this`, because the save may end after this floor,
    // or the module, is gone.
    Platform::Ref<GeneratorsExpansionsModule> owner = module;
    // The in-memory record is dropped once written, so the next read loads the file again.
    module->Persistence()->SaveAsync([owner](bool) {
        if (GeneratorsExpansionsModule* alive = owner.Get(); alive != nullptr && alive->Persistence() != nullptr)
        {
            alive->Persistence()->Clear();
        }
    });
}

void GeneratorExpansionsController::ApplyFactor(double factor)
{
    Generators::Generator* generator = Generator();
    // Each call multiplies the floor's income further, so a factor must be passed once only; 1
    // would change nothing and is skipped.
    if (generator != nullptr && factor != 1.0)
    {
        // Directly on this floor and permanent: not a global multiplier, not a temporary boost.
        generator->ImprovePowerMultiplier(factor, false);
    }
}

void GeneratorExpansionsController::ShowCurrentComponents()
{
    const Generators::Generator* generator = Generator();
    // A floor at level 0 shows nothing, even when its saved index names an expansion.
    const bool owned = generator != nullptr && generator->Level() > 0;
    for (IExpansionComponent* component : ExpansionsComponents())
    {
        component->SetVisible(owned && IsVisibleNow(*component));
    }
}

bool GeneratorExpansionsController::IsVisibleNow(const IExpansionComponent& component) const
{
    const Expansion* current = CurrentExpansion();
    return current != nullptr && current->IsVisible(component);
}

void GeneratorExpansionsController::OnDestroy()
{
    ReleaseClaimCount();
}

void GeneratorExpansionsController::ReleaseClaimCount()
{
    // A floor that goes while it has a reward to claim stops counting, without an event.
    if (_canClaimReward)
    {
        // Clearing the flag makes a second call harmless, as both OnDestroy and the destructor
        // come here.
        _canClaimReward = false;
        s_canClaimSomeRewardCount = std::max(0, s_canClaimSomeRewardCount - 1);
    }
}

} // namespace Economy::Expansions
