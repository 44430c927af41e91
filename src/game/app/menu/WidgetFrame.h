#pragma once
// The framed widgets' skin: a nine-patch of "gui-game-button" (the first
// skin, or the third when alternate) with borders of 25 and 20 pixels, or a
// bare frame of the same size while the sheet is not registered.
class Skin;

Skin* makeWidgetFrame(bool bAlternate, float width, float height);
// Resizes what makeWidgetFrame made.
void resizeWidgetFrame(Skin* frame, float width, float height);
