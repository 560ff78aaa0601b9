#pragma once
// A 128-bit identifier as four unsigned 32-bit words: the form external references of
// serialized files name their targets' files with.

#include <cstdint>

struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool IsZero() const { return (data[0] | data[1] | data[2] | data[3]) == 0; }
    bool operator==(const GUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] && data[3] == other.data[3];
    }
    bool operator!=(const GUID& other) const { return !(*this == other); }
};
