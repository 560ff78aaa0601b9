#pragma once
// The descriptor classes the Metal device fills before it asks the device for an object:
// plain settings with the platform's defaults, copied by value when used. The device finds
// them by name in the framework bundle (Bundle::ClassNamed) and makes instances from the
// class it found, as code that loads the framework at run time does. Arrays of attachment,
// attribute and layout descriptors answer a default element until one is stored.

#include <string>

#include "platform/metal/MetalObject.h"
#include "platform/metal/MetalTypes.h"

namespace mtl
{
class Texture;
class Function;

class Descriptor : public Object
{
protected:
    bool IsRecorded() const override { return false; }
};

class TextureDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLTextureDescriptor"; }
    Ref<TextureDescriptor> Copy() const;

    TextureType textureType = kTextureType2D;
    PixelFormat pixelFormat = kPixelFormatRGBA8Unorm;
    uint64_t width = 1;
    uint64_t height = 1;
    uint64_t depth = 1;
    uint64_t mipmapLevelCount = 1;
    uint64_t sampleCount = 1;
    uint64_t arrayLength = 1;
};

class SamplerDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLSamplerDescriptor"; }
    Ref<SamplerDescriptor> Copy() const;

    SamplerMinMagFilter minFilter = kSamplerMinMagFilterNearest;
    SamplerMinMagFilter magFilter = kSamplerMinMagFilterNearest;
    SamplerMipFilter mipFilter = kSamplerMipFilterNotMipmapped;
    uint64_t maxAnisotropy = 1;
    SamplerAddressMode sAddressMode = kSamplerAddressModeClampToEdge;
    SamplerAddressMode tAddressMode = kSamplerAddressModeClampToEdge;
    SamplerAddressMode rAddressMode = kSamplerAddressModeClampToEdge;
};

class StencilDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLStencilDescriptor"; }
    Ref<StencilDescriptor> Copy() const;

    CompareFunction stencilCompareFunction = kCompareFunctionAlways;
    StencilOperation stencilFailureOperation = kStencilOperationKeep;
    StencilOperation depthFailureOperation = kStencilOperationKeep;
    StencilOperation depthStencilPassOperation = kStencilOperationKeep;
    uint32_t readMask = 0xFFFFFFFFu;
    uint32_t writeMask = 0xFFFFFFFFu;
};

class DepthStencilDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLDepthStencilDescriptor"; }
    Ref<DepthStencilDescriptor> Copy() const;

    CompareFunction depthCompareFunction = kCompareFunctionAlways;
    bool depthWriteEnabled = false;
    // Null: no stencil test on that side.
    Ref<StencilDescriptor> frontFaceStencil;
    Ref<StencilDescriptor> backFaceStencil;
};

class RenderPipelineColorAttachmentDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLRenderPipelineColorAttachmentDescriptor"; }
    Ref<RenderPipelineColorAttachmentDescriptor> Copy() const;

    PixelFormat pixelFormat = kPixelFormatInvalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = kBlendFactorOne;
    BlendFactor destinationRGBBlendFactor = kBlendFactorZero;
    BlendOperation rgbBlendOperation = kBlendOperationAdd;
    BlendFactor sourceAlphaBlendFactor = kBlendFactorOne;
    BlendFactor destinationAlphaBlendFactor = kBlendFactorZero;
    BlendOperation alphaBlendOperation = kBlendOperationAdd;
    ColorWriteMask writeMask = kColorWriteMaskAll;
};

class VertexAttributeDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLVertexAttributeDescriptor"; }
    Ref<VertexAttributeDescriptor> Copy() const;

    VertexFormat format = kVertexFormatInvalid;
    uint64_t offset = 0;
    uint64_t bufferIndex = 0;
};

class VertexBufferLayoutDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLVertexBufferLayoutDescriptor"; }
    Ref<VertexBufferLayoutDescriptor> Copy() const;

    uint64_t stride = 0;
    VertexStepFunction stepFunction = kVertexStepFunctionPerVertex;
    uint64_t stepRate = 1;
};

class VertexDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLVertexDescriptor"; }
    Ref<VertexDescriptor> Copy() const;

    // Index 0 to kMaxVertexAttributes - 1 (and buffer layouts likewise); null outside.
    VertexAttributeDescriptor* Attribute(int index);
    void SetAttribute(int index, Ref<VertexAttributeDescriptor> attribute);
    VertexBufferLayoutDescriptor* Layout(int index);
    void SetLayout(int index, Ref<VertexBufferLayoutDescriptor> layout);

private:
    Ref<VertexAttributeDescriptor> m_Attributes[kMaxVertexAttributes];
    Ref<VertexBufferLayoutDescriptor> m_Layouts[kMaxVertexAttributes];
};

