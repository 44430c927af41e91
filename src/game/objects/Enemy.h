#pragma once
// The base of everything the players shoot at. Laid down here with only its
// flight program: init creates the enemy's MoverController on every machine,
// the copy carries the reference, and the controller dies with the enemy.
// Health, damage, kills, attacks, groups and drops come with the enemies'
// own issue on top of this class.
//
// Concrete enemies tick their controller themselves, then take its position
// and, as they choose, its rotation.
#include "game/objects/GameObject.h"

class MoverController;

class Enemy : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // Far outside the play field until its controller places it.
    Enemy();
    // Destroys the controller.
    ~Enemy() override;

    // GameObject's part, then the controller by reference.
    void netReplicate(Packet& packet) override;

    // Remote: every machine runs local_init.
    void init();
    // Creates, registers and owns the controller. Overrides call it first.
    virtual void local_init();

    MoverController* getMoverController() const;
    // The rotation of the controller; 0 without one.
    float getMoverRotation() const;

    // Clears itself when the controller dies any other way.
    ObjectRef moverController{this};
};
