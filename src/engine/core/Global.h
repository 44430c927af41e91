#pragma once
// The application object as the program entry sees it. The game derives the
// real one (game/app/GlobalGame.h); the entry creates it right after the
// engine and deletes it before the engine (its destructor saves the user
// data).
#include <string>

class OvxBase;

class Global {
public:
    virtual ~Global() = default;
    // Once, after construction: numbers the runtime classes, opens the
    // archive and pushes the first screen.
    virtual void initPreLoader() = 0;
    // The root of the screen tree that every frame runs over.
    virtual OvxBase* getRoot() = 0;
    // Read after every frame: true closes the program.
    virtual bool isQuitRequested() const = 0;
    // A web page or document to open once the program has closed ("" none).
    std::wstring exitURL;
};

// Set while the application object exists.
extern Global* global;
// Creates the game's application object.
using GlobalFactory = Global* (*)();
