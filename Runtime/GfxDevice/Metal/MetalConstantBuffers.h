#pragma once
// Shader constants on Metal. The programs of a draw read their uniforms from one constant
// buffer per stage (buffer 0 of the vertex and of the fragment stage). The device lays the
// constants of the current programs out as one block in a ring of four large shared buffers:
// each stage has its place in the block, a program change starts a new block, and after
// every draw the block is copied forward, so that the next draw starts from the values of
// the last and writes only what it changes while the GPU reads the old copy. Each frame
// starts in the next of the four buffers; a buffer the GPU may still read (its frame not yet
// completed) is replaced by a new one, never waited for.

#include <cstdint>

#include "platform/metal/MetalCommands.h"

class MetalConstantBufferRing
{
public:
    static constexpr uint32_t kBufferBytes = 524288;
    static constexpr int kBufferCount = 4;
    // Blocks close at multiples of this.
    static constexpr uint32_t kBlockAlignment = 64;
    // Stage indices are shader types (1 vertex, 2 fragment ...).
    static constexpr int kStageCount = 6;

    // The device makes the buffers.
    void SetDevice(mtl::Device* device) { m_Device = device; }

    // A frame starts in the next buffer with an empty block.
    void BeginFrame(uint32_t frame);
    // The next of the four buffers, replaced by a new one when it is missing or still used
    // by a frame the GPU has not completed; the block starts at its offset 0.
    void NextBuffer();
    void SetCompletedFrame(uint32_t frame) { m_CompletedFrame = frame; }
    // A new block after the current one, with no stage.
    void BeginBlock();
    // The stage's constants take the next bytes of the block.
    void ReserveStage(int stage, uint32_t bytes);
    // Closes the block at a multiple of 64 bytes, in the next buffer when it would not fit.
    void EndBlock();
    // The current buffer at buffer index 0 of the stage (the vertex stage for 1, the
    // fragment stage for any other) at the stage's offset; only the offset when the encoder
    // has the buffer there already.
    void Bind(int stage, mtl::RenderCommandEncoder& encoder);
    // The block's bytes into a new block after it (at the start of the next buffer when
    // they would not fit), which becomes the current one.
    void CopyBlockForward();
    // Lets every buffer go.
    void Release();

    // Where the stage's constants lie and how many bytes it reserved; null without a buffer.
    uint8_t* GetStageConstants(int stage, int& bytes);
    uint32_t GetBlockOffset() const { return m_BlockOffset; }
    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetStageOffset(int stage) const { return IsStage(stage) ? m_StageOffsets[stage] : 0; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    mtl::Buffer* GetCurrentBuffer() const { return m_Buffers[m_CurrentIndex].Get(); }
    mtl::Buffer* GetBuffer(int index) const { return m_Buffers[index].Get(); }
    uint32_t GetBufferFrame(int index) const { return m_BufferFrames[index]; }
    // Counts the blocks begun: a block of a new count holds nothing of the last one.
    uint32_t GetBlockRevision() const { return m_BlockRevision; }

private:
    static bool IsStage(int stage) { return stage >= 0 && stage < kStageCount; }
    // The first use makes a buffer.
    void EnsureBuffer();

    uint32_t m_BlockOffset = 0;
    uint32_t m_StageOffsets[kStageCount] = {};
    uint32_t m_StageBytes[kStageCount] = {};
    uint32_t m_BlockSize = 0;
    mtl::Ref<mtl::Buffer> m_Buffers[kBufferCount];
    uint8_t* m_Mapped = nullptr;
    int m_CurrentIndex = 0;
    uint32_t m_CurrentFrame = 0;
    uint32_t m_CompletedFrame = 0;
    uint32_t m_BufferFrames[kBufferCount] = {};
    uint32_t m_BlockRevision = 0;
    // What each stage's encoder has at index 0 (vertex, fragment): the encoder's number (never
    // reused) and the buffer.
    uint64_t m_BoundEncoders[2] = {};
    const mtl::Buffer* m_BoundBuffers[2] = {};
    mtl::Device* m_Device = nullptr;
};
