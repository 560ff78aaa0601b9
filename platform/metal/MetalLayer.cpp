/*
 * Makes a new texture through the device for each drawable and, when the drawable is presented,
 * stores that texture as the one shown. A drawable keeps a plain pointer to its layer, so the
 * layer must outlive any present.
 */
#include "platform/metal/MetalLayer.h"

#include "platform/metal/MetalCallLog.h"

namespace mtl
{
Drawable::Drawable(MetalLayer* layer, Ref<Texture> texture) : m_Layer(layer), m_Texture(std::move(texture)) {}

void Drawable::Present()
{
    // The exchange lets one caller through, so a repeated present is not counted twice.
    if (m_Presented.exchange(true))
        return;
    if (m_Layer != nullptr)
        m_Layer->DrawablePresented(m_Texture);
}

Ref<Texture> MetalLayer::GetShownTexture() const
{
    std::lock_guard<std::mutex> lock(m_ShownMutex);
    return m_Shown;
}

void MetalLayer::DrawablePresented(Ref<Texture> texture)
{
    {
        std::lock_guard<std::mutex> lock(m_ShownMutex);
        m_Shown = std::move(texture);
    }
    // Counted after the texture is stored, so whoever sees the new count finds that texture or a
    // later one.
    m_Presented.fetch_add(1);
}

Ref<Drawable> MetalLayer::NextDrawable()
{
    CallRecord(this, "nextDrawable");
    if (!device || !m_Available || drawableWidth <= 0 || drawableHeight <= 0)
        return nullptr;
    Ref<TextureDescriptor> descriptor = MakeRef<TextureDescriptor>();
    descriptor->textureType = kTextureType2D;
    descriptor->pixelFormat = pixelFormat;
    descriptor->width = (uint64_t)drawableWidth;
    descriptor->height = (uint64_t)drawableHeight;
    Ref<Texture> texture = device->NewTexture(descriptor.Get());
    if (!texture)
        return nullptr;
    ++m_Given;
    return MakeRef<Drawable>(this, std::move(texture));
}
} // namespace mtl
