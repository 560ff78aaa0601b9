/*
 * Keeps a table of flare sources, fades each one per camera and turns a flare asset's elements
 * into quads. LensFlare components claim an entry and push their values into it with UpdateFlare,
 * while FlareLayer components register cameras. UpdateVisibility then moves each camera's value
 * per entry, and RenderFlares hands the manager to the installed call. The entry list and every
 * camera's visibility list share the same indices, so they must grow together and entries are
 * never erased, only marked unused.
 */
#include "Runtime/Camera/Flare.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/ColorTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
FlareManager::RenderCall s_RenderCall = nullptr;

// A directional source's ray reaches this far.
const float kDirectionalRayLength = 10000.0f;
const uint32_t kFlareChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

using FlareVertex = PositionColorUVVertex;

uint32_t LayerBitOf(const Ormel::GameObject& gameObject)
{
    // Masking with 31 keeps the shift within the 32 bits; layer 8 gives 256.
    return 1u << ((uint32_t)gameObject.GetLayer() & 31u);
}
} // namespace

// ---- Elements and the atlas ----------------------------------------------------------------------

template <class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(imageIndex, "m_ImageIndex");
    transfer.Transfer(position, "m_Position");
    transfer.Transfer(size, "m_Size");
    TransferColorRGBAf(transfer, color, "m_Color");
    transfer.Transfer(useLightColor, "m_UseLightColor");
    transfer.Transfer(rotate, "m_Rotate");
    transfer.Transfer(zoom, "m_Zoom");
    transfer.Transfer(fade, "m_Fade");
    // One aligning follows the whole run of four bools, not each of them; it belongs to the stored
    // layout.
    transfer.Align();
}

// Picks the cell by layout: 1 first, then the grids, and whatever is left, negatives included,
// falls through to the layout of one large and four small images. The vertical coordinate counts
// from the edge that Render later flips with 1 - v.
FlareImageRect GetFlareImageRect(int layout, uint32_t image, Vector2f halfTexel)
{
    const float hx = halfTexel.x;
    const float hy = halfTexel.y;
    if (layout == 1)
    {
        if (image == 0)
            return {0.0f, 0.0f, 1.0f - hx, 0.5f - hy};
        if (image == 1)
            return {0.0f, 0.5f, 0.5f - hx, 0.75f - hy};
        if (image == 2)
            return {0.0f, 0.75f, 0.5f - hx, 1.0f - hy};
        // The eight small images fill the quarter from (0.5, 0.5) to (1, 1), two to a row. Image 6
        // gives k = 3, column 1, row 1, so before the inset u runs from 0.75 to 1 and v from 0.625
        // to 0.75.
        const uint32_t k = image - 3;
        const float c = (float)(k & 1u);
        const float r = (float)(k >> 1);
        return {0.5f + 0.25f * c + hx, 0.5f + 0.125f * r + hy, 0.5f + 0.25f * (c + 1.0f) - hx,
                0.5f + 0.125f * (r + 1.0f) - hy};
    }
    if (layout >= 2)
    {
        // Layout 2 is a single cell, so the divisor is at least 1. Layout 4 has 3 cells a side:
        // image 5 falls in column 2, row 1, which is u from 2/3 to 1 and v from 1/3 to 2/3.
        const uint64_t cells = (uint64_t)layout - 1u;
        const float s = 1.0f / (float)cells;
        const float c = (float)(image % cells);
        const float r = (float)(image / cells);
        return {c * s + hx, r * s + hy, (c + 1.0f) * s - hx, (r + 1.0f) * s - hy};
    }
    if (image == 0)
        return {hx, hy, 1.0f - hx, 0.5f - hy};
    // Small images fill the other half, two to a row: image 4 gives k = 3, so u from 0.5 to 1 and
    // v from 0.75 to 1 before the inset.
    const uint32_t k = image - 1;
    const float c = (float)(k & 1u);
    const float r = (float)(k >> 1);
    return {0.5f * c + hx, 0.5f + 0.25f * r + hy, 0.5f * (c + 1.0f) - hx, 0.5f + 0.25f * (r + 1.0f) - hy};
}

// ---- The asset ---------------------------------------------------------------------------------

Flare::Flare(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TextureLayout(0), m_UseFog(true), m_HalfTexel(-1.0f, -1.0f)
{
    m_Elements.resize(1);
}

void Flare::Reset()
{
    Super::Reset();
    m_TextureLayout = 0;
    m_UseFog = true;
    m_Elements.assign(1, FlareElement());
}

void Flare::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The half texel is not transferred, and the load may have brought another texture, so the
    // next Render must measure it again.
    m_HalfTexel = Vector2f(-1.0f, -1.0f);
}

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_Elements, "m_Elements");
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Flare)

