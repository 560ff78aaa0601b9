// Loading baked data: every count, range and index is checked against the data's own size
// and tables before anything is read through it, so damaged data is refused whole.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/occlusion_kit/OcclusionKit.h"
#include "platform/occlusion_kit/TomeFormat.h"
#include "platform/occlusion_kit/TomeWriter.h"

namespace occlusion
{
namespace
{
// Nothing larger is taken: the limits on the tables keep real data far below it.
const uint64_t kMaxTomeSize = 64u << 20;
// Streams are read in pieces, so that a header claiming much more than a short stream holds
// costs no more memory than the stream has.
const uint32_t kReadPiece = 64u << 10;

// The finite tests are needed beside the comparison: a NaN bound compares false with anything and
// would pass it. Equal bounds are accepted, so a flat box, such as a gate's opening, is valid.
bool IsBox(const TomeBox& box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(box.minimum[axis]) || !std::isfinite(box.maximum[axis]) ||
            box.minimum[axis] > box.maximum[axis])
            return false;
    return true;
}

// The sum is made in 64 bits: a first of 0xFFFFFFFF with a count of 2 would wrap to 1 in 32 bits
// and pass. An empty range may begin at listCount itself, which is what the writer stores for a
// last cell with no entries.
bool WithinList(uint32_t first, uint32_t count, uint32_t listCount)
{
    return (uint64_t)first + count <= listCount;
}

// The tables of the current format, checked against one another.
bool CheckTables(const TomeHeader& header, const TomeObject* objects, const TomeGate* gates, const TomeCell* cells,
                 const uint32_t* lists)
{
    // The queries index by these values without checking again, so whatever they follow has to be
    // proved here.
    for (uint32_t i = 0; i < header.objectCount; ++i)
        if (!IsBox(objects[i].box))
            return false;
    for (uint32_t i = 0; i < header.gateCount; ++i)
        if (!IsBox(gates[i].box) || gates[i].cells[0] >= header.cellCount || gates[i].cells[1] >= header.cellCount)
            return false;
    for (uint32_t i = 0; i < header.cellCount; ++i)
    {
        const TomeCell& cell = cells[i];
        // The ranges are checked before the loops below read the list through them.
        if (!IsBox(cell.box) || !WithinList(cell.firstObject, cell.objectCount, header.listCount) ||
            !WithinList(cell.firstGate, cell.gateCount, header.listCount))
            return false;
        for (uint32_t entry = 0; entry < cell.objectCount; ++entry)
            if (lists[cell.firstObject + entry] >= header.objectCount)
                return false;
        for (uint32_t entry = 0; entry < cell.gateCount; ++entry)
            if (lists[cell.firstGate + entry] >= header.gateCount)
                return false;
    }
    return true;
}

// Decides from the header alone whether the rest of the stream is worth reading. For the current
// version the stated total must equal the size the counts lead to, which later lets Build place
// the tables by the counts without comparing them with the end of the data.
bool CheckHeader(const TomeHeader& header)
{
    if (header.magic != kTomeMagic || header.totalSize > kMaxTomeSize)
        return false;
    // The older version must state exactly the header's size. Its counts are not looked at, and
    // Build does not use them either.
    if (header.version == kTomeDeprecatedVersion)
        return header.totalSize == sizeof(TomeHeader);
    if (header.version != kTomeVersion)
        return false;
    // Each count is limited by itself before the sizes are added up.
    if (header.objectCount > kMaxObjects || header.gateCount > kMaxGates || header.cellCount > kMaxCells ||
        header.listCount > kMaxListEntries)
        return false;
    return TomeSizeFor(header.objectCount, header.gateCount, header.cellCount, header.listCount) == header.totalSize;
}

// The whole stream's bytes up to limit; false when it holds more.
bool ReadAll(InputStream& stream, std::vector<uint8_t>& bytes, uint64_t limit)
{
    // The vector arrives holding the header, so reading goes on after it. For a total of 100000
    // bytes the pieces are 65536 and then 100000 - 32 - 65536 = 34432.
    while (bytes.size() < limit)
    {
        const size_t before = bytes.size();
        const size_t piece = (size_t)std::min<uint64_t>(kReadPiece, limit - before);
        bytes.resize(before + piece);
        const uint32_t read = stream.Read(bytes.data() + before, (uint32_t)piece);
        // Shrinks the vector to what was really read; the minimum guards against a stream that
        // reports more than it was asked for.
        bytes.resize(before + std::min<size_t>(read, piece));
        // A short read counts as the end of the stream, so a stream may not hand out less than
        // asked while it has more. Load compares the size afterwards and refuses data that ended
        // early.
        if (read < piece)
            return true;
    }
    // The data must end exactly at the limit, so a tome cannot be followed by other data in the
    // same stream.
    uint8_t extra;
    return stream.Read(&extra, 1) == 0;
}
} // namespace

