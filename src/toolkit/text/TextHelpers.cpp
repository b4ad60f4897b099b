/*
 * Two label helpers: one fits a panel's width to its text, the other animates the end of a text by
 * limiting how many characters are visible. The panel is resized only when Refresh is called,
 * while the animation drives itself through the scheduler between OnEnable and OnDisable.
 */
#include "toolkit/text/TextHelpers.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFields.h"

#include <algorithm>

namespace Toolkit {

Platform::UI::Label* TextAutoSizePanel::Text()
{
    if (!_text)
    {
        Platform::GameObject* object = _textObject.Get();
        // The label is looked up once and kept; after SetText(nullptr) the next call searches
        // again.
        _text = (object != nullptr ? *object : GetGameObject()).GetComponent<Platform::UI::Label>();
    }
    return _text.Get();
}

void TextAutoSizePanel::SetText(Platform::UI::Label* text)
{
    _text = text;
}

void TextAutoSizePanel::Refresh()
{
    Platform::UI::Label* text = Text();
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetTransform());
    if (text == nullptr || rect == nullptr)
    {
        return;
    }
    Platform::Vector2 preferred;
    if (!text->PreferredSize(preferred))
    {
        return;
    }
    // Axis 0 is the width: a preferred width of 240 with the default extra gives 340.
    rect->SetSizeWithCurrentAnchors(0, preferred.x + _extraSize);
}

void TextAutoSizePanel::Deserialize(const Platform::FieldReader& fields)
{
    _textObject.Read(fields, "_text");
    fields.Read("_extraSize", _extraSize);
}

// Counts code points outside tags: "<b>Hé</b>..." gives 5 as rich text, the two bytes of é
// counting once.
int TextVisibleCharacters::CharacterCount(std::string_view markup, bool richText)
{
    int count = 0;
    bool inTag = false;
    for (const char c : markup)
    {
        if (richText && c == '<')
        {
            inTag = true;
            continue;
        }
        if (inTag)
        {
            inTag = c != '>';
            continue;
        }
        // Continuation bytes of a UTF-8 sequence belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
        {
            count++;
        }
    }
    return count;
}

void TextVisibleCharacters::Show()
{
    if (Platform::UI::Label* text = _text.Get())
    {
        const int count = CharacterCount(text->Text(), text->RichText());
        // The count is taken afresh on each step, so a changed text is followed; a text shorter
        // than the hidden part shows nothing.
        text->SetMaxVisibleCharacters(std::max(0, count - _currentHide));
    }
}

void TextVisibleCharacters::Tick()
{
    // A hidden length of 3 runs 3, 2, 1, 0 and then 3 again; a length of 0 stays at 0.
    _currentHide = _currentHide == 0 ? _hiddenLength : _currentHide - 1;
    Show();
}

void TextVisibleCharacters::OnEnable()
{
    if (!_text)
    {
        _text = GetGameObject().GetComponent<Platform::UI::Label>();
    }
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_handle);
    _handle = scheduler.Delay(
        0.05,
        [this]() {
            _currentHide = _hiddenLength;
            Show();
            // The handle passes from the finished delay to the repeating timer, so OnDisable
            // cancels whichever is pending.
            _handle = Platform::Engine::Current().GetScheduler().Every(
                _period, [this]() { Tick(); }, this);
        },
        this);
}

void TextVisibleCharacters::OnDisable()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_handle);
    }
    _handle = {};
}

void TextVisibleCharacters::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_hiddenLength", _hiddenLength);
    _hiddenLength = std::max(_hiddenLength, 0);
    // A period under a frame would fire every frame for nothing.
    Platform::UI::ReadClamped(fields, "_period", _period, 0.02f, 3600.0f);
}

} // namespace Toolkit
