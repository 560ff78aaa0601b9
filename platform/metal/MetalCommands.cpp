/*
 * Plays the command side of Metal on the CPU: queues make command buffers, buffers make encoders,
 * and encoders log their calls, check them and report bad ones. Draws touch no pixels; clears,
 * resolves, mipmaps and texture copies write texture memory while encoding, not after commit. A
 * buffer takes one open encoder at a time and must have none when committed. Commit presents the
 * drawables, then hands the buffer to a single background thread, which marks it completed, runs
 * its handlers and wakes waiters. A buffer's m_Mutex guards its status, open encoder, drawables
 * and handlers.
 */
#include "platform/metal/MetalCommands.h"

#include "platform/metal/MetalLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/metal/MetalCallLog.h"
#include "platform/metal/MetalDevice.h"

namespace mtl
{
namespace
{
// Commit hands a command buffer here; one thread completes them in order and runs their
// handlers. Started on the first commit, drained and joined at process end.
class CompletionThread
{
public:
    // Setting m_Stop does not drop work: Run leaves only when the queue is empty. The lock is
    // released before the join, because Run needs m_Mutex to finish.
    ~CompletionThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Push(Ref<CommandBuffer> buffer)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            m_Thread = std::thread([this] { Run(); });
        m_Queue.push_back(std::move(buffer));
        m_Wake.notify_all();
    }

