#pragma once
// What the command line asks of a run beyond the menus:
//
//   --record [FILE]   the local machine's client records every payload it
//                     takes into FILE (a network recording);
//   --replay [FILE]   once loaded, the program plays FILE back instead of
//                     showing the title screens, then returns to the menu.
//
// Without FILE (the next argument missing or itself an option) both use the
// recording path in the user data folder. Other arguments are ignored.
#include <string>
#include <vector>

struct LaunchOptions {
    std::wstring recordFile; // empty: no recording
    std::wstring replayFile; // empty: the menus as usual

    static LaunchOptions parse(const std::vector<std::wstring>& arguments, const std::wstring& defaultFile);
};
