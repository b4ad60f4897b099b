#pragma once

#include "economy/expansions/Expansion.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Economy::Generators {
class Generator;
}

namespace Economy::Expansions {

class GeneratorsExpansionsModule;
class IExpansionComponent;

/// The expansions of one floor, the root component of the floor's world object. The allowed
/// index follows the floor's level; the current index moves only when the player expands; reward
/// claims trail the current index, each reward paid once. Every reached expansion multiplies the
/// floor's permanent income multiplier by its factor, the first one included. Field:
/// "_expansions" (an array of `Expansion` objects). The class-wide count and events are shared by
/// every floor and outlive scene changes. Main thread only.
class GeneratorExpansionsController final : public Toolkit::SerializedWorldBehaviour
{
public:
    GeneratorExpansionsController();
    ~GeneratorExpansionsController() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Called by the module only: keeps the module and the floor, collects every expansion
    /// component below this object (inactive ones included), computes the allowed index and
    /// takes the floor's saved indexes (a missing entry leaves the floor never opened; values out
    /// of range are logged and brought into range).
    void Setup(GeneratorsExpansionsModule& module, Generators::Generator& generator);
    /// Called by the module only: applies the factors reached, shows the floor's components and
    /// follows the floor's level. A floor that is owned but was never opened is opened here.
    void Init();

    /// The floor was bought for the first time: expansion 0 becomes current and its factor is
    /// applied. Nothing when the floor was opened before.
    void Open();
    /// Takes the next expansion and applies its factor. Callers expand only while `CanExpand`;
    /// past the last expansion nothing happens (logged).
    void Expand();
    /// Every collected component: prepared when shown in the current expansion, else hidden.
    void PrepareExpandComponents();
    /// Plays the appearing animation of every collected component shown in the current expansion.
    void ExpandComponents();
    /// Pays the next reward into the module's reward currency; answers the amount, 0 when nothing
    /// is claimable (or there is no reward currency, logged).
    double ClaimReward();

    GeneratorsExpansionsModule* Context() const { return _context.Get(); }

    /// The floor; null before set-up and once the tower it belongs to is gone.
    Generators::Generator* Generator() const;

    const std::vector<Expansion>& Expansions() const { return _expansions; }

    /// Every expansion component collected at set-up that still exists.
    std::vector<IExpansionComponent*> ExpansionsComponents() const;

    bool CanExpand() const { return _currentExpansionIndex < _allowedExpansionIndex; }

    bool CanClaimReward() const { return _canClaimReward; }

    int AllowedExpansionIndex() const { return _allowedExpansionIndex; }

    int CurrentExpansionIndex() const { return _currentExpansionIndex; }

    int CurrentRewardIndex() const { return _currentRewardIndex; }

    /// The expansion reached; null while the floor was never opened.
    const Expansion* CurrentExpansion() const;
    /// Product of the factors of expansions 0 to the current one (1 while never opened).
    double ReachedFactor() const;

    /// True when a further expansion becomes allowed, false when the last allowed one was taken.
    Platform::Sink<bool> OnCanExpandChange() { return Platform::Sink<bool>(_onCanExpandChange); }

    /// After a reward was claimed.
    Platform::Sink<> OnCurrentRewardChange() { return Platform::Sink<>(_onCurrentRewardChange); }

    /// Whether some floor has a reward to claim.
    static bool CanClaimSomeReward() { return s_canClaimSomeRewardCount > 0; }

    static int CanClaimSomeRewardCount() { return s_canClaimSomeRewardCount; }

    /// No reward waiting, as a new process starts; subscribers stay. Each host of the game starts so.
    static void ResetValues() { s_canClaimSomeRewardCount = 0; }

    /// A floor's `CanClaimReward` changed.
    static Platform::Sink<GeneratorExpansionsController&> OnCanClaimRewardChange();
    /// The number of floors with a reward went from 0 to 1 (true) or from 1 to 0 (false).
    static Platform::Sink<bool> OnCanClaimSomeRewardChange();
    /// A reward was claimed.
    static Platform::Sink<GeneratorExpansionsController&, const Expansion&> OnClaimReward();

    /// For controllers made in code (tests, tools): replaces the expansions before set-up.
    void SetExpansions(std::vector<Expansion> expansions) { _expansions = std::move(expansions); }

protected:
    void OnDestroy() override;

private:
    void SetCurrentExpansionIndex(int value);
    void SetCurrentRewardIndex(int value);
    void SetCanClaimReward(bool value);
    void RecomputeCanClaimReward();
    void RequestSave();
    void ApplyFactor(double factor);
    void OnLevelChange();
    void ShowCurrentComponents();
    void ReleaseClaimCount();
    bool IsVisibleNow(const IExpansionComponent& component) const;

    std::vector<Expansion> _expansions;
    Platform::Ref<GeneratorsExpansionsModule> _context;
    Generators::Generator* _generator = nullptr;
    std::weak_ptr<const bool> _generatorLife;
    std::vector<Platform::Ref<Platform::Component>> _expansionsComponents;
    int _allowedExpansionIndex = -1;
    int _currentExpansionIndex = -1;
    int _currentRewardIndex = 0;
    bool _canClaimReward = false;
    bool _initialized = false;
    Platform::Subscription _levelChangeSubscription;
    Platform::Event<bool> _onCanExpandChange;
    Platform::Event<> _onCurrentRewardChange;

    static int s_canClaimSomeRewardCount;
};

} // namespace Economy::Expansions