    // Returns at once when nothing was ever pushed. A completion handler must not call this:
    // m_Busy stays true until that handler returns, so the wait would not end.
    void WaitIdle()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            // A wake with an empty queue can only mean m_Stop, so this is the one exit, and
            // buffers pushed before the stop are still completed.
            if (m_Queue.empty())
                return;
            Ref<CommandBuffer> buffer = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_Busy = true;
            // Handlers run without the queue lock, so one that commits another buffer can enter
            // Push without deadlock.
            lock.unlock();
            buffer->Complete();
            // Drops this reference before going idle, so after WaitIdle the thread holds no
            // buffer, and does it unlocked because the last release runs destructors.
            buffer.Reset();
            lock.lock();
            m_Busy = false;
            m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Ref<CommandBuffer>> m_Queue;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};

CompletionThread& Completions()
{
    static CompletionThread thread;
    return thread;
}

uint8_t UnitToByte(double value)
{
    // Written as a negation so that NaN, which is not greater than anything, also gives 0 and
    // never reaches lround.
    if (!(value > 0.0))
        return 0;
    if (value >= 1.0)
        return 255;
    // Rounds to nearest: 0.5 * 255 is 127.5, and lround takes it to 128.
    return (uint8_t)std::lround(value * 255.0);
}

// IEEE half from a float: rounded toward zero, enough for clear values.
uint16_t FloatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    uint32_t sign = (bits >> 16) & 0x8000u;
    // Moves the exponent from the float bias of 127 to the half bias of 15. For 1.0 the stored 127
    // becomes 15, and the result is 15 << 10, or 0x3C00.
    int exponent = (int)((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity and NaN share this exponent; a set mantissa bit keeps NaN a NaN, since its payload
    // could vanish in the shift by 13.
    if (((bits >> 23) & 0xFF) == 0xFF)
        return (uint16_t)(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0));
    // Too large for a half: 65536.0 gives 16 + 15 = 31 and becomes infinity.
    if (exponent >= 31)
        return (uint16_t)(sign | 0x7C00u);
    // Below the smallest normal half, 2^-14, the value becomes a zero with its sign kept;
    // subnormal halves are not produced.
    if (exponent <= 0)
        return (uint16_t)sign;
    return (uint16_t)(sign | ((uint32_t)exponent << 10) | (mantissa >> 13));
}

// One pixel of the clear value in the attachment's layout; empty for layouts a clear does
// not fill here (the memory keeps what it held).
std::vector<uint8_t> ClearPixel(PixelFormat format, const PixelFormatInfo& info, const double values[4])
{
    std::vector<uint8_t> pixel;
    switch (format)
    {
    case kPixelFormatRGBA16Float:
    case kPixelFormatRG16Float:
    case kPixelFormatR16Float:
    {
        int count = format == kPixelFormatRGBA16Float ? 4 : format == kPixelFormatRG16Float ? 2 : 1;
        for (int i = 0; i < count; ++i)
        {
            uint16_t half = FloatToHalf((float)values[i]);
            pixel.push_back((uint8_t)half);
            pixel.push_back((uint8_t)(half >> 8));
        }
        return pixel;
    }
    default:
        break;
    }
    switch (info.channels)
    {
    case PixelFormatInfo::kRGBA8:
        return {UnitToByte(values[0]), UnitToByte(values[1]), UnitToByte(values[2]), UnitToByte(values[3])};
    case PixelFormatInfo::kBGRA8:
        return {UnitToByte(values[2]), UnitToByte(values[1]), UnitToByte(values[0]), UnitToByte(values[3])};
    case PixelFormatInfo::kR8:
        return {UnitToByte(values[0])};
    case PixelFormatInfo::kFloat32:
        pixel.resize(4 * (size_t)info.channelCount);
        for (int i = 0; i < info.channelCount; ++i)
        {
            float value = (float)values[i];
            std::memcpy(pixel.data() + 4 * i, &value, 4);
        }
        return pixel;
    default:
        return pixel;
    }
}

// The memory one attachment draws into: its level and slice, or a depth plane of a level.
uint8_t* AttachmentMemory(Texture& texture, const RenderPassAttachmentDescriptor& attachment, uint64_t& bytes)
{
    bool volume = texture.GetTextureType() == kTextureType3D;
    // A volume keeps its planes inside one level, so LevelData is asked for slice 0 and the plane
    // is reached by offset.
    uint8_t* level = texture.LevelData(attachment.level, volume ? 0 : attachment.slice);
    if (level == nullptr)
        return nullptr;
    // Bytes of one plane. With 4096 bytes in a level 4 planes deep this gives 1024, and plane 2
    // begins at byte 2048.
    bytes = texture.LevelByteCount(attachment.level) / texture.LevelDepth(attachment.level);
    return level + (volume ? attachment.depthPlane * bytes : 0);
}

void Fill(Texture& texture, const RenderPassAttachmentDescriptor& attachment, const std::vector<uint8_t>& pixel)
{
    uint64_t bytes = 0;
    uint8_t* memory = AttachmentMemory(texture, attachment, bytes);
    if (memory == nullptr || pixel.empty())
        return;
    // The test on offset plus size lets only whole pixels be written, so the copy stays within
    // bytes even if that is not a multiple of the pixel size.
    for (uint64_t offset = 0; offset + pixel.size() <= bytes; offset += pixel.size())
        std::memcpy(memory + offset, pixel.data(), pixel.size());
}

// Why an attachment cannot be drawn into; empty when it can.
std::string AttachmentProblem(const RenderPassAttachmentDescriptor& attachment, bool color, bool depth,
                              uint64_t& width, uint64_t& height)
{
    const Texture& texture = *attachment.texture;
    const PixelFormatInfo& info = texture.GetFormatInfo();
    if (!info.renderable)
        return "pixel format " + std::to_string(texture.GetPixelFormat()) + " cannot be drawn into";
    // A colour attachment takes no depth or stencil format; with both flags false the attachment
    // is the stencil one. A combined format suits both the depth and the stencil attachment.
    if (color ? (info.depth || info.stencil) : depth ? !info.depth : !info.stencil)
        return "pixel format " + std::to_string(texture.GetPixelFormat()) + " does not suit the attachment";
    if (attachment.level >= texture.GetMipmapLevelCount())
        return "level " + std::to_string(attachment.level);
    bool volume = texture.GetTextureType() == kTextureType3D;
    if (volume ? attachment.depthPlane >= texture.LevelDepth(attachment.level)
               : attachment.slice >= texture.GetSliceCount())
        return "slice " + std::to_string(attachment.slice);
    uint64_t levelWidth = texture.LevelWidth(attachment.level);
    uint64_t levelHeight = texture.LevelHeight(attachment.level);
    // Zero means no attachment has been seen. The first one sets the pass size through the
    // references and each later one must match it, counted at its own level: level 1 of a 512-wide
    // texture goes with level 0 of a 256-wide one.
    if (width == 0)
    {
        width = levelWidth;
        height = levelHeight;
    }
    else if (width != levelWidth || height != levelHeight)
        return "attachments of different sizes";
    if (attachment.storeAction == kStoreActionMultisampleResolve)
    {
        // FinishEncoding uses resolveTexture without a null test and relies on this check.
        const Texture* resolve = attachment.resolveTexture.Get();
        if (texture.GetSampleCount() < 2 || resolve == nullptr || resolve->GetSampleCount() != 1 ||
            resolve->GetPixelFormat() != texture.GetPixelFormat() ||
            resolve->LevelWidth(attachment.resolveLevel) != levelWidth ||
            resolve->LevelHeight(attachment.resolveLevel) != levelHeight ||
            attachment.resolveSlice >= resolve->GetSliceCount())
            return "a resolve needs a multisampled texture and a single-sampled one of its format and size";
    }
    return std::string();
}
} // namespace

