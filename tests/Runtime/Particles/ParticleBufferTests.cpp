// The particle buffer: killing by moving the last particle, the arrays added on demand, ranges
// copied between buffers, views over an outside block and the collision event lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Particles/ParticleBuffer.h"

namespace
{
// n particles whose every value is their index.
void FillNumbered(ParticleBuffer& buffer, size_t n)
{
    buffer.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const float f = (float)i;
        buffer.position[i] = Vector3f(f, f, f);
        buffer.velocity[i] = Vector3f(f, 0, 0);
        buffer.animatedVelocity[i] = Vector3f(0, f, 0);
        buffer.rotation[i] = f;
        buffer.size[i] = f;
        buffer.color[i] = ColorRGBA32((uint8_t)i, 0, 0, 255);
        buffer.randomSeed[i] = (uint32_t)i;
        buffer.lifetime[i] = f;
        buffer.startLifetime[i] = f;
        if (buffer.UsesRotationalSpeed())
            buffer.rotationalSpeed[i] = f;
        if (buffer.UsesAxisOfRotation())
            buffer.axisOfRotation[i] = Vector3f(0, 0, f);
        for (int k = 0; k < buffer.GetNumSubEmitterCarries(); ++k)
            buffer.subEmitterCarry[k][i] = f;
    }
}

ParticleCollisionEvent EventFor(int32_t receiver)
{
    ParticleCollisionEvent event{};
    event.receiverInstanceID = receiver;
    return event;
}
} // namespace

TEST(ParticleBuffer, KillingMovesTheLastParticleIntoTheHole)
{
    ParticleBuffer buffer;
    buffer.EnableRotationalSpeed();
    buffer.EnableAxisOfRotation();
    buffer.SetNumSubEmitterCarries(1);
    FillNumbered(buffer, 5);
    buffer.Kill(1);
    ASSERT_EQ(buffer.Count(), 4u);
    EXPECT_EQ(buffer.randomSeed[1], 4u);
    EXPECT_EQ(buffer.rotationalSpeed[1], 4.0f);
    EXPECT_EQ(buffer.axisOfRotation[1].z, 4.0f);
    EXPECT_EQ(buffer.subEmitterCarry[0][1], 4.0f);
    EXPECT_EQ(buffer.rotationalSpeed.size(), 4u);
    // The last one onto itself.
    buffer.Kill(3);
    ASSERT_EQ(buffer.Count(), 3u);
    EXPECT_EQ(buffer.randomSeed[2], 2u);
    EXPECT_EQ(buffer.lifetime.size(), 3u);

    buffer.Swap(0, 2);
    EXPECT_EQ(buffer.randomSeed[0], 2u);
    EXPECT_EQ(buffer.position[2].x, 0.0f);
    EXPECT_EQ(buffer.axisOfRotation[0].z, 2.0f);
}

TEST(ParticleBuffer, ArraysGrowByDoublingOneParticleAtATime)
{
    ParticleBuffer buffer;
    buffer.EnableRotationalSpeed();
    buffer.EnableAxisOfRotation();
    buffer.SetNumSubEmitterCarries(2);
    // A thousand growths of one particle: each array's capacity changes only when it doubles,
    // 1, 2, 4 ... 1024, eleven times in all.
    int capacityChanges = 0;
    size_t lastCapacity = buffer.position.capacity();
    for (size_t n = 1; n <= 1000; ++n)
    {
        buffer.Resize(n);
        if (buffer.position.capacity() != lastCapacity)
        {
            ++capacityChanges;
            EXPECT_GE(buffer.position.capacity(), 2 * lastCapacity) << "at " << n;
            lastCapacity = buffer.position.capacity();
        }
    }
    EXPECT_EQ(capacityChanges, 11);
    const size_t capacities[] = {buffer.position.capacity(),       buffer.velocity.capacity(),
                                 buffer.animatedVelocity.capacity(), buffer.rotation.capacity(),
                                 buffer.rotationalSpeed.capacity(),  buffer.size.capacity(),
                                 buffer.color.capacity(),            buffer.randomSeed.capacity(),
                                 buffer.lifetime.capacity(),         buffer.startLifetime.capacity(),
                                 buffer.axisOfRotation.capacity(),   buffer.subEmitterCarry[0].capacity(),
                                 buffer.subEmitterCarry[1].capacity()};
    for (size_t capacity : capacities)
        EXPECT_EQ(capacity, 1024u);
    // A jump past twice the capacity takes the count itself; shrinking keeps the capacity.
    buffer.Resize(5000);
    EXPECT_EQ(buffer.lifetime.capacity(), 5000u);
    buffer.Resize(3);
    EXPECT_EQ(buffer.lifetime.capacity(), 5000u);
    EXPECT_EQ(buffer.lifetime.size(), 3u);
}

