#pragma once
// One medal of the medal board. Its own skin (the medal sprite) gives it its
// bounds and hit circle but is never drawn: the player sees its child
// copies, which follow its position and scale. A medal never won is one copy
// that darkens into a silhouette over the first half second; a medal won
// several times is a stack with its count. Under the pointer (or the
// keyboard focus, which moves the pointer) it grows to full size in a
// quarter of a second and then names itself and its award condition at the
// bottom of the screen.
#include "engine/present/Renderable.h"
#include "game/app/menu/MenuNavigable.h"

#include <string>

class MedalIcon : public Renderable, public MenuNavigable {
public:
    static constexpr float HOVER_RATE = 4.0f; // per second
    static constexpr float REST_SCALE = 0.75f;
    static constexpr float Y_FACTOR = 0.8f;   // of the y the board gives
    static constexpr double FADE_TIME = 0.5;  // seconds to the silhouette

    MedalIcon(int medalId, const Vector3& position, int count);

    void tick(double time, double dt) override;
    void render() override;
    // Also hands the icon's world matrix to the copies.
    void update() override;
    void getNavigationPoint(Vector3& out, int i) override;

    // The name and the condition show only at full size.
    bool showsCaption() const { return hover == 1.0; }
    // The count under a stack ("" for 0 or 1).
    std::wstring countText() const;

    bool navigable = false;
    std::wstring name;
    std::wstring hint;
    int medalId;
    double hover = 1.0;
    int count;
};
