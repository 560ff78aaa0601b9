#pragma once
// VEXAMath: the kit's static maths. Numbers and angles, hexadecimal and binary text and colours
// as integers, pixel rectangles and texture coordinates, the offset that keeps a rectangle in an
// area, frame-rate independent springs counted in whole milliseconds, distances from a screen
// point to a quadrilateral, the pivot table, and screen, camera and DPI conversions. No state;
// nothing allocates but the texts and the world-point distance's four screen points.
//
// Rounding is Mathf.RoundToInt (halves away from zero); pixel-snapping is floor(v + 0.5).
#include <cstdint>

#include "game/uikit/UIWidgetTypes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct UIRect;
struct UIWidget;

struct VEXAMath : brevix::Object
{
    // ---- Numbers and angles -------------------------------------------------------------------
    // Not clamped.
    static float Lerp(float from, float to, float factor);
    // 0 below 0, max - 1 at max and above (-1 for a max of 0).
    static int32_t ClampIndex(int32_t val, int32_t max);
    // Into 0 .. max - 1; 0 for a max below 1.
    static int32_t RepeatIndex(int32_t val, int32_t max);
    // Into -180 .. 180, both ends kept as they are.
    static float WrapAngle(float angle);
    static float Wrap01(float val);
    // The short way round, by at most maxAngle.
    static float RotateTowards(float from, float to, float maxAngle);

    // ---- Hexadecimal, colours and binary text -------------------------------------------------
    // Anything but a hexadecimal digit gives 15.
    static int32_t HexToDecimal(char16_t ch);
    static char16_t DecimalToHexChar(int32_t num);
    // The low 8, 24 or all 32 bits as 2, 6 or 8 upper-case digits.
    static brevix::String* DecimalToHex8(int32_t num);
    static brevix::String* DecimalToHex24(int32_t num);
    static brevix::String* DecimalToHex32(int32_t num);
    // Red in the top byte; channels are not masked, so one outside 0 .. 1 spills over.
    static int32_t ColorToInt(OrmelEngine::Color c);
    static OrmelEngine::Color IntToColor(int32_t val);
    static OrmelEngine::Color HexToColor(uint32_t val);
    // Groups of eight digits apart by a space below bits 24, 16 and 8.
    static brevix::String* IntToBinary(int32_t val, int32_t bits);

    // ---- Pixel rectangles and texture coordinates ----------------------------------------------
    // Unchanged when either size is 0.
    static OrmelEngine::Rect ConvertToTexCoords(OrmelEngine::Rect rect, int32_t width, int32_t height);
    static OrmelEngine::Rect ConvertToPixels(OrmelEngine::Rect rect, int32_t width, int32_t height, bool round);
    static OrmelEngine::Rect MakePixelPerfect(OrmelEngine::Rect rect);
    static OrmelEngine::Rect MakePixelPerfect(OrmelEngine::Rect rect, int32_t width, int32_t height);

    // ---- Constraining -------------------------------------------------------------------------
    // The offset that brings the rectangle into the area, or, for a rectangle larger than the
    // area, the area into it.
    static OrmelEngine::Vector2 ConstrainRect(OrmelEngine::Vector2 minRect, OrmelEngine::Vector2 maxRect,
                                              OrmelEngine::Vector2 minArea, OrmelEngine::Vector2 maxArea);

