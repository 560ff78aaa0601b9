/*
 * Keeps one process-wide log of device calls and a separate list of refused calls, both behind a
 * single mutex. A CallRecord gathers arguments in its own m_Call without locking, and its
 * destructor takes the lock once to append the finished call, so the log is ordered by when
 * records end. The readers return copies made under the lock, which stay valid while other threads
 * go on recording or clear the log.
 */
#include "platform/metal/MetalCallLog.h"

#include <atomic>
#include <mutex>

#include "platform/metal/MetalObject.h"

namespace mtl
{
namespace
{
struct LogState
{
    std::mutex mutex;
    std::vector<Call> calls;
    std::vector<std::string> errors;
};

LogState& State()
{
    // Never destroyed: completion threads may record until the process ends.
    static LogState* state = new LogState();
    return *state;
}

// Text returns a reference, so a missing argument needs a string that outlives the call.
const std::string kEmpty;
} // namespace

// Reads past the end give 0. A float is cut toward zero, so 2.75 answers 2 and -2.75 answers -2; a
// text argument answers the default 0 of its integer field.
int64_t Call::Int(size_t index) const
{
    if (index >= args.size())
        return 0;
    const CallArg& arg = args[index];
    return arg.kind == CallArg::kFloat ? (int64_t)arg.real : arg.integer;
}

double Call::Float(size_t index) const
{
    if (index >= args.size())
        return 0.0;
    const CallArg& arg = args[index];
    return arg.kind == CallArg::kFloat ? arg.real : (double)arg.integer;
}

const std::string& Call::Text(size_t index) const
{
    return index < args.size() ? args[index].text : kEmpty;
}

// Floats go through std::to_string and show six decimals, so 0.5 prints as 0.500000.
std::string Call::ToString() const
{
    std::string text = type + "#" + std::to_string(object) + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        const CallArg& arg = args[i];
        switch (arg.kind)
        {
        case CallArg::kInt:
            text += std::to_string(arg.integer);
            break;
        case CallArg::kFloat:
            text += std::to_string(arg.real);
            break;
        case CallArg::kText:
            text += "\"" + arg.text + "\"";
            break;
        case CallArg::kObject:
            text += arg.integer == 0 ? std::string("nil") : arg.text + "#" + std::to_string(arg.integer);
            break;
        }
    }
    return text + ")";
}

std::atomic<bool> gCallRecording{true};

// Copies the id and names right away, so the entry does not depend on the object living on. A null
// object is logged as id 0 with an empty type.
void CallRecord::Start(const mtl::Object* object, const char* method)
{
    m_Call.emplace();
    m_Call->object = object != nullptr ? object->GetId() : 0;
    m_Call->type = object != nullptr ? object->GetTypeName() : "";
    m_Call->method = method;
}

// Runs whenever Start ran, even if recording was switched off in between, because the destructor
// looks at m_Call and not at the flag.
void CallRecord::Finish()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls.push_back(std::move(*m_Call));
}

void CallRecord::AddInt(int64_t value)
{
    CallArg arg;
    arg.integer = value;
    m_Call->args.push_back(std::move(arg));
}

void CallRecord::AddFloat(double value)
{
    CallArg arg;
    arg.kind = CallArg::kFloat;
    arg.real = value;
    m_Call->args.push_back(std::move(arg));
}

void CallRecord::AddText(const std::string& value)
{
    CallArg arg;
    arg.kind = CallArg::kText;
    arg.text = value;
    m_Call->args.push_back(std::move(arg));
}

void CallRecord::AddObject(const mtl::Object* object)
{
    CallArg arg;
    arg.kind = CallArg::kObject;
    arg.integer = object != nullptr ? (int64_t)object->GetId() : 0;
    arg.text = object != nullptr ? object->GetTypeName() : "";
    m_Call->args.push_back(std::move(arg));
}

std::vector<Call> GetCalls()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.calls;
}

std::vector<Call> GetCalls(const std::string& method)
{
    std::vector<Call> result;
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const Call& call : state.calls)
        if (call.method == method)
            result.push_back(call);
    return result;
}

std::vector<Call> GetCallsOn(const Object* object)
{
    std::vector<Call> result;
    // A null object gives an empty list, not the entries logged with id 0.
    if (object == nullptr)
        return result;
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const Call& call : state.calls)
        if (call.object == object->GetId())
            result.push_back(call);
    return result;
}

int CountCalls(const std::string& method)
{
    int count = 0;
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const Call& call : state.calls)
        count += call.method == method ? 1 : 0;
    return count;
}

void ClearCalls()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.calls.clear();
}

void SetCallRecording(bool enabled)
{
    gCallRecording.store(enabled, std::memory_order_relaxed);
}

// Works even with recording off: the flag guards only CallRecord. The text is built before the
// lock is taken, giving for example "MTLTexture.replaceRegion: slice 3".
void ReportValidationError(const Object* object, const char* method, const std::string& reason)
{
    std::string text = std::string(object != nullptr ? object->GetTypeName() : "") + "." + method + ": " + reason;
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.errors.push_back(std::move(text));
}

std::vector<std::string> GetValidationErrors()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.errors;
}

void ClearValidationErrors()
{
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.errors.clear();
}
} // namespace mtl
