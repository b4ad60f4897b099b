#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <string_view>

namespace Platform::UI {
class Label;
}

namespace Toolkit {

/// Widens its panel to the text it holds: width = the text's preferred width + "_extraSize"
/// (100); the height is kept. Fields: "_text" (object name; the text on this object when
/// left out), "_extraSize".
class TextAutoSizePanel final : public Platform::Component
{
public:
    void Refresh();

    void SetText(Platform::UI::Label* text);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::UI::Label* Text();

    Platform::Ref<Platform::UI::Label> _text;
    Platform::ObjectRef _textObject;
    float _extraSize = 100.0f;
};

/// A typing ellipsis: hides the last "_hiddenLength" (3) characters of its text and shows them
/// one by one every "_period" (0.4) seconds, then starts over. Runs while switched on.
class TextVisibleCharacters final : public Platform::Component
{
public:
    int CurrentHide() const { return _currentHide; }

    /// Characters a player sees in rich-text markup (tags left out).
    static int CharacterCount(std::string_view markup, bool richText);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void Tick();

    int _hiddenLength = 3;
    float _period = 0.4f;
    Platform::Ref<Platform::UI::Label> _text;
    int _currentHide = 0;
    Platform::ScheduleHandle _handle;
};

} // namespace Toolkit
