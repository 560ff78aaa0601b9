#pragma once
// The race HUD's steering wheel. A finger put down on the wheel's disc (0.2 of the screen's
// width around its centre) and dragged turns the wheel after it; every frame of the drag the
// direction from the wheel's centre to the finger goes to the race core through
// GM.SetWheelRotation, and GM.TouchWheel tells when the wheel is held. The finger tracked is the
// one that came down while none was, wherever it came down: one that came down off the disc
// never presses the wheel, and no other finger is taken until it lifts. Before the race starts a
// press is reported but the wheel neither turns nor sends a direction. For inverted controls the
// wheel, the power-up buttons and the listed HUD objects flip to the other side of the screen.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/ui/MaskableGraphic.h"

namespace Game
{
struct WheelRound : OrmelEngine::BrevixBehaviour
{
    // The disc's radius as a share of the screen's width.
    static constexpr float kDiscShare = 0.2f;
    // The highlight's and the wheel's rates toward their targets, a second.
    static constexpr float kHighlightRate = 5.0f;
    static constexpr float kTurnRate = 10.0f;
    // Added to the direction's angle, degrees.
    static constexpr float kAngleOffset = 18.0f;
    // The keyboard's arrows and a controller's stick ("Horizontal", "Vertical") hold the wheel
    // as a finger would: held while either is pushed past the dead zone, turned from the kart's
    // heading by the horizontal push times kKeyTurnDegrees every frame, let go when both are
    // released. A finger put on the disc takes over.
    static constexpr float kAxisDeadZone = 0.1f;
    static constexpr float kKeyTurnDegrees = 60.0f;

    // Scene: the HUD camera, the highlight, the mirrored roots and the further mirrored objects.
    OrmelEngine::Camera* cam;
    OrmelEngine::UI::RawImage* shadow;
    OrmelEngine::Transform* powerUpsAnchor;
    OrmelEngine::Transform* wheelAnchor;
    brevix::Array<OrmelEngine::Transform*>* invertObjs;

    // The wheel's centre in screen pixels, z its depth from the camera.
    OrmelEngine::Vector3 screenPos;
    bool pressing;
    // Degrees.
    float angle;
    float target;
    float maxDist;
    OrmelEngine::Vector3 oPos;
    OrmelEngine::Vector3 oPosI;
    bool gameStarted;
    // -1: no finger tracked.
    int32_t fingerId;
    // Held by the keys or the stick rather than a finger.
    bool keySteering;
    // The screen the disc was placed on: a resized window moves and scales the wheel.
    int32_t placedWidth;
    int32_t placedHeight;

    void ctor();
    void Awake();
    void OnDestroy();
    void Update();
    void Config();
    void SetWheelRotation(OrmelEngine::Vector3 v);
    void OnInvertControls(bool inverted);
    void EndPress();
    void EndRace();
    void OnPause();
    void OnContinue();
    void OnEnableControl(bool enabled);
    void OnStartRace();
    BREVIX_CLASS(WheelRound)

private:
    // The press test at the pointer.
    void TryPress(OrmelEngine::Vector3 pos);
    // The keys' or the stick's hold of the wheel this frame; true while they hold it.
    bool SteerByAxes();
    // The disc's place and size on the screen as it is now.
    void PlaceDisc();
};
} // namespace Game
