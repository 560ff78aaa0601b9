#pragma once
// Drives the touch table once a frame from a scene, and locks it for a moment after a screen
// change so that the touch that changed the screen does not also press what the new one shows.
// The one that woke last is in use; it tells the table which layers and camera to ray from.
#include "game/framework/Mouse.h"
#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct MouseUpdate : OrmelEngine::BrevixBehaviour
{
    static constexpr float kUnlockTime = 0.35f;

    OrmelEngine::LayerMask useLayers;
    OrmelEngine::Camera* cam;
    // How long Lock holds the table.
    float UnlockTime;
    // Locked: the table keeps its last frame.
    bool Block;
    static MouseUpdate* MM;

    void ctor();
    void Awake();
    void Update();
    // Locks the table for MM's UnlockTime; a second Lock while locked does not extend it.
    // Without a live MouseUpdate there is nothing to lock.
    static void Lock();
    static void Unlock();
    BREVIX_CLASS(MouseUpdate)
};
} // namespace Game
