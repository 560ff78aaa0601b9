#include "scriptapi/ui/CanvasScaler.h"

#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"

namespace OrmelEngine::UI
{
void CanvasScaler::ctor()
{
    UIBehaviour::ctor();
    m_UiScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = Vector2{800.0f, 600.0f};
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_MatchWidthOrHeight = 0.0f;
    m_PhysicalUnit = Unit::Points;
    m_FallbackScreenDPI = 96.0f;
    m_DefaultSpriteDPI = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    // What a fresh canvas has, so that the first frame writes only what differs.
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
}

void CanvasScaler::OnEnable()
{
    m_Canvas = GetComponent<Canvas>();
    CallHandle();
}

void CanvasScaler::OnDisable()
{
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
}

void CanvasScaler::CallHandle()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(CanvasScaler, "Handle", 0));
}

void CanvasScaler::Handle()
{
    if (!OrmelEngine::Object::op_Implicit(m_Canvas) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace)
    {
        brevix::CallOverride<void>(this, BREVIX_METHOD(CanvasScaler, "HandleWorldCanvas", 0));
        return;
    }
    switch (m_UiScaleMode)
    {
    case ScaleMode::ConstantPixelSize:
        brevix::CallOverride<void>(this, BREVIX_METHOD(CanvasScaler, "HandleConstantPixelSize", 0));
        break;
    case ScaleMode::ScaleWithScreenSize:
        brevix::CallOverride<void>(this, BREVIX_METHOD(CanvasScaler, "HandleScaleWithScreenSize", 0));
        break;
    case ScaleMode::ConstantPhysicalSize:
        brevix::CallOverride<void>(this, BREVIX_METHOD(CanvasScaler, "HandleConstantPhysicalSize", 0));
        break;
    default:
        break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    const Vector2 screen{(float)Screen::get_width(), (float)Screen::get_height()};
    float scale = 0.0f;
    switch (m_ScreenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        // Blended in log space: a weight of 0.5 gives the geometric mean of the two ratios.
        const float widthLog = Mathf::Log(screen.x / m_ReferenceResolution.x, kLogBase);
        const float heightLog = Mathf::Log(screen.y / m_ReferenceResolution.y, kLogBase);
        const float blendedLog = Mathf::Lerp(widthLog, heightLog, m_MatchWidthOrHeight);
        scale = Mathf::Pow(kLogBase, blendedLog);
        break;
    }
    case ScreenMatchMode::Expand:
        scale = Mathf::Min(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
        break;
    case ScreenMatchMode::Shrink:
        scale = Mathf::Max(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
        break;
    default:
        break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

float CanvasScaler::UnitsPerInch(Unit unit)
{
    switch (unit)
    {
    case Unit::Centimeters:
        return 2.54f;
    case Unit::Millimeters:
        return 25.4f;
    case Unit::Inches:
        return 1.0f;
    case Unit::Points:
        return 72.0f;
    case Unit::Picas:
        return 6.0f;
    }
    return 1.0f;
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    float dpi = Screen::get_dpi();
    if (dpi == 0.0f)
        dpi = m_FallbackScreenDPI;
    const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
    SetScaleFactor(dpi / unitsPerInch);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float value)
{
    if (value == m_PrevScaleFactor)
        return;
    brevix::NotNull(m_Canvas)->set_scaleFactor(value);
    m_PrevScaleFactor = value;
}

void CanvasScaler::SetReferencePixelsPerUnit(float value)
{
    if (value == m_PrevReferencePixelsPerUnit)
        return;
    brevix::NotNull(m_Canvas)->set_referencePixelsPerUnit(value);
    m_PrevReferencePixelsPerUnit = value;
}

BREVIX_DEFINE_CLASS(CanvasScaler, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "CanvasScaler",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = CanvasScaler;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kSlot = kMethodFamily | kMethodVirtual | kMethodNewSlot;
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Layout/Canvas Scaler"}, {101.0}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {Canvas::StaticClass()}, {}});
    auto stored = [](Field& field, const char* tooltip) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{TooltipAttribute::StaticClass(), {tooltip}, {}, {}, {}});
        return &field;
    };
    stored(d.AddField("m_UiScaleMode", &Self::m_UiScaleMode, kFieldFamily),
           "Determines how UI elements in the Canvas are scaled.");
    stored(d.AddField("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit, kFieldFamily),
           "If a sprite has this 'Pixels Per Unit' setting, then one pixel in the sprite will cover one unit in the UI.");
    stored(d.AddField("m_ScaleFactor", &Self::m_ScaleFactor, kFieldFamily),
           "Scales all UI elements in the Canvas by this factor.");
    stored(d.AddField("m_ReferenceResolution", &Self::m_ReferenceResolution, kFieldFamily),
           "The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be scaled "
           "up, and if it's smaller, the UI will be scaled down. This is done in accordance with the Screen Match "
           "Mode.");
    stored(d.AddField("m_ScreenMatchMode", &Self::m_ScreenMatchMode, kFieldFamily),
           "A mode used to scale the canvas area if the aspect ratio of the current resolution doesn't fit the "
           "reference resolution.");
    stored(d.AddField("m_MatchWidthOrHeight", &Self::m_MatchWidthOrHeight, kFieldFamily),
           "Determines if the scaling is using the width or height as reference, or a mix in between.")
        ->customAttributes.push_back(CustomAttribute{RangeAttribute::StaticClass(), {}, {0.0, 1.0}, {}, {}});
    stored(d.AddField("m_PhysicalUnit", &Self::m_PhysicalUnit, kFieldFamily),
           "The physical unit to specify positions and sizes in.");
    stored(d.AddField("m_FallbackScreenDPI", &Self::m_FallbackScreenDPI, kFieldFamily),
           "The DPI to assume if the screen DPI is not known.");
    stored(d.AddField("m_DefaultSpriteDPI", &Self::m_DefaultSpriteDPI, kFieldFamily),
           "The pixels per inch to use for sprites that have a 'Pixels Per Unit' setting that matches the 'Reference "
           "Pixels Per Unit' setting.");
    stored(d.AddField("m_DynamicPixelsPerUnit", &Self::m_DynamicPixelsPerUnit, kFieldFamily),
           "The amount of pixels per unit to use for dynamically created bitmaps in the UI, such as Text.");
    d.AddField("m_Canvas", &Self::m_Canvas, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_PrevScaleFactor", &Self::m_PrevScaleFactor, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_PrevReferencePixelsPerUnit", &Self::m_PrevReferencePixelsPerUnit,
               kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
#define ORMEL_DESCRIBE_SCALER_PROPERTY(Name)                                          \
    d.AddMethod<&Self::get_##Name>("get_" #Name, kProperty);                          \
    d.AddMethod<&Self::set_##Name>("set_" #Name, kProperty, {"value"});
    ORMEL_DESCRIBE_SCALER_PROPERTY(uiScaleMode)
    ORMEL_DESCRIBE_SCALER_PROPERTY(referencePixelsPerUnit)
    ORMEL_DESCRIBE_SCALER_PROPERTY(scaleFactor)
    ORMEL_DESCRIBE_SCALER_PROPERTY(referenceResolution)
    ORMEL_DESCRIBE_SCALER_PROPERTY(screenMatchMode)
    ORMEL_DESCRIBE_SCALER_PROPERTY(matchWidthOrHeight)
    ORMEL_DESCRIBE_SCALER_PROPERTY(physicalUnit)
    ORMEL_DESCRIBE_SCALER_PROPERTY(fallbackScreenDPI)
    ORMEL_DESCRIBE_SCALER_PROPERTY(defaultSpriteDPI)
    ORMEL_DESCRIBE_SCALER_PROPERTY(dynamicPixelsPerUnit)
#undef ORMEL_DESCRIBE_SCALER_PROPERTY
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::Update>("Update", kSlot);
    d.AddMethod<&Self::Handle>("Handle", kSlot);
    d.AddMethod<&Self::HandleWorldCanvas>("HandleWorldCanvas", kSlot);
    d.AddMethod<&Self::HandleConstantPixelSize>("HandleConstantPixelSize", kSlot);
    d.AddMethod<&Self::HandleScaleWithScreenSize>("HandleScaleWithScreenSize", kSlot);
    d.AddMethod<&Self::HandleConstantPhysicalSize>("HandleConstantPhysicalSize", kSlot);
    d.AddMethod<&Self::SetScaleFactor>("SetScaleFactor", kMethodFamily, {"scaleFactor"});
    d.AddMethod<&Self::SetReferencePixelsPerUnit>("SetReferencePixelsPerUnit", kMethodFamily,
                                                  {"referencePixelsPerUnit"});
}
} // namespace OrmelEngine::UI

BREVIX_DEFINE_ENUM(OrmelEngine::UI::CanvasScaler::ScaleMode, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "CanvasScaler+ScaleMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScaleMode, ConstantPixelSize);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScaleMode, ScaleWithScreenSize);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScaleMode, ConstantPhysicalSize);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::CanvasScaler::ScreenMatchMode, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "CanvasScaler+ScreenMatchMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScreenMatchMode, MatchWidthOrHeight);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScreenMatchMode, Expand);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::ScreenMatchMode, Shrink);
}
BREVIX_DEFINE_ENUM(OrmelEngine::UI::CanvasScaler::Unit, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "CanvasScaler+Unit")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::Unit, Centimeters);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::Unit, Millimeters);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::Unit, Inches);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::Unit, Points);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasScaler::Unit, Picas);
}
