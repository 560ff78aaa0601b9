// The queries: the walk from the camera's cell through open gates in view, the static
// objects of the cells reached, box tests against what a camera saw, and a light's shadow
// casters among the cells a camera saw.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/occlusion_kit/OcclusionKit.h"
#include "platform/occlusion_kit/TomeFormat.h"

namespace occlusion
{
namespace
{
// A box lies wholly behind a plane when even its corner furthest along the normal does.
bool IsBoxBehindPlane(const float minimum[3], const float maximum[3], const float plane[4])
{
    // Adding, per axis, the larger of the two possible products to the offset gives the distance
    // of the corner furthest along the normal. For the plane (1, 0, 0, -2) and a box from x = 0 to
    // x = 1 the sum is -2 + 1 = -1 and the box is out; with a maximum of 2 it is 0, and a box that
    // just touches stays in.
    float distance = plane[3];
    for (int axis = 0; axis < 3; ++axis)
        distance += plane[axis] * (plane[axis] >= 0.0f ? maximum[axis] : minimum[axis]);
    return distance < 0.0f;
}

// Conservative, as frustum tests are: only a box wholly behind one plane is out.
bool IsBoxInPlanes(const float minimum[3], const float maximum[3], const float (*planes)[4], int count)
{
    // With a count of 0 the loop does not run and the box passes, which is what lets a light come
    // with no planes and a null pointer.
    for (int i = 0; i < count; ++i)
        if (IsBoxBehindPlane(minimum, maximum, planes[i]))
            return false;
    return true;
}

// Touching boxes meet.
bool BoxesMeet(const float minimumA[3], const float maximumA[3], const float minimumB[3], const float maximumB[3])
{
    // A NaN bound fails the comparisons, so such a box meets nothing. A point is tested by passing
    // it as both corners, as FindCell does.
    for (int axis = 0; axis < 3; ++axis)
        if (!(minimumA[axis] <= maximumB[axis] && minimumB[axis] <= maximumA[axis]))
            return false;
    return true;
}

// Bits are packed 32 to a word: index 37 is bit 5 of word 1. The index is not checked, so callers
// keep it below the count the array was cleared for.
bool TestBit(const uint32_t* bits, uint32_t index)
{
    return (bits[index >> 5] & (1u << (index & 31))) != 0;
}

void SetBit(uint32_t* bits, uint32_t index)
{
    bits[index >> 5] |= 1u << (index & 31);
}

// Clears whole words, rounded up: a count of 33 clears two words, 8 bytes. The unused bits of the
// last word must be zero too, since BitsToList lists whatever is set there.
void ClearBits(uint32_t* bits, uint32_t count)
{
    std::memset(bits, 0, (count + 31) / 32 * sizeof(uint32_t));
}

// Each set bit below count, ascending, into the list while it has room.
void BitsToList(const uint32_t* bits, uint32_t count, IndexList& list)
{
    // Clearing the lowest set bit each round visits only the set ones: a word of binary 1100 gives
    // 2, then 3. A full list ends the walk, so the highest indices are the ones left out.
    for (uint32_t word = 0; word < (count + 31) / 32; ++word)
        for (uint32_t remaining = bits[word]; remaining != 0; remaining &= remaining - 1)
            if (!list.PushBack((int)(word * 32 + (uint32_t)__builtin_ctz(remaining))))
                return;
}

// A tome of the deprecated format loads without its tables being set up, so a non-null pointer is
// not enough: the queries check this before they touch cells, objects or lists.
bool IsUsable(const Tome* tome)
{
    return tome != nullptr && tome->GetStatus() == Tome::kStatusOK;
}

// Wants 16-byte alignment and the full kShadowWorkMemorySize whatever the tome's own object count.
// The last term ties that constant to one bit for each of kMaxObjects, the use the static query
// makes of the memory.
bool IsWorkMemory(const void* work, size_t size)
{
    return work != nullptr && ((uintptr_t)work & 15) == 0 && size >= kShadowWorkMemorySize &&
           kShadowWorkMemorySize >= kMaxObjects / 8;
}

bool IsLight(const ShadowCasterLight& light)
{
    return light.planeCount >= 0 && (light.planeCount == 0 || light.planes != nullptr);
}
} // namespace

// ---- Lists and gate states -----------------------------------------------------------------------

void IndexList::Init(int* buffer, int capacity, int size)
{
    m_Buffer = buffer;
    // A null buffer or a negative capacity becomes a capacity of 0, so PushBack refuses before it
    // would write through the pointer.
    m_Capacity = buffer != nullptr && capacity > 0 ? capacity : 0;
    // Must follow the capacity, against which SetSize clamps. A size above 0 takes the indices
    // already in the buffer as the list's contents.
    SetSize(size);
}

void IndexList::SetSize(int size)
{
    m_Size = size < 0 ? 0 : (size > m_Capacity ? m_Capacity : size);
}

bool IndexList::PushBack(int index)
{
    if (m_Size >= m_Capacity)
        return false;
    m_Buffer[m_Size++] = index;
    return true;
}

// The states live in the caller's memory, one bit per gate. Null memory counts as 0 bytes, which
// puts each gate index out of range; clearing closes all gates, and without it the bits already
// there stand.
GateStateVector::GateStateVector(void* memory, size_t bytes, bool clear)
    : m_Memory(static_cast<uint8_t*>(memory)), m_Bytes(memory != nullptr ? bytes : 0)
{
    if (clear && m_Bytes > 0)
        std::memset(m_Memory, 0, m_Bytes);
}

void GateStateVector::SetState(int gate, bool open)
{
    if (gate < 0 || (size_t)gate >= m_Bytes * 8)
        return;
    // Gate 10 is bit 2 of byte 1. The range check above compares against bytes times 8, so 2 bytes
    // hold gates 0 to 15 and other indices are ignored.
    const uint8_t bit = (uint8_t)(1u << (gate & 7));
    if (open)
        m_Memory[gate >> 3] |= bit;
    else
        m_Memory[gate >> 3] &= (uint8_t)~bit;
}

// A gate outside the memory reads as closed, unlike a query with no state vector at all, which
// takes gates as open.
bool GateStateVector::IsOpen(int gate) const
{
    return gate >= 0 && (size_t)gate < m_Bytes * 8 && (m_Memory[gate >> 3] & (1u << (gate & 7))) != 0;
}

// ---- Camera --------------------------------------------------------------------------------------

Camera::Camera(const float worldToClip[16], const float position[3])
{
    // Rows of the column-major matrix; the clip volume -w <= x, y, z <= w gives each plane as
    // the fourth row plus or minus one of the others: left, right, bottom, top, near, far.
    float rows[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            rows[row][column] = worldToClip[column * 4 + row];
    // Even planes add a row and odd ones subtract it, with plane / 2 choosing the row: plane 3,
    // top, is the fourth row minus the second. Inside the volume each plane's distance is 0 or
    // more, the sense IsBoxBehindPlane expects.
    for (int plane = 0; plane < 6; ++plane)
    {
        const float sign = (plane & 1) == 0 ? 1.0f : -1.0f;
        const float* other = rows[plane / 2];
        float length = 0.0f;
        for (int i = 0; i < 4; ++i)
            m_Planes[plane][i] = rows[3][i] + sign * other[i];
        for (int i = 0; i < 3; ++i)
            length += m_Planes[plane][i] * m_Planes[plane][i];
        // The length is that of the normal alone, and dividing the offset by it as well keeps the
        // plane where it was while making distances come out in world units.
        length = std::sqrt(length);
        // A plane without a normal (a degenerate matrix) rejects nothing.
        for (int i = 0; i < 4; ++i)
            m_Planes[plane][i] = length > 0.0f && std::isfinite(length) ? m_Planes[plane][i] / length : 0.0f;
    }
    std::memcpy(m_Position, position, sizeof m_Position);
}

// Extra planes follow the six of the frustum in the same array, so the box tests treat them alike.
// They need the same sense, with the kept side at a distance of 0 or more; those beyond
// kMaxExtraPlanes are dropped.
void Camera::SetExtraPlanes(const float (*planes)[4], int count)
{
    m_ExtraPlaneCount = planes == nullptr || count < 0 ? 0 : (count > kMaxExtraPlanes ? kMaxExtraPlanes : count);
    for (int i = 0; i < m_ExtraPlaneCount; ++i)
        std::memcpy(m_Planes[6 + i], planes[i], sizeof m_Planes[0]);
}

// ---- Occlusion buffer ---------------------------------------------------------------------------

OcclusionBuffer::OcclusionBuffer()
{
    Clear();
}

void OcclusionBuffer::Clear()
{
    m_Tome = nullptr;
    m_Filled = false;
    m_PlaneCount = 0;
}

// An unfilled buffer calls any cell visible, so a light query given one considers the whole scene.
// That test must come first, because m_Tome is null after Clear.
bool OcclusionBuffer::IsCellVisible(int cell) const
{
    if (!m_Filled)
        return true;
    return cell >= 0 && (uint32_t)cell < m_Tome->m_CellCount && TestBit(m_CellBits, (uint32_t)cell);
}

// A box is visible when it is within the stored camera planes and touches a cell the camera
// reached. A box in view that meets no reached cell gets 0, even if it lies outside all cells.
int OcclusionBuffer::IsAABBVisible(const float minimum[3], const float maximum[3]) const
{
    if (!m_Filled)
        return 1;
    if (!IsBoxInPlanes(minimum, maximum, m_Planes, m_PlaneCount))
        return 0;
    for (uint32_t word = 0; word < (m_Tome->m_CellCount + 31) / 32; ++word)
        for (uint32_t remaining = m_CellBits[word]; remaining != 0; remaining &= remaining - 1)
        {
            const TomeBox& cell = m_Tome->m_Cells[word * 32 + (uint32_t)__builtin_ctz(remaining)].box;
            if (BoxesMeet(minimum, maximum, cell.minimum, cell.maximum))
                return 1;
        }
    return 0;
}

// ---- Queries -------------------------------------------------------------------------------------

Query::Query(const Tome* tome) : m_Tome(tome)
{
}

// Cells are tried in index order and touching counts as inside, so a point on the border of cells
// 2 and 5 is in cell 2. The answer is -1 both for a point outside the cells and for an unusable
// tome.
int Query::FindCell(const float point[3]) const
{
    if (!IsUsable(m_Tome))
        return -1;
    for (uint32_t i = 0; i < m_Tome->m_CellCount; ++i)
    {
        const TomeBox& box = m_Tome->m_Cells[i].box;
        if (BoxesMeet(point, point, box.minimum, box.maximum))
            return (int)i;
    }
    return -1;
}

bool Query::IsGateOpen(int gate) const
{
    return m_GateStates == nullptr || m_GateStates->IsOpen(gate);
}

// Walks breadth first from the camera's cell. The lists are emptied before anything can fail, so
// an error leaves them empty, while the occlusion buffer is written only at the end and keeps its
// old contents on an error.
ErrorCode Query::QueryPortalVisibility(uint32_t flags, const Visibility& visibility, const Camera& camera)
{
    if (visibility.objects != nullptr)
        visibility.objects->SetSize(0);
    if (visibility.clusters != nullptr)
        visibility.clusters->SetSize(0);
    if (!IsUsable(m_Tome))
        return kErrorBadData;
    const int start = FindCell(camera.GetPosition());
    if (start < 0)
        return kErrorOutsideScene;

    const float(*planes)[4] = camera.GetPlanes();
    const int planeCount = camera.GetPlaneCount();
    const TomeCell* cells = m_Tome->m_Cells;
    const TomeGate* gates = m_Tome->m_Gates;
    const uint32_t* lists = m_Tome->m_Lists;

    // Cells in the order reached; each enters once.
    uint32_t seen[kMaxCells / 32];
    ClearBits(seen, m_Tome->m_CellCount);
    int queued = 0;
    m_CellQueue[queued++] = start;
    SetBit(seen, (uint32_t)start);
    // The queue grows while it is read, and the loop ends when no gate adds a cell. A cell's bit
    // is set as it is queued, so no more than m_CellCount entries are written, and loops of gates
    // cannot keep the walk going.
    for (int next = 0; next < queued; ++next)
    {
        const int cell = m_CellQueue[next];
        const TomeCell& record = cells[cell];
        for (uint32_t entry = 0; entry < record.gateCount; ++entry)
        {
            const uint32_t gate = lists[record.firstGate + entry];
            const TomeGate& opening = gates[gate];
            // Gates are tested against the camera's whole set of planes, not narrowed by the gates
            // passed before. The result may hold more cells than are truly in sight.
            if (!IsGateOpen((int)gate) || !IsBoxInPlanes(opening.box.minimum, opening.box.maximum, planes, planeCount))
                continue;
            // Both sides are tried without asking which one the walk came from: the current cell's
            // bit is already set, so only the far side can be new.
            for (uint32_t side : opening.cells)
                if (!TestBit(seen, side))
                {
                    SetBit(seen, side);
                    m_CellQueue[queued++] = (int32_t)side;
                }
        }
    }

    if (visibility.objects != nullptr)
    {
        // Several cells may list the same object. Gathering bits first gives each object once and
        // in ascending order; an object whose bit is set also skips the plane test.
        ClearBits(m_ObjectBits, m_Tome->m_ObjectCount);
        for (int i = 0; i < queued; ++i)
        {
            const TomeCell& record = cells[m_CellQueue[i]];
            for (uint32_t entry = 0; entry < record.objectCount; ++entry)
            {
                const uint32_t object = lists[record.firstObject + entry];
                const TomeBox& box = m_Tome->m_Objects[object].box;
                if (!TestBit(m_ObjectBits, object) && IsBoxInPlanes(box.minimum, box.maximum, planes, planeCount))
                    SetBit(m_ObjectBits, object);
            }
        }
        BitsToList(m_ObjectBits, m_Tome->m_ObjectCount, *visibility.objects);
    }
    // The list gets cells in index order, not in the order the walk reached them.
    if (visibility.clusters != nullptr)
        BitsToList(seen, m_Tome->m_CellCount, *visibility.clusters);
    if ((flags & kQueryFillOcclusionBuffer) != 0 && visibility.buffer != nullptr)
    {
        // The buffer copies the planes and cell bits but keeps only a pointer to the tome, which
        // must stay loaded while the buffer is used.
        OcclusionBuffer& buffer = *visibility.buffer;
        buffer.m_Tome = m_Tome;
        buffer.m_PlaneCount = planeCount;
        std::memcpy(buffer.m_Planes, planes, sizeof(float) * 4 * (size_t)planeCount);
        std::memcpy(buffer.m_CellBits, seen, (m_Tome->m_CellCount + 31) / 32 * sizeof(uint32_t));
        buffer.m_Filled = true;
    }
    return kErrorOK;
}

// A caster is an object listed by a cell the camera saw whose box is within the light's planes.
// The camera's own planes are not applied, so an object out of view can still be listed for the
// shadow it throws.
ErrorCode Query::QueryStaticShadowCasters(const ShadowCasterLight& light, const OcclusionBuffer& cameraBuffer,
                                          IndexList& casters, void* work, size_t workSize)
{
    casters.SetSize(0);
    if (!IsUsable(m_Tome))
        return kErrorBadData;
    // Cell bits mean something only for the tome they were filled from, so a buffer filled from
    // another is refused. An unfilled one passes and makes all cells count.
    if (!IsWorkMemory(work, workSize) || !IsLight(light) ||
        (cameraBuffer.IsFilled() && cameraBuffer.m_Tome != m_Tome))
        return kErrorInvalidArgument;
    // The work memory holds a bit per object.
    uint32_t* taken = static_cast<uint32_t*>(work);
    ClearBits(taken, m_Tome->m_ObjectCount);
    for (uint32_t cell = 0; cell < m_Tome->m_CellCount; ++cell)
    {
        if (!cameraBuffer.IsCellVisible((int)cell))
            continue;
        const TomeCell& record = m_Tome->m_Cells[cell];
        for (uint32_t entry = 0; entry < record.objectCount; ++entry)
        {
            const uint32_t object = m_Tome->m_Lists[record.firstObject + entry];
            const TomeBox& box = m_Tome->m_Objects[object].box;
            if (!TestBit(taken, object) && IsBoxInPlanes(box.minimum, box.maximum, light.planes, light.planeCount))
                SetBit(taken, object);
        }
    }
    BitsToList(taken, m_Tome->m_ObjectCount, casters);
    return kErrorOK;
}

// Each box is six floats, minimum then maximum, and the list receives its index in boxes. Moving
// objects have no baked cell lists, so each box is compared with the cells themselves.
ErrorCode Query::QueryDynamicShadowCasters(const ShadowCasterLight& light, const OcclusionBuffer& cameraBuffer,
                                           const float (*boxes)[6], int count, IndexList& casters, void* work,
                                           size_t workSize)
{
    casters.SetSize(0);
    if (!IsUsable(m_Tome))
        return kErrorBadData;
    if (!IsWorkMemory(work, workSize) || !IsLight(light) || count < 0 || (count > 0 && boxes == nullptr) ||
        (cameraBuffer.IsFilled() && cameraBuffer.m_Tome != m_Tome))
        return kErrorInvalidArgument;
    for (int i = 0; i < count; ++i)
    {
        const float* minimum = boxes[i];
        const float* maximum = boxes[i] + 3;
        if (!IsBoxInPlanes(minimum, maximum, light.planes, light.planeCount))
            continue;
        bool meetsSeenCell = false;
        // Stops at the first visible cell the box meets, so each box is listed at most once. The
        // cheaper plane test comes before this walk over the cells.
        for (uint32_t cell = 0; cell < m_Tome->m_CellCount && !meetsSeenCell; ++cell)
        {
            const TomeBox& box = m_Tome->m_Cells[cell].box;
            meetsSeenCell = cameraBuffer.IsCellVisible((int)cell) && BoxesMeet(minimum, maximum, box.minimum, box.maximum);
        }
        // A full list ends the query with kErrorOK, leaving out the later boxes.
        if (meetsSeenCell && !casters.PushBack(i))
            break;
    }
    return kErrorOK;
}
} // namespace occlusion
