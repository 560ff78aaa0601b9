#pragma once
// What the Metal device makes and then uses: buffers and textures whose memory is real
// (a buffer's contents, a texture's levels written by replaceRegion and read by getBytes),
// sampler, depth-stencil and render pipeline states that keep a copy of the descriptor they
// were made from, and libraries of functions compiled from source. A multisampled texture
// keeps one sample: the stand-in draws nothing, so its samples never differ.

#include <memory>
#include <string>
#include <vector>

#include "platform/metal/MetalDescriptors.h"
#include "platform/metal/MetalPixelFormats.h"

namespace mtl
{
class Device;

class Buffer : public Object
{
public:
    Buffer(uint64_t length, ResourceOptions options);
    const char* GetTypeName() const override { return "MTLBuffer"; }
    uint64_t GetLength() const { return m_Length; }
    ResourceOptions GetOptions() const { return m_Options; }
    // The CPU's view of the memory: GetLength() bytes, zero at creation, 16-byte aligned.
    void* Contents() { return m_Memory.get(); }
    const void* Contents() const { return m_Memory.get(); }

private:
    std::unique_ptr<uint8_t[]> m_Memory;
    uint64_t m_Length;
    ResourceOptions m_Options;
};

class Texture : public Object
{
public:
    // The device checks the descriptor first (Device::NewTexture).
    Texture(const TextureDescriptor& descriptor, const PixelFormatInfo& info);
    const char* GetTypeName() const override { return "MTLTexture"; }

    TextureType GetTextureType() const { return m_Type; }
    PixelFormat GetPixelFormat() const { return m_Format; }
    uint64_t GetWidth() const { return m_Width; }
    uint64_t GetHeight() const { return m_Height; }
    uint64_t GetDepth() const { return m_Depth; }
    uint64_t GetMipmapLevelCount() const { return m_LevelCount; }
    uint64_t GetSampleCount() const { return m_SampleCount; }
    uint64_t GetArrayLength() const { return m_ArrayLength; }
    const PixelFormatInfo& GetFormatInfo() const { return m_Info; }
    // Six per array element for a cube, else the array length.
    uint64_t GetSliceCount() const;
    // A level's sides, at least 1; 0 for a level the texture does not have.
    uint64_t LevelWidth(uint64_t level) const;
    uint64_t LevelHeight(uint64_t level) const;
    uint64_t LevelDepth(uint64_t level) const;

    // Writes the region of a level and slice from bytes laid out in rows of bytesPerRow
    // (rows of blocks for block formats; 0 for PVRTC, which replaces whole levels only) and,
    // for volume textures, images of bytesPerImage. A region outside the level, rows too
    // short or a missing level or slice is refused as validation refuses it.
    void ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, uint64_t bytesPerRow,
                       uint64_t bytesPerImage);
    void ReplaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow);
    // Reads the region into rows of bytesPerRow and images of bytesPerImage, checked as above.
    void GetBytes(void* destination, uint64_t bytesPerRow, uint64_t bytesPerImage, const Region& region,
                  uint64_t level, uint64_t slice) const;

    // The memory of a level and slice as the stand-in keeps it: rows of blocks packed, depth
    // planes one after the other, LevelByteCount bytes. Null for a level or slice the
    // texture does not have.
    uint8_t* LevelData(uint64_t level, uint64_t slice);
    const uint8_t* LevelData(uint64_t level, uint64_t slice) const;
    uint64_t LevelByteCount(uint64_t level) const;
    // A copy of the level's memory; empty when there is none.
    std::vector<uint8_t> ReadLevel(uint64_t level, uint64_t slice) const;

private:
    bool CheckRegion(const char* method, const Region& region, uint64_t level, uint64_t slice,
                     uint64_t bytesPerRow, uint64_t bytesPerImage) const;

    TextureType m_Type;
    PixelFormat m_Format;
    PixelFormatInfo m_Info;
    uint64_t m_Width;
    uint64_t m_Height;
    uint64_t m_Depth;
    uint64_t m_LevelCount;
    uint64_t m_SampleCount;
    uint64_t m_ArrayLength;
    // Slice by slice, each slice level by level.
    std::vector<std::vector<uint8_t>> m_Images;
};

class SamplerState : public Object
{
public:
    explicit SamplerState(Ref<SamplerDescriptor> descriptor) : m_Descriptor(std::move(descriptor)) {}
    const char* GetTypeName() const override { return "MTLSamplerState"; }
    // The settings it was made with.
    const SamplerDescriptor& GetDescriptor() const { return *m_Descriptor; }

private:
    Ref<SamplerDescriptor> m_Descriptor;
};

class DepthStencilState : public Object
{
public:
    explicit DepthStencilState(Ref<DepthStencilDescriptor> descriptor) : m_Descriptor(std::move(descriptor)) {}
    const char* GetTypeName() const override { return "MTLDepthStencilState"; }
    const DepthStencilDescriptor& GetDescriptor() const { return *m_Descriptor; }

private:
    Ref<DepthStencilDescriptor> m_Descriptor;
};

class RenderPipelineState : public Object
{
public:
    explicit RenderPipelineState(Ref<RenderPipelineDescriptor> descriptor) : m_Descriptor(std::move(descriptor)) {}
    const char* GetTypeName() const override { return "MTLRenderPipelineState"; }
    const RenderPipelineDescriptor& GetDescriptor() const { return *m_Descriptor; }

private:
    Ref<RenderPipelineDescriptor> m_Descriptor;
};

enum FunctionType
{
    kFunctionTypeVertex = 1,
    kFunctionTypeFragment = 2,
    kFunctionTypeKernel = 3
};

class Function : public Object
{
public:
    Function(std::string name, FunctionType type, std::shared_ptr<const std::string> source)
        : m_Name(std::move(name)), m_Type(type), m_Source(std::move(source))
    {
    }
    const char* GetTypeName() const override { return "MTLFunction"; }
    const std::string& GetName() const { return m_Name; }
    FunctionType GetFunctionType() const { return m_Type; }
    // The source of the library it came from, so that tests see what was compiled.
    const std::string& GetSource() const { return *m_Source; }

private:
    std::string m_Name;
    FunctionType m_Type;
    std::shared_ptr<const std::string> m_Source;
};

class Library : public Object
{
public:
    // The functions the source declares (FindEntryPoints).
    explicit Library(const std::string& source);
    const char* GetTypeName() const override { return "MTLLibrary"; }
    // A new function object for a declared entry point; null for any other name.
    Ref<Function> NewFunctionWithName(const std::string& name);
    const std::vector<std::pair<std::string, FunctionType>>& GetFunctionNames() const { return m_Functions; }
    // The text it was compiled from.
    const std::string& GetSource() const { return *m_Source; }

private:
    std::shared_ptr<const std::string> m_Source;
    std::vector<std::pair<std::string, FunctionType>> m_Functions;
};
} // namespace mtl
