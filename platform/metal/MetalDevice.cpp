/*
 * Writes each creation request to the call log, then checks its arguments and either makes the
 * object or answers null. Recording comes before the checks, so a refused request still shows in
 * the log. Refused buffers, textures and samplers, and requests without a descriptor, go through
 * ReportValidationError, while other pipeline and library failures travel back in the caller's
 * Error. An injected error waits in the device until the next matching creation takes it out, so
 * it serves a single call. The default device is kept apart from this, as process-wide state
 * behind one mutex.
 */
#include "platform/metal/MetalDevice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/metal/MetalCallLog.h"

namespace mtl
{
namespace
{
// Guards both the pointer below and the Ref it points to.
std::mutex s_DefaultDeviceMutex;
Ref<Device>* s_DefaultDevice = nullptr;

const uint64_t kMaxVolumeSide = 2048;

bool IsMultisampled(TextureType type)
{
    return type == kTextureType2DMultisample;
}

// Counts the halvings until the largest side reaches 0, which is its length in bits. 256 x 64 x 1
// gives 9 levels (256, 128, ... 1), and 5 x 3 x 1 gives 3.
uint64_t MaxLevels(uint64_t width, uint64_t height, uint64_t depth)
{
    uint64_t largest = std::max(width, std::max(height, depth));
    uint64_t levels = 0;
    for (; largest != 0; largest >>= 1)
        ++levels;
    return levels;
}
} // namespace

Device::Device(std::string name) : m_Name(std::move(name)) {}

Ref<CommandQueue> Device::NewCommandQueue()
{
    CallRecord(this, "newCommandQueue");
    return MakeRef<CommandQueue>(this);
}

Ref<Buffer> Device::NewBuffer(uint64_t length, ResourceOptions options)
{
    CallRecord(this, "newBufferWithLength").Int((int64_t)length).Int((int64_t)options);
    // The limit itself is allowed: 268435456 bytes pass and one more is refused.
    if (length == 0 || length > kMaxBufferLength)
    {
        ReportValidationError(this, "newBufferWithLength", "length " + std::to_string(length));
        return nullptr;
    }
    return MakeRef<Buffer>(length, options);
}

Ref<Buffer> Device::NewBuffer(const void* bytes, uint64_t length, ResourceOptions options)
{
    CallRecord(this, "newBufferWithBytes").Int((int64_t)length).Int((int64_t)options);
    if (bytes == nullptr || length == 0 || length > kMaxBufferLength)
    {
        ReportValidationError(this, "newBufferWithBytes", "length " + std::to_string(length));
        return nullptr;
    }
    Ref<Buffer> buffer = MakeRef<Buffer>(length, options);
    // The checks above rule out a null source and a length of 0. The caller must supply at least
    // length readable bytes, since nothing here can test that.
    std::memcpy(buffer->Contents(), bytes, length);
    return buffer;
}

Ref<Texture> Device::NewTexture(const TextureDescriptor* descriptor)
{
    if (descriptor == nullptr)
    {
        CallRecord(this, "newTextureWithDescriptor");
        ReportValidationError(this, "newTextureWithDescriptor", "no descriptor");
        return nullptr;
    }
    const TextureDescriptor& d = *descriptor;
    CallRecord(this, "newTextureWithDescriptor")
        .Int((int64_t)d.textureType)
        .Int((int64_t)d.pixelFormat)
        .Int((int64_t)d.width)
        .Int((int64_t)d.height)
        .Int((int64_t)d.depth)
        .Int((int64_t)d.mipmapLevelCount)
        .Int((int64_t)d.sampleCount)
        .Int((int64_t)d.arrayLength);
    // The one way out for a bad descriptor: it reports the reason and yields an empty Ref, so each
    // check below is a single return.
    auto refuse = [&](const std::string& reason) {
        ReportValidationError(this, "newTextureWithDescriptor", reason);
        return Ref<Texture>();
    };
    // Looked up first because the later checks on block, depth and stencil formats and the byte
    // count all read info.
    PixelFormatInfo info;
    if (!GetPixelFormatInfo(d.pixelFormat, info))
        return refuse("pixel format " + std::to_string(d.pixelFormat));
    bool volume = d.textureType == kTextureType3D;
    uint64_t maxSide = volume ? kMaxVolumeSide : kMaxTextureSide;
    // Bounding the sides here keeps the byte sum further down from multiplying arbitrary 64-bit
    // values. An unknown texture type counts as no volume, so it needs a depth of 1 to get past
    // this and is then refused by the type check.
    if (d.width == 0 || d.height == 0 || d.depth == 0 || d.width > maxSide || d.height > maxSide ||
        d.depth > maxSide || (!volume && d.depth != 1))
        return refuse("size " + std::to_string(d.width) + " x " + std::to_string(d.height) + " x " +
                      std::to_string(d.depth));
    if (d.textureType != kTextureType2D && d.textureType != kTextureType2DMultisample &&
        d.textureType != kTextureTypeCube && d.textureType != kTextureType3D && d.textureType != kTextureType2DArray)
        return refuse("texture type " + std::to_string(d.textureType));
    // Only 2D arrays may have more than one element. A cube's six faces are not counted in
    // arrayLength; they are added as slices below.
    if (d.arrayLength == 0 || d.arrayLength > 2048 || (d.textureType != kTextureType2DArray && d.arrayLength != 1))
        return refuse("array length " + std::to_string(d.arrayLength));
    if (d.textureType == kTextureTypeCube && d.width != d.height)
        return refuse("cube faces must be square");
    if (d.mipmapLevelCount == 0 || d.mipmapLevelCount > MaxLevels(d.width, d.height, volume ? d.depth : 1))
        return refuse("mipmap level count " + std::to_string(d.mipmapLevelCount));
    bool multisampled = IsMultisampled(d.textureType);
    // Multisampled textures take exactly 2 or 4 samples, so 3 and 8 are refused as well as 1.
    if (multisampled ? (d.sampleCount != 2 && d.sampleCount != 4) : d.sampleCount != 1)
        return refuse("sample count " + std::to_string(d.sampleCount) + " for texture type " +
                      std::to_string(d.textureType));
    if (multisampled && (d.mipmapLevelCount != 1 || info.compressed))
        return refuse("multisampled textures have one level of a renderable format");
    if ((info.depth || info.stencil || info.compressed) && volume)
        return refuse("volume textures of depth, stencil or block formats");
    // Every slice has the same chain of levels, so one chain is summed and then multiplied. An
    // RGBA8 cube of 64 x 64 with 7 levels takes 21844 bytes a face and 131064 in all.
    uint64_t slices = (d.textureType == kTextureTypeCube ? 6 : 1) * d.arrayLength;
    uint64_t bytes = 0;
    // Each side halves per level but stops at 1, as the sides reach it at different levels. 16 x 4
    // with 5 levels runs 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1; without the clamp the last two would
    // have a height of 0 and add no bytes.
    for (uint64_t level = 0; level < d.mipmapLevelCount; ++level)
        bytes += ImageBytes(info, std::max<uint64_t>(d.width >> level, 1), std::max<uint64_t>(d.height >> level, 1)) *
                 (volume ? std::max<uint64_t>(d.depth >> level, 1) : 1);
    // Sides within their limits can still ask for too much: a volume of 2048 on each side at one
    // byte a texel is 8 GiB. Exactly kMaxTextureBytes passes.
    if (bytes * slices > kMaxTextureBytes)
        return refuse("texture of " + std::to_string(bytes * slices) + " bytes");
    return MakeRef<Texture>(d, info);
}

Ref<SamplerState> Device::NewSamplerState(const SamplerDescriptor* descriptor)
{
    if (descriptor == nullptr)
    {
        CallRecord(this, "newSamplerStateWithDescriptor");
        ReportValidationError(this, "newSamplerStateWithDescriptor", "no descriptor");
        return nullptr;
    }
    const SamplerDescriptor& d = *descriptor;
    CallRecord(this, "newSamplerStateWithDescriptor")
        .Int((int64_t)d.minFilter)
        .Int((int64_t)d.magFilter)
        .Int((int64_t)d.mipFilter)
        .Int((int64_t)d.maxAnisotropy)
        .Int((int64_t)d.sAddressMode)
        .Int((int64_t)d.tAddressMode)
        .Int((int64_t)d.rAddressMode)
        .Text(d.GetLabel());
    if (d.maxAnisotropy < 1 || d.maxAnisotropy > 16)
    {
        ReportValidationError(this, "newSamplerStateWithDescriptor",
                              "max anisotropy " + std::to_string(d.maxAnisotropy) + " outside 1 to 16");
        return nullptr;
    }
    // The state is made from a copy, not from the caller's descriptor. The label is then set on
    // the state itself through SetLabel.
    Ref<SamplerState> sampler = MakeRef<SamplerState>(d.Copy());
    sampler->SetLabel(d.GetLabel());
    return sampler;
}

Ref<DepthStencilState> Device::NewDepthStencilState(const DepthStencilDescriptor* descriptor)
{
    if (descriptor == nullptr)
    {
        CallRecord(this, "newDepthStencilStateWithDescriptor");
        ReportValidationError(this, "newDepthStencilStateWithDescriptor", "no descriptor");
        return nullptr;
    }
    const DepthStencilDescriptor& d = *descriptor;
    CallRecord(this, "newDepthStencilStateWithDescriptor")
        .Int((int64_t)d.depthCompareFunction)
        .Int(d.depthWriteEnabled ? 1 : 0)
        .Int(d.frontFaceStencil ? 1 : 0)
        .Int(d.backFaceStencil ? 1 : 0)
        .Text(d.GetLabel());
    Ref<DepthStencilState> state = MakeRef<DepthStencilState>(d.Copy());
    state->SetLabel(d.GetLabel());
    return state;
}

Ref<RenderPipelineState> Device::NewRenderPipelineState(const RenderPipelineDescriptor* descriptor, Ref<Error>* error)
{
    // Cleared before anything can return, so a caller who reuses the variable never sees the error
    // of an earlier call.
    if (error != nullptr)
        *error = nullptr;
    // Named, unlike the temporaries elsewhere, because its arguments are added only after the null
    // check.
    CallRecord record(this, "newRenderPipelineStateWithDescriptor");
    if (descriptor == nullptr)
    {
        ReportValidationError(this, "newRenderPipelineStateWithDescriptor", "no descriptor");
        return nullptr;
    }
    // The record, the checks and the new state all read this one copy.
    Ref<RenderPipelineDescriptor> copy = descriptor->Copy();
    record.Object(copy->vertexFunction.Get())
        .Object(copy->fragmentFunction.Get())
        .Int((int64_t)copy->depthAttachmentPixelFormat)
        .Int((int64_t)copy->stencilAttachmentPixelFormat)
        .Int((int64_t)copy->sampleCount)
        .Text(copy->GetLabel());
    // The exchange empties the member as it reads it, so the following creation is not affected,
    // even when the caller passed no error pointer. This runs before the function checks, so a
    // descriptor with wrong functions uses up the injection too, while a null descriptor returned
    // earlier and leaves it waiting.
    if (std::optional<InjectedError> injected = std::exchange(m_PipelineError, std::nullopt))
    {
        if (error != nullptr)
            *error = MakeError(*injected);
        return nullptr;
    }
    // The vertex function is required and the fragment function may be absent, but one that is
    // given must be of the right kind.
    if (!copy->vertexFunction || copy->vertexFunction->GetFunctionType() != kFunctionTypeVertex ||
        (copy->fragmentFunction && copy->fragmentFunction->GetFunctionType() != kFunctionTypeFragment))
    {
        if (error != nullptr)
            *error = MakeRef<Error>("Vertex function is not a vertex function", "", true, false);
        return nullptr;
    }
    return MakeRef<RenderPipelineState>(copy);
}

Ref<Library> Device::NewLibraryWithSource(const std::string& source, const void*, Ref<Error>* error)
{
    if (error != nullptr)
        *error = nullptr;
    // Only the size of the source is logged, not its text.
    CallRecord(this, "newLibraryWithSource").Int((int64_t)source.size());
    if (std::optional<InjectedError> injected = std::exchange(m_LibraryError, std::nullopt))
    {
        if (error != nullptr)
            *error = MakeError(*injected);
        // A warning falls through, so the caller gets both an error and a library. Success must
        // therefore be judged by the returned library, not by the error being null.
        if (!injected->warning)
            return nullptr;
    }
    return MakeRef<Library>(source);
}

void Device::InjectLibraryError(std::optional<std::string> description, std::optional<std::string> failureReason,
                                bool warning)
{
    // Replaces an injection still waiting; they do not queue up.
    m_LibraryError = InjectedError{std::move(description), std::move(failureReason), warning};
}

void Device::InjectPipelineError(std::optional<std::string> description, std::optional<std::string> failureReason)
{
    m_PipelineError = InjectedError{std::move(description), std::move(failureReason), false};
}

Ref<Error> Device::MakeError(const InjectedError& injected)
{
    // The flags keep a missing text apart from an empty one: with no description the getter
    // returns null, while an injected empty string gives a pointer to an empty text.
    return MakeRef<Error>(injected.description.value_or(""), injected.failureReason.value_or(""),
                          injected.description.has_value(), injected.failureReason.has_value());
}

Ref<Device> CreateSystemDefaultDevice()
{
    std::lock_guard<std::mutex> lock(s_DefaultDeviceMutex);
    // The returned Ref is built before the lock is let go, so another thread cannot replace and
    // release the device between the read and the retain.
    return s_DefaultDevice != nullptr ? *s_DefaultDevice : Ref<Device>();
}

void SetSystemDefaultDevice(Ref<Device> device)
{
    std::lock_guard<std::mutex> lock(s_DefaultDeviceMutex);
    // Allocated on the first call and kept for the life of the process, so no static destructor
    // releases the device at exit. Installing null empties the Ref but keeps this allocation.
    if (s_DefaultDevice == nullptr)
        s_DefaultDevice = new Ref<Device>();
    *s_DefaultDevice = std::move(device);
}
} // namespace mtl
