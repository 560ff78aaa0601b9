#pragma once
// Command queues, command buffers and their encoders. The stand-in draws nothing: what a
// pass does to memory happens as it is encoded (a Clear load action fills its attachment
// when the encoder is made; a MultisampleResolve store action copies into the resolve
// texture when encoding ends; blits copy and build mipmaps at once). Every call is recorded.
// A committed command buffer completes on the stand-in's completion thread, which runs its
// completed handlers in commit order; WaitUntilCompleted waits for that.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/metal/MetalResources.h"

namespace mtl
{
class CommandBuffer;
class RenderCommandEncoder;
class BlitCommandEncoder;
class Drawable;

class CommandQueue : public Object
{
public:
    explicit CommandQueue(Device* device);
    ~CommandQueue() override;
    const char* GetTypeName() const override { return "MTLCommandQueue"; }
    Device* GetDevice() const { return m_Device.Get(); }
    Ref<CommandBuffer> NewCommandBuffer();

private:
    Ref<Device> m_Device;
};

class CommandEncoder : public Object
{
public:
    const char* GetTypeName() const override { return "MTLCommandEncoder"; }
    void EndEncoding();
    bool IsEnded() const { return m_Ended; }

protected:
    explicit CommandEncoder(CommandBuffer* buffer);
    // An encoder let go without EndEncoding is refused as validation refuses it, and frees
    // its command buffer for the next one.
    ~CommandEncoder() override;
    // False, with a validation error, once encoding has ended.
    bool CheckOpen(const char* method);
    virtual void FinishEncoding() {}

    Ref<CommandBuffer> m_Buffer;
    bool m_Ended = false;
};

class RenderCommandEncoder : public CommandEncoder
{
public:
    RenderCommandEncoder(CommandBuffer* buffer, Ref<RenderPassDescriptor> pass);
    const char* GetTypeName() const override { return "MTLRenderCommandEncoder"; }
    // The pass it encodes, as given (the descriptor itself, not a copy).
    const RenderPassDescriptor& GetPass() const { return *m_Pass; }

    void SetRenderPipelineState(RenderPipelineState* state);
    void SetDepthStencilState(DepthStencilState* state);
    void SetStencilReferenceValue(uint32_t value);
    void SetCullMode(CullMode mode);
    void SetFrontFacingWinding(Winding winding);
    void SetDepthBias(float bias, float slopeScale, float clamp);
    void SetTriangleFillMode(TriangleFillMode mode);
    void SetViewport(const Viewport& viewport);
    void SetScissorRect(const ScissorRect& rect);
    void SetVertexBuffer(Buffer* buffer, uint64_t offset, uint64_t index);
    void SetVertexBufferOffset(uint64_t offset, uint64_t index);
    void SetFragmentBuffer(Buffer* buffer, uint64_t offset, uint64_t index);
    void SetFragmentBufferOffset(uint64_t offset, uint64_t index);
    void SetVertexTexture(Texture* texture, uint64_t index);
    void SetFragmentTexture(Texture* texture, uint64_t index);
    void SetVertexSamplerState(SamplerState* sampler, uint64_t index);
    void SetFragmentSamplerState(SamplerState* sampler, uint64_t index);
    void DrawPrimitives(PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount);
    void DrawIndexedPrimitives(PrimitiveType type, uint64_t indexCount, IndexType indexType, Buffer* indexBuffer,
                               uint64_t indexBufferOffset);

    RenderPipelineState* GetRenderPipelineState() const { return m_Pipeline.Get(); }
    // The pass's width and height: those of its first attachment with a texture.
    uint64_t GetTargetWidth() const { return m_TargetWidth; }
    uint64_t GetTargetHeight() const { return m_TargetHeight; }

protected:
    void FinishEncoding() override;

private:
    bool CheckIndex(const char* method, uint64_t index, int limit);
    void Draw(const char* method);

    Ref<RenderPassDescriptor> m_Pass;
    Ref<RenderPipelineState> m_Pipeline;
    // What stays bound for the pass: the encoder keeps the objects alive until it ends.
    std::vector<Ref<Object>> m_Bound;
    uint64_t m_TargetWidth = 0;
    uint64_t m_TargetHeight = 0;
};

class BlitCommandEncoder : public CommandEncoder
{
public:
    explicit BlitCommandEncoder(CommandBuffer* buffer) : CommandEncoder(buffer) {}
    const char* GetTypeName() const override { return "MTLBlitCommandEncoder"; }
    // Each level below the top becomes the box-filtered half of the one above (8-bit colour
    // formats); other formats keep their levels.
    void GenerateMipmaps(Texture* texture);
    void CopyFromTexture(Texture* source, uint64_t sourceSlice, uint64_t sourceLevel, const Origin& sourceOrigin,
                         const Size& sourceSize, Texture* destination, uint64_t destinationSlice,
                         uint64_t destinationLevel, const Origin& destinationOrigin);
};

class CommandBuffer : public Object
{
public:
    explicit CommandBuffer(CommandQueue* queue);
    ~CommandBuffer() override;
    const char* GetTypeName() const override { return "MTLCommandBuffer"; }

    // Null, with a validation error, while another encoder of the buffer is open or after
    // the commit, or for a pass whose attachments do not agree.
    Ref<RenderCommandEncoder> NewRenderCommandEncoder(RenderPassDescriptor* pass);
    Ref<BlitCommandEncoder> NewBlitCommandEncoder();
    typedef std::function<void(CommandBuffer*)> CompletedHandler;
    void AddCompletedHandler(CompletedHandler handler);
    // The drawable is shown once the buffer is committed (before its handlers run); null is
    // refused.
    void PresentDrawable(Ref<Drawable> drawable);
    // Hands the buffer to the completion thread. Once only; no encoder may be open.
    void Commit();
    // Returns when the completion thread has run the buffer's handlers; at once for a
    // buffer never committed.
    void WaitUntilCompleted();
    CommandBufferStatus GetStatus() const;

    // The completion thread's part.
    void Complete();
    // An encoder ended.
    void EncoderEnded(CommandEncoder* encoder);

private:
    bool CanEncode(const char* method);

    Ref<CommandQueue> m_Queue;
    CommandEncoder* m_OpenEncoder = nullptr;
    std::vector<CompletedHandler> m_Handlers;
    std::vector<Ref<Drawable>> m_Drawables;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Completed;
    CommandBufferStatus m_Status = kCommandBufferStatusNotEnqueued;
    bool m_HandlersRun = false;
};

// Waits until every committed command buffer has completed.
void WaitForCompletionThreadIdle();
} // namespace mtl
