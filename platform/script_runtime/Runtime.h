#pragma once
// The script runtime: start-up, images and class look-up, the garbage-collected heap,
// handles, class initialisation, threads, invocation and the internal-call table.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_runtime/Metadata.h"
#include "platform/script_runtime/Object.h"
#include "platform/script_runtime/StackFrames.h"

namespace brevix {

inline constexpr const char* kCorlibImageName = "mscorlib.dll";

// ---- Start-up ----------------------------------------------------------------------
// Starts the collector, attaches the calling thread as the main thread, builds the
// metadata of every class that registered itself, and creates the root domain.
void Initialize(const char* rootDomainName, int argc = 0, char** argv = nullptr);
bool IsInitialized();
const std::string& RootDomainName();
const std::vector<std::string>& CommandLine();
bool IsMainThread();

// ---- Images and classes ------------------------------------------------------------
Image* CorlibImage();
Image* GetOrCreateImage(const std::string& fileName);
Image* FindImage(const std::string& fileName);
std::vector<Image*> LoadedImages();   // core library first, then in creation order

Class* ClassFromName(const Image* image, std::string_view nameSpace, std::string_view name);
// Looks through every image, core library first.
Class* FindClass(std::string_view nameSpace, std::string_view name);
void EnsureMembers(Class* klass);
bool ClassIsSubclassOf(Class* klass, Class* base); // true for the class itself and its interfaces
bool ClassHasAttribute(Class* klass, Class* attribute);
bool FieldHasAttribute(const Field* field, Class* attribute);
bool MethodHasAttribute(const Method* method, Class* attribute);
const CustomAttribute* FindAttribute(const std::vector<CustomAttribute>& list, Class* attribute);
Class* ArrayClassOf(Class* elementClass, int32_t rank = 1);
Class* MakeGenericType(Class* definition, const std::vector<Class*>& arguments);
std::vector<Class*> AllClasses();

const std::vector<Field*>& ClassFields(Class* klass);
const std::vector<Method*>& ClassMethods(Class* klass);
// Declared methods only, in declaration order; paramCount -1 matches any count.
const Method* ClassFindMethod(Class* klass, std::string_view name, int32_t paramCount = -1, uint32_t filter = 0);
// The same, continuing into the parent classes unless kFilterNoParents is set.
const Method* ClassFindMethodInHierarchy(Class* klass, std::string_view name, int32_t paramCount = -1, uint32_t filter = 0);
Field* ClassFieldByName(Class* klass, std::string_view name);
// The override that the object's class uses for a virtual or interface method; other
// methods come back unchanged.
const Method* VirtualMethod(const Object* object, const Method* method);
const Method* ClassVirtualMethod(Class* klass, const Method* method);

// Type names as the runtime prints them: "System.Int32", "System.String[]",
// "System.Collections.Generic.List`1<System.Int32>", "OrmelEngine.Vector3&".
std::string TypeName(const Type* type);
std::string ClassTypeName(Class* klass);
ElementKind ClassElementKind(Class* klass);
Class* EnumBaseClass(Class* klass);

// ---- Objects ---------------------------------------------------------------------
Object* NewObject(Class* klass);                 // zeroed, no constructor run
// Runs the parameterless constructor; returns the exception it threw, if any.
Object* RunDefaultConstructor(Object* object);
Object* Box(Class* klass, const void* value);
void* Unbox(Object* object);                     // the value right after the header
bool IsInstanceOf(const Object* object, Class* klass);
// Runs the class's static constructor once, before first use (recursion on the same
// thread returns at once, as class initialisation must).
void RunClassInit(Class* klass);

String* NewString(std::u16string_view text);
String* NewStringUtf8(std::string_view utf8);
String* NewStringUninitialized(int32_t length);
String* EmptyString();
// A lone surrogate becomes the three-byte form of its own value; null gives "".
std::string ToUtf8(const String* text);
std::string ToUtf8(std::u16string_view text);
// The same into `out`, whose memory is reused: a caller converting text every frame keeps one.
void ToUtf8(std::u16string_view text, std::string& out);
std::u16string Utf8ToUtf16(std::string_view utf8);
// An interned string for a literal: the same object for equal texts.
String* Intern(std::u16string_view text);

ArrayBase* NewArray(Class* elementClass, uint64_t length);
ArrayBase* NewArray2D(Class* elementClass, uint64_t length0, uint64_t length1);
uint32_t ArrayElementSize(const ArrayBase* array);

// ---- Collector -----------------------------------------------------------------
void Collect();
// Runs the finalizers of collected objects; the player calls this on the main thread
// between frames. A finalizer that throws is logged and the others still run.
int RunPendingFinalizers();
void DisableCollector();
void EnableCollector();
size_t HeapSize();
// Where finalizer and other runtime failures go until the engine installs its log.
void SetRuntimeLogHandler(void (*handler)(const std::string& message));
void RuntimeLog(const std::string& message);

// Strong handles: the object stays alive while its handle exists. Never 0; the target
// of a freed handle is null.
uint32_t GCHandleNew(Object* object);
Object* GCHandleTarget(uint32_t handle);
void GCHandleFree(uint32_t handle);

// ---- Threads ---------------------------------------------------------------------
struct ThreadHandle;
ThreadHandle* ThreadAttach();      // registers the calling thread with the collector
void ThreadDetach(ThreadHandle* thread);
ThreadHandle* CurrentThread();     // null on a thread that is not attached

// ---- Invocation ------------------------------------------------------------------
// Calls the method with argument pointers. Abstract and interface methods dispatch on
// the target's class. A script exception comes back through `exception` (the result is
// then null); with `exception` null it is dropped. Inline: a call of a method with a body
// costs its frame and the invoker's call, nothing more.
inline Object* Invoke(const Method* method, void* target, void** args, Object** exception);

// The same for a method that takes no arguments and answers a bool, without boxing the answer:
// an instance method with a body of a reference class runs its typed thunk under the same
// frame, anything else goes through Invoke. False when the method threw.
bool InvokeReturningBool(const Method* method, void* target, Object** exception);

namespace detail {
// Abstract and interface methods run the override of the target's class, static methods
// run after their class's initialisation; then the call as Invoke makes it.
Object* ResolveAndInvoke(const Method* method, void* target, void** args, Object** exception);
// Inside a catch handler: a script exception goes to *exception, a failed allocation
// becomes an OutOfMemoryException there; anything else is thrown on.
void StoreCaughtException(Object** exception);

inline Object* CallUnderFrame(const Method* method, void* target, void** args, Object** exception) {
    try {
        ScriptFrame frame(method);
        return method->invoker(method, target, args);
    } catch (...) {
        StoreCaughtException(exception);
    }
    return nullptr;
}
} // namespace detail

inline Object* Invoke(const Method* method, void* target, void** args, Object** exception) {
    if (exception) *exception = nullptr;
    if (method->invoker == nullptr || method->IsStatic()) [[unlikely]]
        return detail::ResolveAndInvoke(method, target, args, exception);
    return detail::CallUnderFrame(method, target, args, exception);
}

// ---- Internal calls --------------------------------------------------------------
// "Namespace.Class::Method"; a later registration of the same text replaces the earlier.
void RegisterInternalCall(std::string_view name, void* function);
// Exact text first (with the parameter types in parentheses), then the text cut at
// the first "("; null when neither is registered.
void* ResolveInternalCall(std::string_view text);
// The texts script code resolves on first use, declared when the code's slots are made,
// so that a program can check that every one has a native side before any is called.
void DeclareInternalCall(const char* text);
std::vector<std::string> DeclaredInternalCalls();

// ---- Statics and reachability ------------------------------------------------------
// Calls `visit` with every static field of every class and its storage address.
void ForEachStaticField(const std::function<void(Field*, void* address)>& visit);

struct ReachabilityWalk;
using ReachabilityCallback = void (*)(Object** objects, size_t count, void* userData);
ReachabilityWalk* ReachabilityBegin(Class* filter, size_t batchSize, ReachabilityCallback callback, void* userData);
void ReachabilityFromObject(Object* root, ReachabilityWalk* walk);
void ReachabilityFromStatics(ReachabilityWalk* walk);
void ReachabilityEnd(ReachabilityWalk* walk);

} // namespace brevix
