#pragma once
// The developer console: a text layer over everything, opened and closed with
// Left Shift and the grave-accent key unless the engine is in release mode.
// It shows every line printed to it (each also goes to the log as "> %s")
// and runs one-line commands that change debug settings of the running
// engine; nothing is saved. The engine ticks and draws it after the screen
// tree; it reads the keys without consuming them.
//
// Its camera shows the viewport pixel for pixel, so the text is laid out in
// viewport pixels whatever the logical screen.
//
// Commands: "debug <n>" (debug displays), "fps <seconds per frame>", "fontcache
// <0|1>", "rel <0|1>" (release mode), "crash" (a fatal report), "crash2" (a
// crash the crash handler reports).
#include "engine/present/Context.h"

#include <string>
#include <vector>

class Console : public Context {
    OVX_DECLARE_CLASS();

public:
    static constexpr int KEY_LSHIFT = 0x2A;
    static constexpr int KEY_GRAVE = 0x29;
    static constexpr int KEY_PAGE_UP = 0xC9;
    static constexpr int KEY_PAGE_DOWN = 0xD1;

    Console();
    ~Console() override;

    // The camera again, for the new viewport.
    void onPresentationChange() override;
    void tickContents(double time, double dt) override;
    void renderContents() override;
    virtual void executeCommand(const std::wstring& command);

    // Formats a line ("%s" takes wide strings), keeps it and logs it. An
    // unscrolled console follows the output.
    void print(const wchar_t* fmt, ...);
    void printLine(const std::wstring& line);

    std::vector<std::wstring> lines; // every line printed, oldest first
    int scrollIndex = -1;            // the newest line shown; -1 while there is none
    std::wstring inputLine;
    bool bOpen = false;
    int maxVisibleLines = 40;

private:
    void setupCamera();
};
