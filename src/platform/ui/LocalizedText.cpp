/*
 * Keeps a label's text in step with its term: the term goes through one translator shared by every
 * instance, named parameters are filled in, and the result is written to the Label on the same
 * object. Changing the term or a parameter does this at once, while a new translator shows only
 * after NotifyLanguageChanged has walked the list of enabled texts. Components enter that list in
 * OnEnable and leave it in OnDisable, so a disabled text catches up when it is next enabled.
 */
#include "platform/ui/LocalizedText.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <vector>

namespace Platform::UI {

namespace {
LocalizedText::Translator& TranslatorSlot()
{
    static LocalizedText::Translator s_translator;
    return s_translator;
}

std::vector<LocalizedText*>& EnabledTexts()
{
    static std::vector<LocalizedText*> s_enabled;
    return s_enabled;
}
} // namespace

std::string SubstituteParameters(const std::string& text, const std::map<std::string, std::string, std::less<>>& values)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '{')
        {
            const size_t close = text.find('}', i + 1);
            if (close != std::string::npos)
            {
                const std::string_view name(text.data() + i + 1, close - i - 1);
                if (auto it = values.find(name); it != values.end())
                {
                    // The scan resumes behind the closing brace, so inserted text is not expanded
                    // again: with A set to "{B}", "{A}" gives "{B}" even if B has a value.
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a failed match just one character is copied, so a parameter further in is still
        // found: in "{x{A}" the name "x{A" is unknown, yet "{A}" is replaced.
        out += text[i];
        i++;
    }
    return out;
}

void LocalizedText::SetTerm(std::string term)
{
    _term = std::move(term);
    Refresh();
}

void LocalizedText::SetParameter(const std::string& name, std::string value)
{
    _parameters[name] = std::move(value);
    Refresh();
}

std::string LocalizedText::Translation() const
{
    const Translator& translator = TranslatorSlot();
    const std::string text = translator ? translator(_term) : _term;
    return SubstituteParameters(text, _parameters);
}

void LocalizedText::Refresh()
{
    // An empty term leaves the label's present text alone instead of blanking it.
    if (!IsAlive() || _term.empty())
    {
        return;
    }
    if (auto* label = GetGameObject().GetComponent<Label>())
    {
        label->SetText(Translation());
    }
}

void LocalizedText::SetTranslator(Translator translator)
{
    TranslatorSlot() = std::move(translator);
}

void LocalizedText::NotifyLanguageChanged()
{
    // A refresh may enable or disable texts and so change the list; the copy keeps the loop valid,
    // and the lookup skips those that have left since.
    const auto copy = EnabledTexts();
    for (LocalizedText* text : copy)
    {
        if (std::find(EnabledTexts().begin(), EnabledTexts().end(), text) != EnabledTexts().end())
        {
            text->Refresh();
        }
    }
}

void LocalizedText::OnEnable()
{
    if (!_registered)
    {
        EnabledTexts().push_back(this);
        _registered = true;
    }
    Refresh();
}

void LocalizedText::OnDisable()
{
    if (_registered)
    {
        std::erase(EnabledTexts(), this);
        _registered = false;
    }
}

void LocalizedText::Deserialize(const FieldReader& fields)
{
    // Nothing is refreshed here, and parameters are merged into those already set.
    fields.Read("term", _term);
    for (const auto& [name, value] : fields.Child("parameters").Members())
    {
        if (auto text = value.AsString())
        {
            _parameters[name] = *text;
        }
        else
        {
            fields.Error("parameter '" + name + "' must be text");
        }
    }
}

} // namespace Platform::UI
