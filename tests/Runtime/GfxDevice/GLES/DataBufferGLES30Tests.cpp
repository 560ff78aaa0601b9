// The OpenGL ES 3 device's buffer pool on the recorder: recycling by usage and size, the
// in-use window of two frames, pruning of buffers left unused, storage made on demand,
// unknown usages and a lost context; then real buffers on Mesa.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "support/GLESRecorder.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "platform/apple/GLESContext.h"

namespace
{
// The tests drive a buffer pool by hand, moving its frame counter on and checking both what it
// holds and the exact GL calls the recorder took. A buffer goes from Acquire through MarkRendered
// to Release, waits in the released list while it is in use, and reaches the free list of its
// usage when the frame advances. Acquire takes from that list and pruning deletes from it. The
// recorder is cleared just before a step under test, so the expected call lists hold that step
// alone. The last test uses a real context instead.
typedef std::vector<std::string> Calls;

class DataBufferPool : public ::testing::Test
{
protected:
    // The pool ends while the recorder still stands, so that GL calls made as it goes are still
    // recorded.
    ~DataBufferPool() override { m_Pool.reset(); }

    // Takes a frame number to reach, not a count of frames; it does nothing when the pool is
    // already there or beyond.
    void Advance(uint32_t toFrame)
    {
        while (m_Pool->GetFrame() < toFrame)
            m_Pool->AdvanceFrame();
    }
    // A buffer of the size and usage that is free in the pool: made, drawn from now, released
    // and out of use two frames later.
    DataBufferGLES30* FreeBuffer(int size, int usage)
    {
        // Each call moves the pool on by two frames, so several in a row also age the buffers
        // freed earlier. Three calls from frame 0 end at frame 6, before the first pruning at
        // frame 10.
        DataBufferGLES30* buffer = m_Pool->Acquire(size, usage);
        buffer->MarkRendered();
        m_Pool->Release(buffer);
        Advance(m_Pool->GetFrame() + 2);
        return buffer;
    }

    GLESRecorder m_Recorder;
    ConsoleCapture m_Console;
    std::unique_ptr<DataBufferPoolGLES30> m_Pool = std::make_unique<DataBufferPoolGLES30>();
};
} // namespace

TEST_F(DataBufferPool, AcquireTakesTheSmallestFreeBufferBelowTwiceTheRequest)
{
    // For a request of 1000 the buffer must hold at least 1000 and less than 2000 bytes: 1999 just
    // fits and 900 is too small. The 1500 would fit more closely but has another usage.
    DataBufferGLES30* fits = FreeBuffer(1999, kDataBufferDynamicVertices);
    FreeBuffer(900, kDataBufferDynamicVertices);
    FreeBuffer(1500, kDataBufferStaticVertices);
    m_Recorder.Clear();
    EXPECT_EQ(m_Pool->Acquire(1000, kDataBufferDynamicVertices), fits);
    EXPECT_EQ(m_Recorder.Count("glGenBuffers"), 0);
    m_Pool->Release(fits);

    // A fresh pool, so that the 1999 byte buffer cannot answer the request again. Exactly twice
    // the request, 2000, is already too large.
    m_Pool = std::make_unique<DataBufferPoolGLES30>();
    DataBufferGLES30* tooLarge = FreeBuffer(2000, kDataBufferDynamicVertices);
    m_Recorder.Clear();
    DataBufferGLES30* made = m_Pool->Acquire(1000, kDataBufferDynamicVertices);
    EXPECT_NE(made, tooLarge);
    // The full list of calls: a new buffer gets a name, but no binding and no storage.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glGenBuffers(1, [" + std::to_string(made->GetBuffer()) + "])"}));
    EXPECT_EQ(made->GetSize(), 1000);
    EXPECT_FALSE(made->HasStorage()) << "storage comes with the first data";
    EXPECT_EQ(made->GetTarget(), (GLenum)GL_ARRAY_BUFFER);
    EXPECT_EQ(made->GetUsageHint(), (GLenum)GL_DYNAMIC_DRAW);
    m_Pool->Release(made);
}

