#pragma once
// The engine's single view of the display: size, density, full-screen flag, orientation
// and the orientations the interface may rotate to, cursor state, sleep timeout, and a
// pending resolution request applied once a frame near the end of the player loop. The
// base class gives neutral answers; the platform's subclass answers from the shell.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

struct Resolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// Orientation numbers; in a set of allowed orientations, bit (orientation - 1).
enum ScreenOrientation
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeLeft = 3,
    kLandscapeRight = 4,
    kAutoRotation = 5
};

// Makes the engine texture that stands for the shell's off-screen colour surface (a texture
// without data of its own, one mip, of the size the shell gives it). Textures live above the
// screen manager: the graphics register their maker with SetLowerResBlitTextureMaker when their
// library is in the program.
class ILowerResBlitTextureMaker
{
public:
    virtual ~ILowerResBlitTextureMaker() = default;
    // A new texture with its run-time instance identifier, reset and after-loaded; null when
    // there is no memory.
    virtual Object* MakeLowerResBlitTexture() = 0;
};
void SetLowerResBlitTextureMaker(ILowerResBlitTextureMaker* maker);

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;

    // Becomes the pending request; a later request before it is applied replaces it.
    virtual void RequestResolution(int width, int height, int fullScreen, int refreshRate);
    // A pending size, else a pending full-screen change; true when one was handled.
    virtual bool ApplyPendingResolutionChange();
    virtual bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const { return {GetWidth(), GetHeight(), 0}; }
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual bool GetAllowFullscreenSwitch() const { return true; }
    virtual void SetAllowFullscreenSwitch(bool) {}
    virtual int GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int) {}
    virtual bool GetCursorVisibleInWindow() const { return true; }
    virtual void SetCursorVisibleInWindow(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool GetIsFullscreen() const { return m_IsFullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual int GetDisplayIndex() const { return 0; }
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Rounded to the nearest whole pixel.
    virtual void SetScreenSize(float width, float height);
    // Sets or clears the bit, then lets the interface re-evaluate its orientation.
    virtual void EnableOrientation(int orientationBit, bool enable);

    // Switches only when the state really changes, keeping the size.
    void SetFullscreenImmediate(bool fullScreen);
    // Refusing the lock also releases it.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int GetAllowedOrientations() const { return m_AllowedOrientations; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The "defaultScreenOrientation" index: 0, 1, 2, 3 request 1, 2, 4, 3; others nothing.
    void RequestOrientationFromSettingIndex(int index);

    // The pending request; -1 where nothing is pending.
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedFullscreen() const { return m_RequestedFullscreen; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

    // The lower-resolution blit texture, made on first use with hide flags 13; the object
    // registry owns it and the screen manager never destroys it. Null without a maker, or
    // once something else destroyed it and no new one could be made.
    Object* GetLowerResBlitTexture();
    // The texture when it was made and still exists; never makes one.
    Object* FindLowerResBlitTexture() const { return PPtrToObject(m_LowerResBlitTexture); }

    // Where the interface is asked to re-evaluate its orientation; null: nobody listens.
    typedef void (*AttemptRotationFunction)();
    static void SetAttemptRotationFunction(AttemptRotationFunction function);

protected:
    int32_t m_RequestedWidth = -1;
    int32_t m_RequestedHeight = -1;
    int32_t m_RequestedFullscreen = -1;
    int32_t m_RequestedRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullscreen = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_AllowedOrientations = 0;
    int32_t m_ScreenOrientation = kPortrait;
    int32_t m_RequestedOrientation = kOrientationUnknown;
    InstanceID m_LowerResBlitTexture = 0;
};

// The platform's screen manager becomes the global one; once, while the engine starts.
void CreateScreenManager();
void ReleaseScreenManager();
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
