#pragma once
// Reads bytes as what the OpenGL ES devices' GLSL programs take from outside: a shader
// pass's program text (its sections and fragment head split as a program splits them, then
// the whole program built with its fog variants on the OpenGL ES 3 device over the
// recorder), and a program-binary cache file (parsed, then lying where the cache looks for
// a program's binary while the program is built on the recorder). A broken promise aborts,
// as a crash would.

#include <cstddef>
#include <cstdint>

void ReadGLSLProgramText(const uint8_t* data, size_t size);
// Whether the program was loaded from the file rather than compiled.
bool ReadProgramBinaryCacheFile(const uint8_t* data, size_t size);
