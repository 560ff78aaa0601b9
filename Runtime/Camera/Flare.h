#pragma once
// Lens flares: textured quads drawn over the picture along the line from a light source's point
// on the screen through the screen's centre.
//
// A `Flare` asset describes the quads (its elements) and the atlas texture they come from. A
// `LensFlare` component puts a flare at its game object (or infinitely far along its forward
// axis when directional); a light with a flare does the same for itself. Both own an entry of
// the process's flare manager. Only cameras with a `FlareLayer` draw flares; each keeps its own
// visibility per entry, fading towards 1 while the source is on screen and not hidden by
// physics geometry, towards 0 otherwise, at half the speed.
//
// The drawing needs the flare shader's material, so the render loops install it.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class Camera;
class Flare;
class Texture;
struct VertexChannelMap;

struct FlareElement
{
    uint32_t imageIndex = 0;
    // 0 at the source's point, 1 at the screen centre, beyond 1 past it.
    float position = 0.0f;
    float size = 0.5f;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    // Multiply by the flare's colour (and with fade also by its intensity).
    bool useLightColor = true;
    // Turn the quad with the direction from the centre to the source.
    bool rotate = false;
    // Scale the size with the intensity.
    bool zoom = true;
    bool fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A rectangle of the atlas in texture coordinates.
struct FlareImageRect
{
    float uMin, vMin, uMax, vMax;
};

// The image's rectangle under the layout, inset by the half texel: 0 one large image and four
// small, 1 one large, two medium and eight small, n >= 2 a grid of (n - 1) x (n - 1) cells. The
// index is not clamped: images past the atlas repeat the texture. Layouts below 0 count as 0.
FlareImageRect GetFlareImageRect(int layout, uint32_t image, Vector2f halfTexel);

class FlareManager
{
public:
    struct Entry
    {
        ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        // A world position, or a world direction for a directional source.
        Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
        // The flare asset's instance identifier; 0 for none.
        InstanceID flare = 0;
        uint32_t layerBit = 0xFFFFFFFFu;
        // The layers whose geometry does not hide the flare.
        uint32_t ignoreLayers = 0xFFFFFFFFu;
        float brightness = 0.0f;
        // Visibility gained per second while fading in.
        float fadeSpeed = 3.0f;
        bool directional = false;
        bool used = false;
    };
    // Draws the flares of the render manager's current camera; the render loops install it.
    typedef void (*RenderCall)(FlareManager& manager);

    // The first unused entry, marked used and made invisible to every camera, else a new one
    // (all layers, brightness 0, fade speed 3, nothing to draw). Indices stay valid for the
    // process's life.
    int32_t AddFlare();
    // Overwrites the entry's values; its used flag stays. Nothing for an index no entry has.
    void UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional,
                     const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    // Marks the entry unused; nothing for an index no entry has.
    void RemoveFlare(int32_t index);

    // The camera's visibilities become one 0 per entry; removing forgets them.
    void AddCamera(const Camera& camera);
    void RemoveCamera(const Camera& camera);
    // The camera's visibility per entry, or null when it has no flare layer.
    const std::vector<float>* GetVisibilities(const Camera& camera) const;

    // The time one frame fades by: the frame's delta time while the world plays, else 1.
    static float GetFadeFrameTime();
    // Fades each used entry the camera may see towards 1 while its source is inside the
    // viewport, before the far plane and no physics geometry (outside its ignore layers) lies
    // on the ray to it, else towards 0 at half the speed; frameTime seconds of fading.
    void UpdateVisibility(const Camera& camera, float frameTime);

    // Draws the current camera's flares through the installed call.
    void RenderFlares();
    static void SetRenderCall(RenderCall call);

    const std::vector<Entry>& GetEntries() const { return m_Flares; }
    // The number of entries in use.
    int GetUsedCount() const;

private:
    // Keyed by the camera's instance identifier, so that a camera gone without its flare layer
    // leaves nothing that could be taken for another.
    std::map<InstanceID, std::vector<float>> m_Cameras;
    std::vector<Entry> m_Flares;
};

// Made on first use; lives as long as the process.
FlareManager& GetFlareManager();

class Flare : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Flare, NamedObject)
    ORMEL_DECLARE_SERIALIZE(Flare)
public:
    explicit Flare(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // One element (image 0, position 0, size 0.5, colour (1, 1, 1, 0), light colour, zoom and
    // fade), layout 0, with fog.
    void Reset() override;
    // Forgets the cached half texel.
    void AfterLoad(AfterLoadMode mode) override;

    // Writes the elements as quads around the view-space point p into the dynamic buffer and
    // draws them with the channels; intensity is the visibility times the brightness.
    void Render(const Vector3f& p, const FlareManager::Entry& entry, const VertexChannelMap& channels,
                float intensity);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

private:
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog;
    // Half the atlas's texel size; (-1, -1) until the first draw after a load.
    Vector2f m_HalfTexel;
};

class LensFlare : public Behaviour
{
    ORMEL_DECLARE_OBJECT(LensFlare, Behaviour)
    ORMEL_DECLARE_SERIALIZE(LensFlare)
public:
    // No flare, colour (1, 1, 1, 0), brightness 1, fade speed 3, ignoring layers 1 and 2.
    explicit LensFlare(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void AddToManager() override;
    void RemoveFromManager() override;
    // Refills the entry unless only the stored values are being checked (mode bit 0 set).
    void AfterLoad(AfterLoadMode mode) override;
    // The transform's world position (or forward direction when directional), the flare, the
    // colour, the layer bit, the ignore layers, brightness and fade speed into the entry.
    void UpdateEntry();

    void SetFlare(Flare* flare);
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    // -1 while it has no entry.
    int32_t GetEntryIndex() const { return m_EntryIndex; }

    static void InitializeClass();

private:
    static void OnTransformChanged(Object* receiver, int, MessageData&);

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color;
    float m_Brightness;
    float m_FadeSpeed;
    BitField m_IgnoreLayers;
    bool m_Directional;
    int32_t m_EntryIndex;
};

// Makes its game object's camera draw flares while it is enabled.
class FlareLayer : public Behaviour
{
    ORMEL_DECLARE_OBJECT(FlareLayer, Behaviour)
public:
    explicit FlareLayer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}
    void AddToManager() override;
    void RemoveFromManager() override;
};