Texture* Flare::GetTexture() const
{
    return m_FlareTexture.Resolve();
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = texture;
    // (-1, -1) marks the value as unknown; a half texel of the previous atlas would inset the
    // rectangles by the wrong amount.
    m_HalfTexel = Vector2f(-1.0f, -1.0f);
}

void Flare::Render(const Vector3f& p, const FlareManager::Entry& entry, const VertexChannelMap& channels,
                   float intensity)
{
    if (m_HalfTexel.x == -1.0f && m_HalfTexel.y == -1.0f)
    {
        const Texture* texture = GetTexture();
        m_HalfTexel = texture != nullptr ? Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f)
                                         : Vector2f(0.0f, 0.0f);
    }
    // A source almost at the screen centre has no usable direction, so rotated elements fall back
    // to the x axis instead of dividing by a length near zero.
    Vector2f direction(1.0f, 0.0f);
    const float lengthSquared = p.x * p.x + p.y * p.y;
    if (lengthSquared > 0.00001f)
    {
        const float length = std::sqrt(lengthSquared);
        direction = Vector2f(p.x / length, p.y / length);
    }
    // Fog weakens the intensity itself, so it dims the colours and also shrinks the elements that
    // zoom. Without render settings the intensity stays as passed.
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            intensity *= 1.0f - settings->CalcFogFactor(p.z);

    if (m_Elements.empty())
        return;
    // Counted in 64 bits because the buffer takes a 32-bit count: a product that wrapped would
    // reserve less room than the loop below writes.
    const uint64_t vertexCount = (uint64_t)m_Elements.size() * 4u;
    if (vertexCount > 0xFFFFFFFFu)
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* chunk = nullptr;
    if (!vbo.GetChunk(kFlareChannels, (uint32_t)vertexCount, 0, kPrimitiveQuads, &chunk, nullptr))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(chunk);
    for (const FlareElement& element : m_Elements)
    {
        const FlareImageRect rect = GetFlareImageRect(m_TextureLayout, element.imageIndex, m_HalfTexel);
        // Slides the element along the line through the centre while keeping its depth. With p =
        // (2, 1, 10), position 0 stays at (2, 1), 1 lands on (0, 0) and 1.5 on (-1, -0.5).
        const float along = 1.0f - element.position;
        const Vector3f centre(along * p.x, along * p.y, p.z);
        // Scaling by depth cancels the perspective division, so the size on screen doesn't depend
        // on p.z. Size 0.5 at depth 10 with intensity 1 gives 0.05, and at depth 20 it gives 0.1,
        // which looks the same.
        const float h = element.size * p.z * (element.zoom ? intensity * 0.01f : 0.01f);
        // Unrotated, a = b = h gives an upright square with half side h. Rotated, a and b place
        // the corners along the direction and across it; 1.4 is about the square root of 2, so the
        // corners stay nearly as far from the centre as in the upright square.
        const float a = element.rotate ? h * 1.4f * direction.x : h;
        const float b = element.rotate ? h * 1.4f * direction.y : h;
        // Without the light colour the intensity always applies, whatever the fade flag says. With
        // it, a light channel of 0.5 at intensity 0.4 scales by 0.2 when fading and by 0.5 when
        // not.
        ColorRGBAf scale(intensity, intensity, intensity, intensity);
        if (element.useLightColor)
        {
            const float fade = element.fade ? intensity : 1.0f;
            scale = ColorRGBAf(entry.color.r * fade, entry.color.g * fade, entry.color.b * fade, entry.color.a * fade);
        }
        const ColorRGBA32 bytes =
            ColorToColor32(ColorRGBAf(element.color.r * scale.r, element.color.g * scale.g, element.color.b * scale.b,
                                      element.color.a * scale.a));
        // Flips v: a rectangle from 0 to 0.5 is sampled between 1 and 0.5.
        const float vLow = 1.0f - rect.vMin, vHigh = 1.0f - rect.vMax;
        *out++ = FlareVertex{Vector3f(centre.x - a, centre.y - b, centre.z), bytes, Vector2f(rect.uMax, vLow)};
        *out++ = FlareVertex{Vector3f(centre.x + b, centre.y - a, centre.z), bytes, Vector2f(rect.uMin, vLow)};
        *out++ = FlareVertex{Vector3f(centre.x + a, centre.y + b, centre.z), bytes, Vector2f(rect.uMin, vHigh)};
        *out++ = FlareVertex{Vector3f(centre.x - b, centre.y + a, centre.z), bytes, Vector2f(rect.uMax, vHigh)};
    }
    // The chunk must be released, with the number of vertices written, before it can be drawn.
    vbo.ReleaseChunk((uint32_t)vertexCount, 0);
    vbo.DrawChunk(channels);
}

