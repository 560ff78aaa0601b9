#include "Runtime/iOS/ScreenManagerIPhone.h"

#include <cstdio>
#include <utility>

namespace
{
bool IsPortrait(int orientation)
{
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}
bool IsLandscape(int orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}
}

void ScreenManagerIPhone::FitRequestedSizeToOrientation(int orientation)
{
    if (m_ShellRequestedWidth < 0 || m_ShellRequestedHeight < 0)
        return;
    // Portrait wants a size taller than wide, landscape one wider than tall.
    bool swap = (IsPortrait(orientation) && m_ShellRequestedWidth > m_ShellRequestedHeight) ||
                (IsLandscape(orientation) && m_ShellRequestedWidth < m_ShellRequestedHeight);
    if (swap)
        std::swap(m_ShellRequestedWidth, m_ShellRequestedHeight);
}

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullScreen, int refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    m_ShellRequestedWidth = width;
    m_ShellRequestedHeight = height;
    FitRequestedSizeToOrientation(m_RequestedOrientation == kAutoRotation ? m_ShellOrientation : m_RequestedOrientation);
}

bool ScreenManagerIPhone::SetResolutionImmediate(int, int, bool, int)
{
    return true;
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    if (orientation != kAutoRotation)
        m_ShellOrientation = orientation;
    FitRequestedSizeToOrientation(orientation);
}

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    printf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}
