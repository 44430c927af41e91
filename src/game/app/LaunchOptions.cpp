/*
 * Reads the recording and replay options from the program's arguments.
 */
#include "game/app/LaunchOptions.h"

LaunchOptions LaunchOptions::parse(const std::vector<std::wstring>& arguments, const std::wstring& defaultFile)
{
    LaunchOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::wstring* target = arguments[i] == L"--record"   ? &options.recordFile
                               : arguments[i] == L"--replay" ? &options.replayFile
                                                             : nullptr;
        if (!target)
            continue;
        // The next argument is taken as the file only when it exists, is non-empty and does not
        // start with "--". So "--record --replay x" records to defaultFile and replays x. A
        // repeated option keeps its last value.
        const bool bFileFollows = i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                                  arguments[i + 1].compare(0, 2, L"--") != 0;
        *target = bFileFollows ? arguments[++i] : defaultFile;
    }
    return options;
}
