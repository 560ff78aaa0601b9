#pragma once
// The occlusion-culling kit: baked visibility of a static scene ("tome") and the queries the
// renderer asks of it per camera and per shadow-casting light.
//
// The scene is baked into cells (boxes of space), static objects (boxes with the host's user
// index) and gates (openings between two cells, with a user index). Each cell lists the
// static objects seen from inside it and the gates on its boundary. A camera inside a cell
// sees that cell's objects and, through every open gate of a cell it sees that lies in the
// view, the cell on the gate's other side, and so on; a camera in no cell is outside the
// scene and the host culls by itself. Every object and gate answered also lies in the view.
//
// The objects' sizes are the kit's own: hosts allocate them as they are (sizeof), query
// objects and lists work over host memory and allocate nothing per query. Everything here
// runs on the calling thread; objects are not shared between threads.

#include <cstddef>
#include <cstdint>

namespace occlusion
{
// ---- Results of the queries ---------------------------------------------------------------------
enum ErrorCode : int32_t
{
    kErrorOK = 0,
    // A null or undersized argument, or lists the call cannot write.
    kErrorInvalidArgument = 1,
    // The query has no usable data (none, or of a deprecated format).
    kErrorBadData = 2,
    // The camera lies in no cell: the caller must cull without the kit.
    kErrorOutsideScene = 5
};

// Query flags of QueryPortalVisibility.
enum QueryFlags : uint32_t
{
    // Fill the visibility record's occlusion buffer, for later box tests.
    kQueryFillOcclusionBuffer = 1u << 1
};

// Limits of the data: a tome holding more is refused when it loads.
const uint32_t kMaxObjects = 1u << 18;
const uint32_t kMaxGates = 1u << 16;
const uint32_t kMaxCells = 1u << 14;
const uint32_t kMaxListEntries = 1u << 22;
// Extra clip planes a camera takes besides its frustum.
const int kMaxExtraPlanes = 4;
// The work memory the shadow-caster queries need, aligned to 16.
const size_t kShadowWorkMemorySize = 40960;

// ---- Memory -------------------------------------------------------------------------------------
// The host's memory for loaded data. Without one the system heap serves.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Free(void* block) = 0;
};

// ---- Input ----------------------------------------------------------------------------------------
class InputStream
{
public:
    virtual ~InputStream() = default;
    // Copies up to size bytes into destination; the count copied, fewer only at the end.
    virtual uint32_t Read(void* destination, uint32_t size) = 0;
};

// Reads from bytes the host keeps alive while the stream is used.
class MemInputStream : public InputStream
{
public:
    MemInputStream(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}
    uint32_t Read(void* destination, uint32_t size) override;

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// ---- Baked data -----------------------------------------------------------------------------------
class Tome
{
public:
    enum Status : int32_t
    {
        kStatusOK = 0,
        // Data of an older format: it loads, but no query runs on it. Rebake.
        kStatusDeprecated = 1
    };

    // The data the stream holds, or null when it is not whole, not ours, of an unknown
    // version, inconsistent (a count or index outside its table, a box that is not one,
    // more than the limits above) or followed by more bytes. The allocator given serves the
    // copy and must outlive it.
    static const Tome* Load(InputStream& stream, Allocator* allocator = nullptr);
    // Through the allocator it was loaded with. Null is ignored.
    static void Unload(const Tome* tome);

    Status GetStatus() const { return m_Status; }
    // The bytes it was loaded from, as a writer stores them back, and their count.
    const uint8_t* GetData() const { return m_Bytes; }
    uint32_t GetSize() const { return m_Size; }

    int GetObjectCount() const { return (int)m_ObjectCount; }
    // The host's index of static object i (-1 for an index outside the table).
    int GetObjectUserID(int object) const;
    int GetGateCount() const { return (int)m_GateCount; }
    int GetGateUserID(int gate) const;
    int GetClusterCount() const { return (int)m_CellCount; }
    // The bytes of a gate-state vector for this data: one bit per gate in whole 32-bit words.
    uint32_t GetGateStateSize() const { return (m_GateCount + 31) / 32 * 4; }

private:
    friend class Query;
    friend class OcclusionBuffer;
    friend struct TomeAccess;
    Tome() = default;

    const uint8_t* m_Bytes = nullptr;
    uint32_t m_Size = 0;
    Status m_Status = kStatusOK;
    uint32_t m_ObjectCount = 0;
    uint32_t m_GateCount = 0;
    uint32_t m_CellCount = 0;
    uint32_t m_ListCount = 0;
    // Views into the bytes (checked when loaded).
    const struct TomeObject* m_Objects = nullptr;
    const struct TomeGate* m_Gates = nullptr;
    const struct TomeCell* m_Cells = nullptr;
    const uint32_t* m_Lists = nullptr;
    Allocator* m_Allocator = nullptr;
};

// Size in bytes of the data, 0 for none.
inline uint32_t GetTomeSize(const Tome* tome)
{
    return tome != nullptr ? tome->GetSize() : 0;
}

// ---- Query objects -------------------------------------------------------------------------------
// A list of indices over host memory; it never grows past its capacity.
class IndexList
{
public:
    IndexList() = default;
    IndexList(int* buffer, int capacity, int size = 0) { Init(buffer, capacity, size); }
    void Init(int* buffer, int capacity, int size = 0);

