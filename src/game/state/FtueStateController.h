#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

class GameStateModule;

/// How far a new player has come through the opening of the game: one counter that moves one
/// step at a time, never back. The controller takes the steps it can see itself (the end of
/// loading, the first five collections of the first tank, the guided challenges); tutorials and
/// screens register the others. Main thread only.
class FtueStateController final
{
public:
    enum class EFirstTimeFlowStep : int32_t
    {
        None = 0,
        Load = 1,
        Load_OK = 2,
        AcceptTermsOfUse = 3,
        IntroduceAquarium_Press = 4,
        PickCoins_Press = 5,
        SoftCurrencyPanel_Press = 6,
        HardCurrencyPanel_Press = 7,
        OpenFirstTank_Press = 8,
        Collect_1_Press = 9,
        Collect_2_Press = 10,
        Collect_3_Press = 11,
        Collect_4_Press = 12,
        Collect_5_Press = 13,
        UpgradeFirstTank_Press = 14,
        UpgradeTutorialEnds_Press = 15,
        GuidedChallenge_1_Show = 16,
        GuidedChallenge_1_Completed = 17,
        GuidedChallenge_1_Claimed = 18,
        GuidedChallenge_2_Show = 19,
        GuidedChallenge_2_Completed = 20,
        GuidedChallenge_2_Claimed = 21,
        GuidedChallenge_3_Show = 22,
        GuidedChallenge_3_Completed = 23,
        GuidedChallenge_3_Claimed = 24,
        GuidedChallenge_4_Show = 25,
        GuidedChallenge_4_Completed = 26,
        GuidedChallenge_4_Claimed = 27,
        GuidedChallenge_5_Show = 28,
        GuidedChallenge_5_Completed = 29,
        GuidedChallenge_5_Claimed = 30,
        GuidedChallenge_6_Show = 31,
        GuidedChallenge_6_Completed = 32,
        GuidedChallenge_6_Claimed = 33,
        ImprovesTutorial_Show = 34,
        ImprovesButton_Press = 35,
        IntroduceImproves_Press = 36,
        PurchaseImprove_Press = 37,
        PrestigeTutorial_Show = 38,
        PrestigeButton_Press = 39,
        IntroducePrestige_Press = 40,
        IntroduceMap_Press = 41,
        IntroducePrestigeCurrency_Press = 42,
        IntroducePrestigeBonus_Press = 43,
        OpenFranchise_Press = 44,
        ConfirmOpenFranchise_Press = 45,
    };

    /// Takes the saved step from the game-state record (a step past the last reads as the last).
    explicit FtueStateController(GameStateModule& context);
    ~FtueStateController();

    FtueStateController(const FtueStateController&) = delete;
    FtueStateController& operator=(const FtueStateController&) = delete;

    /// Starts watching for the current step's successor, unless the flow is finished.
    void Init();
    /// Stops watching.
    void Dispose();

    /// Takes `step` when it is the next one (saving the game state), else does nothing.
    void RegisterFirstTimeFlowStep(EFirstTimeFlowStep step, bool save = true);

    static EFirstTimeFlowStep CurrentFirstTimeFlowStep() { return s_currentFirstTimeFlowStep; }

    static constexpr EFirstTimeFlowStep LastStep() { return EFirstTimeFlowStep::ConfirmOpenFranchise_Press; }

    static bool IsLastStep() { return static_cast<int32_t>(s_currentFirstTimeFlowStep) > 44; }

    /// The step's name exactly as the analytics report it.
    static std::string_view StepName(EFirstTimeFlowStep step);
    /// The step of that name; none when no step has it.
    static std::optional<EFirstTimeFlowStep> StepByName(std::string_view name);

    /// The step a new process starts with; its subscribers stay. Each host of the game starts so.
    static void ResetValues() { s_currentFirstTimeFlowStep = EFirstTimeFlowStep::None; }

    /// For tests: ResetValues, and the static event emptied.
    static void ResetProcessState();

    /// For tests without the game state: the flow stands at `step`, as a save would leave it.
    static void SetStepForTests(EFirstTimeFlowStep step) { s_currentFirstTimeFlowStep = step; }

    /// Raised for every step taken.
    static Platform::Sink<EFirstTimeFlowStep> OnFirstTimeFlowStepRegister()
    {
        return Platform::Sink<EFirstTimeFlowStep>(s_onFirstTimeFlowStepRegister);
    }

    /// Raised when the last step is taken.
    Platform::Sink<> OnLastStep() { return Platform::Sink<>(_onLastStep); }

private:
    void ArmWatcher();
    void OnMissionEvent(int missionIndex, std::string_view suffix);

    GameStateModule& _context;
    Platform::Subscription _watcher;
    Platform::Event<> _onLastStep;

    static inline EFirstTimeFlowStep s_currentFirstTimeFlowStep = EFirstTimeFlowStep::None;
    static inline Platform::Event<EFirstTimeFlowStep> s_onFirstTimeFlowStepRegister;
};

} // namespace Game