TEST(ParticleBuffer, OptionalArraysAreAddedFilledAndStay)
{
    ParticleBuffer buffer;
    EXPECT_FALSE(buffer.UsesRotationalSpeed());
    FillNumbered(buffer, 10);
    EXPECT_TRUE(buffer.rotationalSpeed.empty());
    buffer.EnableRotationalSpeed();
    ASSERT_EQ(buffer.rotationalSpeed.size(), 10u);
    for (float speed : buffer.rotationalSpeed)
        EXPECT_EQ(speed, 0.0f);
    buffer.EnableAxisOfRotation();
    for (const Vector3f& axis : buffer.axisOfRotation)
        EXPECT_EQ(axis.y, 1.0f);

    // Raising the carries from 1 to 2 zero-fills only the second array.
    buffer.SetNumSubEmitterCarries(1);
    for (size_t i = 0; i < 10; ++i)
        buffer.subEmitterCarry[0][i] = 0.5f;
    buffer.SetNumSubEmitterCarries(2);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(buffer.subEmitterCarry[0][i], 0.5f);
        EXPECT_EQ(buffer.subEmitterCarry[1][i], 0.0f);
    }
    // Lowering lowers the count only; the carries follow the buffer's size.
    buffer.SetNumSubEmitterCarries(1);
    EXPECT_EQ(buffer.GetNumSubEmitterCarries(), 1);
    buffer.Resize(12);
    EXPECT_EQ(buffer.subEmitterCarry[0].size(), 12u);
    EXPECT_EQ(buffer.subEmitterCarry[1].size(), 10u);
    EXPECT_EQ(buffer.rotationalSpeed.size(), 12u);
    buffer.SetNumSubEmitterCarries(9);
    EXPECT_EQ(buffer.GetNumSubEmitterCarries(), 2);
}

TEST(ParticleBuffer, CopyRangeAppendsWhatTheDestinationKeeps)
{
    ParticleBuffer source;
    source.EnableAxisOfRotation();
    source.SetNumSubEmitterCarries(1);
    FillNumbered(source, 3);

    ParticleBuffer target;
    target.EnableAxisOfRotation();
    target.EnableRotationalSpeed();
    target.SetNumSubEmitterCarries(2);
    FillNumbered(target, 2);

    // An empty source changes nothing.
    ParticleBuffer empty;
    target.CopyRange(empty, 1, true, true);
    EXPECT_EQ(target.randomSeed[1], 1u);
    EXPECT_EQ(target.Count(), 2u);

    target.Resize(5);
    target.CopyRange(source, 2, true, true);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(target.randomSeed[2 + i], (uint32_t)i);
        EXPECT_EQ(target.position[2 + i].y, (float)i);
        EXPECT_EQ(target.axisOfRotation[2 + i].z, (float)i);
        // Arrays the source lacks come as still particles and zero carries.
        EXPECT_EQ(target.rotationalSpeed[2 + i], 0.0f);
        EXPECT_EQ(target.subEmitterCarry[0][2 + i], (float)i);
        EXPECT_EQ(target.subEmitterCarry[1][2 + i], 0.0f);
    }
    EXPECT_EQ(target.randomSeed[1], 1u);

    // Without axes and carries, those arrays keep what they held.
    ParticleBuffer other;
    other.EnableAxisOfRotation();
    other.SetNumSubEmitterCarries(1);
    FillNumbered(other, 3);
    for (size_t i = 0; i < 3; ++i)
    {
        other.axisOfRotation[i] = Vector3f(9, 9, 9);
        other.subEmitterCarry[0][i] = 7.0f;
    }
    other.CopyRange(source, 0, false, false);
    EXPECT_EQ(other.axisOfRotation[1].x, 9.0f);
    EXPECT_EQ(other.subEmitterCarry[0][1], 7.0f);
}

