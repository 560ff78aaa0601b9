/*
 * Builds the common string table and does the reference counting behind name values. A C string is
 * looked up in the table first and copied to the heap only when no entry matches; copying a value
 * then either copies the bare table pointer or raises the count in the block's header. The
 * constructors that assign set m_Value to 0 first, because the assigning methods begin with
 * Release, which would otherwise read an unset pointer. Names that point at table entries do not
 * keep them alive, so they must not be read after Destroy.
 */
#include "Runtime/Core/BaseClasses/SharedNameString.h"

#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"

namespace
{
struct StringTable
{
    dynamic_array<char*> strings;
};

StringTable* s_CommonStrings = nullptr;

// Table entries are pointers with the low bit clear; the fallback must be too.
alignas(16) const char kStaticEmpty[1] = "";

const char* const kCommonStrings[] = {"", "TextMesh"};

// The comma expression gives the constant a value, so the registration runs as part of its
// initialisation.
const bool s_CommonStringCallbacks = (AddStartupCallback(CommonStringTable::Create, CommonStringTable::Destroy, 0), true);

// The header is a plain integer inside a raw block. Once a block can be shared, its count is read
// and changed only through this wrapper.
std::atomic_ref<uint32_t> AtomicHeader(uint32_t* header)
{
    return std::atomic_ref<uint32_t>(*header);
}
}

namespace CommonStringTable
{
void Create()
{
    // A second call keeps the existing table, so names already pointing into it stay valid.
    if (s_CommonStrings != nullptr)
        return;
    void* memory = MallocWithLabel(sizeof(StringTable), 16, kMemString, kAllocateOptionNone, "", __LINE__);
    s_CommonStrings = new (memory) StringTable{dynamic_array<char*>(kMemDynamicArray)};
    for (const char* text : kCommonStrings)
    {
        size_t length = std::strlen(text);
        // The 16-byte alignment leaves the low bit of the address clear, which is how IsHeapCopy
        // tells an entry from a heap copy.
        char* copy = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemStaticString, kAllocateOptionNone, "", __LINE__));
        std::memcpy(copy, text, length + 1);
        s_CommonStrings->strings.push_back(copy);
    }
}

void Destroy()
{
    if (s_CommonStrings == nullptr)
        return;
    for (char* text : s_CommonStrings->strings)
        FreeWithLabel(text, kMemStaticString);
    // The table was made with placement new, so its destructor is run by hand before its memory is
    // freed.
    s_CommonStrings->~StringTable();
    FreeWithLabel(s_CommonStrings, kMemString);
    s_CommonStrings = nullptr;
}

const char* Find(const char* text)
{
    if (s_CommonStrings == nullptr)
        return nullptr;
    for (const char* entry : s_CommonStrings->strings)
        if (std::strcmp(entry, text) == 0)
            return entry;
    return nullptr;
}

const char* Empty()
{
    // Relies on "" being the first item of kCommonStrings.
    return s_CommonStrings != nullptr ? s_CommonStrings->strings[0] : kStaticEmpty;
}

int GetCount()
{
    return s_CommonStrings != nullptr ? (int)s_CommonStrings->strings.size() : 0;
}

// Checks neither the table nor the index: the table must exist and the index lie in 0 to
// GetCount() - 1.
const char* GetEntry(int index)
{
    return s_CommonStrings->strings[(size_t)index];
}
}

SharedNameString::SharedNameString() : m_Value(0)
{
    SetEmpty();
}

SharedNameString::SharedNameString(const char* text, MemoryLabel label) : m_Value(0)
{
    AssignCString(text, label);
}

SharedNameString::SharedNameString(const SharedNameString& other) : m_Value(0)
{
    Assign(other);
}

// Takes over the reference without touching the count; the source becomes null, not the empty
// name.
SharedNameString::SharedNameString(SharedNameString&& other) noexcept : m_Value(other.m_Value)
{
    other.m_Value = 0;
}

SharedNameString& SharedNameString::operator=(const SharedNameString& other)
{
    Assign(other);
    return *this;
}

SharedNameString& SharedNameString::operator=(SharedNameString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Value = other.m_Value;
        other.m_Value = 0;
    }
    return *this;
}

void SharedNameString::SetEmpty()
{
    Release();
    m_Value = reinterpret_cast<uintptr_t>(CommonStringTable::Empty());
}

void SharedNameString::AssignCString(const char* text, MemoryLabel label)
{
    // The old value goes before the text is read, so the text must not point into a heap copy that
    // this value alone holds.
    Release();
    if (const char* common = CommonStringTable::Find(text))
    {
        m_Value = reinterpret_cast<uintptr_t>(common);
        return;
    }
    MakeHeapCopy(text, label);
}

// Overwrites m_Value without releasing it, so callers release first.
void SharedNameString::MakeHeapCopy(const char* text, MemoryLabel label)
{
    size_t length = std::strlen(text);
    // For "Cube" the block takes 4 + 4 + 1 = 9 bytes. With the block at 0x1000 the text starts at
    // 0x1004 and m_Value becomes 0x1005.
    char* block = static_cast<char*>(MallocWithLabel(sizeof(uint32_t) + length + 1, 16, label, kAllocateOptionNone, "", __LINE__));
    if (block == nullptr)
    {
        // The memory manager has reported it; the name stays empty.
        m_Value = reinterpret_cast<uintptr_t>(CommonStringTable::Empty());
        return;
    }
    *reinterpret_cast<uint32_t*>(block) = ((uint32_t)label << 16) | 1u;
    std::memcpy(block + sizeof(uint32_t), text, length + 1);
    m_Value = reinterpret_cast<uintptr_t>(block + sizeof(uint32_t)) | 1;
}

void SharedNameString::Assign(const SharedNameString& other)
{
    // Equal values already share one block or entry, so the count is right as it stands.
    if (this == &other || m_Value == other.m_Value)
        return;
    Release();
    if (!other.IsHeapCopy())
    {
        m_Value = other.m_Value;
        return;
    }
    std::atomic_ref<uint32_t> header = AtomicHeader(other.Header());
    // A plain increment could carry from a full count into the label: 0x0005FFFF would become
    // 0x00060000. The loop therefore tests the count before each exchange, and a failed exchange
    // reloads value for the next test.
    uint32_t value = header.load();
    do
    {
        if ((value & kMaxReferenceCount) == kMaxReferenceCount)
        {
            // The count is full: this value gets a copy of its own.
            MakeHeapCopy(other.c_str(), value >> 16);
            return;
        }
    } while (!header.compare_exchange_weak(value, value + 1));
    m_Value = other.m_Value;
}

void SharedNameString::Release()
{
    if (IsHeapCopy())
    {
        uint32_t* header = Header();
        // The subtraction returns the header as it was, so just one thread sees the count reach 0.
        // The label is taken from that same value: 0x00050001 means the last reference, freed
        // under label 5.
        uint32_t previous = AtomicHeader(header).fetch_sub(1);
        if (((previous - 1) & kMaxReferenceCount) == 0)
            FreeWithLabel(header, previous >> 16);
    }
    m_Value = 0;
}

uint32_t SharedNameString::GetReferenceCount() const
{
    return IsHeapCopy() ? (AtomicHeader(Header()).load() & kMaxReferenceCount) : 0;
}

MemoryLabel SharedNameString::GetHeapLabel() const
{
    return IsHeapCopy() ? (AtomicHeader(Header()).load() >> 16) : kMemNoLabel;
}
