#pragma once
// Term lookup for shown texts: the current language's table gives a term's text; a term that no table
// holds is shown as it stands, so texts written directly in English need no table. Main thread only.

#include <map>
#include <string>
#include <string_view>

class Localization {
public:
    static Localization& Instance();

    // Language: a code such as "en".
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

    // Lookup
    std::string Translate(std::string_view term) const;

    // Tables
    // Reads {"en": {"term": "text", ...}, "de": {...}} and merges it into the tables. Malformed text is
    // logged and changes nothing; entries that are not texts are skipped.
    bool LoadTables(std::string_view jsonText, std::string_view origin);
    void SetTerm(std::string_view language, std::string_view term, std::string_view text);

    // Back to "en" with no tables (tests).
    void Reset();

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    std::string language_ = "en";
    std::map<std::string, Table, std::less<>> tables_;
};
