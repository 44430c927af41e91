#pragma once
// A scrolling log of word-wrapped lines (chat, network events) that keeps its
// last maxLines lines and, with a fade duration, fades out a second before
// that long has passed since the last message. Lines from other machines
// reach it: they are shown and logged as text, never as a format.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>
#include <deque>
#include <string>

class FontQuad;

class MessageViewer : public OvxBase {
public:
    MessageViewer();

    void addMessage(const std::wstring& text);
    void tick(double time, double dt) override;
    void render() override;

    int width;
    int maxLines = 9;
    Vector3 position;
    float lineStep;          // added to y for each following line
    uint32_t colour = 0xFFFFFFFF;
    int textFlags = 4;       // centred
    double fadeDuration = 0.0; // seconds; 0 never fades
    bool bAnchorBottom = false; // the newest line at the position
    bool bDimOlder = false;
    bool bHidden = false;
    FontQuad* font = nullptr; // not owned
    std::deque<std::wstring> lines; // oldest first
    double lastMessageTime = 0.0;
    float alpha = 1.0f;
};