// The loaded object and its bytes share one block.
struct TomeAccess
{
    static const Tome* Build(const std::vector<uint8_t>& bytes, Allocator* allocator)
    {
        TomeHeader header;
        std::memcpy(&header, bytes.data(), sizeof header);
        // Rounding the object's size up to 16 puts the copied bytes on a 16-byte boundary: a size
        // of 72 would become 80.
        const size_t objectSize = (sizeof(Tome) + 15) & ~(size_t)15;
        const size_t blockSize = objectSize + bytes.size();
        // std::aligned_alloc wants a size that is a multiple of the alignment, hence the rounding
        // in that branch.
        void* block = allocator != nullptr ? allocator->Allocate(blockSize, 16) : std::aligned_alloc(16, (blockSize + 15) & ~(size_t)15);
        if (block == nullptr)
            return nullptr;
        Tome* tome = new (block) Tome();
        uint8_t* copy = static_cast<uint8_t*>(block) + objectSize;
        std::memcpy(copy, bytes.data(), bytes.size());
        tome->m_Bytes = copy;
        tome->m_Size = (uint32_t)bytes.size();
        // Set before anything below can fail, because Unload reads it to decide how the block is
        // given back.
        tome->m_Allocator = allocator;
        // Returns before any table pointer or count is set: a deprecated tome carries its status
        // and nothing to query.
        if (header.version == kTomeDeprecatedVersion)
        {
            tome->m_Status = Tome::kStatusDeprecated;
            return tome;
        }
        // Every record is 4-byte words and the copy starts aligned: the tables are read in place.
        const uint8_t* cursor = copy + sizeof(TomeHeader);
        tome->m_Objects = reinterpret_cast<const TomeObject*>(cursor);
        cursor += (size_t)header.objectCount * sizeof(TomeObject);
        tome->m_Gates = reinterpret_cast<const TomeGate*>(cursor);
        cursor += (size_t)header.gateCount * sizeof(TomeGate);
        tome->m_Cells = reinterpret_cast<const TomeCell*>(cursor);
        cursor += (size_t)header.cellCount * sizeof(TomeCell);
        tome->m_Lists = reinterpret_cast<const uint32_t*>(cursor);
        // The tables are checked in the tome's own copy, not in the vector, so what is checked is
        // what the queries will read. The counts are stored only once the check has passed.
        if (!CheckTables(header, tome->m_Objects, tome->m_Gates, tome->m_Cells, tome->m_Lists))
        {
            Tome::Unload(tome);
            return nullptr;
        }
        tome->m_ObjectCount = header.objectCount;
        tome->m_GateCount = header.gateCount;
        tome->m_CellCount = header.cellCount;
        tome->m_ListCount = header.listCount;
        return tome;
    }
};

// Gives what is left when less than size remains, and 0 at the end, which ReadAll takes as the
// stream's end. The copy is skipped for 0 bytes, so an empty stream's data pointer is not used.
uint32_t MemInputStream::Read(void* destination, uint32_t size)
{
    const size_t left = m_Size - m_Position;
    const size_t count = size < left ? size : left;
    if (count > 0)
        std::memcpy(destination, m_Data + m_Position, count);
    m_Position += count;
    return (uint32_t)count;
}

// Null means the data was refused or memory ran out. Data of the older format does give a tome, so
// callers have to look at its status as well.
const Tome* Tome::Load(InputStream& stream, Allocator* allocator)
{
    std::vector<uint8_t> bytes(sizeof(TomeHeader));
    if (stream.Read(bytes.data(), sizeof(TomeHeader)) != sizeof(TomeHeader))
        return nullptr;
    TomeHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Checked before more is read, so the total size that limits ReadAll is already known to be at
    // most kMaxTomeSize.
    if (!CheckHeader(header))
        return nullptr;
    if (!ReadAll(stream, bytes, header.totalSize) || bytes.size() != header.totalSize)
        return nullptr;
    return TomeAccess::Build(bytes, allocator);
}

// The allocator is copied out first, since the destructor ends the object that holds it. The tome
// was built in place at the start of its block, so its address is the block's; the allocator given
// to Load must outlive the tome.
void Tome::Unload(const Tome* tome)
{
    if (tome == nullptr)
        return;
    Allocator* allocator = tome->m_Allocator;
    void* block = const_cast<Tome*>(tome);
    tome->~Tome();
    if (allocator != nullptr)
        allocator->Free(block);
    else
        std::free(block);
}

// Translates an index from a query's object list into the index the baking tool gave the object;
// -1 for an index out of range.
int Tome::GetObjectUserID(int object) const
{
    return object >= 0 && (uint32_t)object < m_ObjectCount ? (int)m_Objects[object].userIndex : -1;
}

