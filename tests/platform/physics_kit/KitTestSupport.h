/*
 * Sets up one SDK and one scene with gravity before each test and takes them down afterwards. The
 * kit is given pointers to the fixture's allocator and stream, so both are plain members that
 * outlive the SDK. Tests build actors with the helpers, advance the scene with Step and then read
 * the reports that the stream kept. Teardown releases the SDK first and then compares the
 * allocator's two counters, which turns each fixture test into a leak test as well.
 */
#pragma once
// The kit's tests on their own: an allocator that counts what passes, a stream that keeps
// the kit's reports, and a scene with gravity that each test steps by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"

namespace physkit
{
// The time step of the joint tests.
inline constexpr float kStep = 0.02f;

// The distance between two points.
inline float Distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Counts what passes; 16-byte aligned blocks.
class CountingAllocator : public Allocator
{
public:
    // The allocating calls all go through Take, so a block counts the same whichever one the kit
    // uses; type, file and line are dropped.
    void* Allocate(size_t size) override { return Take(size); }
    void* AllocateDebug(size_t size, const char*, int) override { return Take(size); }
    void* AllocateTyped(size_t size, int) override { return Take(size); }
    void* AllocateTypedDebug(size_t size, int, const char*, int) override { return Take(size); }
    // Resizing a live block changes neither counter, because it will still be freed once.
    void* Reallocate(void* memory, size_t size) override { return realloc(memory, size); }
    void Free(void* memory) override
    {
        // Freeing null is legal and matches no allocation, so counting it would upset the balance
        // checked in TearDown.
        if (memory != nullptr)
            ++frees;
        free(memory);
    }
    void Check() override {}

    int allocations = 0;
    int frees = 0;

private:
    void* Take(size_t size)
    {
        ++allocations;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up: 20 becomes 35 / 16 * 16 = 32, while 16 stays 16.
        return aligned_alloc(16, (size + 15) / 16 * 16);
    }
};

struct Report
{
    int code;
    std::string message;
    std::string file;
    int line;
};

class RecordingStream : public OutputStream
{
public:
    void ReportError(int code, const char* message, const char* file, int line) override
    {
        // The text is copied into strings, so a report can be read long after the call that made
        // it. Both pointers must be non-null.
        reports.push_back(Report{code, message, file, line});
    }
    int ReportAssertViolation(const char*, const char*, int) override { return 0; }
    void Print(const char*) override {}

    std::vector<Report> reports;
};

// The host's stream for cooked meshes, over a vector: reads all or nothing, from the start.
class VectorStream : public Stream
{
public:
    VectorStream() = default;
    explicit VectorStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}
    uint8_t ReadByte() override { return Read<uint8_t>(); }
    uint16_t ReadWord() override { return Read<uint16_t>(); }
    uint32_t ReadDword() override { return Read<uint32_t>(); }
    float ReadFloat() override { return Read<float>(); }
    double ReadDouble() override { return Read<double>(); }
    bool ReadBuffer(void* buffer, size_t size) override
    {
        // position never passes data.size(), so the subtraction cannot wrap, whereas position +
        // size could for a huge size. A refused read leaves the buffer and the position as they
        // were.
        if (size > data.size() - position)
            return false;
        std::memcpy(buffer, data.data() + position, size);
        position += size;
        return true;
    }
    Stream& StoreByte(uint8_t value) override { return StoreBuffer(&value, sizeof(value)); }
    Stream& StoreWord(uint16_t value) override { return StoreBuffer(&value, sizeof(value)); }
    Stream& StoreDword(uint32_t value) override { return StoreBuffer(&value, sizeof(value)); }
    Stream& StoreFloat(float value) override { return StoreBuffer(&value, sizeof(value)); }
    Stream& StoreDouble(double value) override { return StoreBuffer(&value, sizeof(value)); }
    // Writes go to the end of the vector whatever the read position is, so one stream can be
    // filled and then read from its first byte.
    Stream& StoreBuffer(const void* buffer, size_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        data.insert(data.end(), bytes, bytes + size);
        return *this;
    }

    std::vector<uint8_t> data;
    size_t position = 0;

private:
    template <class T>
    T Read()
    {
        // ReadBuffer's answer is dropped, so a read past the end gives zero: with two bytes left,
        // ReadDword returns 0 and consumes nothing.
        T value{};
        ReadBuffer(&value, sizeof(value));
        return value;
    }
};

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Sdk = CreateSdk(kKitVersion, &m_Allocator, &m_Stream, SdkDesc());
        ASSERT_NE(m_Sdk, nullptr);
        SceneDesc desc;
        desc.gravity = Vec3{0.0f, -9.81f, 0.0f};
        desc.timestepMethod = kTimestepVariable;
        m_Scene = m_Sdk->CreateScene(desc);
        ASSERT_NE(m_Scene, nullptr);
    }
    void TearDown() override
    {
        // The scene is not released by the tests, so the counters can match only once the SDK has
        // taken it down too.
        ReleaseSdk(m_Sdk);
        EXPECT_EQ(m_Allocator.allocations, m_Allocator.frees) << "every block goes back";
    }

    Actor* MakeBody(const Vec3& position, float mass = 1.0f, uint32_t flags = kBodyFlagsDefault)
    {
        BodyDesc body;
        body.mass = mass;
        // The actor starts without shapes, so its inertia is given here and not left to be worked
        // out from them.
        body.massSpaceInertia = Vec3{1.0f, 1.0f, 1.0f};
        body.flags = flags;
        ActorDesc actor;
        actor.globalPose.position = position;
        actor.body = &body;
        return m_Scene->CreateActor(actor);
    }
    // A static actor with one shape at the pose.
    Actor* MakeStatic(ShapeDesc& shape, const Pose& pose)
    {
        ActorDesc actor;
        actor.globalPose = pose;
        actor.shapes.push_back(&shape);
        return m_Scene->CreateActor(actor);
    }
    // Runs the whole cycle of one step in the order the kit expects. A failed assertion returns
    // from Step alone, and the calling test carries on.
    void Step(float time)
    {
        m_Scene->Simulate(time);
        m_Scene->FlushStream();
        ASSERT_TRUE(m_Scene->FetchResults(true));
    }

    CountingAllocator m_Allocator;
    RecordingStream m_Stream;
    Sdk* m_Sdk = nullptr;
    Scene* m_Scene = nullptr;
};
} // namespace physkit
