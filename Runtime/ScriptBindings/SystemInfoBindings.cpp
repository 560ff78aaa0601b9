// The internal calls of OrmelEngine.SystemInfo (the device's facts from the platform layer,
// the graphics device's from its capability record), OrmelEngine.QualitySettings (stepping
// through the quality levels), OrmelEngine.TextAsset (its text and bytes) and
// OrmelEngine.LayerMask (layer names).

#include <cstring>

#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/apple/DeviceInfo.h"

namespace
{
// ---- OrmelEngine.SystemInfo ------------------------------------------------------------------

ScriptingString* SystemInfo_get_operatingSystem() { return NewScriptString(apple::GetOperatingSystemText()); }
ScriptingString* SystemInfo_get_processorType() { return NewScriptString(apple::GetProcessorTypeText()); }
int32_t SystemInfo_get_processorCount() { return apple::GetProcessorCount(); }
// Counted in megabytes, which keeps the figure inside a signed 32-bit result: 2 GB is 2048 here,
// while its 2147483648 bytes would be one more than int32_t holds.
int32_t SystemInfo_get_systemMemorySize() { return apple::GetPhysicalMemoryMB(); }
// Like the other graphics answers, this reads the global capability record at the time of the
// call, so the record has to be filled in before a script asks.
int32_t SystemInfo_get_graphicsMemorySize() { return gGraphicsCaps.videoMemoryMB; }
ScriptingString* SystemInfo_get_graphicsDeviceName() { return ScriptStringNew(gGraphicsCaps.rendererString); }
ScriptingString* SystemInfo_get_graphicsDeviceVendor() { return ScriptStringNew(gGraphicsCaps.vendorString); }
int32_t SystemInfo_get_graphicsDeviceID() { return gGraphicsCaps.rendererID; }
int32_t SystemInfo_get_graphicsDeviceVendorID() { return gGraphicsCaps.vendorID; }
// The version reported to scripts is the driver's version string from the record.
ScriptingString* SystemInfo_get_graphicsDeviceVersion() { return ScriptStringNew(gGraphicsCaps.driverVersionString); }
// The stored number goes out unchanged, so script comparisons depend on the numbering the record
// uses.
int32_t SystemInfo_get_graphicsShaderLevel() { return gGraphicsCaps.shaderCaps; }
// Render textures are usable exactly when the device can render into textures.
bool SystemInfo_get_supportsRenderTextures() { return gGraphicsCaps.hasRenderToTexture; }
// Stricter than supportsRenderTextures: a device with hasRenderToTexture set but npotRT at 0
// answers true there and false here.
bool SystemInfo_get_supportsImageEffects() { return gGraphicsCaps.hasRenderToTexture && gGraphicsCaps.npotRT > 0; }
ScriptingString* SystemInfo_get_deviceUniqueIdentifier() { return NewScriptString(apple::GetDeviceUniqueIdentifier()); }
ScriptingString* SystemInfo_get_deviceName() { return NewScriptString(apple::GetDeviceName()); }
ScriptingString* SystemInfo_get_deviceModel() { return NewScriptString(apple::GetDeviceModel()); }

// ---- OrmelEngine.QualitySettings -------------------------------------------------------------

ScriptingArray* QualitySettings_get_names()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    std::vector<std::string> names;
    // Without a manager the list stays empty, and the script array is built from that empty list.
    if (quality != nullptr)
        names = quality->GetQualityLevelNames();
    return NewScriptStringArray(names);
}

// 0 is also a real level index, so a script cannot tell the first level from a missing manager.
int32_t QualitySettings_GetQualityLevel()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentIndex() : 0;
}

// The manager clamps the level, remembers it (also when it did not change) and applies it.
void QualitySettings_IncreaseLevel(bool applyExpensiveChanges)
{
    // The sum is passed on unchecked because the manager clamps it: with six levels and index 5
    // current, 6 is requested and 5 stays in force. Without a manager the call does nothing.
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->SetQualityLevel(quality->GetCurrentIndex() + 1, applyExpensiveChanges);
}

