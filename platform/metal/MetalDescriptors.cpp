#include "platform/metal/MetalDescriptors.h"

#include <cstring>

#include "platform/metal/MetalResources.h"

namespace mtl
{
namespace
{
template <class T>
Ref<T> CopyOrNull(const Ref<T>& source)
{
    return source ? source->Copy() : Ref<T>();
}

template <class T>
T* LazyElement(Ref<T>* elements, int count, int index)
{
    if (index < 0 || index >= count)
        return nullptr;
    if (!elements[index])
        elements[index] = MakeRef<T>();
    return elements[index].Get();
}

template <class T>
void StoreElement(Ref<T>* elements, int count, int index, Ref<T> element)
{
    if (index >= 0 && index < count)
        elements[index] = std::move(element);
}

template <class T>
Object* Make()
{
    return new T();
}

const Class kClasses[] = {
    Class("MTLDepthStencilDescriptor", Make<DepthStencilDescriptor>),
    Class("MTLStencilDescriptor", Make<StencilDescriptor>),
    Class("MTLRenderPipelineDescriptor", Make<RenderPipelineDescriptor>),
    Class("MTLRenderPipelineColorAttachmentDescriptor", Make<RenderPipelineColorAttachmentDescriptor>),
    Class("MTLRenderPassDescriptor", Make<RenderPassDescriptor>),
    Class("MTLRenderPassAttachmentDescriptor", Make<RenderPassAttachmentDescriptor>),
    Class("MTLRenderPassColorAttachmentDescriptor", Make<RenderPassColorAttachmentDescriptor>),
    Class("MTLRenderPassDepthAttachmentDescriptor", Make<RenderPassDepthAttachmentDescriptor>),
    Class("MTLRenderPassStencilAttachmentDescriptor", Make<RenderPassStencilAttachmentDescriptor>),
    Class("MTLSamplerDescriptor", Make<SamplerDescriptor>),
    Class("MTLVertexDescriptor", Make<VertexDescriptor>),
    Class("MTLVertexAttributeDescriptor", Make<VertexAttributeDescriptor>),
    Class("MTLVertexBufferLayoutDescriptor", Make<VertexBufferLayoutDescriptor>),
    Class("MTLTextureDescriptor", Make<TextureDescriptor>),
};
} // namespace

RenderPipelineDescriptor::RenderPipelineDescriptor() = default;
RenderPipelineDescriptor::~RenderPipelineDescriptor() = default;
RenderPassAttachmentDescriptor::RenderPassAttachmentDescriptor() = default;
RenderPassAttachmentDescriptor::~RenderPassAttachmentDescriptor() = default;

// Copies are deep for nested descriptors; functions and textures are shared, as the
// platform's copies share the objects they point at.
Ref<TextureDescriptor> TextureDescriptor::Copy() const
{
    Ref<TextureDescriptor> copy = MakeRef<TextureDescriptor>();
    copy->textureType = textureType;
    copy->pixelFormat = pixelFormat;
    copy->width = width;
    copy->height = height;
    copy->depth = depth;
    copy->mipmapLevelCount = mipmapLevelCount;
    copy->sampleCount = sampleCount;
    copy->arrayLength = arrayLength;
    copy->SetLabel(GetLabel());
    return copy;
}

Ref<SamplerDescriptor> SamplerDescriptor::Copy() const
{
    Ref<SamplerDescriptor> copy = MakeRef<SamplerDescriptor>();
    copy->minFilter = minFilter;
    copy->magFilter = magFilter;
    copy->mipFilter = mipFilter;
    copy->maxAnisotropy = maxAnisotropy;
    copy->sAddressMode = sAddressMode;
    copy->tAddressMode = tAddressMode;
    copy->rAddressMode = rAddressMode;
    copy->SetLabel(GetLabel());
    return copy;
}

Ref<StencilDescriptor> StencilDescriptor::Copy() const
{
    Ref<StencilDescriptor> copy = MakeRef<StencilDescriptor>();
    copy->stencilCompareFunction = stencilCompareFunction;
    copy->stencilFailureOperation = stencilFailureOperation;
    copy->depthFailureOperation = depthFailureOperation;
    copy->depthStencilPassOperation = depthStencilPassOperation;
    copy->readMask = readMask;
    copy->writeMask = writeMask;
    return copy;
}

Ref<DepthStencilDescriptor> DepthStencilDescriptor::Copy() const
{
    Ref<DepthStencilDescriptor> copy = MakeRef<DepthStencilDescriptor>();
    copy->depthCompareFunction = depthCompareFunction;
    copy->depthWriteEnabled = depthWriteEnabled;
    copy->frontFaceStencil = CopyOrNull(frontFaceStencil);
    copy->backFaceStencil = CopyOrNull(backFaceStencil);
    copy->SetLabel(GetLabel());
    return copy;
}

Ref<RenderPipelineColorAttachmentDescriptor> RenderPipelineColorAttachmentDescriptor::Copy() const
{
    Ref<RenderPipelineColorAttachmentDescriptor> copy = MakeRef<RenderPipelineColorAttachmentDescriptor>();
    copy->pixelFormat = pixelFormat;
    copy->blendingEnabled = blendingEnabled;
    copy->sourceRGBBlendFactor = sourceRGBBlendFactor;
    copy->destinationRGBBlendFactor = destinationRGBBlendFactor;
    copy->rgbBlendOperation = rgbBlendOperation;
    copy->sourceAlphaBlendFactor = sourceAlphaBlendFactor;
    copy->destinationAlphaBlendFactor = destinationAlphaBlendFactor;
    copy->alphaBlendOperation = alphaBlendOperation;
    copy->writeMask = writeMask;
    return copy;
}

Ref<VertexAttributeDescriptor> VertexAttributeDescriptor::Copy() const
{
    Ref<VertexAttributeDescriptor> copy = MakeRef<VertexAttributeDescriptor>();
    copy->format = format;
    copy->offset = offset;
    copy->bufferIndex = bufferIndex;
    return copy;
}

Ref<VertexBufferLayoutDescriptor> VertexBufferLayoutDescriptor::Copy() const
{
    Ref<VertexBufferLayoutDescriptor> copy = MakeRef<VertexBufferLayoutDescriptor>();
    copy->stride = stride;
    copy->stepFunction = stepFunction;
    copy->stepRate = stepRate;
    return copy;
}

Ref<VertexDescriptor> VertexDescriptor::Copy() const
{
    Ref<VertexDescriptor> copy = MakeRef<VertexDescriptor>();
    for (int i = 0; i < kMaxVertexAttributes; ++i)
    {
        copy->m_Attributes[i] = CopyOrNull(m_Attributes[i]);
        copy->m_Layouts[i] = CopyOrNull(m_Layouts[i]);
    }
    return copy;
}

VertexAttributeDescriptor* VertexDescriptor::Attribute(int index)
{
    return LazyElement(m_Attributes, kMaxVertexAttributes, index);
}

void VertexDescriptor::SetAttribute(int index, Ref<VertexAttributeDescriptor> attribute)
{
    StoreElement(m_Attributes, kMaxVertexAttributes, index, std::move(attribute));
}

VertexBufferLayoutDescriptor* VertexDescriptor::Layout(int index)
{
    return LazyElement(m_Layouts, kMaxVertexAttributes, index);
}

void VertexDescriptor::SetLayout(int index, Ref<VertexBufferLayoutDescriptor> layout)
{
    StoreElement(m_Layouts, kMaxVertexAttributes, index, std::move(layout));
}

Ref<RenderPipelineDescriptor> RenderPipelineDescriptor::Copy() const
{
    Ref<RenderPipelineDescriptor> copy = MakeRef<RenderPipelineDescriptor>();
    copy->vertexFunction = vertexFunction;
    copy->fragmentFunction = fragmentFunction;
    copy->vertexDescriptor = CopyOrNull(vertexDescriptor);
    copy->depthAttachmentPixelFormat = depthAttachmentPixelFormat;
    copy->stencilAttachmentPixelFormat = stencilAttachmentPixelFormat;
    copy->sampleCount = sampleCount;
    for (int i = 0; i < kMaxColorAttachments; ++i)
        copy->m_ColorAttachments[i] = CopyOrNull(m_ColorAttachments[i]);
    copy->SetLabel(GetLabel());
    return copy;
}

RenderPipelineColorAttachmentDescriptor* RenderPipelineDescriptor::ColorAttachment(int index)
{
    return LazyElement(m_ColorAttachments, kMaxColorAttachments, index);
}

const RenderPipelineColorAttachmentDescriptor* RenderPipelineDescriptor::ColorAttachment(int index) const
{
    return index >= 0 && index < kMaxColorAttachments ? m_ColorAttachments[index].Get() : nullptr;
}

void RenderPipelineDescriptor::SetColorAttachment(int index, Ref<RenderPipelineColorAttachmentDescriptor> attachment)
{
    StoreElement(m_ColorAttachments, kMaxColorAttachments, index, std::move(attachment));
}

RenderPassColorAttachmentDescriptor* RenderPassDescriptor::ColorAttachment(int index)
{
    return LazyElement(m_ColorAttachments, kMaxColorAttachments, index);
}

void RenderPassDescriptor::SetColorAttachment(int index, Ref<RenderPassColorAttachmentDescriptor> attachment)
{
    StoreElement(m_ColorAttachments, kMaxColorAttachments, index, std::move(attachment));
}

RenderPassDepthAttachmentDescriptor* RenderPassDescriptor::DepthAttachment()
{
    return LazyElement(&m_DepthAttachment, 1, 0);
}

void RenderPassDescriptor::SetDepthAttachment(Ref<RenderPassDepthAttachmentDescriptor> attachment)
{
    m_DepthAttachment = std::move(attachment);
}

RenderPassStencilAttachmentDescriptor* RenderPassDescriptor::StencilAttachment()
{
    return LazyElement(&m_StencilAttachment, 1, 0);
}

void RenderPassDescriptor::SetStencilAttachment(Ref<RenderPassStencilAttachmentDescriptor> attachment)
{
    m_StencilAttachment = std::move(attachment);
}

const Class* Bundle::ClassNamed(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const Class& cls : kClasses)
        if (std::strcmp(cls.GetName(), name) == 0)
            return &cls;
    return nullptr;
}

Bundle* GetFrameworkBundle()
{
    // Loaded once and kept, as a framework stays loaded for the process.
    static Bundle* bundle = new Bundle();
    return bundle;
}
} // namespace mtl
