// The garbage-collected heap: start-up, objects, strings, arrays, strong handles,
// finalizers at a safe point, class initialisation and thread registration.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/script_runtime/ArrayFilling.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/RuntimeState.h"

namespace brevix {
using detail::State;

// ---- Collector settings --------------------------------------------------------------
// Decided once for every script, at start-up; docs/ARCHITECTURE.md ("The collector") says why.

// Script references live in the engine's own statics, on thread stacks, in script objects and
// in handles; no shared library of the system keeps one in its data. So the collector scans
// the writable segments of the engine's own code only, registered once here, and not the
// megabytes of writable data the system libraries (and the graphics driver's, loaded later)
// bring along, nor walks the library list at every collection. The engine's code is the
// program, and where the engine is built as shared libraries (the test builds) also every
// library in the folder of the one that holds this runtime. The collector pushes its own
// structures itself when library data is not scanned. The relocated read-only part
// (addresses fixed at load time) holds no heap pointer.
static void AddDataRoots(const dl_phdr_info* info) {
    uintptr_t relroStart = 0, relroEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_GNU_RELRO) continue;
        relroStart = info->dlpi_addr + segment.p_vaddr;
        relroEnd = relroStart + segment.p_memsz;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        uintptr_t end = start + segment.p_memsz;
        if (relroStart < end && start < relroEnd) {
            if (start < relroStart) GC_add_roots(reinterpret_cast<void*>(start), reinterpret_cast<void*>(relroStart));
            start = std::max(start, relroEnd);
        }
        if (start < end) GC_add_roots(reinterpret_cast<void*>(start), reinterpret_cast<void*>(end));
    }
}

static bool Holds(const dl_phdr_info* info, uintptr_t address) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (address >= start && address - start < segment.p_memsz) return true;
    }
    return false;
}

struct EngineObjects {
    bool program = true;      // the first object listed is the program
    std::string libraryFolder; // with its final '/'; empty when the runtime is in the program
};

static int FindEngineLibraryFolder(dl_phdr_info* info, size_t, void* data) {
    EngineObjects& engine = *static_cast<EngineObjects*>(data);
    const bool program = engine.program;
    engine.program = false;
    if (!Holds(info, reinterpret_cast<uintptr_t>(&Holds))) return 0;
    if (!program && info->dlpi_name != nullptr) {
        const char* slash = std::strrchr(info->dlpi_name, '/');
        if (slash != nullptr) engine.libraryFolder.assign(info->dlpi_name, slash + 1);
    }
    return 1;
}

static int AddEngineDataRoots(dl_phdr_info* info, size_t, void* data) {
    EngineObjects& engine = *static_cast<EngineObjects*>(data);
    const bool program = engine.program;
    engine.program = false;
    if (program) {
        AddDataRoots(info);
        return engine.libraryFolder.empty() ? 1 : 0;
    }
    const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    const char* slash = std::strrchr(name, '/');
    if (slash != nullptr && std::string_view(name, slash + 1 - name) == engine.libraryFolder) AddDataRoots(info);
    return 0;
}

// The heap of script objects is small (a few megabytes): one thread marks it in a fraction of
// the time it takes to wake helper threads, which would also take cores from the engine's jobs.
constexpr unsigned kMarkerThreads = 1;

// A collection costs about the same whatever was allocated since the last one (stopping the
// threads, scanning stacks and statics, marking what lives): the heap may take this much new
// memory between two collections, so that a script that reads a few large arrays a frame
// (mesh channels, pixels) pays one collection per dozen of them, not one per four.
constexpr size_t kMinBytesBetweenCollections = 8u << 20;

// ---- Start-up ----------------------------------------------------------------------

static void IgnoreCollectorWarning(char*, GC_word) {}

