#pragma once
// A chapter scene's timeline as a table: each row fires once, in the tick
// whose clock passes or reaches its time (Scene::firesAt), rows crossed by
// one long tick in table order. Lines go to the speakers or the caption; the
// last rows fade the screen (and the music) and finish the scene; an ACTION
// row hands its number to the scene, which does the rest (sounds, thrust,
// camera).
#include "game/scenes/Scene.h"

#include <cstdint>
#include <span>

struct SceneEvent {
    // FADE_SCREEN: the screen fades to black and the music plays on;
    // FADE_OUT: the screen and the music fade out; CLOSE: the scene is
    // finished.
    enum Kind : uint8_t { FIRST_SAYS, SECOND_SAYS, CAPTION, ACTION, FADE_SCREEN, FADE_OUT, CLOSE };

    double at = 0.0; // scene seconds
    Kind kind = ACTION;
    int id = 0;            // the line's text id, or the scene's action number
    double duration = 0.0; // seconds the line stays
    bool bBubbleLeft = false;
};

// The rows of one scene's numbered lines: line n (from 1) is the text
// firstText + n - 1. Each speaker's bubble opens to the side the scene
// gives it unless a row says otherwise.
struct SceneLines {
    int firstText = 0;
    bool bFirstLeft = false;
    bool bSecondLeft = false;

    constexpr SceneEvent first(double at, int n, double duration) const { return first(at, n, duration, bFirstLeft); }
    constexpr SceneEvent first(double at, int n, double duration, bool bLeft) const
    {
        return {at, SceneEvent::FIRST_SAYS, firstText + n - 1, duration, bLeft};
    }
    constexpr SceneEvent second(double at, int n, double duration) const
    {
        return {at, SceneEvent::SECOND_SAYS, firstText + n - 1, duration, bSecondLeft};
    }
    constexpr SceneEvent caption(double at, int n, double duration) const
    {
        return {at, SceneEvent::CAPTION, firstText + n - 1, duration, false};
    }
};

// A row that hands `action` to the scene.
constexpr SceneEvent sceneAction(double at, int action)
{
    return {at, SceneEvent::ACTION, action, 0.0, false};
}
// A row of the scene's ending: FADE_SCREEN, FADE_OUT or CLOSE.
constexpr SceneEvent sceneEnding(double at, SceneEvent::Kind kind)
{
    return {at, kind, 0, 0.0, false};
}

// Fires the rows the tick from time - dt to time crossed, in table order;
// `action(id)` runs each ACTION row.
template <class Action>
void runSceneEvents(Scene& scene, std::span<const SceneEvent> events, double time, double dt, Action&& action)
{
    for (const SceneEvent& e : events) {
        if (!Scene::firesAt(e.at, time, dt))
            continue;
        switch (e.kind) {
        case SceneEvent::FIRST_SAYS: scene.sayFirst(e.bBubbleLeft, Scene::text(e.id), e.duration); break;
        case SceneEvent::SECOND_SAYS: scene.saySecond(e.bBubbleLeft, Scene::text(e.id), e.duration); break;
        case SceneEvent::CAPTION: scene.showCaption(Scene::text(e.id), e.duration); break;
        case SceneEvent::ACTION: action(e.id); break;
        case SceneEvent::FADE_SCREEN: Scene::fadeScreen(1.0f); break;
        case SceneEvent::FADE_OUT:
            Scene::fadeScreen(1.0f);
            Scene::endMusic();
            break;
        case SceneEvent::CLOSE: scene.bFinished = 1; break;
        }
    }
}

// The same for a table of lines alone.
inline void runSceneLines(Scene& scene, std::span<const SceneEvent> lines, double time, double dt)
{
    runSceneEvents(scene, lines, time, dt, [](int) {});
}
