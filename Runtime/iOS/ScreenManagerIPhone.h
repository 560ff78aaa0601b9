#pragma once
// The device's screen manager: size, density and orientation come from the application
// shell, resolution changes are the shell's to make, and the sleep timeout is the system
// idle timer. Until the shell has its view, the shell state below stands for it.

#include <optional>

#include "Runtime/iOS/ScreenManager.h"

class ScreenManagerIPhone : public ScreenManager
{
public:
    // Also keeps the requested size for the shell, turned to fit the requested orientation
    // (or the current one while auto-rotation is requested).
    void RequestResolution(int width, int height, int fullScreen, int refreshRate) override;
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override { return {GetWidth(), GetHeight(), 60}; }
    int GetSleepTimeout() const override { return m_IdleTimerEnabled ? 15 : -1; }
    // -1 disables the system idle timer, anything else enables it.
    void SetSleepTimeout(int timeout) override { m_IdleTimerEnabled = timeout != -1; }
    int GetWidth() const override { return m_ShellWidth; }
    int GetHeight() const override { return m_ShellHeight; }
    // The density of the device's generation (-1 when it has no known screen).
    float GetDPI() const override;
    // Stores the request (a value outside 1 to 5 counts as portrait) and turns the requested
    // size to fit it; the orientation itself changes when the shell's view turns.
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override { return m_ShellOrientation; }
    // The shell owns the orientation.
    void SetScreenOrientation(int orientation) override;

    // Written by the shell.
    void SetShellSize(int width, int height) { m_ShellWidth = width; m_ShellHeight = height; }
    // Stands in for a screen of that density instead of the generation's (tests).
    void SetShellDPI(float dpi) { m_ShellDPI = dpi; }
    void SetShellOrientation(int orientation) { m_ShellOrientation = orientation; }
    int GetShellRequestedWidth() const { return m_ShellRequestedWidth; }
    int GetShellRequestedHeight() const { return m_ShellRequestedHeight; }

    // The main view's pixel size and content orientation: the orientation is corrected to the
    // size's shape (a landscape value for a tall view becomes 2 from 3 and 1 from 4, a portrait
    // one for a wide view 3 from 1 and 4 from 2) and becomes the orientation; the requested size
    // turns to fit it; the scripts' size is the requested one where set, else the view's.
    void ReportViewSurfaceSize(int width, int height, int orientation);
    // The main display's rendering size: the requested size where above 0, else the screen's.
    void GetTargetSurfaceSize(int& width, int& height) const;
    void GetViewSurfaceSize(int& width, int& height) const
    {
        width = m_ViewWidth;
        height = m_ViewHeight;
    }
    // The orientation asked for (1 to 4, 5 auto-rotation; 0 before a request).
    int GetShellRequestedOrientation() const { return m_ShellRequestedOrientation; }
    bool IsAutorotationAllowed(int bit) const { return (GetAllowedOrientations() & bit) != 0; }

private:
    void FitRequestedSizeToOrientation(int orientation);

    bool m_IdleTimerEnabled = true;
    int m_ShellWidth = 0;
    int m_ShellHeight = 0;
    std::optional<float> m_ShellDPI;
    // No orientation until the main view first reports its size.
    int m_ShellOrientation = 0;
    int m_ShellRequestedWidth = -1;
    int m_ShellRequestedHeight = -1;
    int m_ShellRequestedOrientation = 0;
    int m_ViewWidth = 0;
    int m_ViewHeight = 0;
};
