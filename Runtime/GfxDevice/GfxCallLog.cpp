/*
 * Keeps calls in three flat arrays: a call record gives the range of its arguments in m_Args, and
 * an argument record gives the range of its bytes in m_Data. BeginRecord opens a call and the
 * Writer appends to the call opened last, so a call's arguments must be complete before the next
 * one begins. GfxCall is a view by index that looks its record up anew on each access; it survives
 * growth of the log, but not Clear or the end of the log. Pointers it gives into m_Data hold until
 * more bytes are logged.
 */
#include "Runtime/GfxDevice/GfxCallLog.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
const char kEmptyText[1] = {0};
}

// This and the other readers do not check the index, which must be below the log's Size().
int GfxCall::Slot() const
{
    return m_Log->m_Calls[m_Index].slot;
}

const char* GfxCall::Name() const
{
    return m_Log->m_Calls[m_Index].name;
}

size_t GfxCall::ArgCount() const
{
    return m_Log->m_Calls[m_Index].argCount;
}

// The argument number must be below ArgCount(); a larger one would land in the arguments of the
// next call.
GfxCallArgKind GfxCall::Kind(size_t arg) const
{
    return m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].kind;
}

// Reads the integer field whatever the kind is; the writer's typed methods leave 0 in it for the
// other kinds.
int64_t GfxCall::Int(size_t arg) const
{
    return m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].i;
}

double GfxCall::Float(size_t arg) const
{
    return m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].f;
}

const void* GfxCall::Pointer(size_t arg) const
{
    return m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].p;
}

// The view has no terminating zero: the next argument's bytes follow directly in the data.
std::string_view GfxCall::Text(size_t arg) const
{
    return std::string_view((const char*)Bytes(arg), ByteCount(arg));
}

const uint8_t* GfxCall::Bytes(size_t arg) const
{
    const GfxCallLog::ArgRecord& record = m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg];
    // An empty block still gets a non-null address, even when m_Data has no storage, so callers
    // can pass it to memcpy or memcmp with a count of 0.
    return record.dataCount == 0 ? (const uint8_t*)kEmptyText : m_Log->m_Data.data() + record.dataOffset;
}

size_t GfxCall::ByteCount(size_t arg) const
{
    return m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].dataCount;
}

Matrix4x4f GfxCall::Matrix(size_t arg) const
{
    // A block shorter than a matrix leaves the remaining elements zero, and a longer one is cut
    // off.
    Matrix4x4f matrix = {};
    std::memcpy(matrix.m_Data, Bytes(arg), std::min(ByteCount(arg), sizeof(matrix.m_Data)));
    return matrix;
}

std::vector<float> GfxCall::Floats(size_t arg) const
{
    // Whole floats count: 10 bytes give 2. They are copied out because a block may start at any
    // byte offset, not necessarily one aligned for floats.
    std::vector<float> values(ByteCount(arg) / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), Bytes(arg), values.size() * sizeof(float));
    return values;
}

std::string GfxCall::ToString() const
{
    std::string text = Name();
    text += "(";
    for (size_t arg = 0; arg < ArgCount(); ++arg)
    {
        if (arg > 0)
            text += ", ";
        // Numbers go through this buffer; texts are appended directly, as they may be longer than
        // 64 characters.
        char value[64];
        switch (Kind(arg))
        {
        case kGfxArgInt:
            snprintf(value, sizeof(value), "%" PRId64, Int(arg));
            text += value;
            break;
        case kGfxArgFloat:
            // Nine significant digits tell any two 32-bit floats apart; doubles that differ
            // further down may print alike.
            snprintf(value, sizeof(value), "%.9g", Float(arg));
            text += value;
            break;
        case kGfxArgPointer:
            snprintf(value, sizeof(value), "%p", Pointer(arg));
            text += value;
            break;
        case kGfxArgText:
            text += "\"";
            text += Text(arg);
            text += "\"";
            break;
        case kGfxArgBytes:
            snprintf(value, sizeof(value), "[%zu bytes]", ByteCount(arg));
            text += value;
            break;
        }
    }
    return text + ")";
}

