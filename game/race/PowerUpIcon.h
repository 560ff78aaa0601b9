#pragma once
// The touchable icon of the power-up the player's kart holds. A race scene has two, one on
// each side of the screen: the one on the side of the player's last touch takes a new
// power-up, pops up with a sound once the launcher is usable, and fires it when it is touched;
// the other hides.
#include <cstdint>

#include "game/framework/BasicButton.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PowerUpIcon : OrmelEngine::BrevixBehaviour
{
    // The icon's touch button (scene).
    BasicButton* button;
    // The icon's size when shown.
    OrmelEngine::Vector3 oScale;
    // Played when a power-up is received, and when the icon shows up.
    OrmelEngine::AudioClip* gotPU;
    OrmelEngine::AudioClip* randomDone;
    // The left-hand icon.
    bool left;

    void ctor();
    void Awake();
    void Start();
    void OnDestroy();
    // The player's kart got power-up number `index`; a negative number only hides the icon.
    // An inactive icon does nothing.
    void SetPowerUpIcon(int32_t index);
    // Shows the power-up's image once the launcher may be fired.
    brevix::Enumerator Anim(int32_t index);
    // Fires the player's power-up and shrinks the icon away.
    void Disappear();
    // Hidden and untouchable.
    void OutAnimationComplete();
    // A press announces itself to the race; a release, and a return to Normal, fire.
    void ButtonStateChange(ButtonClickStates state);
    BREVIX_CLASS(PowerUpIcon)

private:
    void Hide();
};
} // namespace Game
