/*
 * Turns the configured fields of each tutorial into typed settings: story lines, text keys and,
 * for missions, a condition. Every Deserialize runs the PersistenceSettings reading first and then
 * takes the fields of its own class. Story arrays go through ReadStoryTexts, which builds a new
 * list that replaces the old one, so reading the same object twice does not pile up lines.
 */
#include "game/tutorials/TutorialSettings.h"

#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

namespace Game::Tutorials {

// Lines keep the order of the array. An item is added whether or not its two fields were found,
// because nothing is checked before the push.
std::vector<StoryTextInfo> ReadStoryTexts(const Platform::FieldReader& fields, std::string_view key)
{
    std::vector<StoryTextInfo> lines;
    for (const Platform::FieldReader& item : fields.Items(key))
    {
        StoryTextInfo line;
        item.Read("_characterSpriteResourceName", line.characterSpriteResourceName);
        item.Read("_textKey", line.textTerm);
        lines.push_back(std::move(line));
    }
    return lines;
}

void GeneralImprovementsTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _improveGeneratorStoryText = ReadStoryTexts(fields, "_improveGeneratorStoryText");
    fields.Read("_improveGeneratorActionTextKey", _improveGeneratorActionTextKey);
}

void AutoCollectTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _autoCollectStoryTexts = ReadStoryTexts(fields, "_autoCollectStoryTexts");
}

void CollectTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    fields.Read("_collectActionTextKey", _collectActionTextKey);
}

void PurchaseGeneratorTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _getSoftCurrencyStoryTexts = ReadStoryTexts(fields, "_getSoftCurrencyStoryTexts");
    fields.Read("_getSoftCurrencyActionTextKey", _getSoftCurrencyActionTextKey);
    _purchaseGeneratorStoryTexts = ReadStoryTexts(fields, "_purchaseGeneratorStoryTexts");
    fields.Read("_purchaseGeneratorActionTextKey", _purchaseGeneratorActionTextKey);
}

void UpgradeGeneratorTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    fields.Read("_upgradeGeneratorActionTextKey", _upgradeGeneratorActionTextKey);
    _upgradeGeneratorStoryTexts = ReadStoryTexts(fields, "_upgradeGeneratorStoryTexts");
}

void MissionsTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    // The condition is optional: without the field the pointer stays as it was, null by default or
    // whatever SetCompletedCondition gave.
    if (fields.Has("_completedCondition"))
    {
        _completedCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_completedCondition"));
    }
    // The loop below appends to the member itself, so the list is emptied first; otherwise reading
    // two missions twice would leave four stories.
    _missionStories.clear();
    for (const Platform::FieldReader& item : fields.Items("_missionStories"))
    {
        MissionStory story;
        item.Read("_startMissionActionTextKey", story.startMissionActionTextKey);
        item.Read("_endMissionActionTextKey", story.endMissionActionTextKey);
        _missionStories.push_back(std::move(story));
    }
    _endMissionsStoryTexts = ReadStoryTexts(fields, "_endMissionsStoryTexts");
}

void PrestigeTutorialSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    _prestigeStoryText = ReadStoryTexts(fields, "_prestigeStoryText");
    fields.Read("_prestigeActionTextKey", _prestigeActionTextKey);
}

} // namespace Game::Tutorials
