#pragma once
// Opens bytes as a serialized file and reads every object it lists, as the persistent
// manager would, invokes the events script behaviours among them store, then destroys the
// objects again. The fuzz target and the seed-corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <string>

struct SerializedFileReadReport
{
    bool opened = false;
    // Loadable objects listed, and those read exactly.
    int objects = 0;
    int objectsRead = 0;
    // Calls that script behaviours' events made to the harness's listener.
    size_t eventCalls = 0;
    // Sizes and rectangles of stored GUI styles that had a part that is not a finite number.
    size_t nonFiniteStyleResults = 0;
    // Styles in the tables of the stored GUI skins, once applied.
    size_t skinStyles = 0;
    size_t atlasSprites = 0;
    // Atlas and engine sprite widgets asked to draw, and the vertices they made.
    size_t spriteWidgets = 0;
    size_t spriteVertices = 0;
    // Fonts asked for their glyphs, and the glyphs they found.
    size_t fonts = 0;
    size_t fontGlyphs = 0;
};

// In memory blocks of the reader's block size, pointing into data.
SerializedFileReadReport ReadSerializedFileFromMemory(const uint8_t* data, size_t size);
// Through the file cacher, from a file at the path.
SerializedFileReadReport ReadSerializedFileFromDisk(const std::string& path);
// Starts the engine with its classes, message registry and the script runtime with the
// event classes (ScriptEventHarness.h), once per process.
void StartEngineForSerializedFiles();
