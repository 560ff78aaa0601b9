#pragma once
// Strings in the stored forms the resource and bundle tests write by hand.
#include <cstdint>
#include <string>

#include "tests/Runtime/Serialize/SerializeTestSupport.h"

// The length as an int32, the bytes, then zeros up to the next multiple of four.
inline void AppendString(ByteBuffer& buffer, const std::string& text)
{
    AppendValue(buffer, (int32_t)text.size());
    for (char c : text)
        buffer.push_back((uint8_t)c);
    while (buffer.size() % 4 != 0)
        buffer.push_back(0);
}
