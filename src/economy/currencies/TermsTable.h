#pragma once

#include "platform/scene/DataAsset.h"

#include <map>
#include <string>
#include <string_view>

namespace Economy {

/// A table of texts by localisation term. Field: "_terms" (an object of term -> text). The
/// game's texts are in the localisation tables; a table asset named "EconomyTerms" (or a
/// feature's own) is read first when there is one.
class TermsTable : public Platform::DataAsset
{
public:
    static constexpr std::string_view kEconomyTermsAsset = "EconomyTerms";

    /// The text of a term; the term itself when the table has none.
    std::string Get(std::string_view term) const;

    bool Has(std::string_view term) const { return _terms.find(term) != _terms.end(); }

    /// The text of a term: from the economy's table asset when it has it, else from the current
    /// language; the term itself when neither has it, so a screen shows something readable.
    static std::string Translate(std::string_view term);

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For tables made in code (tests).
    void Set(std::string term, std::string text) { _terms[std::move(term)] = std::move(text); }

private:
    std::map<std::string, std::string, std::less<>> _terms;
};

} // namespace Economy
