/*
 * Keeps a second copy of the requested size beside the base class's pending one. The pending copy
 * is cleared once applied, while this one stays and is turned whenever a new request, a requested
 * orientation or a reported view calls for it. ReportViewSurfaceSize then derives from it the size
 * that GetWidth and GetHeight return.
 */
#include "Runtime/iOS/ScreenManagerIPhone.h"

#include <utility>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"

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

// Swaps the sides and never scales: 1024x768 for kPortrait becomes 768x1024. Square sizes stay as
// they are, and so does any size when the orientation is kAutoRotation or unknown.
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
    // Sizes of 0 or less switch the request off as they are.
    if (width > 0 && height > 0)
        FitRequestedSizeToOrientation(m_ShellRequestedOrientation == kAutoRotation ? m_ShellOrientation
                                                                                   : m_ShellRequestedOrientation);
}

bool ScreenManagerIPhone::SetResolutionImmediate(int, int, bool, int)
{
    // Nothing is left to do: RequestResolution has already kept the size that GetTargetSurfaceSize
    // gives out.
    return true;
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    // A value the platform has no orientation for is taken as portrait rather than refused.
    if (orientation < kPortrait || orientation > kAutoRotation)
        orientation = kPortrait;
    ScreenManager::RequestOrientation(orientation);
    m_ShellRequestedOrientation = orientation;
    if (m_ShellRequestedWidth > 0 && m_ShellRequestedHeight > 0)
        FitRequestedSizeToOrientation(orientation);
}

void ScreenManagerIPhone::ReportViewSurfaceSize(int width, int height, int orientation)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
    if (IsLandscape(orientation) && width < height)
        orientation = orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    else if (IsPortrait(orientation) && height < width)
        orientation = orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    // Corrected before the fit below, which would otherwise turn the request the wrong way. A
    // 768x1024 view reported as kLandscapeLeft is stored as kPortraitUpsideDown, and a 1024x768
    // request then becomes 768x1024.
    m_ShellOrientation = orientation;
    if (m_ShellRequestedWidth > 0 && m_ShellRequestedHeight > 0)
        FitRequestedSizeToOrientation(orientation);
    m_ShellWidth = m_ShellRequestedWidth > 0 ? m_ShellRequestedWidth : width;
    m_ShellHeight = m_ShellRequestedHeight > 0 ? m_ShellRequestedHeight : height;
}

void ScreenManagerIPhone::GetTargetSurfaceSize(int& width, int& height) const
{
    width = m_ShellRequestedWidth > 0 ? m_ShellRequestedWidth : m_ShellWidth;
    height = m_ShellRequestedHeight > 0 ? m_ShellRequestedHeight : m_ShellHeight;
}

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    // Only logs; the orientation changes through SetShellOrientation or ReportViewSurfaceSize.
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

float ScreenManagerIPhone::GetDPI() const
{
    // Being optional, the override can hold any value, even 0, without being mistaken for unset.
    return m_ShellDPI ? *m_ShellDPI : (float)ios::GetDeviceDPI();
}
