#pragma once
// The root of game objects, components and spaces: a name, a tick flag and the lifecycle operations.
//
// Lifecycle of a component: Construct when attached (GameObject::AddComp); BeginPlay once, in the next
// frame's BeginPlay pass; then Tick(dt) and LateTick every frame while ticking; Destroy when removed at
// the end of a frame. EditorTick is for editor code of the game module; the runtime loop never calls it.
#include <string>

namespace Orvax {

class Base {
public:
    Base() = default;
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    // Virtual so that anything handed out as Base* (the factory's creators) can be deleted through it.
    virtual ~Base() = default;

    virtual void Construct() {}
    virtual void BeginPlay() {}
    /// dt: the dilated frame time in seconds.
    virtual void Tick(float dt) { (void)dt; }
    virtual void LateTick() {}
    virtual void EditorTick() {}
    virtual void Destroy() {}

    /// Null counts as an empty name.
    void SetName(const char* name) { mName = name != nullptr ? name : ""; }
    const char* GetName() const { return mName.c_str(); }

    bool IsTicking() const { return mTickActive; }
    bool GetTickActive() const { return mTickActive; }
    void SetTickActive(bool on) { mTickActive = on; }

private:
    std::string mName = "No Name";
    bool mSpare : 1 = false;  // Kept for the exported interface; nothing reads it. Copied with the object.
    bool mTickActive : 1 = true;
};

}  // namespace Orvax
