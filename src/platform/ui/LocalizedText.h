#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <string>

namespace Platform::UI {

/// Shows one localisation term, with named parameters ("{VALUE}"), on the label of the same
/// object; the text follows the term, the parameters and the current language. Fields: "term",
/// "parameters" (an object of name to text).
class LocalizedText final : public Component
{
public:
    /// Turns a term into its text in the current language; without one the term's key shows.
    using Translator = std::function<std::string(const std::string& term)>;

    const std::string& Term() const { return _term; }

    void SetTerm(std::string term);

    const std::map<std::string, std::string, std::less<>>& Parameters() const { return _parameters; }

    /// Sets one parameter and refreshes the text.
    void SetParameter(const std::string& name, std::string value);

    /// The text shown now.
    std::string Translation() const;

    /// Writes the translation into the label again (after a change of language).
    void Refresh();

    /// Installs the game's translator for every localised text (null: the term's key) and
    /// refreshes none; `NotifyLanguageChanged` refreshes them all.
    static void SetTranslator(Translator translator);
    static void NotifyLanguageChanged();

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _term;
    std::map<std::string, std::string, std::less<>> _parameters;
    bool _registered = false;
};

/// Replaces "{NAME}" by the named value; unknown names stay as written.
std::string
SubstituteParameters(const std::string& text, const std::map<std::string, std::string, std::less<>>& values);

} // namespace Platform::UI
