#pragma once
// OrmelEngine.UI.CanvasScaler decides, every frame, the scale factor of the root canvas on its
// game object (screen pixels a canvas unit) and its reference pixels per unit (sprite pixels a
// canvas unit): a constant factor, a factor that follows the screen's size against a reference
// resolution, or one from the screen's dots per inch for a constant physical size. A world-space
// canvas only takes its dynamic pixels per unit. The canvas is written only when a value
// changes; the setters only store, and a new setting takes effect at the next Update.
#include <cstdint>

#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
struct CanvasScaler : EventSystems::UIBehaviour
{
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2
    };
    enum class Unit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4
    };
    static constexpr float kLogBase = 2.0f;

    ScaleMode m_UiScaleMode;
    float m_ReferencePixelsPerUnit;
    float m_ScaleFactor;
    Vector2 m_ReferenceResolution;
    ScreenMatchMode m_ScreenMatchMode;
    float m_MatchWidthOrHeight;
    Unit m_PhysicalUnit;
    float m_FallbackScreenDPI;
    float m_DefaultSpriteDPI;
    float m_DynamicPixelsPerUnit;
    Canvas* m_Canvas;
    float m_PrevScaleFactor;
    float m_PrevReferencePixelsPerUnit;

    void ctor();
#define ORMEL_CANVAS_SCALER_PROPERTY(Type, Name, Field) \
    Type get_##Name() { return Field; }                 \
    void set_##Name(Type value) { Field = value; }
    ORMEL_CANVAS_SCALER_PROPERTY(ScaleMode, uiScaleMode, m_UiScaleMode)
    ORMEL_CANVAS_SCALER_PROPERTY(float, referencePixelsPerUnit, m_ReferencePixelsPerUnit)
    ORMEL_CANVAS_SCALER_PROPERTY(float, scaleFactor, m_ScaleFactor)
    ORMEL_CANVAS_SCALER_PROPERTY(Vector2, referenceResolution, m_ReferenceResolution)
    ORMEL_CANVAS_SCALER_PROPERTY(ScreenMatchMode, screenMatchMode, m_ScreenMatchMode)
    ORMEL_CANVAS_SCALER_PROPERTY(float, matchWidthOrHeight, m_MatchWidthOrHeight)
    ORMEL_CANVAS_SCALER_PROPERTY(Unit, physicalUnit, m_PhysicalUnit)
    ORMEL_CANVAS_SCALER_PROPERTY(float, fallbackScreenDPI, m_FallbackScreenDPI)
    ORMEL_CANVAS_SCALER_PROPERTY(float, defaultSpriteDPI, m_DefaultSpriteDPI)
    ORMEL_CANVAS_SCALER_PROPERTY(float, dynamicPixelsPerUnit, m_DynamicPixelsPerUnit)
#undef ORMEL_CANVAS_SCALER_PROPERTY

    void OnEnable();
    void OnDisable();
    // Virtual, in slot order.
    void Update() { CallHandle(); }
    void Handle();
    void HandleWorldCanvas();
    void HandleConstantPixelSize();
    void HandleScaleWithScreenSize();
    void HandleConstantPhysicalSize();
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);
    // Units of the physical unit in an inch; 1 for a value outside the enumeration.
    static float UnitsPerInch(Unit unit);
    // Handle through the object's class.
    void CallHandle();
    BREVIX_CLASS(CanvasScaler)
};
} // namespace OrmelEngine::UI

BREVIX_ENUM_DECL(OrmelEngine::UI::CanvasScaler::ScaleMode)
BREVIX_ENUM_DECL(OrmelEngine::UI::CanvasScaler::ScreenMatchMode)
BREVIX_ENUM_DECL(OrmelEngine::UI::CanvasScaler::Unit)
