#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/persistence/PersistenceSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace Game::Tutorials {

/// One line of a tutorial's story: who says it (the portrait's sprite) and what (a term).
/// Fields: "_characterSpriteResourceName", "_textKey".
struct StoryTextInfo
{
    std::string characterSpriteResourceName;
    std::string textTerm;

    bool operator==(const StoryTextInfo&) const = default;
};

/// The texts of one mission of the missions tutorial: while it is open and once it is done.
/// Fields: "_startMissionActionTextKey", "_endMissionActionTextKey".
struct MissionStory
{
    std::string startMissionActionTextKey;
    std::string endMissionActionTextKey;

    bool operator==(const MissionStory&) const = default;
};

/// Reads an array of story lines under `key` (nothing when it is missing).
std::vector<StoryTextInfo> ReadStoryTexts(const Platform::FieldReader& fields, std::string_view key);

/// The general-improvements tutorial: "_improveGeneratorStoryText", "_improveGeneratorActionTextKey".
class GeneralImprovementsTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<StoryTextInfo>& ImproveGeneratorStoryText() const { return _improveGeneratorStoryText; }

    const std::string& ImproveGeneratorActionTextKey() const { return _improveGeneratorActionTextKey; }

private:
    std::vector<StoryTextInfo> _improveGeneratorStoryText;
    std::string _improveGeneratorActionTextKey;
};

/// The auto-collect tutorial: "_autoCollectStoryTexts".
class AutoCollectTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<StoryTextInfo>& AutoCollectStoryTexts() const { return _autoCollectStoryTexts; }

private:
    std::vector<StoryTextInfo> _autoCollectStoryTexts;
};

/// The collect tutorial: "_collectActionTextKey".
class CollectTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::string& CollectActionTextKey() const { return _collectActionTextKey; }

private:
    std::string _collectActionTextKey;
};

/// The first-tank purchase tutorial: "_getSoftCurrencyStoryTexts", "_getSoftCurrencyActionTextKey",
/// "_purchaseGeneratorStoryTexts", "_purchaseGeneratorActionTextKey".
class PurchaseGeneratorTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<StoryTextInfo>& GetSoftCurrencyStoryTexts() const { return _getSoftCurrencyStoryTexts; }

    const std::string& GetSoftCurrencyActionTextKey() const { return _getSoftCurrencyActionTextKey; }

    const std::vector<StoryTextInfo>& PurchaseGeneratorStoryTexts() const { return _purchaseGeneratorStoryTexts; }

    const std::string& PurchaseGeneratorActionTextKey() const { return _purchaseGeneratorActionTextKey; }

private:
    std::vector<StoryTextInfo> _getSoftCurrencyStoryTexts;
    std::string _getSoftCurrencyActionTextKey;
    std::vector<StoryTextInfo> _purchaseGeneratorStoryTexts;
    std::string _purchaseGeneratorActionTextKey;
};

/// The first-upgrade tutorial: "_upgradeGeneratorActionTextKey", "_upgradeGeneratorStoryTexts".
class UpgradeGeneratorTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::string& UpgradeGeneratorActionTextKey() const { return _upgradeGeneratorActionTextKey; }

    const std::vector<StoryTextInfo>& UpgradeGeneratorStoryTexts() const { return _upgradeGeneratorStoryTexts; }

private:
    std::string _upgradeGeneratorActionTextKey;
    std::vector<StoryTextInfo> _upgradeGeneratorStoryTexts;
};

/// The missions tutorial: "_completedCondition" (met already: the tutorial is skipped),
/// "_missionStories", "_endMissionsStoryTexts".
class MissionsTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    Framework::ICondition* CompletedCondition() const { return _completedCondition.get(); }

    void SetCompletedCondition(std::unique_ptr<Framework::ICondition> condition)
    {
        _completedCondition = std::move(condition);
    }

    const std::vector<MissionStory>& MissionStories() const { return _missionStories; }

    const std::vector<StoryTextInfo>& EndMissionsStoryTexts() const { return _endMissionsStoryTexts; }

private:
    std::unique_ptr<Framework::ICondition> _completedCondition;
    std::vector<MissionStory> _missionStories;
    std::vector<StoryTextInfo> _endMissionsStoryTexts;
};

/// The prestige tutorial: "_prestigeStoryText", "_prestigeActionTextKey".
class PrestigeTutorialSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<StoryTextInfo>& PrestigeStoryText() const { return _prestigeStoryText; }

    const std::string& PrestigeActionTextKey() const { return _prestigeActionTextKey; }

private:
    std::vector<StoryTextInfo> _prestigeStoryText;
    std::string _prestigeActionTextKey;
};

} // namespace Game::Tutorials
