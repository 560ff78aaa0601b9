#pragma once
// A player frame's OpenGL ES calls captured once through the engine's entry-point table and
// replayed from a flat list, as a plain program would issue them: the baseline of the benchmarks
// that hold a whole frame against its bare calls.
//
// Every entry point of the table (and the OpenGL ES 3 device's extension entries of the same
// names) goes through a hook. While capturing, a hook records the call with its arguments and the
// bytes its pointers hand over (uniform values, buffer contents, mapped ranges as the engine wrote
// them, client-memory vertices and indices). The capture is then prepared as the plain program:
// the calls that only ask the driver something are left out, a buffer binding is made only when a
// call reads it and a capability switched only before a draw or a clear, and a call setting a
// state to the value it already has is dropped. While timing, a hook sums the processor's time
// stamps spent inside the driver and the C heap allocations made there, so that a frame's own
// time and allocations outside the driver can be told.
//
// One frame's calls are prepared at a time; the engine's frames in between recycle the buffers
// and textures a frame draws with, so a replay is prepared again from a frame captured just
// before it. A frame that makes or uploads objects (names generated or deleted, textures or
// programs made, pixels read) cannot be replayed: its calls are counted as unsupported.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

class ImageBuffer;

namespace ormel::bench::glescapture
{
constexpr int kMaxArguments = 10;

// One call of the plain program: the library's function behind an adapter and its arguments.
struct PlainCall
{
    void (*replay)(const uint64_t*);
    uint64_t arguments[kMaxArguments];
};

// Installs the hooks (once the device has made its tables; the hooks stay out of the table
// until UseHooks). False, with the reason, when the library lacks what a capture needs.
bool InstallHooks(std::string& error);
// The hooks in place, or the library's functions.
void UseHooks(bool hooked);
// The library's own entry points, as the engine had them when the hooks were installed.
const GLESFunctions& RealFunctions();

// Draw calls made through the hooks since the last reset.
void ResetDrawCalls();
long DrawCalls();

// Runs `frame` once through the hooks to settle, then once captured; reads the framebuffer the
// frame left bound (width x height, rows from the bottom) into `picture` and prepares the plain
// program. False when the picture cannot be read. A capture replaces the one before.
bool CaptureFrame(const std::function<void()>& frame, int width, int height, ImageBuffer& picture);
// The captured frame's calls, draws and the unsupported calls as a text ("" when none).
size_t CapturedCalls();
long CapturedDraws();
std::string UnsupportedCalls();
// The captured frame's calls by function, and its draws by program, one line each.
void PrintCaptureSummary();

// The plain program of the last capture.
const std::vector<PlainCall>& BaselineCalls();
long BaselineDraws();
inline void ReplayBaseline(const PlainCall* calls, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        calls[i].replay(calls[i].arguments);
}
// The plain program once more without the frame's closing invalidation (which leaves the picture
// undefined), finished, with what it left in the bound framebuffer; false when a call failed or
// the picture cannot be read.
bool ReplayBaselineForPicture(int width, int height, ImageBuffer& picture);

// The fraction of the pixels whose channels all lie within 2 of each other.
double MatchingPixels(const ImageBuffer& a, const ImageBuffer& b, int width, int height);
// What the bound framebuffer holds, read straight from it (rows from the bottom).
bool ReadBoundFramebuffer(ImageBuffer& pixels, int width, int height);

// Timing inside the driver: between Begin and End every call through the hooks adds the time
// stamps it spent inside the library and the C heap allocations it made there.
struct DriverTotals
{
    uint64_t ticks = 0;
    size_t heapAllocations = 0;
    long calls = 0;
};
void BeginDriverTiming();
DriverTotals EndDriverTiming();
// The time stamps a timed call through the hooks adds outside its driver interval, and the time
// stamps a second; each measured at its first use.
double HookTicksPerCall();
double TicksPerSecond();
} // namespace ormel::bench::glescapture
