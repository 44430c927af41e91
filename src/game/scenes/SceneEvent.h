#pragma once
// A chapter scene's timeline as a table: each row fires once, in the tick
// whose clock passes or reaches its time (Scene::firesAt), rows crossed by
// one long tick in table order. Lines go to the speakers or the caption; an
// ACTION row hands its number to the scene, which does the rest (sounds,
// thrust, camera, fade, close).
#include "game/scenes/Scene.h"

#include <cstdint>
#include <span>

struct SceneEvent {
    enum Kind : uint8_t { FIRST_SAYS, SECOND_SAYS, CAPTION, ACTION };

    double at = 0.0; // scene seconds
    Kind kind = ACTION;
    int id = 0;            // the line's text id, or the scene's action number
    double duration = 0.0; // seconds the line stays
    bool bBubbleLeft = false;
};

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
        }
    }
}
