/*
 * Turns localisation terms into texts, using a map filled from asset fields or from code. The
 * static lookup asks the economy's table first and the engine's localisation second, and echoes
 * the term when no engine is running.
 */
#include "economy/currencies/TermsTable.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy {

std::string TermsTable::Get(std::string_view term) const
{
    // The map's transparent comparison finds a string_view without building a string.
    auto it = _terms.find(term);
    return it == _terms.end() ? std::string(term) : it->second;
}

std::string TermsTable::Translate(std::string_view term)
{
    if (!Platform::Engine::HasCurrent())
    {
        return std::string(term);
    }
    auto& engine = Platform::Engine::Current();
    // A table asset of the economy's (tests add one) comes first; the game's texts live in the
    // localisation tables.
    if (engine.GetResources().Exists(kEconomyTermsAsset))
    {
        // Has is asked first because Get echoes an unknown term, which would end the search before
        // the localisation tables.
        if (const auto* table = engine.GetResources().Load<TermsTable>(kEconomyTermsAsset);
            table != nullptr && table->Has(term))
        {
            return table->Get(term);
        }
    }
    return engine.GetLocalisation().Translate(term);
}

void TermsTable::Deserialize(const Platform::FieldReader& fields)
{
    const Platform::FieldReader terms = fields.Child("_terms");
    if (!terms.IsValid())
    {
        return;
    }
    if (!terms.IsObject())
    {
        terms.Error("the terms should be an object of term -> text");
        return;
    }
    // Entries are merged: a repeated term takes the later text, and one bad entry does not stop
    // the rest.
    for (const auto& [term, text] : terms.Members())
    {
        std::optional<std::string> value = text.AsString();
        if (!value)
        {
            text.Error("a term's text should be a string");
            continue;
        }
        _terms[term] = std::move(*value);
    }
}

} // namespace Economy
