#pragma once
// The hub's version check: when the hub starts it asks the game server for the published
// version; a version other than this build's opens a pop-up, once per build, with a button to
// the game's page in the platform's store and one that closes it.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct GameObject;
}

namespace Game
{
struct BasicButton;

struct VersionUpdate : OrmelEngine::BrevixBehaviour
{
    // The check set up last (the hub's).
    static VersionUpdate* instance;
    // The panel, which scales in and out, and the backdrop whose colour fades.
    OrmelEngine::GameObject* center;
    OrmelEngine::GameObject* bg;
    BasicButton* btnClose;
    BasicButton* btnGetNewVersion;
    // This build's version, set on the pop-up in the scene.
    float currentVersion;
    // The panel's shown scale, fitted to the screen by Setup.
    OrmelEngine::Vector3 scale;

    // The width factor of the panel on a screen of w × h pixels: (h / w) / 0.6666667 when
    // landscape, 0.75 / (w / h) otherwise (1 on 3:2, 1.125 on 4:3).
    static float WidthFactor(float w, float h);

    // Fits the panel, asks for the version and wires the buttons: the store button opens
    // Web.storePageAddress (only an https address) and leaves the pop-up open; the close
    // button hides it.
    void Setup();
    // Shown: the panel springs from nothing to its scale while the backdrop darkens.
    void OnEnable();
    // Shrinks and fades, then Die deactivates the pop-up 0.25 s later.
    void Hide();
    void Die();
    void OpenStorePage();
    // A version other than this build's, while "AppVersion" is not this build's yet, opens
    // the pop-up and saves this build's version under "AppVersion". A reply without
    // "version", or one that is no JSON at all, reads as version 0.
    void VersionSuccess(brevix::String* reply);
    // Logs "You can't request version: " + error; the player sees nothing, no retry.
    void VersionFail(brevix::String* error);
    BREVIX_CLASS(VersionUpdate)
};
} // namespace Game
