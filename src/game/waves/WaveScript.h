#pragma once
// The steps of a wave script. A script runs on every machine inside the
// createWave call, so each machine builds the same objects in the same order
// and every object takes the same network id everywhere; the remote calls
// made here run locally and nothing is sent. Hence the rules these helpers
// keep: each call makes exactly one object at once (a placeAt makes a point
// leg, which takes an id too), in source order, and draws from NetRandom
// only what the object's own set-up draws.
//
// The spawn sequence of an object: made, registered (the next id), set up
// (Enemy::init or the set-up given), netPostReplicateAll, netPostSpawnAll,
// then linked into its container. A leg is made the same way and linked
// later by queue(); configuration after the posts (knots, the target) is
// called on the object as the script's own steps.
//
//   WaveScript s;
//   auto* anchor = s.spawnEnemy<AnchorEnemy>();
//   s.setLoop(*anchor, loop::FOREVER);
//   auto* loop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(0.0625f, true); });
//   loop->addKnot({100, -10, 0}, {0, 75, 0});
//   s.queue(*anchor, *loop);
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "game/objects/GameControllerFace.h"

#include <cstdint>
#include <string>

class Enemy;
class GameController;
class Mover;

class WaveScript {
public:
    // This machine's game controller (a script without one is a program
    // fault).
    WaveScript();

    // The play field's half width and height as getPlayfieldBounds gives them
    // now (400 and 240 at scale 1; the wave's own scale once it started).
    float halfWidth() const { return bounds.right; }
    float halfHeight() const { return bounds.top; }

    // The containers: enemies, groups and anchors; paths; placed pick-ups.
    OvxBase* enemyLayer() const { return layer(GameControllerFace::LAYER_PLAY); }
    OvxBase* pathLayer() const { return layer(GameControllerFace::LAYER_WAVE); }
    OvxBase* pickupLayer() const { return layer(GameControllerFace::LAYER_WORLD); }

    // An enemy set up by Enemy::init, in the enemy layer.
    template <class T>
    T* spawnEnemy()
    {
        return spawnInto<T>(enemyLayer(), [](T& e) { e.init(); });
    }
    // An enemy set up by `setUp` (its construct call) in place of init.
    template <class T, class SetUp>
    T* spawnEnemy(SetUp&& setUp)
    {
        return spawnInto<T>(enemyLayer(), setUp);
    }
    // Any object, set up by `setUp`, linked into `container`.
    template <class T, class SetUp>
    T* spawnInto(OvxBase* container, SetUp&& setUp)
    {
        T* object = make<T>(setUp);
        attach(container, object);
        return object;
    }
    // Made, registered, set up and posted, linked nowhere yet: a leg before
    // queue(), a group's member before the group's own member call.
    template <class T, class SetUp>
    T* make(SetUp&& setUp)
    {
        T* object = new T;
        registerNew(object);
        setUp(*object);
        post(object);
        return object;
    }
    template <class T>
    T* make()
    {
        return make<T>([](T&) {});
    }

    // The enemy's program starts on (x, y) in `frame`'s frame (the world
    // when null), at `angle`; the point leg it makes takes the next id.
    void placeAt(Enemy& enemy, float x, float y, float angle, Enemy* frame = nullptr);
    // The leg joins the end of the enemy's program.
    void queue(Enemy& enemy, Mover& leg);
    // The last leg: the enemy leaves the game without a kill. The removal is
    // registered and queued only: it has no state to post.
    void queueRemoval(Enemy& enemy);
    void setLoop(Enemy& enemy, int loop);
    void setRotationMode(Enemy& enemy, int mode);
    // The ship's speech bubble (a local game of one player only), its
    // duration chosen by the bubble.
    void speech(int textId);

    GameController& controller;

private:
    OvxBase* layer(int which) const;
    static void registerNew(OvxBase* object);
    static void post(OvxBase* object);
    static void attach(OvxBase* container, OvxBase* object);

    PlayfieldRect bounds;
};
