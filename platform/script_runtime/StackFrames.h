#pragma once
// The per-thread stack of script frames: which script method runs, in which file and
// at which line. Invocation pushes a frame for the method it calls; script code adds its
// location with BREVIX_FRAME so that traces name files and lines. Each frame is a record
// on the C++ stack linked to the one below it, so pushing and popping costs two stores
// and allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/script_runtime/Metadata.h"

namespace brevix {

struct FrameRecord {
    const Method* method = nullptr;
    const char* file = nullptr;
    int32_t line = 0;
};

class ScriptFrame;

namespace detail {
// The innermost frame of the thread. Initial-exec: the runtime is linked into the program,
// so the frame stack is one thread-pointer-relative load away rather than a call.
extern thread_local constinit ScriptFrame* t_topFrame [[gnu::tls_model("initial-exec")]];
} // namespace detail

class ScriptFrame {
public:
    // A frame without a location yet: the method alone, which is all invocation knows.
    explicit ScriptFrame(const Method* method) : method_(method), below_(reinterpret_cast<uintptr_t>(detail::t_topFrame)) {
        detail::t_topFrame = this;
    }
    ScriptFrame(const Method* method, const char* file, int32_t line);
    ~ScriptFrame() { detail::t_topFrame = below(); }
    ScriptFrame(const ScriptFrame&) = delete;
    ScriptFrame& operator=(const ScriptFrame&) = delete;

    FrameRecord record() const {
        return HasLocation() ? FrameRecord{method_, file_, line_} : FrameRecord{method_, nullptr, 0};
    }
    ScriptFrame* below() const { return reinterpret_cast<ScriptFrame*>(below_ & ~kLocated); }

private:
    static constexpr uintptr_t kLocated = 1;
    bool HasLocation() const { return (below_ & kLocated) != 0; }
    void SetLocation(const char* file, int32_t line) {
        file_ = file;
        line_ = line;
        below_ |= kLocated;
    }

    const Method* method_;
    // The frame under this one, with bit 0 set once file_ and line_ hold this frame's
    // location: a frame that invocation pushes stores two words. A frame that only gives
    // its location to the frame invocation pushed for the same method is never pushed: its
    // "below" is that frame, which stays on top.
    uintptr_t below_;
    const char* file_;
    int32_t line_;
};

// The frames of the calling thread, most recent first, leaving out `skip` of them.
std::vector<FrameRecord> CurrentFrames(size_t skip = 0);
size_t FrameDepth();

// "  at Ns.Type.Method (System.Int32 count) [0x00000] in file:line", one line a frame,
// joined with "\n"; frames without a file end in "in <filename unknown>:0".
std::string FormatFrame(const Method* method, const char* file, int32_t line);
inline std::string FormatFrame(const FrameRecord& frame) { return FormatFrame(frame.method, frame.file, frame.line); }
std::string FormatFrames(const std::vector<FrameRecord>& frames);

namespace detail {
const Method* FindFrameMethod(Class* klass, const char* name);
}

} // namespace brevix

// Marks the running script method with its location. When invocation already pushed a
// frame for this method, its file and line are filled in rather than a second frame
// pushed.
#define BREVIX_FRAME(T, name)                                                                         \
    static const ::brevix::Method* const BREVIX_CONCAT(s_frameMethod, __LINE__) =                     \
        ::brevix::detail::FindFrameMethod(::brevix::ClassOf<T*>(), name);                             \
    ::brevix::ScriptFrame BREVIX_CONCAT(frame_, __LINE__)(BREVIX_CONCAT(s_frameMethod, __LINE__), __FILE__, __LINE__)