TEST(ParticleBuffer, AViewOverAnOutsideBlockOwnsNothing)
{
    ParticleBuffer buffer;
    FillNumbered(buffer, 4);
    EXPECT_TRUE(buffer.position.owns_data());
    EXPECT_EQ(ParticleBuffer::kMaxBytesPerParticle, 84u);
    EXPECT_EQ(buffer.GetExternalBlockSize(10), 10u * 60u);
    buffer.EnableRotationalSpeed();
    buffer.EnableAxisOfRotation();
    buffer.SetNumSubEmitterCarries(2);
    EXPECT_EQ(buffer.GetExternalBlockSize(10), 10u * ParticleBuffer::kMaxBytesPerParticle);

    const size_t n = 6;
    std::vector<uint8_t> block(buffer.GetExternalBlockSize(n));
    buffer.AssignExternal(block.data(), n);
    EXPECT_EQ(buffer.Count(), n);
    EXPECT_FALSE(buffer.position.owns_data());
    EXPECT_FALSE(buffer.subEmitterCarry[1].owns_data());
    // The arrays lie back to back in the block, in the stored order.
    EXPECT_EQ((void*)buffer.position.data(), (void*)block.data());
    EXPECT_EQ((void*)buffer.velocity.data(), (void*)(block.data() + 12 * n));
    EXPECT_EQ((void*)buffer.rotation.data(), (void*)(block.data() + 36 * n));
    EXPECT_EQ((void*)buffer.rotationalSpeed.data(), (void*)(block.data() + 40 * n));
    EXPECT_EQ((void*)buffer.axisOfRotation.data(), (void*)(block.data() + 64 * n));
    EXPECT_EQ((void*)(buffer.subEmitterCarry[1].data() + n), (void*)(block.data() + block.size()));
    FillNumbered(buffer, n);
    EXPECT_EQ(buffer.lifetime[5], 5.0f);
    // Growing copies into memory of its own; the block stays the caller's.
    buffer.Resize(n + 1);
    EXPECT_TRUE(buffer.position.owns_data());
    EXPECT_EQ(buffer.position[5].x, 5.0f);
}

TEST(ParticleBuffer, CollisionEventListsSwapSortAndClearByMode)
{
    ParticleBuffer buffer;
    ParticleCollisionEventLists& events = buffer.GetCollisionEvents();
    for (int32_t receiver : {30, 10, 20, 10})
        events.Add(EventFor(receiver));
    events.SortByReceiver();
    ASSERT_EQ(events.GetCurrent().size(), 4u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_LE(events.GetCurrent()[i - 1].receiverInstanceID, events.GetCurrent()[i].receiverInstanceID);

    events.Swap();
    EXPECT_EQ(events.GetCurrentIndex(), 1);
    EXPECT_TRUE(events.GetCurrent().empty());
    EXPECT_EQ(events.GetOther().size(), 4u);
    events.Add(EventFor(5));

    // An unchanged mode keeps the lists, even with bit 0 clear.
    buffer.SetCollisionEventMode(0);
    EXPECT_EQ(events.GetOther().size(), 4u);
    buffer.SetCollisionEventMode(1);
    EXPECT_EQ(events.GetCurrent().size(), 1u);
    buffer.SetCollisionEventMode(2);
    EXPECT_TRUE(events.GetCurrent().empty());
    EXPECT_TRUE(events.GetOther().empty());
}