bool GfxCall::operator==(const GfxCall& other) const
{
    if (Slot() != other.Slot() || strcmp(Name(), other.Name()) != 0 || ArgCount() != other.ArgCount())
        return false;
    for (size_t arg = 0; arg < ArgCount(); ++arg)
    {
        if (Kind(arg) != other.Kind(arg))
            return false;
        switch (Kind(arg))
        {
        case kGfxArgInt:
            if (Int(arg) != other.Int(arg))
                return false;
            break;
        // Two NaNs of the same bits are therefore equal here, while 0.0 and -0.0 are not.
        case kGfxArgFloat:
            // Bit for bit: a recorded value either passed through unchanged or it did not.
            if (std::memcmp(&m_Log->m_Args[m_Log->m_Calls[m_Index].firstArg + arg].f,
                            &other.m_Log->m_Args[other.m_Log->m_Calls[other.m_Index].firstArg + arg].f,
                            sizeof(double)) != 0)
                return false;
            break;
        case kGfxArgPointer:
            if (Pointer(arg) != other.Pointer(arg))
                return false;
            break;
        case kGfxArgText:
        case kGfxArgBytes:
            // The counts are compared first, so that memcmp stays within both blocks.
            if (ByteCount(arg) != other.ByteCount(arg) || std::memcmp(Bytes(arg), other.Bytes(arg), ByteCount(arg)) != 0)
                return false;
            break;
        }
    }
    return true;
}

GfxCallLog::Writer GfxCallLog::BeginRecord(int slot, const char* name)
{
    // The arguments start at the present end of m_Args: after calls with 2 and 3 arguments, the
    // next has firstArg 5. The name is kept as a pointer, so its text must live as long as the log
    // uses it.
    m_Calls.push_back({slot, name, (uint32_t)m_Args.size(), 0});
    return Writer(this);
}

void GfxCallLog::Clear()
{
    m_Calls.clear();
    m_Args.clear();
    m_Data.clear();
}

void GfxCallLog::Writer::Add(GfxCallArgKind kind, int64_t i, double f, const void* p, const void* data, size_t count)
{
    // The offset is taken before the bytes are appended. Offsets have 32 bits, which bounds the
    // data logged between two clears to 4 GiB.
    ArgRecord record = {kind, i, f, p, (uint32_t)m_Log->m_Data.size(), (uint32_t)count};
    if (count > 0)
    {
        const uint8_t* bytes = (const uint8_t*)data;
        m_Log->m_Data.insert(m_Log->m_Data.end(), bytes, bytes + count);
    }
    m_Log->m_Args.push_back(record);
    ++m_Log->m_Calls.back().argCount;
}

int GfxCallLog::Count(std::string_view name) const
{
    int count = 0;
    for (const CallRecord& call : m_Calls)
        if (name == call.name)
            ++count;
    return count;
}

std::vector<GfxCall> GfxCallLog::Calls(std::string_view name) const
{
    std::vector<GfxCall> calls;
    for (size_t i = 0; i < m_Calls.size(); ++i)
        if (name == m_Calls[i].name)
            calls.push_back(GfxCall(*this, i));
    return calls;
}

std::vector<std::string> GfxCallLog::Names() const
{
    // An empty list skips nothing, so each logged call contributes its name.
    return NamesExcept({});
}

std::vector<std::string> GfxCallLog::NamesExcept(const std::vector<std::string>& skipped) const
{
    std::vector<std::string> names;
    for (const CallRecord& call : m_Calls)
        if (std::find(skipped.begin(), skipped.end(), call.name) == skipped.end())
            names.push_back(call.name);
    return names;
}

std::string GfxCallLog::ToString() const
{
    std::string text;
    for (size_t i = 0; i < m_Calls.size(); ++i)
        text += GfxCall(*this, i).ToString() + "\n";
    return text;
}
