// Invocation of script methods, the internal-call table, script frames and statics.
#include <new>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/RuntimeState.h"
#include "platform/script_runtime/StackFrames.h"

namespace brevix {
using detail::State;

// ---- Invocation --------------------------------------------------------------------

namespace detail {
// Rethrows the exception being handled, so it may only be called from inside a catch block; with
// none in flight, the bare throw ends the process. Types other than the two caught here go on to
// the caller. A null `exception` drops the error silently.
void StoreCaughtException(Object** exception) {
    try {
        throw;
    } catch (const ScriptException& e) {
        if (exception) *exception = e.object();
    } catch (const std::bad_alloc&) {
        if (exception) *exception = NewException(OutOfMemoryException::StaticClass(), "Out of memory");
    }
}

// Runs `method` and hands script failures back through `exception` with a null result. A method
// with its own invoker is called as it is; one without is first looked up on the target's class.
Object* ResolveAndInvoke(const Method* method, void* target, void** args, Object** exception) {
    try {
        if (method->invoker == nullptr) {
            const Method* resolved = VirtualMethod(static_cast<Object*>(target), method);
            if (target == nullptr) RaiseNullReference();
            // Getting the same method back means the lookup found no override, so there is nothing
            // to run.
            if (resolved == method || resolved->invoker == nullptr)
                Raise(NotImplementedException::StaticClass(),
                      "No implementation of " + method->klass->FullName() + "::" + method->name);
            // A value type's method runs on the value inside the boxed object.
            if (resolved->klass->valueType) target = Unbox(static_cast<Object*>(target));
            method = resolved;
        }
        // Done inside the try, so a failing static constructor reaches the caller through
        // `exception` as well.
        if (method->IsStatic()) RunClassInit(method->klass);
    } catch (...) {
        StoreCaughtException(exception);
        return nullptr;
    }
    return CallUnderFrame(method, target, args, exception);
}
} // namespace detail

// Calls the thunk directly where it can, which spares boxing the bool. The cast below holds only
// for an instance method of a reference type with no parameters and a bool result; everything else
// goes through Invoke. False can also mean that the call failed, so a caller that must tell them
// apart has to look at `exception`.
bool InvokeReturningBool(const Method* method, void* target, Object** exception) {
    if (method->invoker != nullptr && method->thunk != nullptr && !method->IsStatic() && !method->klass->valueType &&
        method->parameters.empty() && method->returnType == TypeOf<bool>()) {
        // Cleared first, so that an old value in the caller's variable is not taken for a failure
        // of this call.
        if (exception) *exception = nullptr;
        try {
            ScriptFrame frame(method);
            return reinterpret_cast<bool (*)(void*)>(method->thunk)(target);
        } catch (...) {
            detail::StoreCaughtException(exception);
        }
        return false;
    }
    Object* answer = Invoke(method, target, nullptr, exception);
    // The answer is null when the call failed, and that reads as false.
    return answer != nullptr && *static_cast<const bool*>(Unbox(answer));
}

namespace detail {
void RaiseMissingOverride(Object* self, const Method* base) {
    if (self == nullptr) RaiseNullReference();
    Raise(NotImplementedException::StaticClass(), "No implementation of " + base->klass->FullName() + "::" + base->name +
                                                      " in " + self->klass->FullName());
}
} // namespace detail

// ---- Internal calls ----------------------------------------------------------------

void RegisterInternalCall(std::string_view name, void* function) {
    detail::RuntimeState& s = State();
    std::lock_guard lock(s.internalCallMutex);
    // Registering a name again replaces the earlier function.
    s.internalCalls[std::string(name)] = function;
}

// Tries the full text first, then the part before the parenthesis: "A::B(int)" finds an entry of
// exactly that name, or else "A::B". An overload registered with its parameters therefore wins
// over the bare name. Null when neither is there.
void* ResolveInternalCall(std::string_view text) {
    detail::RuntimeState& s = State();
    std::lock_guard lock(s.internalCallMutex);
    auto it = s.internalCalls.find(std::string(text));
    if (it != s.internalCalls.end()) return it->second;
    size_t paren = text.find('(');
    if (paren == std::string_view::npos) return nullptr;
    it = s.internalCalls.find(std::string(text.substr(0, paren)));
    return it == s.internalCalls.end() ? nullptr : it->second;
}

namespace {
// Made on first use: slots are declared by static initialisers of any library.
struct DeclaredCalls {
    std::mutex mutex;
    std::vector<std::string> texts;
};
DeclaredCalls& Declared() {
    // Never deleted, so it can still be used while other statics are being destroyed.
    static auto* declared = new DeclaredCalls();
    return *declared;
}
} // namespace

void DeclareInternalCall(const char* text) {
    DeclaredCalls& declared = Declared();
    std::lock_guard lock(declared.mutex);
    declared.texts.emplace_back(text);
}

std::vector<std::string> DeclaredInternalCalls() {
    DeclaredCalls& declared = Declared();
    std::lock_guard lock(declared.mutex);
    return declared.texts;
}

// ---- Script frames -----------------------------------------------------------------

namespace detail {
constinit thread_local ScriptFrame* t_topFrame = nullptr;
}

// Frames form a chain per thread, linked through `below_`. When the top frame is for the same
// method and has no file yet, it takes this location and the new frame is not linked, so one call
// shows once in a trace. A recursive call finds the file already set and gets a frame of its own.
ScriptFrame::ScriptFrame(const Method* method, const char* file, int32_t line)
    : method_(method), below_(reinterpret_cast<uintptr_t>(detail::t_topFrame)) {
    ScriptFrame* top = detail::t_topFrame;
    if (file != nullptr && top != nullptr && top->method_ == method && top->record().file == nullptr) {
        top->SetLocation(file, line);
        return;
    }
    SetLocation(file, line);
    detail::t_topFrame = this;
}

// Innermost frame first; `skip` drops from that end. With C called by B called by A, a skip of 1
// gives B, A.
std::vector<FrameRecord> CurrentFrames(size_t skip) {
    std::vector<FrameRecord> out;
    for (const ScriptFrame* frame = detail::t_topFrame; frame != nullptr; frame = frame->below()) {
        if (skip > 0)
            --skip;
        else
            out.push_back(frame->record());
    }
    return out;
}

size_t FrameDepth() {
    size_t depth = 0;
    for (const ScriptFrame* frame = detail::t_topFrame; frame != nullptr; frame = frame->below()) ++depth;
    return depth;
}

// A method Bar without parameters on a class written as Foo gives "  at Foo.Bar () [0x00000] in
// Foo.cs:12". The offset is fixed text, and a null method or file has its own placeholder.
std::string FormatFrame(const Method* method, const char* file, int32_t line) {
    std::string out = "  at ";
    if (method) {
        out += ClassTypeName(method->klass);
        out += '.';
        out += method->name;
        out += " (";
        for (size_t i = 0; i < method->parameters.size(); ++i) {
            if (i) out += ", ";
            out += TypeName(method->parameters[i].type);
            if (!method->parameters[i].name.empty()) {
                out += ' ';
                out += method->parameters[i].name;
            }
        }
        out += ')';
    } else {
        out += "<unknown method>";
    }
    out += " [0x00000] in ";
    if (file) {
        out += file;
        out += ':';
        out += std::to_string(line);
    } else {
        out += "<filename unknown>:0";
    }
    return out;
}

std::string FormatFrames(const std::vector<FrameRecord>& frames) {
    std::string out;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i) out += '\n';
        out += FormatFrame(frames[i]);
    }
    return out;
}

// ---- Statics -----------------------------------------------------------------------

namespace detail {
void RegisterStaticFields(Class* klass) {
    // Emptied first, so that a second call for the class does not list its fields twice.
    klass->staticFieldList.clear();
    for (Field* f : klass->fields)
        if (f->IsStatic() && f->staticAddress) klass->staticFieldList.push_back(f);
}
} // namespace detail

void ForEachStaticField(const std::function<void(Field*, void*)>& visit) {
    for (Class* k : AllClasses()) {
        // A class whose members are not set up yet is passed over; its field list is read only
        // after this flag is seen.
        if (!k->membersReady.load(std::memory_order_acquire)) continue;
        for (Field* f : k->staticFieldList) visit(f, f->staticAddress);
    }
}

} // namespace brevix
