#pragma once
// Still targets for the hit-test benchmarks: `count` objects of one circle
// each (on screen), placed by `at(i)` and listed in `list` as the crash
// targets are. Made and ended inside a network role's scope.
#include "engine/core/ObjectRefHolder.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"

#include <functional>
#include <memory>
#include <vector>

struct TargetShapes {
    std::vector<std::unique_ptr<GameObject>> bodies;
    OvxBase list;

    TargetShapes(int count, float radius, const std::function<Vector3(int)>& at)
    {
        for (int i = 0; i < count; ++i) {
            auto body = std::make_unique<GameObject>();
            auto* s = new CollisionShape;
            body->shapes.addChild(s);
            s->local_setup(body.get(), {0.0f, 0.0f, 0.0f}, radius);
            const Vector3 p = at(i);
            body->setPosition(p.x, p.y, p.z);
            s->bOnScreen = true;
            body->registerShapes(list);
            bodies.push_back(std::move(body));
        }
    }
    ~TargetShapes() { list.deleteChildren(); }
    TargetShapes(const TargetShapes&) = delete;
    TargetShapes& operator=(const TargetShapes&) = delete;
};
