/*
 * Streams a compute shader's stored description and turns it into runtime records and device
 * objects. The Transfer methods fill the kernels and constant buffers; AfterLoad then drops what
 * an earlier load built, checks the description against the fixed-size records, and builds from
 * it. The records are copies, so a change made through GetKernels or GetConstantBuffers reaches
 * them only at the next AfterLoad. Release and creation share the handle arrays and their counts,
 * which stay at zero while nothing is built.
 */
#include "Runtime/Shaders/ComputeShader.h"

#include <climits>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Shaders/FastPropertyNameTransfer.h"

template <class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template <class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template <class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(byteSize, "byteSize");
    transfer.Transfer(params, "params");
}

// The order of these calls is the stored layout, so moving one changes how existing data is read.
template <class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(cbs, "cbs");
    transfer.Transfer(textures, "textures");
    transfer.Transfer(builtinSamplers, "builtinSamplers");
    transfer.Transfer(inBuffers, "inBuffers");
    transfer.Transfer(outBuffers, "outBuffers");
    transfer.Transfer(code, "code");
    // The code is a byte array of any length: after 5 bytes, 3 bytes of padding bring the stream
    // back to a multiple of 4.
    transfer.Align();
}

ComputeShader::ComputeShader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

ComputeShader::~ComputeShader()
{
    ReleaseDeviceObjects();
}

template <class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

void ComputeShader::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Must come before creation, which overwrites the records and handles without destroying what
    // they refer to. It also means that an asset refused on reload is left with no records at all.
    ReleaseDeviceObjects();
    CreateDeviceObjects();
}

// Guards the unchecked array writes in CreateDeviceObjects, so it has to pass before they run.
// Exactly 16 entries of a kind still fit. The first problem found ends both loops, and only that
// one is reported.
bool ComputeShader::CheckLimits() const
{
    std::string problem;
    if (m_ConstantBuffers.size() > (size_t)kMaxResources)
        problem = "it declares more than 16 constant buffers";
    for (const ComputeShaderKernel& kernel : m_Kernels)
    {
        if (!problem.empty())
            break;
        if (kernel.cbs.size() > (size_t)kMaxResources || kernel.textures.size() > (size_t)kMaxResources ||
            kernel.builtinSamplers.size() > (size_t)kMaxResources || kernel.inBuffers.size() > (size_t)kMaxResources ||
            kernel.outBuffers.size() > (size_t)kMaxResources)
            problem = std::string("kernel '") + kernel.name.GetName() +
                      "' binds more than 16 constant buffers, textures, samplers or buffers of one kind";
    }
    // Summed in 64 bits so that the sum itself cannot wrap before it is compared with INT_MAX; a
    // total of exactly INT_MAX passes.
    int64_t total = 0;
    for (const ComputeShaderCB& buffer : m_ConstantBuffers)
    {
        if (!problem.empty())
            break;
        total += buffer.byteSize;
        if (buffer.byteSize < 0)
            problem = std::string("constant buffer '") + buffer.name.GetName() + "' has a negative size";
        else if (total > INT_MAX)
            problem = "its constant buffers are larger than 2 GB together";
    }
    if (problem.empty())
        return true;
    const std::string message = std::string("Compute shader '") + GetName() + "' cannot be loaded: " + problem + ".";
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
    return false;
}

void ComputeShader::CreateDeviceObjects()
{
    if (!CheckLimits())
        return;
    GfxDevice* device = PeekGfxDevice();

    m_KernelCount = (int)m_Kernels.size();
    m_KernelRecords.assign(m_Kernels.size(), KernelRecord());
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        KernelRecord& record = m_KernelRecords[k];
        std::memset(&record, 0, sizeof(record));
        // Without a device the program handle is 0, but the rest of the record is still filled in.
        record.program = device != nullptr ? device->CreateComputeProgram(kernel.code.data(), kernel.code.size()) : 0;
        // The memset left 0 here, which could be read as a real slot, so unused entries are marked
        // with -1.
        for (int32_t& bindPoint : record.cbBindPoints)
            bindPoint = -1;
        // Turns the kernel's list, which goes by name, into one indexed like m_ConstantBuffers. If
        // the shader declares buffers A, B and C and the kernel binds only C at slot 2, the
        // entries become -1, -1, 2. A name the shader does not declare is passed over, and of two
        // buffers with the same name the first is taken.
        for (const ComputeShaderResource& used : kernel.cbs)
            for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
                if (m_ConstantBuffers[b].name == used.name)
                {
                    record.cbBindPoints[b] = used.bindPoint;
                    break;
                }
        for (size_t i = 0; i < kernel.textures.size(); ++i)
            record.textureBindPoints[i] = kernel.textures[i].bindPoint;
        // Sampler 2 at bind point 3 is packed as 0x00020003.
        for (size_t i = 0; i < kernel.builtinSamplers.size(); ++i)
            record.builtinSamplers[i] =
                (int32_t)(((uint32_t)kernel.builtinSamplers[i].sampler << 16) | (uint32_t)kernel.builtinSamplers[i].bindPoint);
        for (size_t i = 0; i < kernel.inBuffers.size(); ++i)
            record.inBufferBindPoints[i] = kernel.inBuffers[i].bindPoint;
        for (size_t i = 0; i < kernel.outBuffers.size(); ++i)
            record.outBufferBindPoints[i] = kernel.outBuffers[i].bindPoint;
    }

    m_CBCount = (int)m_ConstantBuffers.size();
    int32_t total = 0;
    uint32_t sizes[kMaxResources] = {};
    // Buffers lie back to back with no padding between them: sizes 64, 16 and 32 give offsets 0,
    // 64 and 80, and a block of 112 bytes. CheckLimits has already ensured that the 32-bit total
    // cannot overflow.
    for (int b = 0; b < m_CBCount; ++b)
    {
        m_CBOffsets[b] = total;
        m_CBSizes[b] = m_ConstantBuffers[(size_t)b].byteSize;
        sizes[b] = (uint32_t)m_CBSizes[b];
        total += m_CBSizes[b];
    }
    m_CBData.resize_initialized((size_t)total, 0);
    if (device != nullptr)
        device->CreateComputeConstantBuffers(m_CBCount, sizes, m_CBHandles);
}

// Can be called repeatedly, and before anything was built: the records, handles and counts are
// emptied here, so the destructor does not destroy again what a reload already released.
void ComputeShader::ReleaseDeviceObjects()
{
    GfxDevice* device = PeekGfxDevice();
    if (device != nullptr)
        for (KernelRecord& record : m_KernelRecords)
            device->DestroyComputeProgram(record.program);
    m_KernelRecords.clear();
    m_KernelCount = 0;
    if (device != nullptr && m_CBCount > 0)
        device->DestroyComputeConstantBuffers(m_CBCount, m_CBHandles);
    std::memset(m_CBHandles, 0, sizeof(m_CBHandles));
    m_CBCount = 0;
    m_CBData.clear();
}

ORMEL_IMPLEMENT_TRANSFER(ComputeShader)
ORMEL_IMPLEMENT_CLASS(ComputeShader, nullptr, nullptr, nullptr);