    // ---- Springs ------------------------------------------------------------------------------
    // The distance to move this frame; the velocity is reduced in place. A strength of 0 moves
    // by the velocity over the elapsed time and keeps it, strengths above 1000 count as 1000.
    static OrmelEngine::Vector3 SpringDampen(OrmelEngine::Vector3& velocity, float strength, float deltaTime);
    static OrmelEngine::Vector2 SpringDampen(OrmelEngine::Vector2& velocity, float strength, float deltaTime);
    // The share of the remaining way covered this frame.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static OrmelEngine::Vector2 SpringLerp(OrmelEngine::Vector2 from, OrmelEngine::Vector2 to, float strength,
                                           float deltaTime);
    static OrmelEngine::Vector3 SpringLerp(OrmelEngine::Vector3 from, OrmelEngine::Vector3 to, float strength,
                                           float deltaTime);
    static OrmelEngine::Quaternion SpringLerp(OrmelEngine::Quaternion from, OrmelEngine::Quaternion to, float strength,
                                              float deltaTime);

    // ---- Distances ------------------------------------------------------------------------------
    // 0 inside the quadrilateral of the four points, else the distance to its nearest edge; fewer
    // than four points raise an index-out-of-range error.
    static float DistanceToRectangle(brevix::Array<OrmelEngine::Vector2>* screenPoints, OrmelEngine::Vector2 mousePos);
    static float DistanceToRectangle(brevix::Array<OrmelEngine::Vector3>* worldPoints, OrmelEngine::Vector2 mousePos,
                                     OrmelEngine::Camera* cam);
    static float DistancePointToLineSegment(OrmelEngine::Vector2 point, OrmelEngine::Vector2 a, OrmelEngine::Vector2 b);

    // ---- Pivots -------------------------------------------------------------------------------
    // (0, 0) for a value outside the enumeration.
    static OrmelEngine::Vector2 GetPivotOffset(UIWidgetPivot pv);
    static UIWidgetPivot GetPivot(OrmelEngine::Vector2 offset);

    // ---- Screen, cameras and DPI ------------------------------------------------------------------
    // Scaled from 96 dpi to the screen's (160 on the device when it reports none), made even.
    static int32_t AdjustByDPI(float height);
    // Without a camera for the layer: "No camera found for layer " + layer, and pos unchanged.
    static OrmelEngine::Vector2 ScreenToPixels(OrmelEngine::Vector2 pos, OrmelEngine::Transform* relativeTo);
    static OrmelEngine::Vector2 ScreenToParentPixels(OrmelEngine::Vector2 pos, OrmelEngine::Transform* relativeTo);
    static OrmelEngine::Vector3 WorldToLocalPoint(OrmelEngine::Vector3 worldPos, OrmelEngine::Camera* worldCam,
                                                  OrmelEngine::Camera* uiCam, OrmelEngine::Transform* relativeTo);
    static void OverlayPosition(OrmelEngine::Transform* trans, OrmelEngine::Vector3 worldPos,
                                OrmelEngine::Camera* worldCam, OrmelEngine::Camera* myCam);
    static void OverlayPosition(OrmelEngine::Transform* trans, OrmelEngine::Vector3 worldPos,
                                OrmelEngine::Camera* worldCam);
    static void OverlayPosition(OrmelEngine::Transform* trans, OrmelEngine::Transform* target);

    // ---- Bounds -------------------------------------------------------------------------------
    // The world bounds of the enabled widgets on the transform and below it (active objects
    // only): zero at the origin without a transform, zero at its position without widgets.
    static OrmelEngine::Bounds CalculateAbsoluteWidgetBounds(OrmelEngine::Transform* trans);
    // The bounds, in relativeTo's space, of the enabled widgets on content and below it; a
    // clipped panel below content adds its corners instead of its widgets, a disabled one
    // nothing. Zero at the origin when there is nothing to bound.
    static OrmelEngine::Bounds CalculateRelativeWidgetBounds(OrmelEngine::Transform* trans);
    static OrmelEngine::Bounds CalculateRelativeWidgetBounds(OrmelEngine::Transform* trans, bool considerInactive);
    static OrmelEngine::Bounds CalculateRelativeWidgetBounds(OrmelEngine::Transform* relativeTo,
                                                             OrmelEngine::Transform* content);
    static OrmelEngine::Bounds CalculateRelativeWidgetBounds(OrmelEngine::Transform* relativeTo,
                                                             OrmelEngine::Transform* content, bool considerInactive);

    // ---- Moving and resizing -----------------------------------------------------------------
    // By whole pixels, the anchors' offsets moved along.
    static void MoveRect(UIRect* rect, float x, float y);
    static void MoveWidget(UIRect* w, float x, float y) { MoveRect(w, x, y); }
    // From a dragged handle (the pivot), in the parent's frame; for Center (x, y) is the size.
    static void ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight);
    static void ResizeWidget(UIWidget* w, UIWidgetPivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                             int32_t maxWidth, int32_t maxHeight);
    // Moves the four edges in the widget's own unrotated frame within the size limits, keeping
    // the edge opposite a dragged one, and re-bases the anchors.
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top);
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                             int32_t minHeight);
    static void AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                             int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

    BREVIX_CLASS(VEXAMath)
};
} // namespace Game
