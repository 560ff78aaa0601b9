#pragma once
// What the player sees and hears in front of the race while something happens to the player's
// kart: overlays that answer one overlay number of GM.ActivatePowerUpEffect and
// GM.DeactivatePowerUpEffect (particles, sounds, the ice sheet), and the screen crack, which
// throws rocks at the screen while the kart drives over rocky ground and leaves cracks where
// they hit. Nothing here draws yet: the overlays keep their particle systems, sources,
// materials and tweens, which the engine's components hold.
#include <cstdint>

#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
// Plays its particle system (and its audio source, if asked) while its number is on.
struct PowerUpEffectGUI : OrmelEngine::BrevixBehaviour
{
    int32_t effectIndex;
    bool playSound;

    void Awake();
    void OnDestroy();
    void ActivateEffect(int32_t effect);
    void DeactivateEffect(int32_t effect);
    BREVIX_CLASS(PowerUpEffectGUI)
};

// Plays its sources 0.05 s apart (with up to 0.01 s of jitter each) when its number comes on;
// they run out by themselves.
struct PowerUpEffectGUIAudios : OrmelEngine::BrevixBehaviour
{
    int32_t effectIndex;
    brevix::Array<OrmelEngine::AudioSource*>* audios;

    void Awake();
    void OnDestroy();
    void ActivateEffect(int32_t effect);
    BREVIX_CLASS(PowerUpEffectGUIAudios)
};

// The ice: particles, a sound, and a sheet in front of the camera that fades in to half
// opacity; when the effect ends the sheet fades out after a second and is then switched off,
// unless the effect comes back within that second.
struct PowerUpEffecIce : OrmelEngine::BrevixBehaviour
{
    int32_t effectIndex;
    OrmelEngine::GameObject* iceBack;

    void Awake();
    void OnDestroy();
    void ActivateEffect(int32_t effect);
    void DeactivateEffect(int32_t effect);
    // The fade-out's end.
    void EndComplete();
    BREVIX_CLASS(PowerUpEffecIce)
};

struct ScreenCrack : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* gameCam;
    OrmelEngine::Camera* guiCam;
    // Copied per hit; inactive in the scene.
    OrmelEngine::GameObject* crack;
    OrmelEngine::GameObject* rock;
    OrmelEngine::AudioSource* audioCrack;
    OrmelEngine::Transform* mainCar;
    // The screen's corners at depth 100 in the GUI camera.
    OrmelEngine::Vector3 min;
    OrmelEngine::Vector3 max;

    // Listens to the player's kart's rocky ground; without a player's kart it does nothing.
    void Start();
    // Rocks start within 2 s and then come every 1 to 3 s; false stops the ones to come.
    void OnRocks(bool start);
    void CreateRock();
    BREVIX_CLASS(ScreenCrack)
};

// The completions of one rock's flight and of its crack's fade, bound to their objects.
struct ScreenCrackHit : brevix::Object
{
    ScreenCrack* owner;
    OrmelEngine::GameObject* rockObject;
    OrmelEngine::GameObject* crackObject;

    // The rock has hit: a crack at its place for 3 s, faded out over 0.1 s, a camera shake and a
    // sound.
    void OnRockArrived();
    void OnCrackFaded();
    BREVIX_CLASS(ScreenCrackHit)
};
} // namespace Game
