/*
 * Keeps one term table per language and looks terms up in the table of the current language only,
 * with no fallback to another language. LoadTables and SetTerm both write into the same tables, so
 * a later text replaces an earlier one for the same term.
 */
#include "platform/services/Localization.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

void Localization::SetLanguage(std::string_view code) { language_ = std::string(code); }

std::string Localization::Translate(std::string_view term) const {
    auto table = tables_.find(language_);
    if (table != tables_.end()) {
        auto entry = table->second.find(term);
        if (entry != table->second.end()) return entry->second;
    }
    return std::string(term);
}

bool Localization::LoadTables(std::string_view jsonText, std::string_view origin) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches before any table is touched.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("localization tables " + std::string(origin) + " are not a JSON object; not loaded");
        return false;
    }
    for (const auto& [language, terms] : root.items()) {
        if (!terms.is_object()) {
            Log::Warning("localization tables " + std::string(origin) + ": \"" + language + "\" is not a table");
            continue;
        }
        // Creates the table on first use and otherwise adds to it, so terms that the new text does
        // not mention keep their old value.
        Table& table = tables_[language];
        for (const auto& [term, text] : terms.items()) {
            if (text.is_string()) table[term] = text.get<std::string>();
        }
    }
    return true;
}

void Localization::SetTerm(std::string_view language, std::string_view term, std::string_view text) {
    tables_[std::string(language)][std::string(term)] = std::string(text);
}

void Localization::Reset() {
    language_ = "en";
    tables_.clear();
}
