/*
 * Keeps the parallel arrays of a particle system in step and holds its two collision event lists.
 * Count reads the length of position alone, so each operation must treat every array in use alike,
 * with flags and a carry count deciding which optional ones take part. A new particle property
 * therefore has to be added to Resize, Reserve, Swap, CopyParticle, CopyRange,
 * GetExternalBlockSize and AssignExternal together. The arrays either own their memory or, after
 * AssignExternal, view one block laid out in a fixed order.
 */
#include "Runtime/Particles/ParticleBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Growth doubles the capacity (or takes the count, when more), so that a system emitting one
// particle a step reallocates each array a logarithmic number of times, not once a step.
template <class T>
void ResizeArray(dynamic_array<T>& array, size_t count)
{
    // With room for 4, a count of 5 reserves 8, while a count of 20 reserves exactly 20.
    if (count > array.capacity())
        array.reserve(std::max(count, array.capacity() * 2));
    array.resize_uninitialized(count);
}

// Copies raw bytes, so T must be trivially copyable and the destination must already reach at +
// count. An empty copy is skipped because memcpy may not be given null pointers, even for zero
// bytes.
template <class T>
void CopyInto(dynamic_array<T>& to, const dynamic_array<T>& from, size_t at, size_t count)
{
    if (count > 0)
        memcpy(to.data() + at, from.data(), count * sizeof(T));
}

// The next view of n elements inside the block.
template <class T>
void TakeView(dynamic_array<T>& array, uint8_t*& cursor, size_t n)
{
    // No padding is added between arrays, so the block's start must be aligned for the element
    // types. The cursor is passed by reference and ends where the next array begins.
    T* first = reinterpret_cast<T*>(cursor);
    array.assign_external(first, first + n);
    cursor += n * sizeof(T);
}
} // namespace

// The list just filled becomes GetOther and stays readable until the next call, which empties it
// for filling again.
void ParticleCollisionEventLists::Swap()
{
    m_Current = 1 - m_Current;
    m_Lists[m_Current].clear();
}

