#pragma once
// The device's screen manager: size, density and orientation come from the application
// shell, resolution changes are the shell's to make, and the sleep timeout is the system
// idle timer. Until the shell has its view, the shell state below stands for it.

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
    float GetDPI() const override { return m_ShellDPI; }
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override { return m_ShellOrientation; }
    // The shell owns the orientation.
    void SetScreenOrientation(int orientation) override;

    // Written by the shell.
    void SetShellSize(int width, int height) { m_ShellWidth = width; m_ShellHeight = height; }
    void SetShellDPI(float dpi) { m_ShellDPI = dpi; }
    void SetShellOrientation(int orientation) { m_ShellOrientation = orientation; }
    int GetShellRequestedWidth() const { return m_ShellRequestedWidth; }
    int GetShellRequestedHeight() const { return m_ShellRequestedHeight; }

private:
    void FitRequestedSizeToOrientation(int orientation);

    bool m_IdleTimerEnabled = true;
    int m_ShellWidth = 0;
    int m_ShellHeight = 0;
    float m_ShellDPI = 326.0f;
    int m_ShellOrientation = kPortrait;
    int m_ShellRequestedWidth = -1;
    int m_ShellRequestedHeight = -1;
};
