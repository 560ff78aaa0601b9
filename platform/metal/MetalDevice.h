#pragma once
// The Metal device of the stand-in: makes command queues, buffers, textures, sampler,
// depth-stencil and render pipeline states, and libraries from source, checking what it is
// given as the platform's validation does (a refused request is recorded and answers null).
// Tests make failures happen: the next library compile or pipeline creation can be made to
// fail with a given error. The system has no default device on this machine until a test
// installs one (SetSystemDefaultDevice).

#include <optional>
#include <string>

#include "platform/metal/MetalCommands.h"

namespace mtl
{
class Device : public Object
{
public:
    explicit Device(std::string name);
    const char* GetTypeName() const override { return "MTLDevice"; }
    const std::string& GetName() const { return m_Name; }

    Ref<CommandQueue> NewCommandQueue();
    // A buffer of length bytes, zero-filled, or filled from bytes. Null for length 0 or more
    // than kMaxBufferLength.
    Ref<Buffer> NewBuffer(uint64_t length, ResourceOptions options);
    Ref<Buffer> NewBuffer(const void* bytes, uint64_t length, ResourceOptions options);
    // Null for an unknown pixel format, a side of 0 or beyond kMaxTextureSide (2048 for
    // volumes), more levels than the sides allow, a sample count other than 1 for a kind
    // that is not multisampled (and 1 for one that is), a cube that is not square, a volume
    // of a depth, stencil or block format, or more than kMaxTextureBytes of memory.
    Ref<Texture> NewTexture(const TextureDescriptor* descriptor);
    // Null for an anisotropy outside 1 to 16.
    Ref<SamplerState> NewSamplerState(const SamplerDescriptor* descriptor);
    Ref<DepthStencilState> NewDepthStencilState(const DepthStencilDescriptor* descriptor);
    // Null with an error for a descriptor without vertex function, or when a failure was
    // injected.
    Ref<RenderPipelineState> NewRenderPipelineState(const RenderPipelineDescriptor* descriptor, Ref<Error>* error);
    // The library of the functions the source declares. An injected failure hands back its
    // error, and the library only when the failure was injected as a warning.
    Ref<Library> NewLibraryWithSource(const std::string& source, const void* options, Ref<Error>* error);

    // The next compile answers this error (a missing text is no text); with warning set it
    // still makes the library.
    void InjectLibraryError(std::optional<std::string> description, std::optional<std::string> failureReason,
                            bool warning);
    // The next pipeline creation fails with this error.
    void InjectPipelineError(std::optional<std::string> description, std::optional<std::string> failureReason);

    static constexpr uint64_t kMaxBufferLength = 256u << 20;
    static constexpr uint64_t kMaxTextureBytes = 512u << 20;

private:
    struct InjectedError
    {
        std::optional<std::string> description;
        std::optional<std::string> failureReason;
        bool warning = false;
    };
    static Ref<Error> MakeError(const InjectedError& injected);

    std::string m_Name;
    std::optional<InjectedError> m_LibraryError;
    std::optional<InjectedError> m_PipelineError;
};

// The device the system offers, as code that asks for the default device gets it: null
// unless one was installed.
Ref<Device> CreateSystemDefaultDevice();
// Installs the device the system offers (null: none again).
void SetSystemDefaultDevice(Ref<Device> device);
} // namespace mtl
