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
    explicit ScriptFrame(const Method* method) : record_{method, nullptr, 0}, below_(detail::t_topFrame) {
        detail::t_topFrame = this;
    }
    ScriptFrame(const Method* method, const char* file, int32_t line);
    ~ScriptFrame() { detail::t_topFrame = below_; }
    ScriptFrame(const ScriptFrame&) = delete;
    ScriptFrame& operator=(const ScriptFrame&) = delete;

    const FrameRecord& record() const { return record_; }
    const ScriptFrame* below() const { return below_; }

private:
    FrameRecord record_;
    // The frame under this one. A frame that only gave its location to the frame that
    // invocation pushed for the same method is never pushed: its "below" is that frame,
    // which stays on top.
    ScriptFrame* below_;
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
