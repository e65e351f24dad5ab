#pragma once
// Logging at info, warning and error. Lines go to stderr (info only when verbose) and errors are kept so the
// run report and tests can list them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // A reference that the scene must supply is missing where it is used: one error per object and field,
    // "<owner name>: <field> is not set", however often the use comes round.
    static void MissingReference(const Object& owner, std::string_view ownerName, std::string_view field);

    // Info lines are printed only when verbose; warnings and errors always.
    static void SetVerbose(bool verbose);
    // Silences printing entirely (tests that provoke errors on purpose); lines are still kept.
    static void SetQuiet(bool quiet);

    // Error lines since the last ClearKept(), oldest first.
    static std::vector<std::string> ErrorLines();
    // Warnings and errors since the last ClearKept(), with a level prefix ("warning: ", "error: ").
    static std::vector<std::string> KeptLines();
    static void ClearKept();

private:
    static void Write(Level level, std::string_view text);
};