    int* GetPtr() const { return m_Buffer; }
    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Capacity; }
    // Kept within 0..capacity.
    void SetSize(int size);
    // False when full.
    bool PushBack(int index);

private:
    int* m_Buffer = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

// Open and closed gates, one bit each over host memory; a set bit is an open gate.
class GateStateVector
{
public:
    // bytes: the memory's size (GetGateStateSize of the data); with clear every gate starts
    // closed.
    GateStateVector(void* memory, size_t bytes, bool clear);
    // Gates outside the memory are ignored.
    void SetState(int gate, bool open);
    bool IsOpen(int gate) const;
    int GetGateCapacity() const { return (int)(m_Bytes * 8); }

private:
    uint8_t* m_Memory;
    size_t m_Bytes;
};

// Where a query looks from: the view's world-to-clip matrix (column-major, clip x, y and z
// in -w..w) gives its six planes; the host may add a few planes of its own.
class Camera
{
public:
    Camera(const float worldToClip[16], const float position[3]);
    // Planes as (a, b, c, d), inside where a x + b y + c z + d >= 0; past kMaxExtraPlanes
    // the rest are ignored.
    void SetExtraPlanes(const float (*planes)[4], int count);

    const float* GetPosition() const { return m_Position; }
    int GetPlaneCount() const { return 6 + m_ExtraPlaneCount; }
    // The frustum's six planes (left, right, bottom, top, near, far; unit normals inwards),
    // then the extra ones.
    const float (*GetPlanes() const)[4] { return m_Planes; }

private:
    float m_Planes[6 + kMaxExtraPlanes][4];
    int m_ExtraPlaneCount = 0;
    float m_Position[3];
};

// What a camera's query saw, kept for box tests afterwards: the view's planes and the cells
// seen. A buffer no query filled answers every box visible.
class OcclusionBuffer
{
public:
    OcclusionBuffer();
    // 0 when the box (minimum and maximum corners) lies outside the view or meets no cell
    // the camera sees; non-zero otherwise.
    int IsAABBVisible(const float minimum[3], const float maximum[3]) const;
    bool IsFilled() const { return m_Filled; }
    bool IsCellVisible(int cell) const;

private:
    friend class Query;
    void Clear();

    const Tome* m_Tome;
    bool m_Filled;
    int m_PlaneCount;
    float m_Planes[6 + kMaxExtraPlanes][4];
    uint32_t m_CellBits[kMaxCells / 32];
};

// Binds the outputs of a portal query: the static objects seen, the cells (clusters) seen,
// and the occlusion buffer. Any may be null when the host does not want it.
struct Visibility
{
    Visibility(IndexList* objects, IndexList* clusters, OcclusionBuffer* buffer)
        : objects(objects), clusters(clusters), buffer(buffer)
    {
    }
    IndexList* objects;
    IndexList* clusters;
    OcclusionBuffer* buffer;
};

// A light's reach for the shadow-caster queries: the planes that bound what may cast into
// the view, (a, b, c, d) each as the camera's.
struct ShadowCasterLight
{
    const float (*planes)[4];
    int planeCount;
};

// The queries over loaded data. Made over a tome, which must outlive it.
class Query
{
public:
    explicit Query(const Tome* tome);

    // Null opens every gate. The vector must outlive its use.
    void SetGateStates(const GateStateVector* states) { m_GateStates = states; }
    // A value of the host's, handed back unchanged.
    void SetUserValue(uint32_t value) { m_UserValue = value; }
    uint32_t GetUserValue() const { return m_UserValue; }

    // The static objects the camera sees, in ascending order, into visibility.objects; the
    // cells it sees into visibility.clusters; and, with kQueryFillOcclusionBuffer, the
    // buffer. kErrorOutsideScene when the camera lies in no cell (the lists are then empty
    // and the buffer left unfilled).
    ErrorCode QueryPortalVisibility(uint32_t flags, const Visibility& visibility, const Camera& camera);

    // Shadow casters of a light for a camera whose query filled cameraBuffer: the static
    // objects that the seen cells list and the light's planes hold, in ascending order.
    // work: kShadowWorkMemorySize bytes aligned to 16.
    ErrorCode QueryStaticShadowCasters(const ShadowCasterLight& light, const OcclusionBuffer& cameraBuffer,
                                       IndexList& casters, void* work, size_t workSize);
    // The same for the host's own boxes (count minimum and maximum corner pairs, six floats
    // each): the indices of those that meet a seen cell and lie within the light's planes.
    ErrorCode QueryDynamicShadowCasters(const ShadowCasterLight& light, const OcclusionBuffer& cameraBuffer,
                                        const float (*boxes)[6], int count, IndexList& casters, void* work,
                                        size_t workSize);

    // The cell holding the point (the first in the data's order; a point on a face is
    // inside), -1 for none.
    int FindCell(const float point[3]) const;

private:
    bool IsGateOpen(int gate) const;

    const Tome* m_Tome;
    const GateStateVector* m_GateStates = nullptr;
    uint32_t m_UserValue = 0;
    // The cells waiting in the walk, and the objects answered: no memory taken per query.
    int32_t m_CellQueue[kMaxCells];
    uint32_t m_ObjectBits[kMaxObjects / 32];
};
} // namespace occlusion