TEST_F(DataBufferPool, ABufferReleasedInItsDrawFrameIsFreeTwoAdvancesLater)
{
    // Drawn from in frame 5, the buffer is still in use in frame 6 and free in frame 7.
    Advance(5);
    DataBufferGLES30* buffer = m_Pool->Acquire(64, kDataBufferDynamicIndices);
    buffer->MarkRendered();
    EXPECT_TRUE(buffer->IsInUse());
    m_Pool->Release(buffer);
    EXPECT_EQ(m_Pool->GetReleasedCount(), 1u);
    m_Pool->AdvanceFrame();
    EXPECT_EQ(m_Pool->GetReleasedCount(), 1u) << "drawn from in the frame before";
    // Same size and usage as the waiting buffer, so being in use is the one thing that keeps it
    // from being taken.
    DataBufferGLES30* other = m_Pool->Acquire(64, kDataBufferDynamicIndices);
    EXPECT_NE(other, buffer) << "never handed out while in use";
    m_Pool->AdvanceFrame();
    EXPECT_EQ(m_Pool->GetReleasedCount(), 0u);
    EXPECT_EQ(m_Pool->GetFreeCount(kDataBufferDynamicIndices), 1u);
    // The other buffer has not been released yet, so the free list holds just this one.
    EXPECT_EQ(m_Pool->Acquire(64, kDataBufferDynamicIndices), buffer);
    m_Pool->Release(buffer);
    m_Pool->Release(other);
}

TEST_F(DataBufferPool, UnusedFreeBuffersArePrunedLargeOnesSooner)
{
    DataBufferGLES30* large = m_Pool->Acquire(600 * 1024, kDataBufferStaticVertices);
    DataBufferGLES30* small = m_Pool->Acquire(1024, kDataBufferStaticVertices);
    // The GL names are read now because the buffer objects are gone once pruned. Holds is later
    // given the old pointers, which must not be followed.
    GLuint largeName = large->GetBuffer();
    GLuint smallName = small->GetBuffer();
    large->MarkRendered();
    small->MarkRendered();
    m_Pool->Release(large);
    m_Pool->Release(small);

    Advance(9);
    EXPECT_TRUE(m_Pool->Holds(large)) << "pruned only on frames divisible by 10";
    m_Recorder.Clear();
    // The large buffer, last drawn from in frame 0, goes at the first pruning. The small one lives
    // through it, as the single delete call shows.
    Advance(10);
    EXPECT_FALSE(m_Pool->Holds(large));
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glDeleteBuffers(1, [" + std::to_string(largeName) + "])"}));
    EXPECT_FALSE(m_Recorder.IsLiveBuffer(largeName));

    // Unused for exactly 50 frames is not yet too long. The next pruning is at frame 60, and that
    // one takes it.
    Advance(50);
    EXPECT_TRUE(m_Pool->Holds(small)) << "50 frames unused";
    Advance(60);
    EXPECT_FALSE(m_Pool->Holds(small));
    EXPECT_FALSE(m_Recorder.IsLiveBuffer(smallName));
    EXPECT_EQ(m_Pool->GetFreeCount(), 0u);
}

// The dynamic batches' chunks come back in a few sizes: the 16 smallest free buffers of each
// dynamic usage of up to 64 KiB stay however long they are unused; the others go as before.
TEST_F(DataBufferPool, SmallFreeDynamicBuffersStayThroughPruningSixteenOfEachUsage)
{
    // All are acquired before any is released, so none can be a recycled one. The vertex buffers
    // run from 1024 to 2048 bytes in steps of 64.
    std::vector<DataBufferGLES30*> made;
    for (int i = 0; i < 17; ++i)
        made.push_back(m_Pool->Acquire(1024 + 64 * i, kDataBufferDynamicVertices));
    made.push_back(m_Pool->Acquire(64 * 1024, kDataBufferDynamicIndices));
    made.push_back(m_Pool->Acquire(64 * 1024 + 64, kDataBufferDynamicIndices));
    made.push_back(m_Pool->Acquire(1024, kDataBufferStaticVertices));
    for (DataBufferGLES30* buffer : made)
    {
        buffer->MarkRendered();
        m_Pool->Release(buffer);
    }
    // Far beyond the 50 frames that a small buffer otherwise survives, with a pruning every tenth
    // frame.
    Advance(300);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(m_Pool->Holds(made[(size_t)i])) << "the dynamic vertex buffer of " << 1024 + 64 * i << " bytes";
    // At 2048 bytes it is far below 64 KiB, so it is the count of sixteen that rules it out. The
    // index buffer kept beside it shows that the count is held for each usage on its own.
    EXPECT_FALSE(m_Pool->Holds(made[16])) << "the seventeenth";
    EXPECT_TRUE(m_Pool->Holds(made[17])) << "64 KiB of indices";
    EXPECT_FALSE(m_Pool->Holds(made[18])) << "above 64 KiB";
    EXPECT_FALSE(m_Pool->Holds(made[19])) << "a static buffer";
    EXPECT_EQ(m_Pool->GetFreeCount(kDataBufferDynamicVertices), 16u);
    EXPECT_EQ(m_Pool->GetFreeCount(kDataBufferDynamicIndices), 1u);
}