void Initialize(const char* rootDomainName, int argc, char** argv) {
    detail::RuntimeState& s = State();
    if (s.initialized) return;
    GC_set_markers_count(kMarkerThreads);
    GC_INIT();
    EngineObjects engine;
    dl_iterate_phdr(&FindEngineLibraryFolder, &engine);
    engine.program = true;
    dl_iterate_phdr(&AddEngineDataRoots, &engine);
    GC_set_no_dls(1);
    GC_set_min_bytes_allocd(kMinBytesBetweenCollections);
    GC_set_finalize_on_demand(1);
    GC_allow_register_threads();
    GC_set_warn_proc(&IgnoreCollectorWarning);
    s.mainThread = std::this_thread::get_id();
    s.rootDomainName = rootDomainName ? rootDomainName : "";
    s.commandLine.clear();
    for (int i = 0; i < argc; ++i) s.commandLine.emplace_back(argv[i] ? argv[i] : "");
    ThreadAttach();
    // Register the compiled scripts' metadata: every shell first, so that the members of
    // one class may name any other, then the members.
    std::lock_guard lock(s.metadataMutex);
    for (auto get : s.registrations) get();
    std::vector<Class*> classes = s.allClasses;
    for (Class* k : classes) EnsureMembers(k);
    s.initialized = true;
}

bool IsInitialized() { return State().initialized; }
const std::string& RootDomainName() { return State().rootDomainName; }
const std::vector<std::string>& CommandLine() { return State().commandLine; }
bool IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

void SetRuntimeLogHandler(void (*handler)(const std::string&)) { State().logHandler = handler; }

