#pragma once
// Reads bytes as the graphics device layer's outside inputs: vertex-data layouts from mesh
// files, copied by UpdateVertexData into a buffered vertex buffer, and extension texts that
// a context hands QueryGLExtension. The fuzz targets and the corpus test run the same code;
// a broken promise aborts, as a crash would.
//
// Vertex data: 72 bytes of channel and stream records, the vertex count (32 bits), a byte
// of stream modes (two bits a stream), then the vertex bytes; missing bytes read as 0.
// Extension text: the name up to the first line break, then the text.
// Program text: the bytes up to the first zero, handed to the program dispatch on a
// recording device of each renderer kind.

#include <cstddef>
#include <cstdint>

struct VertexDataReport
{
    bool accepted = false;
    // Channels whose every vertex was read back from the copy.
    int channelsRead = 0;
    int streamsMapped = 0;
};

VertexDataReport ReadVertexData(const uint8_t* data, size_t size);
// The query's answer, which the harness has checked against splitting the text into words.
bool QueryExtensionText(const uint8_t* data, size_t size);

// How many of the renderer kinds made a program of the text, each checked against its
// promises: the text without its prefix reaches the device, and any other text is quoted
// in its error, never read as a format.
int ReadProgramText(const uint8_t* data, size_t size);
