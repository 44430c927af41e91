#pragma once
// A comic speech bubble ("gui-game-speechBubble", a nine-patch frame it owns)
// that sizes itself to its text, at least 40 x 40 units, and ends when its
// time is up: the given duration, or 2.5 s and 0.1 s per character past 25.
// The text is never mirrored with the bubble.
#include "engine/present/Renderable.h"

#include <cstdint>
#include <memory>
#include <string>

class FontQuad;
class TextLine;

class SpeechBubble : public Renderable {
public:
    // `mirror` non-zero puts the tail on the other side; the second speaker
    // has the other frames and text colour.
    SpeechBubble(int mirror, bool bSecondSpeaker);
    ~SpeechBubble() override;

    // An empty text ends the bubble at its next tick and changes nothing
    // else. `wrapWidth` 0 or less: a third of the screen width.
    void setText(const std::wstring& text, float wrapWidth, double duration);

    void tick(double time, double dt) override;
    void render() override;

    bool bDeleteWhenDone = true;
    int mirror = 0;
    int frame = 0;          // of "gui-game-speechBubble": the tail's side, + 2 for the second speaker
    float wrapWidth = 0.0f; // the width the last text was laid out in
    FontQuad* font = nullptr; // "fontSmall", not owned
    std::unique_ptr<TextLine> layout;
    uint32_t textColour = 0xFFFFBC00;
    double timeLeft = 0.0; // seconds
};
