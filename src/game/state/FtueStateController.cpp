/*
 * Drives the first-time flow as a strict sequence of numbered steps. The constructor restores the
 * saved step, Init starts watching, and RegisterFirstTimeFlowStep moves exactly one step forward,
 * announces it and arms the watcher for the next. Some steps advance by themselves on load,
 * collection or mission events; the others wait for a caller to register them. A single watcher is
 * held at a time and is replaced whenever the step changes.
 */
#include "game/state/FtueStateController.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/GameStateModule.h"
#include "game/state/GameStatePersistenceManager.h"

#include <array>
#include <string>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "FtueStateController";
// The highest step number; reaching it ends the flow.
constexpr int32_t kLast = 45;

// A name's position is its step number, and StepName and StepByName both rely on that. Inserting
// or reordering a name shifts the numbers used in ArmWatcher and the meaning of saved steps.
constexpr std::array<std::string_view, kLast + 1> kStepNames = {
    "None",
    "Load",
    "Load_OK",
    "AcceptTermsOfUse",
    "IntroduceAquarium_Press",
    "PickCoins_Press",
    "SoftCurrencyPanel_Press",
    "HardCurrencyPanel_Press",
    "OpenFirstTank_Press",
    "Collect_1_Press",
    "Collect_2_Press",
    "Collect_3_Press",
    "Collect_4_Press",
    "Collect_5_Press",
    "UpgradeFirstTank_Press",
    "UpgradeTutorialEnds_Press",
    "GuidedChallenge_1_Show",
    "GuidedChallenge_1_Completed",
    "GuidedChallenge_1_Claimed",
    "GuidedChallenge_2_Show",
    "GuidedChallenge_2_Completed",
    "GuidedChallenge_2_Claimed",
    "GuidedChallenge_3_Show",
    "GuidedChallenge_3_Completed",
    "GuidedChallenge_3_Claimed",
    "GuidedChallenge_4_Show",
    "GuidedChallenge_4_Completed",
    "GuidedChallenge_4_Claimed",
    "GuidedChallenge_5_Show",
    "GuidedChallenge_5_Completed",
    "GuidedChallenge_5_Claimed",
    "GuidedChallenge_6_Show",
    "GuidedChallenge_6_Completed",
    "GuidedChallenge_6_Claimed",
    "ImprovesTutorial_Show",
    "ImprovesButton_Press",
    "IntroduceImproves_Press",
    "PurchaseImprove_Press",
    "PrestigeTutorial_Show",
    "PrestigeButton_Press",
    "IntroducePrestige_Press",
    "IntroduceMap_Press",
    "IntroducePrestigeCurrency_Press",
    "IntroducePrestigeBonus_Press",
    "OpenFranchise_Press",
    "ConfirmOpenFranchise_Press",
};
} // namespace

FtueStateController::FtueStateController(GameStateModule& context)
    : _context(context)
{
    int32_t step = 0;
    if (GameStatePersistenceManager* persistence = context.Persistence())
    {
        step = persistence->Data().currentFirstTimeFlowStep;
    }
    // A saved number is forced into 0 to 45 before the cast: 60 becomes 45, which counts as
    // finished, and -3 becomes 0 with a warning.
    if (step > kLast)
    {
        step = kLast;
    }
    else if (step < 0)
    {
        Framework::Log::Warn(kLogClass, "A saved first-time-flow step of {0} reads as the first", step);
        step = 0;
    }
    s_currentFirstTimeFlowStep = static_cast<EFirstTimeFlowStep>(step);
}

FtueStateController::~FtueStateController()
{
    Dispose();
}

void FtueStateController::Init()
{
    // A finished flow has nothing left to wait for.
    if (static_cast<int32_t>(s_currentFirstTimeFlowStep) < kLast)
    {
        ArmWatcher();
    }
}

void FtueStateController::Dispose()
{
    // The watcher's callbacks capture this object, so the subscription must end before the object
    // does.
    _watcher.Reset();
}

void FtueStateController::RegisterFirstTimeFlowStep(EFirstTimeFlowStep step, bool save)
{
    const auto current = static_cast<int32_t>(s_currentFirstTimeFlowStep);
    // Repeats, skips and steps backwards are ignored without a log: at step 8 only 9 is accepted.
    // Callers may therefore report a press whenever it happens.
    if (current >= kLast || static_cast<int32_t>(step) != current + 1)
    {
        return;
    }
    Framework::Log::Notice(kLogClass, "RegisterFirstTimeFlowStep: {0}", std::string(StepName(step)));
    // Changed before saving and raising, so listeners that read the current step already see the
    // new one.
    s_currentFirstTimeFlowStep = step;
    if (save)
    {
        if (GameStatePersistenceManager* persistence = _context.Persistence())
        {
            persistence->Save();
        }
    }
    s_onFirstTimeFlowStepRegister.Raise(step);
    // True for step 45 alone, as larger numbers never pass the check at the top.
    if (static_cast<int32_t>(step) > 44)
    {
        _onLastStep.Raise();
    }
    // Reads the current step rather than the argument, so if a listener has already registered a
    // further step, the watcher still fits the latest one.
    ArmWatcher();
}

