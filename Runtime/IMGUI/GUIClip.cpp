#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIStyleGraphics.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
Rectf& GUIClipRectStorage()
{
    static Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
    return rect;
}

Vector2f TransformGUIPoint(const Matrix4x4f& m, const Vector2f& p)
{
    Vector3f out;
    PerspectiveMultiplyPoint3(m, Vector3f(p.x, p.y, 0.0f), out);
    return Vector2f(out.x, out.y);
}

Matrix4x4f GUIClipIdentity()
{
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    return identity;
}

// The pixel size of what the GUI draws into: the active render texture, or the screen.
void GUITargetSize(GfxDevice& device, int& width, int& height)
{
    RenderSurfaceBase* color = device.GetActiveRenderColorSurface(0);
    if (color != nullptr && color->backBuffer == 0)
    {
        width = color->width;
        height = color->height;
        return;
    }
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}
} // namespace

GUIClipState::GUIClipState() : m_Matrix(GUIClipIdentity()), m_InverseMatrix(GUIClipIdentity())
{
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    absoluteMousePosition = event.mousePosition;
    absoluteLastMousePosition =
        Vector2f(event.mousePosition.x - event.delta.x, event.mousePosition.y - event.delta.y);
    m_Matrix = GUIClipIdentity();
    m_InverseMatrix = GUIClipIdentity();
    m_Stack.clear();
    GUIClipRecord root;
    root.visibleArea = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    root.screenRect = root.visibleArea;
    root.scrollOffset = Vector2f(10000.0f, 10000.0f);
    root.globalScrollOffset = Vector2f(0.0f, 0.0f);
    root.renderOffset = Vector2f(0.0f, 0.0f);
    m_Stack.push_back(root);
    Apply(event);
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    const EventType type = event.GetType();
    if (m_Stack.size() != 1 && type != kIgnore && type != kUsed)
    {
        if (m_Stack.size() < 2)
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
        else
            ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    event.mousePosition = absoluteMousePosition;
    event.delta = Vector2f(absoluteMousePosition.x - absoluteLastMousePosition.x,
                           absoluteMousePosition.y - absoluteLastMousePosition.y);
}

void GUIClipState::Push(InputEvent& event, const Rectf& r, const Vector2f& scroll, const Vector2f& renderOffset,
                        bool resetOffset)
{
    if (m_Stack.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipRecord parent = m_Stack.back();
    const Rectf& area = parent.visibleArea;
    const float left = area.x + parent.scrollOffset.x + r.x;
    const float right = left + r.width;
    const float top = area.y + parent.scrollOffset.y + r.y;
    const float bottom = top + r.height;

    const float x = std::max(left, area.x);
    const float y = std::max(top, area.y);
    Vector2f offset = scroll;
    if (left < area.x)
        offset.x += left - area.x;
    if (top < area.y)
        offset.y += top - area.y;
    const float clippedRight = std::max(std::min(right, area.x + area.width), x);
    const float clippedBottom = std::max(std::min(bottom, area.y + area.height), y);

    GUIClipRecord record;
    record.visibleArea = Rectf(x, y, clippedRight - x, clippedBottom - y);
    record.screenRect = r;
    record.scrollOffset = offset;
    record.globalScrollOffset =
        Vector2f(offset.x + parent.globalScrollOffset.x, offset.y + parent.globalScrollOffset.y);
    if (resetOffset)
        record.renderOffset = Vector2f(offset.x + x + renderOffset.x, offset.y + y + renderOffset.y);
    else
        record.renderOffset =
            Vector2f(parent.renderOffset.x + renderOffset.x, parent.renderOffset.y + renderOffset.y);
    m_Stack.push_back(record);
    Apply(event);
}

void GUIClipState::Pop(InputEvent& event)
{
    if (m_Stack.size() <= 1)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Stack.pop_back();
    Apply(event);
}

Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    const Vector2f p = TransformGUIPoint(m_InverseMatrix, point);
    if (m_Stack.empty())
        return p;
    const GUIClipRecord& c = m_Stack.back();
    return Vector2f(p.x - c.scrollOffset.x - c.visibleArea.x, p.y - c.scrollOffset.y - c.visibleArea.y);
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Stack.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipRecord& c = m_Stack.back();
    const Vector2f p = TransformGUIPoint(m_Matrix, point);
    return Vector2f(p.x + c.scrollOffset.x + c.visibleArea.x, p.y + c.scrollOffset.y + c.visibleArea.y);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!Matrix4x4Invert(matrix, inverse))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event);
}

