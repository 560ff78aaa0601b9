#pragma once
// The Metal layer of a view and its drawables: each frame the layer hands out a drawable, a
// BGRA texture of the layer's drawable size, which a command buffer presents when it is
// committed. Tests decide whether the layer has a drawable to give and read what was shown.

#include <array>
#include <mutex>

#include "platform/metal/MetalDevice.h"

namespace mtl
{
class MetalLayer;

class Drawable : public Object
{
public:
    Drawable(MetalLayer* layer, Ref<Texture> texture);
    const char* GetTypeName() const override { return "CAMetalDrawable"; }
    Texture* GetTexture() const { return m_Texture.Get(); }
    MetalLayer* GetLayer() const { return m_Layer; }
    bool IsPresented() const { return m_Presented.load(); }
    // The command buffer it was presented on was committed.
    void Present();

private:
    MetalLayer* m_Layer;
    Ref<Texture> m_Texture;
    std::atomic<bool> m_Presented{false};
};

class MetalLayer : public Object
{
public:
    MetalLayer() = default;
    const char* GetTypeName() const override { return "CAMetalLayer"; }

    Ref<Device> device;
    PixelFormat pixelFormat = kPixelFormatBGRA8Unorm;
    bool framebufferOnly = true;
    bool presentsWithTransaction = false;
    bool drawsAsynchronously = false;
    // Red, green, blue, alpha in the device RGB colour space.
    std::array<double, 4> backgroundColor{0.0, 0.0, 0.0, 0.0};
    bool backgroundColorSet = false;
    int drawableWidth = 0;
    int drawableHeight = 0;

    // Null without a device, at a size of 0 or while the tests hold the drawables back.
    Ref<Drawable> NextDrawable();
    void SetDrawablesAvailable(bool available) { m_Available = available; }
    int GetDrawablesGiven() const { return m_Given; }
    int GetDrawablesPresented() const { return m_Presented.load(); }
    // What the screen shows: the texture of the drawable presented last (null before any).
    Ref<Texture> GetShownTexture() const;
    void DrawablePresented(Ref<Texture> texture);

private:
    bool m_Available = true;
    int m_Given = 0;
    std::atomic<int> m_Presented{0};
    // Presents happen where command buffers are committed, the tests read on their thread.
    mutable std::mutex m_ShownMutex;
    Ref<Texture> m_Shown;
};
} // namespace mtl