class RenderPipelineDescriptor : public Descriptor
{
public:
    // Out of line: the functions it holds are complete only there.
    RenderPipelineDescriptor();
    ~RenderPipelineDescriptor() override;
    const char* GetTypeName() const override { return "MTLRenderPipelineDescriptor"; }
    Ref<RenderPipelineDescriptor> Copy() const;

    // Index 0 to kMaxColorAttachments - 1; null outside. The const form answers null for
    // an attachment never made.
    RenderPipelineColorAttachmentDescriptor* ColorAttachment(int index);
    const RenderPipelineColorAttachmentDescriptor* ColorAttachment(int index) const;
    void SetColorAttachment(int index, Ref<RenderPipelineColorAttachmentDescriptor> attachment);

    Ref<Function> vertexFunction;
    Ref<Function> fragmentFunction;
    Ref<VertexDescriptor> vertexDescriptor;
    PixelFormat depthAttachmentPixelFormat = kPixelFormatInvalid;
    PixelFormat stencilAttachmentPixelFormat = kPixelFormatInvalid;
    uint64_t sampleCount = 1;

private:
    Ref<RenderPipelineColorAttachmentDescriptor> m_ColorAttachments[kMaxColorAttachments];
};

class RenderPassAttachmentDescriptor : public Descriptor
{
public:
    // Out of line: the textures it holds are complete only there.
    RenderPassAttachmentDescriptor();
    ~RenderPassAttachmentDescriptor() override;
    const char* GetTypeName() const override { return "MTLRenderPassAttachmentDescriptor"; }

    Ref<Texture> texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    uint64_t depthPlane = 0;
    LoadAction loadAction = kLoadActionDontCare;
    StoreAction storeAction = kStoreActionDontCare;
    Ref<Texture> resolveTexture;
    uint64_t resolveLevel = 0;
    uint64_t resolveSlice = 0;
};

class RenderPassColorAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    const char* GetTypeName() const override { return "MTLRenderPassColorAttachmentDescriptor"; }
    ClearColor clearColor;
};

class RenderPassDepthAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    const char* GetTypeName() const override { return "MTLRenderPassDepthAttachmentDescriptor"; }
    double clearDepth = 1.0;
};

class RenderPassStencilAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    const char* GetTypeName() const override { return "MTLRenderPassStencilAttachmentDescriptor"; }
    uint32_t clearStencil = 0;
};

class RenderPassDescriptor : public Descriptor
{
public:
    const char* GetTypeName() const override { return "MTLRenderPassDescriptor"; }

    // Index 0 to kMaxColorAttachments - 1; null outside.
    RenderPassColorAttachmentDescriptor* ColorAttachment(int index);
    void SetColorAttachment(int index, Ref<RenderPassColorAttachmentDescriptor> attachment);
    RenderPassDepthAttachmentDescriptor* DepthAttachment();
    void SetDepthAttachment(Ref<RenderPassDepthAttachmentDescriptor> attachment);
    RenderPassStencilAttachmentDescriptor* StencilAttachment();
    void SetStencilAttachment(Ref<RenderPassStencilAttachmentDescriptor> attachment);

private:
    Ref<RenderPassColorAttachmentDescriptor> m_ColorAttachments[kMaxColorAttachments];
    Ref<RenderPassDepthAttachmentDescriptor> m_DepthAttachment;
    Ref<RenderPassStencilAttachmentDescriptor> m_StencilAttachment;
};

// A class of the framework, as a look-up by name answers it.
class Class
{
public:
    typedef Object* (*Maker)();
    constexpr Class(const char* name, Maker maker) : m_Name(name), m_Maker(maker) {}
    const char* GetName() const { return m_Name; }
    // A new instance with the class's defaults.
    Ref<Object> New() const { return Ref<Object>::Adopt(m_Maker()); }

private:
    const char* m_Name;
    Maker m_Maker;
};

// A new instance of the class when the class makes a T; null for a null class or one of
// another kind.
template <class T>
Ref<T> NewInstance(const Class* cls)
{
    if (cls == nullptr)
        return nullptr;
    Ref<Object> object = cls->New();
    T* typed = dynamic_cast<T*>(object.Get());
    return typed != nullptr ? Ref<T>(typed) : Ref<T>();
}

// The framework as loaded at run time.
class Bundle : public Object
{
public:
    const char* GetTypeName() const override { return "NSBundle"; }
    // The descriptor classes by their platform names ("MTLTextureDescriptor"); null for
    // any other name.
    const Class* ClassNamed(const char* name) const;

protected:
    bool IsRecorded() const override { return false; }
};

// The framework's bundle, loaded on first use.
Bundle* GetFrameworkBundle();
} // namespace mtl
