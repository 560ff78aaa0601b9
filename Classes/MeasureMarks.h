#pragma once
// Lines for a program that measures the player from outside it (the start-up and play-through
// benchmarks of bench/Player). When the environment's ORMEL_MEASURE_FD names a file descriptor
// open for writing, the player writes to it
//   present <monotonic nanoseconds> <level>
// at its first present and at every present whose loaded level differs from the last one written,
// once the frame's drawing has finished (glFinish; the clock is CLOCK_MONOTONIC, which the parent
// reads too), and at every capture of a play recording
//   capture <name> rss <bytes> peak <bytes> collector <bytes> engine <bytes> <allocator>=<bytes> ... level <level>
// the process's resident memory now and at its peak so far, the script collector's heap, the
// bytes the engine's allocators hold for the labels they serve (their sum, then each allocator by
// its name with blanks as "_"), and the loaded level (last, as a level's name may hold blanks).
// Without the variable nothing is written; a value that names no descriptor open for writing is
// reported once on the standard error and ignored.
#include <string>

void MeasureMarkPresent();
void MeasureMarkCapture(const std::string& name);
