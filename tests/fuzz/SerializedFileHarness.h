#pragma once
// Opens bytes as a serialized file and reads every object it lists, as the persistent
// manager would, then destroys the objects again. The fuzz target and the seed-corpus test
// run the same code.

#include <cstddef>
#include <cstdint>
#include <string>

struct SerializedFileReadReport
{
    bool opened = false;
    // Loadable objects listed, and those read exactly.
    int objects = 0;
    int objectsRead = 0;
};

// In memory blocks of the reader's block size, pointing into data.
SerializedFileReadReport ReadSerializedFileFromMemory(const uint8_t* data, size_t size);
// Through the file cacher, from a file at the path.
SerializedFileReadReport ReadSerializedFileFromDisk(const std::string& path);
// Starts the engine with its classes and message registry, once per process.
void StartEngineForSerializedFiles();
