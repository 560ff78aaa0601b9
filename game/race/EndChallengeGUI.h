#pragma once
// The result panel of a one-against-one challenge, made of 3D text meshes and sprites and left
// through the framework's touch button. When `GM.EndScore` comes it pops its table and names in,
// writes the player's race time, counts the coin balance up from what it was when the race began
// and the race's diamonds up from 0 (about one fixed step a count, each ending on its exact
// value), shows the position badge and slides the continue button in; a tap on it slides the
// button out and opens the main UI half a second later. No game code sets it up: a scene that
// uses it calls `Setup`.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Particles/ParticleSystem.h"

namespace Game
{
struct EndChallengeGUI : OrmelEngine::BrevixBehaviour
{
    static constexpr float kCoinsWait = 1.75f;
    static constexpr float kDiamondsWait = 2.25f;
    static constexpr float kLeaveDelay = 0.5f;
    // The continue button stands this far right of where it slides in from, in local units.
    static constexpr float kButtonSlide = 9.0f;

    // Scene.
    OrmelEngine::GameObject* table;
    OrmelEngine::TextMesh* nameUser;
    OrmelEngine::TextMesh* nameAdv;
    brevix::Array<OrmelEngine::TextMesh*>* timeAdv;
    // Each element shows the same text.
    brevix::Array<OrmelEngine::TextMesh*>* timeuser;
    brevix::Array<OrmelEngine::TextMesh*>* coins;
    brevix::Array<OrmelEngine::TextMesh*>* diamonds;
    BasicButton* buttonContinue;
    OrmelEngine::SpriteRenderer* badge;
    OrmelEngine::Sprite* winnerBadge;
    OrmelEngine::SpriteRenderer* position;
    // The panel always shows the one at 1.
    brevix::Array<OrmelEngine::Sprite*>* numbers;
    OrmelEngine::ParticleSystem* particles;
    OrmelEngine::Renderer* simpleCoin;
    // The coins earned since the race began, set by the coin count.
    int32_t money;

    void Setup();
    void OnDestroy();
    void OnEndScore();
    brevix::Enumerator CountCoins();
    brevix::Enumerator CountDiamonds();
    // The continue button's click: slides it out and leaves.
    void OnContinue();
    void LoadIterface();
    BREVIX_CLASS(EndChallengeGUI)
};
} // namespace Game