CommandQueue::CommandQueue(Device* device) : m_Device(device) {}
CommandQueue::~CommandQueue() = default;

Ref<CommandBuffer> CommandQueue::NewCommandBuffer()
{
    // A nameless CallRecord ends with its statement, so the call is logged before the method does
    // anything else, and also when it is then refused.
    CallRecord(this, "commandBuffer");
    return MakeRef<CommandBuffer>(this);
}

CommandEncoder::CommandEncoder(CommandBuffer* buffer) : m_Buffer(buffer) {}

// An encoder released while open is reported and still detached from its buffer, or the buffer
// would go on refusing new encoders and Commit. FinishEncoding is not run, so its resolves are not
// made.
CommandEncoder::~CommandEncoder()
{
    if (m_Ended)
        return;
    ReportValidationError(this, "dealloc", "released without endEncoding");
    m_Buffer->EncoderEnded(this);
}

void CommandEncoder::EndEncoding()
{
    CallRecord(this, "endEncoding");
    if (!CheckOpen("endEncoding"))
        return;
    m_Ended = true;
    FinishEncoding();
    m_Buffer->EncoderEnded(this);
}

bool CommandEncoder::CheckOpen(const char* method)
{
    if (!m_Ended)
        return true;
    ReportValidationError(this, method, "encoding has ended");
    return false;
}

// Clears happen here, when the pass opens, and rely on NewRenderCommandEncoder having checked each
// attachment first. Also fixes m_TargetWidth and m_TargetHeight, which SetScissorRect tests
// against.
RenderCommandEncoder::RenderCommandEncoder(CommandBuffer* buffer, Ref<RenderPassDescriptor> pass)
    : CommandEncoder(buffer), m_Pass(std::move(pass))
{
    RenderPassDescriptor& d = *m_Pass;
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        RenderPassColorAttachmentDescriptor& attachment = *d.ColorAttachment(i);
        if (attachment.texture && attachment.loadAction == kLoadActionClear)
        {
            const double color[4] = {attachment.clearColor.red, attachment.clearColor.green, attachment.clearColor.blue,
                                     attachment.clearColor.alpha};
            Texture& texture = *attachment.texture;
            Fill(texture, attachment, ClearPixel(texture.GetPixelFormat(), texture.GetFormatInfo(), color));
        }
        if (attachment.texture && m_TargetWidth == 0)
        {
            m_TargetWidth = attachment.texture->LevelWidth(attachment.level);
            m_TargetHeight = attachment.texture->LevelHeight(attachment.level);
        }
    }
    RenderPassDepthAttachmentDescriptor& depth = *d.DepthAttachment();
    if (depth.texture && depth.loadAction == kLoadActionClear)
    {
        const double value[4] = {depth.clearDepth, 0.0, 0.0, 0.0};
        Fill(*depth.texture, depth, ClearPixel(depth.texture->GetPixelFormat(), depth.texture->GetFormatInfo(), value));
    }
    RenderPassStencilAttachmentDescriptor& stencil = *d.StencilAttachment();
    if (stencil.texture && stencil.loadAction == kLoadActionClear)
        Fill(*stencil.texture, stencil, std::vector<uint8_t>{(uint8_t)stencil.clearStencil});
    if (m_TargetWidth == 0 && depth.texture)
    {
        m_TargetWidth = depth.texture->LevelWidth(depth.level);
        m_TargetHeight = depth.texture->LevelHeight(depth.level);
    }
}