// ---- The manager -------------------------------------------------------------------------------

int32_t FlareManager::AddFlare()
{
    // A reused slot keeps its former values until UpdateFlare overwrites them, but its visibility
    // is cleared for each camera so that the new flare doesn't inherit the old one's brightness on
    // screen.
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            for (auto& [camera, visibilities] : m_Cameras)
                visibilities[i] = 0.0f;
            return (int32_t)i;
        }
    Entry entry;
    entry.used = true;
    m_Flares.push_back(entry);
    // Every registered camera gets a matching element, which keeps an entry's index valid in all
    // visibility lists.
    for (auto& [camera, visibilities] : m_Cameras)
        visibilities.push_back(0.0f);
    return (int32_t)m_Flares.size() - 1;
}

void FlareManager::UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    if (index < 0 || (size_t)index >= m_Flares.size())
        return;
    Entry& entry = m_Flares[(size_t)index];
    // Stores the identifier and no pointer, so an entry doesn't keep the asset alive; whoever
    // draws has to look it up again.
    entry.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.position = position;
    entry.directional = directional;
    entry.color = color;
    entry.layerBit = layerBit;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.fadeSpeed = fadeSpeed;
}

void FlareManager::RemoveFlare(int32_t index)
{
    // The slot stays in place because other owners hold indices into the same list; AddFlare hands
    // it out again later.
    if (index >= 0 && (size_t)index < m_Flares.size())
        m_Flares[(size_t)index].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    // Registering a camera again also starts from 0, so all its flares fade in anew.
    m_Cameras[camera.GetInstanceID()].assign(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera& camera)
{
    m_Cameras.erase(camera.GetInstanceID());
}

const std::vector<float>* FlareManager::GetVisibilities(const Camera& camera) const
{
    auto it = m_Cameras.find(camera.GetInstanceID());
    // Points into the map: valid until the camera is removed, though AddFlare may move the floats
    // inside the vector.
    return it != m_Cameras.end() ? &it->second : nullptr;
}

float FlareManager::GetFadeFrameTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Outside play a whole second passes per update, so at the default fade speed of 3 a flare
    // appears or vanishes in one step.
    return IsWorldPlaying() && time != nullptr ? time->GetDeltaTime() : 1.0f;
}

void FlareManager::UpdateVisibility(const Camera& camera, float frameTime)
{
    auto found = m_Cameras.find(camera.GetInstanceID());
    if (found == m_Cameras.end() || m_Flares.empty())
        return;
    std::vector<float>& visibilities = found->second;
    const Vector3f cameraPosition = camera.GetPosition();
    IRaycast* raycast = GetRaycastInterface();
    for (size_t i = 0; i < m_Flares.size() && i < visibilities.size(); ++i)
    {
        const Entry& entry = m_Flares[i];
        // Skips free slots and sources whose own layer is among the ignored ones; their visibility
        // stays as it was. A fresh entry has all bits in both masks, so it is skipped too until
        // UpdateFlare fills it.
        if (!entry.used || (entry.layerBit & ~entry.ignoreLayers) == 0)
            continue;
        const float step = entry.fadeSpeed * frameTime;
        const Vector3f point = entry.directional ? cameraPosition + entry.position : entry.position;
        const Vector3f viewport = camera.WorldToViewportPoint(point);
        float target = 1.0f;
        // Both this test and the viewport test are written as negated comparisons, so a NaN
        // coordinate counts as out of view. Points exactly on the viewport's border are out as
        // well.
        if (!entry.directional && !(viewport.z < camera.GetFar()))
            target = 0.0f;
        if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
            target = 0.0f;
        // The ray is cast only for sources still in view, and with no physics interface nothing
        // hides a flare.
        if (target > 0.0f && raycast != nullptr)
        {
            Vector3f direction;
            float length;
            if (entry.directional)
            {
                direction = -entry.position;
                length = kDirectionalRayLength;
            }
            else
            {
                direction = entry.position - cameraPosition;
                // The ray ends at the source, so geometry behind it doesn't hide the flare.
                length = Magnitude(direction);
            }
            const float directionLength = Magnitude(direction);
            // A source exactly at the camera has no direction to normalise; it then counts as
            // unhidden.
            if (directionLength > 0.0f)
            {
                IRaycast::CastResult hit;
                if (raycast->Raycast(Ray(cameraPosition, direction / directionLength), length, hit, ~entry.ignoreLayers))
                    target = 0.0f;
            }
        }
        // With fade speed 3 and a frame of 0.02 seconds the step is 0.06: a visible flare gains
        // 0.06 and a hidden one loses 0.03. The clamps stop it from overshooting 0 or 1.
        float& v = visibilities[i];
        if (target > v)
            v = std::min(v + step, 1.0f);
        else if (target < v)
            v = std::max(v - step * 0.5f, 0.0f);
    }
}