int Tome::GetGateUserID(int gate) const
{
    return gate >= 0 && (uint32_t)gate < m_GateCount ? (int)m_Gates[gate].userIndex : -1;
}

// ---- Writing ------------------------------------------------------------------------------------

TomeWriter::Box TomeWriter::MakeBox(const float minimum[3], const float maximum[3])
{
    Box box;
    std::memcpy(box.minimum, minimum, sizeof box.minimum);
    std::memcpy(box.maximum, maximum, sizeof box.maximum);
    return box;
}

int TomeWriter::AddObject(uint32_t userIndex, const float minimum[3], const float maximum[3])
{
    m_Objects.push_back({userIndex, MakeBox(minimum, maximum)});
    return (int)m_Objects.size() - 1;
}

int TomeWriter::AddCell(const float minimum[3], const float maximum[3])
{
    m_Cells.push_back({MakeBox(minimum, maximum), {}, {}});
    return (int)m_Cells.size() - 1;
}

int TomeWriter::AddGate(uint32_t userIndex, int cellA, int cellB, const float minimum[3], const float maximum[3])
{
    m_Gates.push_back({userIndex, {cellA, cellB}, MakeBox(minimum, maximum)});
    return (int)m_Gates.size() - 1;
}

// The cell must be an index AddCell returned, since it is used unchecked. The object's index is
// only stored; if it names no object, the loader refuses the written data.
void TomeWriter::AddCellObject(int cell, int object)
{
    m_Cells[(size_t)cell].objects.push_back(object);
}

void TomeWriter::AddCellGate(int cell, int gate)
{
    m_Cells[(size_t)cell].gates.push_back(gate);
}

namespace
{
// Copies the value's bytes as they lie in memory. That gives the stored form because the records
// have no padding, and on a little-endian machine the words are in the right order.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

TomeBox StoredBox(const float minimum[3], const float maximum[3])
{
    TomeBox box;
    std::memcpy(box.minimum, minimum, sizeof box.minimum);
    std::memcpy(box.maximum, maximum, sizeof box.maximum);
    return box;
}
} // namespace

std::vector<uint8_t> TomeWriter::Write() const
{
    // The header comes first in the data, so the length of the list has to be counted before
    // anything is written.
    uint32_t listCount = 0;
    for (const Cell& cell : m_Cells)
        listCount += (uint32_t)(cell.objects.size() + cell.gates.size());
    // Two objects, one gate, two cells and four list entries give 32 + 56 + 36 + 80 + 16 = 220
    // bytes. The limits on the counts are not applied here; the loader applies them.
    TomeHeader header = {kTomeMagic,
                         kTomeVersion,
                         (uint32_t)TomeSizeFor(m_Objects.size(), m_Gates.size(), m_Cells.size(), listCount),
                         (uint32_t)m_Objects.size(),
                         (uint32_t)m_Gates.size(),
                         (uint32_t)m_Cells.size(),
                         listCount,
                         0};
    std::vector<uint8_t> bytes;
    bytes.reserve(header.totalSize);
    Append(bytes, header);
    for (const Object& object : m_Objects)
        Append(bytes, TomeObject{object.userIndex, StoredBox(object.box.minimum, object.box.maximum)});
    for (const Gate& gate : m_Gates)
        Append(bytes, TomeGate{gate.userIndex, {(uint32_t)gate.cells[0], (uint32_t)gate.cells[1]},
                               StoredBox(gate.box.minimum, gate.box.maximum)});
    // Runs through the list as it will be written, each cell's objects followed by its gates. If
    // cell 0 has three objects and one gate, its ranges start at 0 and 3, and cell 1 begins at 4.
    uint32_t next = 0;
    for (const Cell& cell : m_Cells)
    {
        TomeCell stored = {StoredBox(cell.box.minimum, cell.box.maximum), next, (uint32_t)cell.objects.size(),
                           next + (uint32_t)cell.objects.size(), (uint32_t)cell.gates.size()};
        next += (uint32_t)(cell.objects.size() + cell.gates.size());
        Append(bytes, stored);
    }
    // Must visit cells in the same order as the loop above, with objects before gates, or the
    // stored ranges would select other cells' entries.
    for (const Cell& cell : m_Cells)
    {
        for (int object : cell.objects)
            Append(bytes, (uint32_t)object);
        for (int gate : cell.gates)
            Append(bytes, (uint32_t)gate);
    }
    return bytes;
}

// The stated total is the header's own size, the only one CheckHeader accepts for this version.
std::vector<uint8_t> TomeWriter::WriteDeprecated()
{
    TomeHeader header = {kTomeMagic, kTomeDeprecatedVersion, sizeof(TomeHeader), 0, 0, 0, 0, 0};
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    return bytes;
}
} // namespace occlusion