// Copies the attachment's stored bytes to the resolve texture as they are, with no averaging of
// samples. If the byte counts differ, the resolve texture is left unchanged.
void RenderCommandEncoder::FinishEncoding()
{
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        RenderPassColorAttachmentDescriptor& attachment = *m_Pass->ColorAttachment(i);
        if (!attachment.texture || attachment.storeAction != kStoreActionMultisampleResolve)
            continue;
        uint64_t bytes = 0;
        const uint8_t* samples = AttachmentMemory(*attachment.texture, attachment, bytes);
        uint8_t* resolved = attachment.resolveTexture->LevelData(attachment.resolveLevel, attachment.resolveSlice);
        if (samples != nullptr && resolved != nullptr &&
            attachment.resolveTexture->LevelByteCount(attachment.resolveLevel) == bytes)
            std::memcpy(resolved, samples, bytes);
    }
    m_Bound.clear();
}

// Gives one error per call at most: an ended encoder is reported as ended and its index is not
// looked at. With a limit of 4, index 3 passes and index 4 is reported as beyond 3.
bool RenderCommandEncoder::CheckIndex(const char* method, uint64_t index, int limit)
{
    if (!CheckOpen(method))
        return false;
    if (index < (uint64_t)limit)
        return true;
    ReportValidationError(this, method, "index " + std::to_string(index) + " beyond " + std::to_string(limit - 1));
    return false;
}

void RenderCommandEncoder::SetRenderPipelineState(RenderPipelineState* state)
{
    CallRecord(this, "setRenderPipelineState").Object(state);
    // Held apart from m_Bound because Draw asks for it; a null state leaves the encoder without a
    // pipeline, and the next draw is reported.
    if (CheckOpen("setRenderPipelineState"))
        m_Pipeline = Ref<RenderPipelineState>(state);
}

void RenderCommandEncoder::SetDepthStencilState(DepthStencilState* state)
{
    CallRecord(this, "setDepthStencilState").Object(state);
    if (CheckOpen("setDepthStencilState"))
        m_Bound.emplace_back(state);
}

// This and the other setters for fixed state keep nothing: the value goes to the log, and
// CheckOpen is called only for its report.
void RenderCommandEncoder::SetStencilReferenceValue(uint32_t value)
{
    CallRecord(this, "setStencilReferenceValue").Int(value);
    CheckOpen("setStencilReferenceValue");
}

void RenderCommandEncoder::SetCullMode(CullMode mode)
{
    CallRecord(this, "setCullMode").Int((int64_t)mode);
    CheckOpen("setCullMode");
}

void RenderCommandEncoder::SetFrontFacingWinding(Winding winding)
{
    CallRecord(this, "setFrontFacingWinding").Int((int64_t)winding);
    CheckOpen("setFrontFacingWinding");
}

void RenderCommandEncoder::SetDepthBias(float bias, float slopeScale, float clamp)
{
    CallRecord(this, "setDepthBias").Float(bias).Float(slopeScale).Float(clamp);
    CheckOpen("setDepthBias");
}

void RenderCommandEncoder::SetTriangleFillMode(TriangleFillMode mode)
{
    CallRecord(this, "setTriangleFillMode").Int((int64_t)mode);
    CheckOpen("setTriangleFillMode");
}

void RenderCommandEncoder::SetViewport(const Viewport& viewport)
{
    CallRecord(this, "setViewport")
        .Float(viewport.originX)
        .Float(viewport.originY)
        .Float(viewport.width)
        .Float(viewport.height)
        .Float(viewport.znear)
        .Float(viewport.zfar);
    CheckOpen("setViewport");
}

// Subtracting from the target size avoids overflow in x + width, and the test before it keeps the
// difference from wrapping. On a 256-wide target, x = 200 allows widths up to 56. A target width
// of 0 means no known size and skips the check.
void RenderCommandEncoder::SetScissorRect(const ScissorRect& rect)
{
    CallRecord(this, "setScissorRect")
        .Int((int64_t)rect.x)
        .Int((int64_t)rect.y)
        .Int((int64_t)rect.width)
        .Int((int64_t)rect.height);
    if (!CheckOpen("setScissorRect"))
        return;
    // The platform refuses a scissor rectangle that leaves the pass's targets.
    if (m_TargetWidth != 0 && (rect.x > m_TargetWidth || rect.width > m_TargetWidth - rect.x ||
                               rect.y > m_TargetHeight || rect.height > m_TargetHeight - rect.y))
        ReportValidationError(this, "setScissorRect", "rectangle outside the render targets");
}