// Works on the list being filled, so it has to run before Swap for the delivered events to be
// grouped by receiver.
void ParticleCollisionEventLists::SortByReceiver()
{
    dynamic_array<ParticleCollisionEvent>& list = m_Lists[m_Current];
    std::sort(list.begin(), list.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

// Empties both lists but leaves the index of the current one as it is.
void ParticleCollisionEventLists::Clear()
{
    m_Lists[0].clear();
    m_Lists[1].clear();
}

void ParticleBuffer::Resize(size_t count)
{
    ResizeArray(position, count);
    ResizeArray(velocity, count);
    ResizeArray(animatedVelocity, count);
    ResizeArray(rotation, count);
    // An optional array that is not in use keeps its old length, so it must not be indexed;
    // enabling it sizes it to the current count.
    if (usesRotationalSpeed)
        ResizeArray(rotationalSpeed, count);
    ResizeArray(size, count);
    ResizeArray(color, count);
    ResizeArray(randomSeed, count);
    ResizeArray(lifetime, count);
    ResizeArray(startLifetime, count);
    if (usesAxisOfRotation)
        ResizeArray(axisOfRotation, count);
    for (int i = 0; i < numSubEmitterCarries; ++i)
        ResizeArray(subEmitterCarry[i], count);
}

void ParticleBuffer::Reserve(size_t count)
{
    // The room in position stands for that of all arrays. This holds because the optional ones
    // reserve position's capacity when they are added.
    if (count <= position.capacity())
        return;
    position.reserve(count);
    velocity.reserve(count);
    animatedVelocity.reserve(count);
    rotation.reserve(count);
    if (usesRotationalSpeed)
        rotationalSpeed.reserve(count);
    size.reserve(count);
    color.reserve(count);
    randomSeed.reserve(count);
    lifetime.reserve(count);
    startLifetime.reserve(count);
    if (usesAxisOfRotation)
        axisOfRotation.reserve(count);
    for (int i = 0; i < numSubEmitterCarries; ++i)
        subEmitterCarry[i].reserve(count);
}

// Exchanges each property in use, so that both particles stay whole; leaving one out would mix
// their data.
void ParticleBuffer::Swap(size_t i, size_t j)
{
    std::swap(position[i], position[j]);
    std::swap(velocity[i], velocity[j]);
    std::swap(animatedVelocity[i], animatedVelocity[j]);
    std::swap(rotation[i], rotation[j]);
    if (usesRotationalSpeed)
        std::swap(rotationalSpeed[i], rotationalSpeed[j]);
    std::swap(size[i], size[j]);
    std::swap(color[i], color[j]);
    std::swap(randomSeed[i], randomSeed[j]);
    std::swap(lifetime[i], lifetime[j]);
    std::swap(startLifetime[i], startLifetime[j]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[i], axisOfRotation[j]);
    for (int k = 0; k < numSubEmitterCarries; ++k)
        std::swap(subEmitterCarry[k][i], subEmitterCarry[k][j]);
}

// Overwrites dst and leaves src in place. Kill uses it with the last particle as src, so killing
// the last one copies it onto itself before the shrink.
void ParticleBuffer::CopyParticle(size_t dst, size_t src)
{
    position[dst] = position[src];
    velocity[dst] = velocity[src];
    animatedVelocity[dst] = animatedVelocity[src];
    rotation[dst] = rotation[src];
    if (usesRotationalSpeed)
        rotationalSpeed[dst] = rotationalSpeed[src];
    size[dst] = size[src];
    color[dst] = color[src];
    randomSeed[dst] = randomSeed[src];
    lifetime[dst] = lifetime[src];
    startLifetime[dst] = startLifetime[src];
    if (usesAxisOfRotation)
        axisOfRotation[dst] = axisOfRotation[src];
    for (int k = 0; k < numSubEmitterCarries; ++k)
        subEmitterCarry[k][dst] = subEmitterCarry[k][src];
}

// Optional data follows this buffer's arrays, not the source's: what the source lacks is filled
// with defaults, and what this buffer lacks is dropped. Without withAxes or withCarries those
// slots keep whatever they held, which after a Resize is undefined, so the caller has to fill
// them.
void ParticleBuffer::CopyRange(const ParticleBuffer& source, size_t at, bool withAxes, bool withCarries)
{
    const size_t count = source.Count();
    if (count == 0)
        return;
    CopyInto(position, source.position, at, count);
    CopyInto(velocity, source.velocity, at, count);
    CopyInto(animatedVelocity, source.animatedVelocity, at, count);
    CopyInto(rotation, source.rotation, at, count);
    if (usesRotationalSpeed)
    {
        // A source without rotational speeds hands over still particles.
        if (source.usesRotationalSpeed)
            CopyInto(rotationalSpeed, source.rotationalSpeed, at, count);
        else
            std::fill(rotationalSpeed.begin() + at, rotationalSpeed.begin() + at + count, 0.0f);
    }
    CopyInto(size, source.size, at, count);
    CopyInto(color, source.color, at, count);
    CopyInto(randomSeed, source.randomSeed, at, count);
    CopyInto(lifetime, source.lifetime, at, count);
    CopyInto(startLifetime, source.startLifetime, at, count);
    if (withAxes && usesAxisOfRotation)
    {
        // The source's flag decides, since its axis array need not have count elements without it.
        // The fallback axis is the one EnableAxisOfRotation uses.
        if (source.usesAxisOfRotation)
            CopyInto(axisOfRotation, source.axisOfRotation, at, count);
        else
            std::fill(axisOfRotation.begin() + at, axisOfRotation.begin() + at + count, Vector3f(0.0f, 1.0f, 0.0f));
    }
    if (withCarries)
        for (int k = 0; k < numSubEmitterCarries; ++k)
        {
            // If this buffer has two carries and the source one, carry 0 is copied and carry 1 is
            // zeroed.
            if (k < source.numSubEmitterCarries)
                CopyInto(subEmitterCarry[k], source.subEmitterCarry[k], at, count);
            else
                std::fill(subEmitterCarry[k].begin() + at, subEmitterCarry[k].begin() + at + count, 0.0f);
        }
}

size_t ParticleBuffer::GetExternalBlockSize(size_t n) const
{
    // Three vectors take 36 bytes and seven four-byte values 28, with colour and seed counted as
    // floats. That makes 64, or 60 without rotational speed; axes add 12 and two carries 8, which
    // reaches the 84 of kMaxBytesPerParticle.
    size_t perParticle = 3 * sizeof(Vector3f) + 7 * sizeof(float);
    if (!usesRotationalSpeed)
        perParticle -= sizeof(float);
    if (usesAxisOfRotation)
        perParticle += sizeof(Vector3f);
    perParticle += (size_t)numSubEmitterCarries * sizeof(float);
    return perParticle * n;
}

// The block needs at least GetExternalBlockSize(n) bytes, and the optional arrays must be chosen
// beforehand because they decide the layout. Nothing is copied from the old arrays, so the
// particles are whatever the block contains. For n = 10 position starts at byte 0, velocity at 120
// and animatedVelocity at 240.
void ParticleBuffer::AssignExternal(void* block, size_t n)
{
    uint8_t* cursor = static_cast<uint8_t*>(block);
    TakeView(position, cursor, n);
    TakeView(velocity, cursor, n);
    TakeView(animatedVelocity, cursor, n);
    TakeView(rotation, cursor, n);
    if (usesRotationalSpeed)
        TakeView(rotationalSpeed, cursor, n);
    TakeView(size, cursor, n);
    TakeView(color, cursor, n);
    TakeView(randomSeed, cursor, n);
    TakeView(lifetime, cursor, n);
    TakeView(startLifetime, cursor, n);
    if (usesAxisOfRotation)
        TakeView(axisOfRotation, cursor, n);
    for (int k = 0; k < numSubEmitterCarries; ++k)
        TakeView(subEmitterCarry[k], cursor, n);
}

// Calling this again resets the axes of all particles, including ones set since the first call.
void ParticleBuffer::EnableAxisOfRotation()
{
    usesAxisOfRotation = true;
    // An array added later takes the room the others have, so that it grows with them.
    axisOfRotation.reserve(position.capacity());
    axisOfRotation.resize_uninitialized(Count());
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::EnableRotationalSpeed()
{
    usesRotationalSpeed = true;
    // Matches the room of position, which Reserve relies on when it checks that array alone.
    rotationalSpeed.reserve(position.capacity());
    rotationalSpeed.resize_uninitialized(Count());
    std::fill(rotationalSpeed.begin(), rotationalSpeed.end(), 0.0f);
}

void ParticleBuffer::SetNumSubEmitterCarries(int n)
{
    n = std::clamp(n, 0, kMaxSubEmitterCarries);
    // Starts at the current count, so carries already in use keep their values: going from 1 to 2
    // zeroes only the second. Lowering to 0 and raising to 2 again zeroes both.
    for (int k = numSubEmitterCarries; k < n; ++k)
    {
        subEmitterCarry[k].reserve(position.capacity());
        subEmitterCarry[k].resize_uninitialized(Count());
        std::fill(subEmitterCarry[k].begin(), subEmitterCarry[k].end(), 0.0f);
    }
    // Set last because the loop above needs the old count.
    numSubEmitterCarries = n;
}

void ParticleBuffer::SetCollisionEventMode(uint8_t mode)
{
    if (mode == collisionEventMode)
        return;
    collisionEventMode = mode;
    // Only bit 0 matters here: going from 1 to 3 keeps the gathered events, and going from 3 to 2
    // discards them.
    if ((mode & 1) == 0)
        collisionEvents.Clear();
}