TEST_F(DataBufferPool, StorageIsMadeWholeBeforeTheFirstPartialUploadOrMap)
{
    DataBufferGLES30* buffer = m_Pool->Acquire(256, kDataBufferStaticUniforms);
    GLuint name = buffer->GetBuffer();
    const uint8_t bytes[16] = {1, 2, 3};
    m_Recorder.Clear();
    // Writes 16 bytes at offset 16. glBufferSubData cannot write to a buffer without storage, so
    // all 256 bytes are allocated first, without data; each of the two steps binds and unbinds for
    // itself.
    buffer->Upload(16, 16, bytes);
    std::string bind = "glBindBuffer(GL_UNIFORM_BUFFER, " + std::to_string(name) + ")";
    std::string unbind = "glBindBuffer(GL_UNIFORM_BUFFER, 0)";
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{bind, "glBufferData(GL_UNIFORM_BUFFER, 256, null, GL_STATIC_DRAW)", unbind, bind,
                     "glBufferSubData(GL_UNIFORM_BUFFER, 16, 16, data)", unbind}));
    EXPECT_TRUE(buffer->HasStorage());
    m_Pool->Release(buffer);

    // The whole buffer as its first upload is its storage, and no more.
    DataBufferGLES30* whole = m_Pool->Acquire(16, kDataBufferDynamicVertices);
    // Moves off frame 0 so that a recorded frame can be told from the initial 0.
    Advance(2);
    m_Recorder.Clear();
    whole->Upload(0, 16, bytes);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"), (Calls{"glBufferData(GL_ARRAY_BUFFER, 16, data, GL_DYNAMIC_DRAW)"}));
    EXPECT_EQ(m_Recorder.Count("glBufferSubData"), 0);
    EXPECT_EQ(whole->GetLastAllocationFrame(), 2u);
    // Data that arrives together with the storage counts as an allocation, not as an upload. The
    // second write, into existing storage, is the one that sets the upload frame.
    EXPECT_EQ(whole->GetLastUploadFrame(), 0u);
    whole->Upload(0, 16, bytes);
    EXPECT_EQ(whole->GetLastUploadFrame(), 2u);

    // Growing only when too small.
    m_Recorder.Clear();
    whole->EnsureStorage(8);
    EXPECT_EQ(m_Recorder.Count("glBufferData"), 0);
    // Growing allocates anew with no data, so what the buffer held before is lost.
    whole->EnsureStorage(32);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"), (Calls{"glBufferData(GL_ARRAY_BUFFER, 32, null, GL_DYNAMIC_DRAW)"}));
    EXPECT_EQ(whole->GetSize(), 32);
    m_Pool->Release(whole);

    // A map without storage allocates it; a failed map answers null.
    DataBufferGLES30* mapped = m_Pool->Acquire(64, kDataBufferTransformFeedback);
    m_Recorder.Clear();
    EXPECT_NE(mapped->Map(0, 64, GL_MAP_WRITE_BIT), nullptr);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              (Calls{"glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, 64, null, GL_STATIC_COPY)"}));
    // Mapped in frame 2 and unmapped in frame 3: the upload is dated by the unmapping.
    Advance(3);
    mapped->Unmap();
    EXPECT_EQ(mapped->GetLastUploadFrame(), 3u);
    m_Recorder.Profile().failMaps = true;
    EXPECT_EQ(mapped->Map(0, 64, GL_MAP_WRITE_BIT), nullptr);
    m_Pool->Release(mapped);
}