void RuntimeLog(const std::string& message) {
    if (auto h = State().logHandler) h(message);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

// ---- Objects -----------------------------------------------------------------------

static void FinalizeObject(void* object, void*);

static void* AllocateZeroed(size_t size, bool scanned) {
    void* p = scanned ? GC_MALLOC(size) : GC_MALLOC_ATOMIC(size);
    if (p == nullptr) throw std::bad_alloc();
    if (!scanned) std::memset(p, 0, size); // atomic memory is not cleared by the collector
    return p;
}

Object* NewObject(Class* klass) {
    if (klass == nullptr) return nullptr;
    EnsureMembers(klass);
    RunClassInit(klass);
    auto* o = static_cast<Object*>(AllocateZeroed(klass->instanceSize, klass->hasReferences));
    o->klass = klass;
    if (klass->finalizer) GC_REGISTER_FINALIZER_NO_ORDER(o, &FinalizeObject, nullptr, nullptr, nullptr);
    return o;
}

Object* RunDefaultConstructor(Object* object) {
    if (object == nullptr) return nullptr;
    const Method* ctor = ClassFindMethod(object->klass, ".ctor", 0, kFilterRejectStatic);
    if (ctor == nullptr) return nullptr;
    Object* exception = nullptr;
    Invoke(ctor, object, nullptr, &exception);
    return exception;
}

Object* Box(Class* klass, const void* value) {
    if (klass == nullptr) return nullptr;
    if (!klass->valueType) return *static_cast<Object* const*>(value);
    Object* o = NewObject(klass);
    std::memcpy(reinterpret_cast<uint8_t*>(o) + kObjectHeaderSize, value, klass->elementSize);
    return o;
}

void* Unbox(Object* object) {
    return object ? reinterpret_cast<uint8_t*>(object) + kObjectHeaderSize : nullptr;
}

bool IsInstanceOf(const Object* object, Class* klass) {
    return object != nullptr && ClassIsSubclassOf(object->klass, klass);
}

void RunClassInit(Class* klass) {
    if (klass == nullptr || klass->initState.load(std::memory_order_acquire) == 2) return;
    // One lock for all class initialisation: a static constructor that reaches another
    // class on the same thread initialises it in place; a constructor that reaches its own
    // class again sees it as running and goes on (as the class library requires).
    std::unique_lock lock(State().metadataMutex);
    int state = klass->initState.load(std::memory_order_acquire);
    if (state == 2 || state == 1) return;
    if (state == 3) {
        lock.unlock();
        Raise(TypeInitializationException::StaticClass(),
              "The type initializer for '" + klass->FullName() + "' threw an exception.");
    }
    klass->initState.store(1, std::memory_order_release);
    if (klass->parent) RunClassInit(klass->parent);
    EnsureMembers(klass);
    Object* exception = nullptr;
    if (klass->staticConstructor) Invoke(klass->staticConstructor, nullptr, nullptr, &exception);
    klass->initState.store(exception ? 3 : 2, std::memory_order_release);
    if (exception) {
        lock.unlock();
        Throw(NewException(TypeInitializationException::StaticClass(),
                           "The type initializer for '" + klass->FullName() + "' threw an exception.",
                           static_cast<Exception*>(exception)));
    }
}

// ---- Strings -----------------------------------------------------------------------

String* NewStringUninitialized(int32_t length) {
    if (length < 0) RaiseArgumentOutOfRange("length");
    size_t size = offsetof(String, chars) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    auto* s = static_cast<String*>(AllocateZeroed(size, false));
    s->klass = String::StaticClass();
    s->length = length;
    return s;
}

namespace {
// How many units (bytes) from the start are ASCII, read eight bytes at a time: the conversions
// below ask this of every text they are given, and most of it is ASCII through and through.
size_t AsciiPrefix(std::u16string_view text) {
    size_t i = 0;
    for (uint64_t word; i + 4 <= text.size(); i += 4) {
        std::memcpy(&word, text.data() + i, sizeof(word));
        if ((word & 0xFF80FF80FF80FF80ull) != 0) break;
    }
    while (i < text.size() && text[i] < 0x80)
        ++i;
    return i;
}

size_t AsciiPrefix(std::string_view text) {
    size_t i = 0;
    for (uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, sizeof(word));
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// A string of `length` units whose units the caller writes: every byte the string holds is
// written, so its memory is not cleared first (the header, the length and the terminator here).
String* NewStringToFill(size_t length) {
    if (length > static_cast<size_t>(INT32_MAX)) RaiseArgumentOutOfRange("length");
    const size_t size = offsetof(String, chars) + (length + 1) * sizeof(char16_t);
    auto* s = static_cast<String*>(GC_MALLOC_ATOMIC(size));
    if (s == nullptr) throw std::bad_alloc();
    s->klass = String::StaticClass();
    s->monitor = nullptr;
    s->length = static_cast<int32_t>(length);
    s->chars[length] = u'\0';
    return s;
}
}  // namespace

String* NewString(std::u16string_view text) {
    String* s = NewStringToFill(text.size());
    if (!text.empty()) std::memcpy(s->chars, text.data(), text.size() * sizeof(char16_t));
    return s;
}

String* NewStringUtf8(std::string_view utf8) {
    // Most text is ASCII, a unit a byte: widened straight into the new string, without the
    // conversion's own buffer.
    if (AsciiPrefix(utf8) != utf8.size()) return NewString(Utf8ToUtf16(utf8));
    String* s = NewStringToFill(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i)
        s->chars[i] = static_cast<char16_t>(static_cast<unsigned char>(utf8[i]));
    return s;
}

String* EmptyString() { return Intern(u""); }

void ToUtf8(std::u16string_view in, std::string& out) {
    // Most text is ASCII, a byte a unit: written into exactly its length, so that a short text
    // needs no memory of its own and a kept buffer keeps serving.
    if (AsciiPrefix(in) == in.size()) {
        out.resize(in.size());
        char* to = out.data();
        for (char16_t c : in)
            *to++ = static_cast<char>(c);
        return;
    }
    // Otherwise written through a pointer into room for the longest form (three bytes a unit; a
    // pair of surrogates takes four for two) and cut to what was written: text is converted here
    // all the time, and a push_back per byte was most of it.
    out.resize(in.size() * 3);
    char* to = out.data();
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t c = in[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate is written as the three-byte form of its own value.
        if (c < 0x800) {
            *to++ = static_cast<char>(0xC0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *to++ = static_cast<char>(0xE0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *to++ = static_cast<char>(0xF0 | (c >> 18));
            *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

std::string ToUtf8(std::u16string_view in) {
    std::string out;
    ToUtf8(in, out);
    return out;
}

std::string ToUtf8(const String* text) { return text ? ToUtf8(text->View()) : std::string(); }

std::u16string Utf8ToUtf16(std::string_view in) {
    // Malformed bytes become U+FFFD; the three-byte form of a surrogate comes back as that
    // unit, so that text holding a lone surrogate survives a round trip. No byte gives more
    // than one unit (four bytes give two), so the units go through a pointer into room for as
    // many as there are bytes.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u16string out(in.size(), u'\0');
    char16_t* to = out.data();
    const auto* p = reinterpret_cast<const uint8_t*>(in.data());
    const size_t n = in.size();
    for (size_t i = 0; i < n;) {
        uint32_t c = p[i];
        if (c < 0x80) {
            *to++ = static_cast<char16_t>(c);
            ++i;
            continue;
        }
        size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        uint32_t v = c & (0x3F >> extra);
        size_t k = 1;
        while (k <= extra && i + k < n && (p[i + k] & 0xC0) == 0x80) {
            v = (v << 6) | (p[i + k] & 0x3F);
            ++k;
        }
        if (extra == 0 || k <= extra || v < kMin[extra] || v > 0x10FFFF) {
            // One replacement for the lead byte and the continuation bytes that followed it.
            *to++ = 0xFFFD;
            i += extra == 0 ? 1 : k;
            continue;
        }
        if (v >= 0x10000) {
            v -= 0x10000;
            *to++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(v);
        }
        i += extra + 1;
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

namespace {
// The interned table is looked up by the text as it is given: the code asks for its literals
// here over and over, and a key string made for every look-up was most of the cost.
struct InternedTextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
}  // namespace

String* Intern(std::u16string_view text) {
    // Interned strings live as long as the process: their handles are never freed.
    static std::mutex mutex;
    static auto* table = new std::unordered_map<std::u16string, uint32_t, InternedTextHash, std::equal_to<>>();
    std::lock_guard lock(mutex);
    auto it = table->find(text);
    if (it != table->end()) return static_cast<String*>(GCHandleTarget(it->second));
    String* s = NewString(text);
    table->emplace(std::u16string(text), GCHandleNew(s));
    return s;
}

// ---- Arrays ------------------------------------------------------------------------

// A struct that says it holds no references (vectors, colours, bone weights, ...) is as
// pointer-free as a number: its arrays are neither scanned nor cleared by the collector, as its
// boxes are not (NewObject reads the same flag).
static bool ElementsHoldReferences(Class* element) {
    if (!element->valueType) return true;
    if (element->enumType) return false;
    return element->hasReferences;
}

// `dimensions` above 1 puts that many bounds after the elements, in the array's own block
// (element 0 stays at +32): the array's pointer to them is to itself, so an array the collector
// does not scan (of numbers, say) still keeps them.
static ArrayBase* AllocateArray(Class* arrayClass, uint64_t length, int dimensions = 1, bool clearElements = true) {
    Class* element = arrayClass->elementClass;
    EnsureMembers(element);
    uint32_t elementSize = element->valueType ? element->elementSize : 8;
    if (length > (uint64_t(1) << 31) / std::max<uint32_t>(elementSize, 1)) throw std::bad_alloc();
    size_t size = sizeof(ArrayBase) + length * elementSize;
    size_t boundsOffset = 0;
    if (dimensions > 1) {
        boundsOffset = (size + alignof(ArrayBounds) - 1) / alignof(ArrayBounds) * alignof(ArrayBounds);
        size = boundsOffset + dimensions * sizeof(ArrayBounds);
    }
    const bool scanned = ElementsHoldReferences(element);
    ArrayBase* a;
    if (scanned || clearElements) {
        a = static_cast<ArrayBase*>(AllocateZeroed(size, scanned));
    } else {
        // The caller fills the elements: only the header is cleared.
        a = static_cast<ArrayBase*>(GC_MALLOC_ATOMIC(size));
        if (a == nullptr) throw std::bad_alloc();
        std::memset(static_cast<void*>(a), 0, sizeof(ArrayBase));
    }
    a->klass = arrayClass;
    a->maxLength = length;
    if (dimensions > 1) a->bounds = reinterpret_cast<ArrayBounds*>(reinterpret_cast<uint8_t*>(a) + boundsOffset);
    return a;
}

ArrayBase* NewArray(Class* elementClass, uint64_t length) {
    if (elementClass == nullptr) return nullptr;
    return AllocateArray(ArrayClassOf(elementClass, 1), length);
}

ArrayBase* NewArrayForFilling(Class* elementClass, uint64_t length) {
    if (elementClass == nullptr) return nullptr;
    return AllocateArray(ArrayClassOf(elementClass, 1), length, 1, false);
}

ArrayBase* NewArray2D(Class* elementClass, uint64_t length0, uint64_t length1) {
    if (elementClass == nullptr) return nullptr;
    if (length1 != 0 && length0 > UINT64_MAX / length1) throw std::bad_alloc();
    ArrayBase* a = AllocateArray(ArrayClassOf(elementClass, 2), length0 * length1, 2);
    a->bounds[0].length = length0;
    a->bounds[1].length = length1;
    return a;
}

uint32_t ArrayElementSize(const ArrayBase* array) {
    if (array == nullptr) return 0;
    Class* element = array->klass->elementClass;
    return element->valueType ? element->elementSize : 8;
}

// ---- Collector ---------------------------------------------------------------------

void Collect() { GC_gcollect(); }
void DisableCollector() { GC_disable(); }
void EnableCollector() { GC_enable(); }
size_t HeapSize() { return GC_get_heap_size(); }

static void FinalizeObject(void* object, void*) {
    auto* o = static_cast<Object*>(object);
    const Method* finalizer = o->klass->finalizer;
    if (finalizer == nullptr) return;
    Object* exception = nullptr;
    Invoke(finalizer, o, nullptr, &exception);
    if (exception) {
        RuntimeLog("Exception in the finalizer of " + o->klass->FullName() + ": " +
                   ExceptionMessage(static_cast<Exception*>(exception)));
    }
}

int RunPendingFinalizers() {
    int count = 0;
    while (GC_should_invoke_finalizers()) count += GC_invoke_finalizers();
    return count;
}

// ---- Handles -----------------------------------------------------------------------
// Slots live in uncollectable memory, which the collector scans: a slot keeps its
// object alive. A handle is (slot index + 1) << 8 | generation. Freed slots are reused
// oldest first, and a slot whose 256 generations are used up is retired for good rather
// than wrapped: a freed handle never reaches a later occupant of its slot.

namespace {
constexpr uint16_t kRetiredSlot = 0x100;  // no handle's generation byte equals it
struct HandleTable {
    std::mutex mutex;
    Object** slots = nullptr;
    std::vector<uint16_t> generations;
    std::deque<uint32_t> freeSlots;
    uint32_t capacity = 0;
    uint32_t used = 0;
};
HandleTable& Handles() {
    static auto* table = new HandleTable();
    return *table;
}
constexpr uint32_t kMaxHandles = (1u << 24) - 1;
} // namespace

uint32_t GCHandleNew(Object* object) {
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        if (t.used == t.capacity) {
            uint32_t capacity = t.capacity ? t.capacity * 2 : 1024;
            if (capacity > kMaxHandles) throw std::bad_alloc();
            auto** slots = static_cast<Object**>(GC_MALLOC_UNCOLLECTABLE(capacity * sizeof(Object*)));
            if (slots == nullptr) throw std::bad_alloc();
            std::memset(slots, 0, capacity * sizeof(Object*));
            if (t.slots) {
                std::memcpy(slots, t.slots, t.capacity * sizeof(Object*));
                GC_FREE(t.slots);
            }
            t.slots = slots;
            t.capacity = capacity;
            t.generations.resize(capacity, 0);
        }
        index = t.used++;
    }
    t.slots[index] = object;
    return ((index + 1) << 8) | t.generations[index];
}

static bool HandleSlot(HandleTable& t, uint32_t handle, uint32_t& index) {
    if (handle == 0) return false;
    index = (handle >> 8) - 1;
    return index < t.used && t.generations[index] == (handle & 0xFF);
}

Object* GCHandleTarget(uint32_t handle) {
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    return HandleSlot(t, handle, index) ? t.slots[index] : nullptr;
}

void GCHandleFree(uint32_t handle) {
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!HandleSlot(t, handle, index)) return;
    t.slots[index] = nullptr;
    if (t.generations[index] == 0xFF) {
        t.generations[index] = kRetiredSlot;
        return;
    }
    ++t.generations[index];
    t.freeSlots.push_back(index);
}

// ---- Threads -----------------------------------------------------------------------

struct ThreadHandle {
    std::thread::id id;
    bool registeredHere = false;
};

static thread_local ThreadHandle* t_currentThread = nullptr;

ThreadHandle* ThreadAttach() {
    if (t_currentThread) return t_currentThread;
    auto* handle = new ThreadHandle();
    handle->id = std::this_thread::get_id();
    if (!GC_thread_is_registered()) {
        GC_stack_base base;
        if (GC_get_stack_base(&base) == GC_SUCCESS && GC_register_my_thread(&base) == GC_SUCCESS)
            handle->registeredHere = true;
    }
    t_currentThread = handle;
    return handle;
}

void ThreadDetach(ThreadHandle* thread) {
    if (thread == nullptr || thread != t_currentThread) return;
    if (thread->registeredHere) GC_unregister_my_thread();
    t_currentThread = nullptr;
    delete thread;
}

ThreadHandle* CurrentThread() { return t_currentThread; }

} // namespace brevix