// m_Bound is a list of references, not a table of slots: binding the same index again keeps the
// earlier buffer too, and a null buffer adds nothing. The list is emptied when the pass ends.
void RenderCommandEncoder::SetVertexBuffer(Buffer* buffer, uint64_t offset, uint64_t index)
{
    CallRecord(this, "setVertexBuffer").Object(buffer).Int((int64_t)offset).Int((int64_t)index);
    if (CheckIndex("setVertexBuffer", index, kMaxBufferIndex) && buffer != nullptr)
        m_Bound.emplace_back(buffer);
}

void RenderCommandEncoder::SetVertexBufferOffset(uint64_t offset, uint64_t index)
{
    CallRecord(this, "setVertexBufferOffset").Int((int64_t)offset).Int((int64_t)index);
    CheckIndex("setVertexBufferOffset", index, kMaxBufferIndex);
}

void RenderCommandEncoder::SetFragmentBuffer(Buffer* buffer, uint64_t offset, uint64_t index)
{
    CallRecord(this, "setFragmentBuffer").Object(buffer).Int((int64_t)offset).Int((int64_t)index);
    if (CheckIndex("setFragmentBuffer", index, kMaxBufferIndex) && buffer != nullptr)
        m_Bound.emplace_back(buffer);
}

void RenderCommandEncoder::SetFragmentBufferOffset(uint64_t offset, uint64_t index)
{
    CallRecord(this, "setFragmentBufferOffset").Int((int64_t)offset).Int((int64_t)index);
    CheckIndex("setFragmentBufferOffset", index, kMaxBufferIndex);
}

void RenderCommandEncoder::SetVertexTexture(Texture* texture, uint64_t index)
{
    CallRecord(this, "setVertexTexture").Object(texture).Int((int64_t)index);
    if (CheckIndex("setVertexTexture", index, kMaxTextureIndex) && texture != nullptr)
        m_Bound.emplace_back(texture);
}

void RenderCommandEncoder::SetFragmentTexture(Texture* texture, uint64_t index)
{
    CallRecord(this, "setFragmentTexture").Object(texture).Int((int64_t)index);
    if (CheckIndex("setFragmentTexture", index, kMaxTextureIndex) && texture != nullptr)
        m_Bound.emplace_back(texture);
}

void RenderCommandEncoder::SetVertexSamplerState(SamplerState* sampler, uint64_t index)
{
    CallRecord(this, "setVertexSamplerState").Object(sampler).Int((int64_t)index);
    if (CheckIndex("setVertexSamplerState", index, kMaxSamplerIndex) && sampler != nullptr)
        m_Bound.emplace_back(sampler);
}

void RenderCommandEncoder::SetFragmentSamplerState(SamplerState* sampler, uint64_t index)
{
    CallRecord(this, "setFragmentSamplerState").Object(sampler).Int((int64_t)index);
    if (CheckIndex("setFragmentSamplerState", index, kMaxSamplerIndex) && sampler != nullptr)
        m_Bound.emplace_back(sampler);
}

// Draws render nothing; the one requirement is a pipeline. The order matters: an ended encoder is
// reported once, without a second complaint about the pipeline.
void RenderCommandEncoder::Draw(const char* method)
{
    if (CheckOpen(method) && !m_Pipeline)
        ReportValidationError(this, method, "no render pipeline state set");
}

void RenderCommandEncoder::DrawPrimitives(PrimitiveType type, uint64_t vertexStart, uint64_t vertexCount)
{
    CallRecord(this, "drawPrimitives").Int((int64_t)type).Int((int64_t)vertexStart).Int((int64_t)vertexCount);
    Draw("drawPrimitives");
}