TEST_F(DataBufferPool, AnUnknownUsageIsReportedAndFallsBackToTheCopyTarget)
{
    // Two errors, since the target and the usage hint are looked up separately, each with its own
    // fallback.
    DataBufferGLES30* buffer = m_Pool->Acquire(32, 7);
    EXPECT_EQ(m_Console.GetText(),
              "ERROR: Invalid DataBufferGLES30 binding: 7\nERROR: Invalid DataBufferGLES30 usage: 7\n");
    EXPECT_EQ(buffer->GetTarget(), (GLenum)GL_COPY_WRITE_BUFFER);
    EXPECT_EQ(buffer->GetUsageHint(), (GLenum)GL_DYNAMIC_DRAW);
    buffer->AllocateStorage(32);
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"),
              (Calls{"glBufferData(GL_COPY_WRITE_BUFFER, 32, null, GL_DYNAMIC_DRAW)"}));

    // It has no free list to wait in: out of use, it is deleted when released.
    GLuint name = buffer->GetBuffer();
    Advance(2);
    m_Pool->Release(buffer);
    EXPECT_FALSE(m_Recorder.IsLiveBuffer(name));
    EXPECT_EQ(m_Pool->GetFreeCount(), 0u);
    // A negative usage takes the same path as one that is too high. Released in its first frame,
    // it may have to wait, so two more advances pass before nothing is expected to be left.
    m_Pool->Release(m_Pool->Acquire(8, -1));
    Advance(4);
    EXPECT_EQ(m_Pool->GetReleasedCount(), 0u);
    EXPECT_EQ(m_Recorder.LiveBufferCount(), 0u);
}

TEST_F(DataBufferPool, ForgetAllDropsEveryBufferWithoutDeletingIt)
{
    FreeBuffer(100, kDataBufferStaticVertices);
    DataBufferGLES30* inUse = m_Pool->Acquire(100, kDataBufferStaticIndices);
    inUse->MarkRendered();
    m_Pool->Release(inUse);
    // One buffer free and one still waiting, so both lists have something to drop.
    ASSERT_EQ(m_Pool->GetFreeCount() + m_Pool->GetReleasedCount(), 2u);
    m_Recorder.Clear();
    // No GL call may be made here: after a lost context the names mean nothing, and deleting them
    // could hit buffers that a new context gave the same names.
    m_Pool->ForgetAll();
    EXPECT_TRUE(m_Recorder.Calls().empty());
    EXPECT_EQ(m_Pool->GetFreeCount(), 0u);
    EXPECT_EQ(m_Pool->GetReleasedCount(), 0u);
}

TEST_F(DataBufferPool, TheGLES30DeviceAdvancesTheProcessPoolAtEveryFrameEnd)
{
    gGraphicsCaps = GraphicsCaps();
    InitGLES30Caps(gGraphicsCaps);
    std::unique_ptr<GfxDevice> device(new GfxDeviceGLES30());
    // This pool is shared by the whole process and may have advanced before, so the test compares
    // with the frame found here. The fixture's own pool is not involved.
    uint32_t frame = GetDataBufferPoolGLES30().GetFrame();
    device->BeginFrame();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
    EXPECT_EQ(GetDataBufferPoolGLES30().GetFrame(), frame + 2);
    device.reset();
    gGraphicsCaps = GraphicsCaps();
}

// Real buffers on Mesa: what goes in comes back through a mapping.
TEST(DataBufferGLES30OnMesa, UploadedBytesReadBackThroughAMapping)
{
    if (!apple::CreateGLESContext(3, false))
        GTEST_SKIP() << "no OpenGL ES context: " << apple::GetGLESContextFailure();
    DataBufferPoolGLES30 pool;
    DataBufferGLES30* buffer = pool.Acquire(64, kDataBufferDynamicVertices);
    ASSERT_NE(buffer->GetBuffer(), 0u);
    uint8_t bytes[64];
    // Because 7 is odd, all 64 values differ modulo 256, so bytes read back from a wrong offset
    // would not match.
    for (int i = 0; i < 64; ++i)
        bytes[i] = (uint8_t)(i * 7 + 1);
    buffer->Upload(0, 64, bytes);
    // Overwrites bytes 8 to 11 in storage that already exists; the expected array gets the same
    // change, and the bytes around them must survive.
    buffer->Upload(8, 4, "ABCD");
    memcpy(bytes + 8, "ABCD", 4);
    const void* mapped = buffer->Map(0, 64, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(memcmp(mapped, bytes, 64), 0);
    buffer->Unmap();
    EXPECT_EQ(gGL.glGetError(), (GLenum)GL_NO_ERROR);
    // With two frames gone the buffer is no longer in use, so Release puts it straight into the
    // free list.
    pool.AdvanceFrame();
    pool.AdvanceFrame();
    pool.Release(buffer);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
}
