#pragma once
// The graphics device interface as the player drives it: frame bracketing, presentation,
// the invalid (lost) state, cached-state invalidation, the plug-in rendering bracket and
// the application-finishing notice. The GLES and Metal devices implement it; until they
// exist the process runs on the null device, which draws nothing and presents nowhere but
// keeps the frame bookkeeping a device keeps, so the frame runs headless as on a device.

#include <cstdint>
#include <string>

class GfxDevice
{
public:
    GfxDevice() = default;
    virtual ~GfxDevice() = default;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // False while the device cannot render (a lost context).
    virtual bool IsValidState() { return true; }
    // Tries to make the device usable again; true when it is.
    virtual bool HandleInvalidState() { return true; }
    // Always true on GLES and Metal.
    virtual bool IsReadyToBeginFrame() { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    // Shows the rendered frame; reaches the shell's present hook.
    virtual void PresentFrame();
    virtual void ResetFrameStats() {}
    // Forgets the state the device believes is bound.
    virtual void InvalidateState() {}
    virtual void BeginPluginRendering() {}
    virtual void EndPluginRendering() {}
    // The application is about to end.
    virtual void FinishRendering() {}
    // Empty when the GPU can run the content; otherwise why not.
    virtual std::string CheckGPUSupported() { return std::string(); }
    virtual void* GetNativeGfxDevice() { return nullptr; }
    // The device type handed to native plug-ins with the native handle; 0 for the null device.
    virtual int GetDeviceType() const { return 0; }

    bool IsInsideFrame() const { return m_InsideFrame; }

protected:
    bool m_InsideFrame = false;
};

// Where a presented frame goes: the shell's display surface. Null: nowhere.
typedef void (*GfxPresentHook)();
void SetGfxPresentHook(GfxPresentHook hook);

// The process's device: made by InitializeGfxDevice, freed by DestroyGfxDevice.
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDevicePtr();
bool IsGfxDevicePresent();
// Takes ownership; the previous device is freed. Null removes the device.
void SetGfxDevice(GfxDevice* device);
// Creates the device for the platform; with no rendering back end built in, the null
// device. True when a device exists afterwards.
bool InitializeGfxDevice();
void DestroyGfxDevice();
