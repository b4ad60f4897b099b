#pragma once

#include "game/scene/ComponentLink.h"
#include "game/tutorials/TutorialSettings.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Tutorial {

/// The tutorials' dialogue panel: the speaker's portrait slides in beside a text box in which each
/// line of a story is typed out, a character at a time (longer pauses after commas and full stops,
/// a random pace otherwise). A tap finishes the line being typed, or moves on to the next line;
/// passing the last line raises `OnStoryEnd`, whose listeners are then dropped. Fields:
/// "_startDelay", "_minTimeLapse", "_maxTimeLapse", "_commaTimeLapse", "_dotTimeLapse",
/// "_fadeInTime" (seconds), "_characterImage" (portrait image object, optional), "_text" (label
/// object with its "LocalizedText"), "_nextIcon" (continue marker, optional). Template:
/// `assets/tutorials/StoryTextPanel.json`. Main thread only.
class StoryText final : public Toolkit::UiBehaviour
{
public:
    /// Where the portrait comes to rest (anchored x).
    static constexpr float kCharacterRestX = -215.0f;
    static constexpr double kCharacterSlide = 0.15;

    /// Starts the lines held from their first one.
    void Begin();
    /// Holds `lines`, then `Begin()`.
    void Begin(std::vector<Game::Tutorials::StoryTextInfo> lines);
    /// The tap: completes the line being typed, else moves on (not while a line fades out).
    void Next();
    /// Empties the panel: portrait off, story-end listeners dropped, text and lines gone.
    void Clear();

    bool CanNext() const { return _canNext; }

    void SetCanNext(bool canNext);

    bool IsWriting() const { return _isWriting; }

    int32_t CurrentTextIndex() const { return _currentTextIndex; }

    const std::vector<Game::Tutorials::StoryTextInfo>& Lines() const { return _textsInfo; }

    void SetLines(std::vector<Game::Tutorials::StoryTextInfo> lines) { _textsInfo = std::move(lines); }

    /// Raised once when the last line is passed; every listener is dropped right after.
    Platform::Sink<> OnStoryEnd() { return Platform::Sink<>(_onStoryEnd); }

    /// Listens to the end of the current story only: the listener goes with the story's end or
    /// `Clear()`, whichever comes first.
    void AddStoryEndListener(std::function<void()> listener) { _onStoryEnd.SubscribeForever(std::move(listener)); }

    /// Raised with the index of the line being left, at every move on (the last one included).
    Platform::Sink<int32_t> OnTextNext() { return Platform::Sink<int32_t>(_onTextNext); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDisable() override;

private:
    void StartTyping();
    void TypeFrom(size_t position);
    void FinishTyping();
    void MoveNext();
    void ShowNextLine();
    void RefreshNextIcon(bool typingEnded);
    void StopTyping();

    float _startDelay = 0.0f;
    float _minTimeLapse = 0.02f;
    float _maxTimeLapse = 0.05f;
    float _commaTimeLapse = 0.2f;
    float _dotTimeLapse = 0.35f;
    float _fadeInTime = 0.2f;
    Game::ComponentLink<Platform::UI::Image> _characterImage;
    Game::ComponentLink<Platform::UI::Label> _text;
    Game::ComponentLink<Platform::UI::LocalizedText> _textLocalize;
    Game::ComponentLink<Platform::UI::Image> _nextIcon;
    std::vector<Game::Tutorials::StoryTextInfo> _textsInfo;
    int32_t _currentTextIndex = 0;
    bool _canNext = true;
    bool _isWriting = false;
    /// The text being typed, one entry per character (its code points).
    std::vector<char32_t> _characters;
    Platform::ScheduleHandle _typing;
    Platform::Tween::Tween _fadeTextTweener;
    Platform::Tween::Tween _characterSlide;
    Platform::Event<> _onStoryEnd;
    Platform::Event<int32_t> _onTextNext;
};

/// Switches its own object off when the story of "_storyText" ends (once per subscription: a
/// story end or a `Clear()` drops it).
class DisableOnStoryEnd final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Game::ComponentLink<StoryText> _storyText;
    Platform::Subscription _storyEnd;
};

} // namespace Screens::Tutorial