void RenderCommandEncoder::DrawIndexedPrimitives(PrimitiveType type, uint64_t indexCount, IndexType indexType,
                                                 Buffer* indexBuffer, uint64_t indexBufferOffset)
{
    CallRecord(this, "drawIndexedPrimitives")
        .Int((int64_t)type)
        .Int((int64_t)indexCount)
        .Int((int64_t)indexType)
        .Object(indexBuffer)
        .Int((int64_t)indexBufferOffset);
    Draw("drawIndexedPrimitives");
    // The pass keeps what it draws from, as a command buffer retains its resources.
    if (!IsEnded() && indexBuffer != nullptr)
        m_Bound.emplace_back(indexBuffer);
    // Dividing the bytes left avoids overflow in indexCount * indexBytes, and the offset test
    // before it keeps the subtraction from wrapping. A 100-byte buffer at offset 40 with 16-bit
    // indices leaves 60 / 2 = 30, so 31 indices are reported.
    uint64_t indexBytes = indexType == kIndexTypeUInt16 ? 2 : 4;
    if (!IsEnded() && (indexBuffer == nullptr || indexBufferOffset > indexBuffer->GetLength() ||
                       indexCount > (indexBuffer->GetLength() - indexBufferOffset) / indexBytes))
        ReportValidationError(this, "drawIndexedPrimitives", "indices beyond the index buffer");
}

// Builds each level from the one above it with a 2x2 average, so levels must be made in rising
// order from level 0, which is only read. Formats other than the two 8-bit four-channel layouts
// return without an error and keep their lower levels.
void BlitCommandEncoder::GenerateMipmaps(Texture* texture)
{
    CallRecord(this, "generateMipmapsForTexture").Object(texture);
    if (!CheckOpen("generateMipmapsForTexture") || texture == nullptr)
        return;
    const PixelFormatInfo& info = texture->GetFormatInfo();
    if (info.channels != PixelFormatInfo::kRGBA8 && info.channels != PixelFormatInfo::kBGRA8)
        return;
    for (uint64_t slice = 0; slice < texture->GetSliceCount(); ++slice)
        for (uint64_t level = 1; level < texture->GetMipmapLevelCount(); ++level)
        {
            const uint8_t* above = texture->LevelData(level - 1, slice);
            uint8_t* below = texture->LevelData(level, slice);
            uint64_t aboveWidth = texture->LevelWidth(level - 1);
            uint64_t aboveHeight = texture->LevelHeight(level - 1);
            for (uint64_t y = 0; y < texture->LevelHeight(level); ++y)
                for (uint64_t x = 0; x < texture->LevelWidth(level); ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        // The clamp matters when a side has shrunk to 1: with aboveWidth 1, x = 0
                        // reads column 0 twice.
                        uint64_t x0 = std::min(2 * x, aboveWidth - 1), x1 = std::min(2 * x + 1, aboveWidth - 1);
                        uint64_t y0 = std::min(2 * y, aboveHeight - 1), y1 = std::min(2 * y + 1, aboveHeight - 1);
                        unsigned sum = above[(y0 * aboveWidth + x0) * 4 + c] + above[(y0 * aboveWidth + x1) * 4 + c] +
                                       above[(y1 * aboveWidth + x0) * 4 + c] + above[(y1 * aboveWidth + x1) * 4 + c];
                        // Adding 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2. The largest sum,
                        // 1020, gives 255, so the byte cannot overflow.
                        below[(y * texture->LevelWidth(level) + x) * 4 + c] = (uint8_t)((sum + 2) / 4);
                    }
        }
}