void FtueStateController::ArmWatcher()
{
    // Dropped first, so a step without an event of its own leaves no old subscription behind.
    _watcher.Reset();
    const auto step = static_cast<int32_t>(s_currentFirstTimeFlowStep);
    if (Economy::Generators::GeneratorsModule* generators = _context.Generators())
    {
        // At step 1 the end of module loading registers step 2. This branch and the next need the
        // generators module.
        if (step == 1)
        {
            if (Framework::ModulesManager* manager = _context.GetModulesManager())
            {
                _watcher = manager->OnLoadComplete().Subscribe([this]() {
                    _watcher.Reset();
                    RegisterFirstTimeFlowStep(EFirstTimeFlowStep::Load_OK, true);
                });
            }
            return;
        }
        // Steps 8 to 12 each wait for one collection from generator 0: from 8 the first collection
        // registers 9, Collect_1_Press, and from 12 it registers 13, Collect_5_Press.
        if (step >= 8 && step <= 12)
        {
            Economy::Generators::GeneratorsController* controller = generators->Controller();
            Economy::Generators::Generator* first = controller != nullptr ? controller->GetGenerator(0) : nullptr;
            if (first != nullptr)
            {
                _watcher = first->OnCurrencyCollect().Subscribe([this](double) {
                    _watcher.Reset();
                    // Read again when the event arrives, since the step at subscription time may
                    // no longer be the current one.
                    const auto now = static_cast<int32_t>(s_currentFirstTimeFlowStep);
                    if (now >= 8 && now <= 12)
                    {
                        RegisterFirstTimeFlowStep(static_cast<EFirstTimeFlowStep>(now + 1), true);
                    }
                });
            }
            return;
        }
    }
    Engagement::Missions::MissionsModule* missions = _context.Missions();
    Engagement::Missions::MissionsController* controller = missions != nullptr ? missions->Controller() : nullptr;
    // Steps 15 to 32 are those whose successor, 16 to 33, is a guided challenge step.
    if (controller == nullptr || step < 15 || step > 32)
    {
        return;
    }
    // Challenges take three steps each, so the remainder picks the event. Step 15 gives 0 and
    // waits for a mission to begin (16), 16 gives 1 and waits for its end (17), 17 gives 2 and
    // waits for the reward (18), and 18 gives 0 again for the second challenge.
    switch ((step - 15) % 3)
    {
        case 0:
            _watcher = controller->OnMissionBegin().Subscribe(
                [this](Engagement::Missions::Mission& mission) { OnMissionEvent(mission.Index(), "_Show"); });
            break;
        case 1:
            _watcher = controller->OnMissionEnd().Subscribe(
                [this](Engagement::Missions::Mission& mission) { OnMissionEvent(mission.Index(), "_Completed"); });
            break;
        default:
            _watcher = controller->OnTakeMissionReward().Subscribe(
                [this](Engagement::Missions::Mission& mission, Framework::IRewardController*) {
                    OnMissionEvent(mission.Index(), "_Claimed");
                });
            break;
    }
}

void FtueStateController::OnMissionEvent(int missionIndex, std::string_view suffix)
{
    _watcher.Reset();
    // Mission indexes start at 0 and step names at 1, so index 1 with "_Show" gives
    // "GuidedChallenge_2_Show", step 19. The sum is made in 64 bits so that the largest int does
    // not overflow.
    const std::string name =
        "GuidedChallenge_" + std::to_string(static_cast<int64_t>(missionIndex) + 1) + std::string(suffix);
    if (const std::optional<EFirstTimeFlowStep> step = StepByName(name))
    {
        RegisterFirstTimeFlowStep(*step, true);
    }
    else
    {
        Framework::Log::Warn(kLogClass, "Step " + name + " does not exists");
    }
}

std::string_view FtueStateController::StepName(EFirstTimeFlowStep step)
{
    const auto index = static_cast<int32_t>(step);
    // The range check comes before the table access, so a number cast from elsewhere yields
    // "Unknown" instead of reading past the array.
    return index >= 0 && index <= kLast ? kStepNames[static_cast<size_t>(index)] : std::string_view("Unknown");
}

std::optional<FtueStateController::EFirstTimeFlowStep> FtueStateController::StepByName(std::string_view name)
{
    // A linear search over 46 names; the match must be exact, including case.
    for (size_t i = 0; i < kStepNames.size(); i++)
    {
        if (kStepNames[i] == name)
        {
            return static_cast<EFirstTimeFlowStep>(i);
        }
    }
    return std::nullopt;
}

void FtueStateController::ResetProcessState()
{
    // Returns to step None and drops the step listeners without saving or raising anything. The
    // watcher and the last-step event are left as they are.
    s_currentFirstTimeFlowStep = EFirstTimeFlowStep::None;
    s_onFirstTimeFlowStepRegister.Clear();
}

} // namespace Game
