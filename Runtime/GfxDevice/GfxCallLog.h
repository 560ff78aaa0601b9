#pragma once
// A log of device calls with their arguments, as the recording device keeps them: each
// call has its slot, its name and a list of values (integers, floats, pointers, texts and
// byte blocks such as matrices and colours). The log reuses its storage when cleared, so a
// device that logs every frame allocates nothing once warm.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"

enum GfxCallArgKind : uint8_t
{
    kGfxArgInt,
    kGfxArgFloat,
    kGfxArgPointer,
    kGfxArgText,
    kGfxArgBytes
};

class GfxCallLog;

// One logged call, read in place.
class GfxCall
{
public:
    GfxCall(const GfxCallLog& log, size_t index) : m_Log(&log), m_Index(index) {}

    int Slot() const;
    const char* Name() const;
    size_t ArgCount() const;
    GfxCallArgKind Kind(size_t arg) const;
    int64_t Int(size_t arg) const;
    double Float(size_t arg) const;
    const void* Pointer(size_t arg) const;
    std::string_view Text(size_t arg) const;
    const uint8_t* Bytes(size_t arg) const;
    size_t ByteCount(size_t arg) const;
    // A 64-byte block as a matrix.
    Matrix4x4f Matrix(size_t arg) const;
    // A block of 4-byte floats, as many as it holds.
    std::vector<float> Floats(size_t arg) const;
    // "Name(1, 2.5, 0x…, "text", [16 bytes])".
    std::string ToString() const;

    // Same slot, name and arguments; blocks compare by content.
    bool operator==(const GfxCall& other) const;
    bool operator!=(const GfxCall& other) const { return !(*this == other); }

private:
    const GfxCallLog* m_Log;
    size_t m_Index;
};

class GfxCallLog
{
public:
    // Appends the arguments of the call begun last.
    class Writer
    {
    public:
        explicit Writer(GfxCallLog* log) : m_Log(log) {}
        // A switched-off log costs a test of the writer's log here, and nothing more.
        Writer& Int(int64_t value)
        {
            if (m_Log != nullptr)
                Add(kGfxArgInt, value, 0.0, nullptr, nullptr, 0);
            return *this;
        }
        Writer& Float(double value)
        {
            if (m_Log != nullptr)
                Add(kGfxArgFloat, 0, value, nullptr, nullptr, 0);
            return *this;
        }
        Writer& Pointer(const void* value)
        {
            if (m_Log != nullptr)
                Add(kGfxArgPointer, 0, 0.0, value, nullptr, 0);
            return *this;
        }
        // Null is logged as an empty text.
        Writer& Text(const char* text)
        {
            if (m_Log != nullptr)
                Add(kGfxArgText, 0, 0.0, nullptr, text, text != nullptr ? std::strlen(text) : 0);
            return *this;
        }
        // Null data with a count logs the count's worth of nothing: an empty block.
        Writer& Bytes(const void* data, size_t count)
        {
            if (m_Log != nullptr)
                Add(kGfxArgBytes, 0, 0.0, nullptr, data, data != nullptr ? count : 0);
            return *this;
        }
        Writer& Matrix(const Matrix4x4f& matrix) { return Bytes(matrix.m_Data, sizeof(matrix.m_Data)); }
        Writer& Matrix(const float* matrix) { return Bytes(matrix, matrix != nullptr ? 16 * sizeof(float) : 0); }
        Writer& Floats(const float* values, size_t count) { return Bytes(values, values != nullptr ? count * sizeof(float) : 0); }

    private:
        void Add(GfxCallArgKind kind, int64_t i, double f, const void* p, const void* data, size_t count);
        GfxCallLog* m_Log;
    };

    // A writer that logs nothing when the log is switched off; then inline, as the devices call
    // it for every call they take.
    Writer Begin(int slot, const char* name) { return m_Enabled ? BeginRecord(slot, name) : Writer(nullptr); }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // Keeps the storage.
    void Clear();

    size_t Size() const { return m_Calls.size(); }
    bool Empty() const { return m_Calls.empty(); }
    GfxCall operator[](size_t index) const { return GfxCall(*this, index); }
    GfxCall Back() const { return GfxCall(*this, m_Calls.size() - 1); }

    // Calls of that name, in order.
    int Count(std::string_view name) const;
    std::vector<GfxCall> Calls(std::string_view name) const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;
    // The names of the calls, in order, leaving out the names given.
    std::vector<std::string> NamesExcept(const std::vector<std::string>& skipped) const;
    // One call a line.
    std::string ToString() const;

private:
    friend class GfxCall;
    Writer BeginRecord(int slot, const char* name);
    struct CallRecord
    {
        int slot;
        const char* name;
        uint32_t firstArg;
        uint32_t argCount;
    };
    struct ArgRecord
    {
        GfxCallArgKind kind;
        int64_t i;
        double f;
        const void* p;
        uint32_t dataOffset;
        uint32_t dataCount;
    };

    std::vector<CallRecord> m_Calls;
    std::vector<ArgRecord> m_Args;
    std::vector<uint8_t> m_Data;
    bool m_Enabled = true;
};