void BlitCommandEncoder::CopyFromTexture(Texture* source, uint64_t sourceSlice, uint64_t sourceLevel,
                                         const Origin& sourceOrigin, const Size& sourceSize, Texture* destination,
                                         uint64_t destinationSlice, uint64_t destinationLevel,
                                         const Origin& destinationOrigin)
{
    CallRecord(this, "copyFromTexture")
        .Object(source)
        .Int((int64_t)sourceSlice)
        .Int((int64_t)sourceLevel)
        .Int((int64_t)sourceOrigin.x)
        .Int((int64_t)sourceOrigin.y)
        .Int((int64_t)sourceSize.width)
        .Int((int64_t)sourceSize.height)
        .Object(destination)
        .Int((int64_t)destinationSlice)
        .Int((int64_t)destinationLevel)
        .Int((int64_t)destinationOrigin.x)
        .Int((int64_t)destinationOrigin.y);
    if (!CheckOpen("copyFromTexture"))
        return;
    if (source == nullptr || destination == nullptr || source->GetPixelFormat() != destination->GetPixelFormat() ||
        source->GetFormatInfo().compressed || source->GetSampleCount() != destination->GetSampleCount())
    {
        ReportValidationError(this, "copyFromTexture", "textures of different formats or sample counts");
        return;
    }
    uint8_t* from = source->LevelData(sourceLevel, sourceSlice);
    uint8_t* to = destination->LevelData(destinationLevel, destinationSlice);
    uint64_t fromWidth = source->LevelWidth(sourceLevel), fromHeight = source->LevelHeight(sourceLevel);
    uint64_t toWidth = destination->LevelWidth(destinationLevel), toHeight = destination->LevelHeight(destinationLevel);
    const Size& s = sourceSize;
    // Each bound compares the size with the room left after the origin, once the origin is known
    // to be inside, so unsigned values cannot wrap. An empty rectangle is refused too.
    if (from == nullptr || to == nullptr || s.width == 0 || s.height == 0 || sourceOrigin.x > fromWidth ||
        s.width > fromWidth - sourceOrigin.x || sourceOrigin.y > fromHeight || s.height > fromHeight - sourceOrigin.y ||
        destinationOrigin.x > toWidth || s.width > toWidth - destinationOrigin.x || destinationOrigin.y > toHeight ||
        s.height > toHeight - destinationOrigin.y)
    {
        ReportValidationError(this, "copyFromTexture", "region outside a texture");
        return;
    }
    uint64_t pixel = source->GetFormatInfo().bytesPerBlock;
    // Rows are packed at the full level width. In an 8-wide level with 4-byte pixels, origin (2,
    // 1) begins at (1 * 8 + 2) * 4 = 40.
    for (uint64_t row = 0; row < s.height; ++row)
        std::memmove(to + ((destinationOrigin.y + row) * toWidth + destinationOrigin.x) * pixel,
                     from + ((sourceOrigin.y + row) * fromWidth + sourceOrigin.x) * pixel, s.width * pixel);
}

CommandBuffer::CommandBuffer(CommandQueue* queue) : m_Queue(queue) {}

CommandBuffer::~CommandBuffer() = default;

// Only queues the drawable; Commit presents it. The logged name ends in a colon, and GetCalls
// compares names exactly, so searches need the colon.
void CommandBuffer::PresentDrawable(Ref<Drawable> drawable)
{
    CallRecord(this, "presentDrawable:");
    if (!drawable)
    {
        ReportValidationError(this, "presentDrawable:", "no drawable");
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Status != kCommandBufferStatusNotEnqueued)
    {
        ReportValidationError(this, "presentDrawable:", "the command buffer was committed");
        return;
    }
    m_Drawables.push_back(std::move(drawable));
}

// Reports while holding m_Mutex, so the lock order is buffer first, then log. The log functions
// take no buffer lock, which keeps that order free of cycles.
bool CommandBuffer::CanEncode(const char* method)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Status != kCommandBufferStatusNotEnqueued)
        ReportValidationError(this, method, "the command buffer was committed");
    else if (m_OpenEncoder != nullptr)
        ReportValidationError(this, method, "another encoder is open");
    else
        return true;
    return false;
}

Ref<RenderCommandEncoder> CommandBuffer::NewRenderCommandEncoder(RenderPassDescriptor* pass)
{
    // Named, so it gathers arguments across the loops and is logged when the method returns, on
    // refusals too.
    CallRecord record(this, "renderCommandEncoderWithDescriptor");
    if (pass == nullptr)
    {
        ReportValidationError(this, "renderCommandEncoderWithDescriptor", "no pass descriptor");
        return nullptr;
    }
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        RenderPassColorAttachmentDescriptor& attachment = *pass->ColorAttachment(i);
        // Each colour attachment adds four arguments whether used or not, so the load action of
        // attachment 2 is argument 2 * 4 + 1 = 9. Depth and stencil follow with three each.
        record.Object(attachment.texture.Get())
            .Int((int64_t)attachment.loadAction)
            .Int((int64_t)attachment.storeAction)
            .Object(attachment.resolveTexture.Get());
    }
    for (RenderPassAttachmentDescriptor* attachment :
         {(RenderPassAttachmentDescriptor*)pass->DepthAttachment(), (RenderPassAttachmentDescriptor*)pass->StencilAttachment()})
        record.Object(attachment->texture.Get()).Int((int64_t)attachment->loadAction).Int((int64_t)attachment->storeAction);
    if (!CanEncode("renderCommandEncoderWithDescriptor"))
        return nullptr;

    uint64_t width = 0;
    uint64_t height = 0;
    std::string problem;
    for (int i = 0; i < kMaxColorAttachments && problem.empty(); ++i)
        if (pass->ColorAttachment(i)->texture)
            problem = AttachmentProblem(*pass->ColorAttachment(i), true, false, width, height);
    if (problem.empty() && pass->DepthAttachment()->texture)
        problem = AttachmentProblem(*pass->DepthAttachment(), false, true, width, height);
    if (problem.empty() && pass->StencilAttachment()->texture)
        problem = AttachmentProblem(*pass->StencilAttachment(), false, false, width, height);
    if (!problem.empty())
    {
        ReportValidationError(this, "renderCommandEncoderWithDescriptor", problem);
        return nullptr;
    }
    // Made only after all checks, because the constructor writes the clear values at once.
    Ref<RenderCommandEncoder> encoder = MakeRef<RenderCommandEncoder>(this, Ref<RenderPassDescriptor>(pass));
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OpenEncoder = encoder.Get();
    return encoder;
}

