#pragma once
// A compute shader asset: compiled kernels with the constant buffers, textures, samplers and
// buffers they bind, and the constant buffers the shader declares with their parameters.
// Loading builds a runtime record per kernel and asks the device for a program per kernel
// and a buffer per constant buffer, and keeps one zeroed block holding every constant
// buffer's values. The devices of this platform create nothing (handles 0); nothing
// dispatches.
//
// The runtime records hold 16 entries of each kind. An asset that needs more (a kernel with
// more than 16 constant buffers, textures, samplers, input or output buffers, or more than 16
// constant buffers), or whose buffer sizes are negative or add up past the int range, is
// refused with an error and makes no device object.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"

// A name and the slot it binds to.
struct ComputeShaderResource
{
    FastPropertyName name;
    int32_t bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderBuiltinSampler
{
    int32_t sampler = 0;
    int32_t bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderParam
{
    FastPropertyName name;
    int32_t type = 0;
    // Bytes into the buffer.
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;

    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int32_t byteSize = 0;
    std::vector<ComputeShaderParam> params;

    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderKernel
{
    FastPropertyName name;
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    // The device code of the kernel.
    dynamic_array<uint8_t> code{kMemDynamicArray};

    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ComputeShader : public NamedObject
{
    ORMEL_DECLARE_OBJECT(ComputeShader, NamedObject)
    // After the name: "kernels", then "constantBuffers".
    ORMEL_DECLARE_SERIALIZE(ComputeShader)
public:
    static const int kMaxResources = 16;

    // What loading builds for one kernel.
    struct KernelRecord
    {
        ComputeProgramHandle program;
        // By the shader's constant-buffer index; -1 where the kernel uses none.
        int32_t cbBindPoints[kMaxResources];
        int32_t textureBindPoints[kMaxResources];
        TextureID textures[kMaxResources];
        // The sampler shifted left by 16, ORed with the bind point.
        int32_t builtinSamplers[kMaxResources];
        int32_t inBufferBindPoints[kMaxResources];
        ComputeBufferHandle inBuffers[kMaxResources];
        int32_t outBufferBindPoints[kMaxResources];
        ComputeBufferHandle outBuffers[kMaxResources];
        ComputeBufferHandle outBufferCounters[kMaxResources];
    };

    explicit ComputeShader(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Releases the device objects.
    ~ComputeShader() override;

    // Releases the device objects and makes them again.
    void AfterLoad(AfterLoadMode mode) override;

    std::vector<ComputeShaderKernel>& GetKernels() { return m_Kernels; }
    std::vector<ComputeShaderCB>& GetConstantBuffers() { return m_ConstantBuffers; }

    // The runtime records: none before loading, and none for a refused asset.
    int GetKernelRecordCount() const { return m_KernelCount; }
    const KernelRecord& GetKernelRecord(int index) const { return m_KernelRecords[(size_t)index]; }
    size_t GetConstantBufferDataSize() const { return m_CBData.size(); }
    const uint8_t* GetConstantBufferData() const { return m_CBData.data(); }
    int32_t GetConstantBufferOffset(int index) const { return m_CBOffsets[index]; }
    int32_t GetConstantBufferSize(int index) const { return m_CBSizes[index]; }

private:
    // False, reported, when the asset does not fit the runtime records.
    bool CheckLimits() const;
    void CreateDeviceObjects();
    void ReleaseDeviceObjects();

    std::vector<ComputeShaderKernel> m_Kernels;
    std::vector<ComputeShaderCB> m_ConstantBuffers;

    std::vector<KernelRecord> m_KernelRecords;
    int m_KernelCount = 0;
    dynamic_array<uint8_t> m_CBData;
    int32_t m_CBOffsets[kMaxResources] = {};
    int32_t m_CBSizes[kMaxResources] = {};
    ComputeBufferHandle m_CBHandles[kMaxResources] = {};
    int m_CBCount = 0;
};
