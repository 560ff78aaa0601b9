/*
 * Holds the one global screen manager and the two hooks other layers plug into, one that makes the
 * blit texture and one that asks the interface to rotate. A resolution request is only parked in
 * members; ApplyPendingResolutionChange later hands it to the virtual SetResolutionImmediate, so
 * the subclass decides what happens. CreateScreenManager must run before GetScreenManager is used.
 */
#include "Runtime/iOS/ScreenManager.h"

#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
// Static, so the hook outlives any one manager and survives CreateScreenManager replacing it.
ScreenManager::AttemptRotationFunction s_AttemptRotation = nullptr;
ILowerResBlitTextureMaker* s_LowerResBlitTextureMaker = nullptr;
}

void SetLowerResBlitTextureMaker(ILowerResBlitTextureMaker* maker)
{
    s_LowerResBlitTextureMaker = maker;
}

Object* ScreenManager::GetLowerResBlitTexture()
{
    // Held by identifier: should anything destroy it, a dangling pointer is never handed out.
    if (Object* texture = PPtrToObject(m_LowerResBlitTexture))
        return texture;
    // Forgotten before the maker is tried, so a dead identifier does not stay behind when no new
    // texture can be made.
    m_LowerResBlitTexture = 0;
    if (s_LowerResBlitTextureMaker == nullptr)
        return nullptr;
    Object* texture = s_LowerResBlitTextureMaker->MakeLowerResBlitTexture();
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(13);
    m_LowerResBlitTexture = texture->GetInstanceID();
    return texture;
}

void ScreenManager::SetAttemptRotationFunction(AttemptRotationFunction function)
{
    s_AttemptRotation = function;
}

void ScreenManager::RequestResolution(int width, int height, int fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullscreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::ApplyPendingResolutionChange()
{
    bool handled = false;
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        // A request for 1024, 768, 1, 60 arrives here as 1024x768 full screen, then all four
        // fields return to -1, so the full-screen branch below does not run a second time.
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullscreen == 1, m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullscreen = m_RequestedRefreshRate = -1;
        handled = true;
    }
    if (m_RequestedFullscreen != -1)
    {
        SetFullscreenImmediate(m_RequestedFullscreen != 0);
        m_RequestedFullscreen = -1;
        handled = true;
    }
    return handled;
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // Applies the unchanged visibility again, after the new state is stored, so an override can
    // take it into account.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(float width, float height)
{
    // Adding a half before truncation rounds: 767.5 gives 768, 767.4 gives 767. Sizes must not be
    // negative.
    m_Width = (int32_t)(uint32_t)(width + 0.5f);
    m_Height = (int32_t)(uint32_t)(height + 0.5f);
}

void ScreenManager::EnableOrientation(int orientationBit, bool enable)
{
    if (enable)
        m_AllowedOrientations |= orientationBit;
    else
        m_AllowedOrientations &= ~orientationBit;
    if (s_AttemptRotation != nullptr)
        s_AttemptRotation();
}

void ScreenManager::SetFullscreenImmediate(bool fullScreen)
{
    if (GetIsFullscreen() != fullScreen)
        SetResolutionImmediate(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

void ScreenManager::RequestOrientationFromSettingIndex(int index)
{
    static const int kOrientationBySetting[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
    if (index >= 0 && index < 4)
        RequestOrientation(kOrientationBySetting[index]);
}

void CreateScreenManager()
{
    // A second call replaces the manager, and references to the earlier one dangle.
    delete s_ScreenManager;
    s_ScreenManager = new ScreenManagerIPhone();
}

void ReleaseScreenManager()
{
    delete s_ScreenManager;
    s_ScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    // Not checked for null: callers that may run before creation or after release use
    // GetScreenManagerPtr.
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}