void GUIClipState::Apply(InputEvent& event)
{
    const GUIClipRecord& c = m_Stack.back();
    event.mousePosition = Clip(absoluteMousePosition);
    const Vector2f screen = TransformGUIPoint(m_InverseMatrix, absoluteMousePosition);
    mouseInVisibleRect = screen.x >= c.visibleArea.x && screen.x < c.visibleArea.x + c.visibleArea.width &&
                         screen.y >= c.visibleArea.y && screen.y < c.visibleArea.y + c.visibleArea.height;
    if (event.GetType() != kScrollWheel)
    {
        const Vector2f last = Clip(absoluteLastMousePosition);
        event.delta = Vector2f(event.mousePosition.x - last.x, event.mousePosition.y - last.y);
    }
    visibleRect = Rectf(-c.scrollOffset.x, -c.scrollOffset.y, c.visibleArea.width, c.visibleArea.height);
    if (event.GetType() == kRepaint)
        SetUpDevice(c);
}

void GUIClipState::SetUpDevice(const GUIClipRecord& c)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    int width = 0;
    int height = 0;
    GUITargetSize(*device, width, height);
    if (width <= 0 || height <= 0)
        return;
    const float px = std::floor(c.visibleArea.x - c.renderOffset.x + 0.5f);
    const float py = std::floor(c.visibleArea.y - c.renderOffset.y + 0.5f);
    float vw = std::max(0.0f, std::floor(c.visibleArea.width + 0.5f));
    float vh = std::max(0.0f, std::floor(c.visibleArea.height + 0.5f));
    // An empty clip would make an orthographic projection without extent (a division by
    // zero); the whole target stands in, and the clip rectangle, empty too, drops everything.
    if (vw <= 0.0f)
        vw = (float)width;
    if (vh <= 0.0f)
        vh = (float)height;
    const float sx = vw / (float)width;
    const float sy = vh / (float)height;

    // The whole target: its top-left viewport is the device's bottom-left one.
    device->SetViewport(0, 0, width, height);

    const Vector2f origin = TransformGUIPoint(m_Matrix, Vector2f(-c.scrollOffset.x, -c.scrollOffset.y));
    Matrix4x4f projection;
    Matrix4x4SetOrtho(projection, sx * origin.x, sx * origin.x + vw, sy * origin.y + vh, sy * origin.y, -1.0f,
                      100.0f);
    const Vector2f corner = TransformGUIPoint(m_Matrix, Vector2f(px, py));
    Matrix4x4f placement;
    Matrix4x4SetTRS(placement, Vector3f(sx * corner.x, sy * corner.y, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f),
                    Vector3f(sx, sy, 1.0f));
    Matrix4x4MultiplyInPlace(projection, placement);
    Matrix4x4MultiplyInPlace(projection, m_Matrix);
    // No device of this platform offsets by half a texel, so there is no correction to add.
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(GUIClipIdentity());
    SetGUIClipRect(visibleRect);
}

const Rectf& GetGUIClipRect()
{
    return GUIClipRectStorage();
}

void SetGUIClipRect(const Rectf& rect)
{
    GUIClipRectStorage() = rect;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    Matrix4x4f& m = device->GetBuiltinParamValues().GetWritableMatrixParam(kShaderMatGUIClip);
    Matrix4x4SetIdentity(m);
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    // A rectangle without area would scale by infinity, and 0 x infinity gives NaN: everything
    // goes to texel (0, 0), on the clip texture's transparent border, instead.
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f))
    {
        m.Get(0, 0) = 0.0f;
        m.Get(1, 1) = 0.0f;
        m.Get(0, 3) = 0.0f;
        m.Get(1, 3) = 0.0f;
        return;
    }
    // The rectangle covers texels 1 to 15 of the 16, the rest falls on the border.
    m.Get(0, 0) = 0.875f / rect.width;
    m.Get(1, 1) = 0.875f / rect.height;
    m.Get(0, 3) = 0.0625f - rect.x * m.Get(0, 0);
    m.Get(1, 3) = 0.0625f - rect.y * m.Get(1, 1);
}

GUIContent& GetTempNativeGUIContent(const ScriptGUIContentView* content)
{
    static GUIContent temp;
    static const uint16_t empty[1] = {0};
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        temp.text = empty;
        temp.textLength = 0;
        temp.tooltip = empty;
        temp.tooltipLength = 0;
        temp.image = 0;
        return temp;
    }
    temp.text = content->text != nullptr ? content->text : empty;
    temp.textLength = content->text != nullptr ? content->textLength : 0;
    temp.tooltip = content->tooltip != nullptr ? content->tooltip : empty;
    temp.tooltipLength = content->tooltip != nullptr ? content->tooltipLength : 0;
    temp.image = content->image;
    return temp;
}
