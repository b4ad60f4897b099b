/*
 * Types story lines into a label one character at a time and moves on when Next is called. Begin
 * starts the first line, TypeFrom reschedules itself until the text is complete, and Next either
 * completes a line or leaves it. Listeners get the index of the line being left and, after the
 * last one, the story's end. DisableOnStoryEnd uses that end to switch its own object off.
 */
#include "screens/tutorial/StoryText.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"

namespace Screens::Tutorial {

namespace {

/// The code points of a UTF-8 text (a malformed byte counts as one character).
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    // The label counts visible characters, not bytes, so the lead byte's value decides how many
    // bytes form one character. For the bytes C3 A9 the lead gives 3, and 3 shifted left by 6 with
    // 29 from the second byte makes E9, one character. A sequence cut off by the end of the text
    // falls back to a single byte.
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0)
        {
            length = 4;
            cp = lead & 0x07u;
        }
        else if (lead >= 0xE0)
        {
            length = 3;
            cp = lead & 0x0Fu;
        }
        else if (lead >= 0xC0)
        {
            length = 2;
            cp = lead & 0x1Fu;
        }
        if (i + length > text.size())
        {
            length = 1;
            cp = lead;
        }
        for (size_t k = 1; k < length; k++)
        {
            cp = (cp << 6u) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

} // namespace

void StoryText::Begin(std::vector<Game::Tutorials::StoryTextInfo> lines)
{
    _textsInfo = std::move(lines);
    Begin();
}

void StoryText::Begin()
{
    if (Platform::UI::Image* icon = _nextIcon.Get())
    {
        icon->GetGameObject().SetActive(_canNext);
    }
    if (_textsInfo.empty())
    {
        return;
    }
    if (Platform::UI::Image* portrait = _characterImage.Get())
    {
        if (Platform::RectTransform* rect = portrait->GetGameObject().GetTransform().AsRect())
        {
            _characterSlide.Kill();
            // Starts the slide one portrait width left of zero: a portrait 300 wide begins at x
            // -300 and keeps its y.
            rect->SetAnchoredPosition({-rect->SizeDelta().x, rect->AnchoredPosition().y});
            _characterSlide = Platform::Tween::DoAnchorPosX(*rect, kCharacterRestX, kCharacterSlide);
        }
        portrait->SetSprite(_textsInfo.front().characterSpriteResourceName);
        portrait->GetGameObject().SetActive(true);
    }
    _currentTextIndex = 0;
    StartTyping();
}

void StoryText::StartTyping()
{
    StopTyping();
    _isWriting = true;
    Platform::UI::Label* label = _text.Get();
    const auto index = static_cast<size_t>(_currentTextIndex);
    if (label == nullptr || index >= _textsInfo.size())
    {
        _isWriting = false;
        return;
    }
    // Hidden before the term changes, so the new line is not seen whole before it is typed. The
    // characters are counted after the change, from the text the label then holds.
    label->SetMaxVisibleCharacters(0);
    if (Platform::UI::LocalizedText* localize = _textLocalize.Get())
    {
        localize->SetTerm(_textsInfo[index].textTerm);
    }
    _characters = CodePoints(label->Text());
    if (_currentTextIndex > 0)
    {
        if (Platform::UI::Image* portrait = _characterImage.Get())
        {
            portrait->SetSprite(_textsInfo[index].characterSpriteResourceName);
        }
    }
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    if (_startDelay > 0.0f)
    {
        _typing = scheduler.Delay(
            _startDelay, [this]() { TypeFrom(0); }, &GetGameObject());
    }
    else
    {
        TypeFrom(0);
    }
}

// `position` is the number of characters already shown. For "Hi," the calls with 0, 1 and 2 show
// one, two and three characters, and the call with 3 finishes. The pause after the last character
// therefore still counts as writing.
void StoryText::TypeFrom(size_t position)
{
    _typing = {};
    if (!_isWriting)
    {
        return;
    }
    Platform::UI::Label* label = _text.Get();
    if (label == nullptr || position >= _characters.size())
    {
        FinishTyping();
        return;
    }
    label->SetMaxVisibleCharacters(static_cast<int>(position + 1));
    const char32_t shown = _characters[position];
    double wait = 0.0;
    if (shown == U',')
    {
        wait = _commaTimeLapse;
    }
    else if (shown == U'.')
    {
        wait = _dotTimeLapse;
    }
    else
    {
        wait = Framework::RandomHelper::Range(_minTimeLapse, _maxTimeLapse);
    }
    _typing = Platform::Engine::Current().GetScheduler().Delay(
        wait, [this, position]() { TypeFrom(position + 1); }, &GetGameObject());
}

void StoryText::FinishTyping()
{
    RefreshNextIcon(true);
    _isWriting = false;
}

void StoryText::RefreshNextIcon(bool typingEnded)
{
    Platform::UI::Image* icon = _nextIcon.Get();
    if (!typingEnded || icon == nullptr)
    {
        return;
    }
    const bool lastLine = static_cast<size_t>(_currentTextIndex) + 1 >= _textsInfo.size();
    if (lastLine && _onStoryEnd.Count() == 0)
    {
        // Nothing to continue to.
        icon->GetGameObject().SetActive(false);
    }
}

void StoryText::StopTyping()
{
    Platform::Engine::Current().GetScheduler().Cancel(_typing);
}

// A call during typing shows the whole line, and the following one leaves it; during a fade
// nothing happens. _canNext is tested only in MoveNext, so a line can be completed even while
// moving on is barred.
void StoryText::Next()
{
    if (_isWriting)
    {
        _isWriting = false;
        StopTyping();
        if (Platform::UI::Label* label = _text.Get())
        {
            label->SetMaxVisibleCharacters(static_cast<int>(_characters.size()));
        }
        RefreshNextIcon(true);
        return;
    }
    if (!_fadeTextTweener.IsActive())
    {
        MoveNext();
    }
}

void StoryText::MoveNext()
{
    if (!_canNext || _textsInfo.empty())
    {
        return;
    }
    const int32_t leaving = _currentTextIndex;
    _onTextNext.Raise(leaving);
    Platform::UI::Label* label = _text.Get();
    if (leaving > 0 && _fadeInTime > 0.0f && label != nullptr)
    {
        // The fade may outlast this component, so its callback goes through a ref instead of
        // `this`.
        Platform::Ref<StoryText> self(this);
        _fadeTextTweener = Platform::UI::DoFade(*label, 0.0f, _fadeInTime).OnComplete([self]() {
            if (StoryText* story = self.Get())
            {
                story->_fadeTextTweener = {};
                story->ShowNextLine();
            }
        });
        return;
    }
    ShowNextLine();
}

void StoryText::ShowNextLine()
{
    _currentTextIndex++;
    if (static_cast<size_t>(_currentTextIndex) < _textsInfo.size())
    {
        if (Platform::UI::Label* label = _text.Get())
        {
            // A fade leaves the label at alpha 0, which would keep the next line invisible.
            label->SetAlpha(1.0f);
        }
        StartTyping();
        return;
    }
    _onStoryEnd.Raise();
    // Handlers serve one story and must be subscribed again for the next.
    _onStoryEnd.Clear();
}

void StoryText::SetCanNext(bool canNext)
{
    _canNext = canNext;
    if (Platform::UI::Image* icon = _nextIcon.Get())
    {
        const bool more = static_cast<size_t>(_currentTextIndex) < _textsInfo.size() || _onStoryEnd.Count() > 0;
        icon->GetGameObject().SetActive(_canNext && more);
    }
}

// With the lines gone MoveNext does nothing, and a typing step still pending finds no characters
// and finishes.
void StoryText::Clear()
{
    if (Platform::UI::Image* portrait = _characterImage.Get())
    {
        portrait->GetGameObject().SetActive(false);
        portrait->SetSprite({});
    }
    _onStoryEnd.Clear();
    if (Platform::UI::LocalizedText* localize = _textLocalize.Get())
    {
        localize->SetTerm({});
    }
    if (Platform::UI::Label* label = _text.Get())
    {
        label->SetText({});
    }
    _characters.clear();
    _textsInfo.clear();
}

// _isWriting keeps its value, so after the object is enabled again Next shows the rest of an
// interrupted line.
void StoryText::OnDisable()
{
    StopTyping();
}

void StoryText::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_startDelay", _startDelay);
    fields.Read("_minTimeLapse", _minTimeLapse);
    fields.Read("_maxTimeLapse", _maxTimeLapse);
    fields.Read("_commaTimeLapse", _commaTimeLapse);
    fields.Read("_dotTimeLapse", _dotTimeLapse);
    fields.Read("_fadeInTime", _fadeInTime);
    _characterImage.Read(fields, "_characterImage");
    _text.Read(fields, "_text");
    // Read from the same field as the label, so the object named there has to carry both
    // components.
    _textLocalize.Read(fields, "_text");
    _nextIcon.Read(fields, "_nextIcon");
}

void DisableOnStoryEnd::Start()
{
    if (StoryText* story = _storyText.Get())
    {
        _storyEnd = story->OnStoryEnd().Subscribe([this]() { GetGameObject().SetActive(false); });
    }
}

// The handler captures `this`, so it must not outlive the component.
void DisableOnStoryEnd::OnDestroy()
{
    _storyEnd.Reset();
}

void DisableOnStoryEnd::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _storyText.Read(fields, "_storyText");
}

} // namespace Screens::Tutorial
