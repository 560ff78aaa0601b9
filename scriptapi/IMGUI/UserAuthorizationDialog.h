#pragma once
// OrmelEngine.UserAuthorizationDialog: the behaviour the engine puts on its game object while a
// request to use the web camera, the microphone or both is pending. It draws a small window with
// the immediate-mode GUI, in a skin of its own built from the built-in textures (so it looks the
// same whatever skin the game uses), and answers the request through
// Application.ReplyToUserAuthorizationRequest when one of its three buttons is pressed. A screen
// too small for the window denies the request at once.
//
// The skin is built once, at the first GUI pass, and destroyed with the dialog (building one per
// pass would leave a skin object behind at every event). With no request pending the window
// shows neither text nor buttons and closes every group it opened.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/IMGUI/GUISkin.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
struct UserAuthorizationDialog : BrevixBehaviour
{
    static constexpr int32_t width = 385;
    static constexpr int32_t height = 155;

    Rect windowRect;
    Texture* warningIcon;
    // Made at the first GUI pass, destroyed in OnDestroy.
    GUISkin* m_Skin;
    GUI::WindowFunction* m_WindowFunction;

    void ctor();
    void Start();
    void OnGUI();
    void OnDestroy();
    void DoUserAuthorizationDialog(int32_t windowID);
    // The dialog's own skin: box, button, label and window styles over the built-in textures;
    // a background of another type than Texture2D raises InvalidCastException.
    static GUISkin* MakeSkin();
    BREVIX_CLASS(UserAuthorizationDialog)
};
} // namespace OrmelEngine
