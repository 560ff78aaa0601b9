#pragma once
// The table of a folded test executable, written by CMake (cmake/Ormel.cmake): every test
// program compiled into it, with the source files whose test cases and main function are its.

namespace ormel::test
{
struct FoldedProgram
{
    const char* name;
    const char* const* sources; // paths below the source tree, ended by a null pointer
};

// Ended by an entry whose name is null.
extern const FoldedProgram kFoldedPrograms[];
} // namespace ormel::test
