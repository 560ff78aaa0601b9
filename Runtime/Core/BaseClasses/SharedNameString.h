#pragma once
// The one-pointer, immutable name string of game objects and named assets. The pointer
// either points at an entry of the common string table (low bit clear, not owned) or,
// with the low bit set, at the text of a reference-counted heap copy: one block holding a
// 32-bit header (reference count in the low 16 bits, memory label in the high 16 bits),
// the text and its terminating zero. Copies share the block; counts change atomically, so
// values may be shared across threads.
//
// The count has 16 bits. A copy that would take it past 65,535 gets a fresh heap copy of
// its own instead, so the count never wraps and no copy frees text another still reads.

#include <cstdint>

#include "Runtime/Core/Allocator/MemoryLabel.h"

class SharedNameString
{
public:
    static constexpr uint32_t kMaxReferenceCount = 0xFFFF;

    // Starts as the empty name (SetEmpty).
    SharedNameString();
    SharedNameString(const char* text, MemoryLabel label);
    SharedNameString(const SharedNameString& other);
    SharedNameString(SharedNameString&& other) noexcept;
    SharedNameString& operator=(const SharedNameString& other);
    SharedNameString& operator=(SharedNameString&& other) noexcept;
    ~SharedNameString() { Release(); }

    // Releases the value, then points at the common table's first entry ("").
    void SetEmpty();
    // Releases the value; a text equal to an entry of the common table points at that
    // entry, any other text makes a heap copy under the label with count 1.
    void AssignCString(const char* text, MemoryLabel label);
    // Releases the value and shares other's (one more reference for a heap copy).
    void Assign(const SharedNameString& other);
    void AssignFrom(const SharedNameString& other) { Assign(other); }
    // For a heap copy, one reference less, freeing the copy at 0. The value becomes null,
    // not "".
    void Release();

    // The text: the pointer with the low bit cleared; null after Release.
    const char* c_str() const { return reinterpret_cast<const char*>(m_Value & ~uintptr_t(1)); }
    bool IsNull() const { return m_Value == 0; }
    bool IsHeapCopy() const { return (m_Value & 1) != 0; }
    // The count of a heap copy; 0 for table entries and null.
    uint32_t GetReferenceCount() const;
    // The label a heap copy was made under.
    MemoryLabel GetHeapLabel() const;

private:
    uint32_t* Header() const { return reinterpret_cast<uint32_t*>((m_Value & ~uintptr_t(1)) - sizeof(uint32_t)); }
    void MakeHeapCopy(const char* text, MemoryLabel label);

    uintptr_t m_Value;
};

// The list of C strings that names point into without owning them: exactly "" (first) and
// "TextMesh". Made by a start-up callback with order key 0, freed by its clean-up.
namespace CommonStringTable
{
void Create();
void Destroy();
// Null when the table does not exist.
const char* Find(const char* text);
// The first entry; a static "" when the table does not exist.
const char* Empty();
int GetCount();
const char* GetEntry(int index);
}
