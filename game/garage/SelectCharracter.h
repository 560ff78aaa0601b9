#pragma once
// The hub's character carousel: its root's direct children are the entries, one character each
// (named a prefix, "_" and the character key), laid out along the root's forward axis and
// shown one at a time. A horizontal swipe in the hub's character module moves it one entry (to
// the right the previous one, to the left the next, nothing past an end); a character not owned
// shows its lock, the buy button and the price held in the name of its "Price-<price>" child. A
// move holds input for 0.55 s. A press on "btnBuy" opens the purchase pop-up; when that is the
// hub's character pop-up reading its offer from a grid over the carousel's entries, the shown
// entry is made its offer first (a grid without it keeps the pop-up shut). When the pop-up has
// closed the shown entry is shown again, so a bought character loses its lock and price.
#include <cstdint>

#include "game/frontend/CameraNavigation.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
struct SelectCharracter : OrmelEngine::BrevixBehaviour
{
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kInputPause = 0.55f;
    static constexpr float kRayLength = 50.0f;

    CameraNavigation* CameraNav;
    // The icon of each entry by position (16 slots until the scene fills them).
    brevix::Array<OrmelEngine::Texture2D*>* RendererCharacters;
    OrmelEngine::Renderer* CharIcon;
    OrmelEngine::Camera* RayCamera;
    OrmelEngine::GameObject* ArrowLeft;
    OrmelEngine::GameObject* ArrowRight;
    OrmelEngine::GameObject* BuyButton;
    OrmelEngine::GameObject* BuyPopUp;
    OrmelEngine::Transform* ModulePosition;
    OrmelEngine::TextMesh* CharracterName;
    OrmelEngine::TextMesh* CharracterPrice;
    float DivisorSpace;
    // The entry shown; the scene's value is where the carousel starts.
    int32_t SlideLimit;
    OrmelEngine::Vector3 CurrentMousePos;
    bool CharracterSlide;
    OrmelEngine::GameObject* LockSpell;
    static OrmelEngine::GameObject* MyCharracter;
    // Not stored: the purchase pop-up was open at the last frame.
    bool offerOpen;

    void ctor();
    void Start();
    void Update();
    void OnEnable();
    void OnDisable();
    // One entry on: the next for a positive offset, the previous otherwise.
    void MoveMePlease(float offset);
    void EnableAgain();
    // Whether the shown entry's character is owned; MyCharracter must be set.
    static bool IsUnlocked();
    BREVIX_CLASS(SelectCharracter)
};
} // namespace Game
