#pragma once
// Reads bytes as a stored "VertexData" record, as a mesh reads its vertices, and re-lays the
// record out under each of the three channel format tables in both streams layouts, walking
// every channel of the result and batching its vertices. The fuzz target and the corpus test
// run the same code.

#include <cstddef>
#include <cstdint>
#include <string>

struct VertexDataReport
{
    // The record was taken (not refused).
    bool accepted = false;
    uint32_t vertexCount = 0;
    uint32_t channelMask = 0;
    uint32_t dataSize = 0;
    // Re-layouts that kept at least one channel.
    int relayouts = 0;
};

VertexDataReport ReadVertexDataRecord(const uint8_t* data, size_t size);

class VertexData;
// The stored record of the vertex data, as a mesh writes it.
std::string WriteVertexDataRecord(VertexData& vertices);