void FlareManager::SetRenderCall(RenderCall call)
{
    s_RenderCall = call;
}

void FlareManager::RenderFlares()
{
    // Until a call is installed, or after null is set, no flares are drawn.
    if (s_RenderCall != nullptr)
        s_RenderCall(*this);
}

int FlareManager::GetUsedCount() const
{
    int count = 0;
    for (const Entry& entry : m_Flares)
        count += entry.used ? 1 : 0;
    return count;
}

FlareManager& GetFlareManager()
{
    static FlareManager manager;
    return manager;
}

// ---- Lens flare and flare layer components -------------------------------------------------------

LensFlare::LensFlare(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Color(1.0f, 1.0f, 1.0f, 0.0f),
      m_Brightness(1.0f),
      m_FadeSpeed(3.0f),
      m_Directional(false),
      m_EntryIndex(-1)
{
    m_IgnoreLayers.m_Bits = 6;
}

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Flare, "m_Flare");
    TransferColorRGBAf(transfer, m_Color, "m_Color");
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
    transfer.Transfer(m_Directional, "m_Directional");
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(LensFlare)

void LensFlare::AddToManager()
{
    // Claims a new slot on each call, so RemoveFromManager has to come before another
    // AddToManager. The slot must exist before UpdateEntry, which does nothing at index -1.
    m_EntryIndex = GetFlareManager().AddFlare();
    UpdateEntry();
}

void LensFlare::RemoveFromManager()
{
    if (m_EntryIndex != -1)
        GetFlareManager().RemoveFlare(m_EntryIndex);
    // Forgetting the index matters because the freed slot may soon belong to another flare, which
    // a late UpdateEntry would overwrite.
    m_EntryIndex = -1;
}

void LensFlare::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode & kAfterLoadFromDisk) == 0 && m_EntryIndex != -1)
        UpdateEntry();
}

void LensFlare::SetFlare(Flare* flare)
{
    m_Flare = flare;
    UpdateEntry();
}

// The manager sees only what is pushed here. Apart from SetFlare, the setters just store their
// value, so a change needs UpdateEntry, or a later transform change, to take effect.
void LensFlare::UpdateEntry()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (m_EntryIndex == -1 || gameObject == nullptr)
        return;
    const Transform* transform = gameObject->GetTransform();
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (transform != nullptr)
        position = m_Directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                 : transform->GetWorldPosition();
    GetFlareManager().UpdateFlare(m_EntryIndex, m_Flare.Resolve(), position, m_Directional, m_Color,
                                  LayerBitOf(*gameObject), m_IgnoreLayers.m_Bits, m_Brightness, m_FadeSpeed);
}

void LensFlare::OnTransformChanged(Object* receiver, int, MessageData&)
{
    // The cast relies on InitializeClass registering this handler for kClassLensFlare.
    static_cast<LensFlare*>(receiver)->UpdateEntry();
}

void LensFlare::InitializeClass()
{
    RegisterMessageHandler(kClassLensFlare, kTransformChanged, OnTransformChanged, kMessageParameterInt);
}

void FlareLayer::AddToManager()
{
    Ormel::GameObject* gameObject = GetGameObject();
    // A layer on an object without a camera registers nothing, and that object draws no flares.
    if (Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr)
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    Ormel::GameObject* gameObject = GetGameObject();
    if (Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr)
        GetFlareManager().RemoveCamera(*camera);
}

ORMEL_IMPLEMENT_CLASS(Flare, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(LensFlare, LensFlare::InitializeClass, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(FlareLayer, nullptr, nullptr, nullptr);