// Mirror of IncreaseLevel, relying on the same clamp at the lower end: from level 0 it requests -1
// and stays at 0.
void QualitySettings_DecreaseLevel(bool applyExpensiveChanges)
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->SetQualityLevel(quality->GetCurrentIndex() - 1, applyExpensiveChanges);
}

int32_t QualitySettings_get_activeColorSpace()
{
    // No mapping happens here, so the native numbering of colour spaces must agree with the script
    // side's.
    return GetActiveColorSpace();
}

// ---- OrmelEngine.TextAsset -------------------------------------------------------------------

// The text ends at the first zero byte, as a C string does.
ScriptingString* TextAsset_get_text(ScriptingObject* self)
{
    return ScriptStringNew(GetNativeObjectOrThrow<TextAsset>(self)->GetScriptText().c_str());
}

// Unlike get_text, this passes an explicit length, so zero bytes and whatever follows them
// survive: for the five bytes 'a', 'b', 0, 'c', 'd' the text is "ab" but the array has all five.
ScriptingArray* TextAsset_get_bytes(ScriptingObject* self)
{
    const EngineString& text = GetNativeObjectOrThrow<TextAsset>(self)->GetScriptText();
    return NewScriptByteArray(text.data(), text.size());
}

// ---- OrmelEngine.LayerMask -------------------------------------------------------------------

ScriptingString* LayerMask_LayerToName(int32_t layer)
{
    // Takes a layer's index, not a mask bit: layer 8 is passed as 8, not as 1 << 8 = 256.
    return ScriptStringNew(LayerToLayerName(layer));
}

int32_t LayerMask_NameToLayer(ScriptingString* layerName)
{
    // The temporary UTF-8 string lives until the end of this statement, so the pointer is valid
    // during the look-up but must not be kept after it.
    return LayerNameToLayer(ScriptStringToUtf8(layerName).c_str());
}

// Each row ties a script method to the function named Class_Method above. A new call needs both
// the function and its row, and its parameters and result must match the script declaration, since
// the table holds addresses.
const InternalCallRegistration kSystemInfoInternalCalls[] = {
    ORMEL_INTERNAL_CALL(SystemInfo, get_operatingSystem),
    ORMEL_INTERNAL_CALL(SystemInfo, get_processorType),
    ORMEL_INTERNAL_CALL(SystemInfo, get_processorCount),
    ORMEL_INTERNAL_CALL(SystemInfo, get_systemMemorySize),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsMemorySize),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsDeviceName),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsDeviceVendor),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsDeviceID),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsDeviceVendorID),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsDeviceVersion),
    ORMEL_INTERNAL_CALL(SystemInfo, get_graphicsShaderLevel),
    ORMEL_INTERNAL_CALL(SystemInfo, get_supportsRenderTextures),
    ORMEL_INTERNAL_CALL(SystemInfo, get_supportsImageEffects),
    ORMEL_INTERNAL_CALL(SystemInfo, get_deviceUniqueIdentifier),
    ORMEL_INTERNAL_CALL(SystemInfo, get_deviceName),
    ORMEL_INTERNAL_CALL(SystemInfo, get_deviceModel),
    ORMEL_INTERNAL_CALL(QualitySettings, get_names),
    ORMEL_INTERNAL_CALL(QualitySettings, GetQualityLevel),
    ORMEL_INTERNAL_CALL(QualitySettings, IncreaseLevel),
    ORMEL_INTERNAL_CALL(QualitySettings, DecreaseLevel),
    ORMEL_INTERNAL_CALL(QualitySettings, get_activeColorSpace),
    ORMEL_INTERNAL_CALL(TextAsset, get_text),
    ORMEL_INTERNAL_CALL(TextAsset, get_bytes),
    ORMEL_INTERNAL_CALL(LayerMask, LayerToName),
    ORMEL_INTERNAL_CALL(LayerMask, NameToLayer),
};
// Must follow the table it names; the table has static storage, so its rows stay valid for the
// life of the process.
ORMEL_HAND_IN_INTERNAL_CALLS(kSystemInfoInternalCalls);
} // namespace