Ref<BlitCommandEncoder> CommandBuffer::NewBlitCommandEncoder()
{
    CallRecord(this, "blitCommandEncoder");
    if (!CanEncode("blitCommandEncoder"))
        return nullptr;
    Ref<BlitCommandEncoder> encoder = MakeRef<BlitCommandEncoder>(this);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OpenEncoder = encoder.Get();
    return encoder;
}

// The comparison keeps an encoder that is not the current one from closing another's pass.
void CommandBuffer::EncoderEnded(CommandEncoder* encoder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_OpenEncoder == encoder)
        m_OpenEncoder = nullptr;
}

// Handlers run in the order added. After commit they are refused, because Complete may already
// have taken the list.
void CommandBuffer::AddCompletedHandler(CompletedHandler handler)
{
    CallRecord(this, "addCompletedHandler");
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Status != kCommandBufferStatusNotEnqueued)
        ReportValidationError(this, "addCompletedHandler", "the command buffer was committed");
    else
        m_Handlers.push_back(std::move(handler));
}

void CommandBuffer::Commit()
{
    CallRecord(this, "commit");
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Status != kCommandBufferStatusNotEnqueued)
        {
            ReportValidationError(this, "commit", "committed twice");
            return;
        }
        // This refusal changes nothing, so the caller can end the encoder and commit again.
        if (m_OpenEncoder != nullptr)
        {
            ReportValidationError(this, "commit", "an encoder is still open");
            return;
        }
        // Set under the lock, so when two threads commit only one gets past the check and the
        // buffer is queued once.
        m_Status = kCommandBufferStatusCommitted;
        for (Ref<Drawable>& drawable : m_Drawables)
            drawable->Present();
        m_Drawables.clear();
    }
    // Pushed after m_Mutex is released. The reference keeps the buffer alive until the completion
    // thread is done, even if the caller lets go of its own.
    Completions().Push(Ref<CommandBuffer>(this));
}

void CommandBuffer::Complete()
{
    std::vector<CompletedHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set before the handlers run, so a handler that calls GetStatus sees the completed
        // status.
        m_Status = kCommandBufferStatusCompleted;
        // The list is moved out so that handlers run without m_Mutex, which GetStatus and others
        // take; what they captured is freed when Complete returns.
        handlers.swap(m_Handlers);
    }
    for (CompletedHandler& handler : handlers)
        handler(this);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Separate from the status, which turns completed earlier: waiters return only after the
        // last handler has.
        m_HandlersRun = true;
    }
    m_Completed.notify_all();
}

// Returns at once for a buffer that was not committed, since nothing would wake it. A handler must
// not wait for its own buffer: m_HandlersRun is set only after it returns.
void CommandBuffer::WaitUntilCompleted()
{
    CallRecord(this, "waitUntilCompleted");
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Status == kCommandBufferStatusNotEnqueued)
        return;
    m_Completed.wait(lock, [this] { return m_HandlersRun; });
}

CommandBufferStatus CommandBuffer::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

// Waits for the buffers of all queues together, where WaitUntilCompleted waits for one.
void WaitForCompletionThreadIdle()
{
    Completions().WaitIdle();
}
} // namespace mtl
