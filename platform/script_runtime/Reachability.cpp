// The reachability walk: which objects of a class script objects still reach, from given
// objects or from the statics. The collector has no such walk, so it is built over the
// runtime's own field metadata; the collector is paused while it runs.
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <unordered_set>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Enumerator.h"

namespace brevix {

// State of one walk, from ReachabilityBegin to ReachabilityEnd. `visited` outlives each root, so
// an object reached from two roots is reported once. These containers live outside the collected
// heap and don't keep their objects alive, which is why no collection may run meanwhile.
struct ReachabilityWalk {
    Class* filter = nullptr;
    size_t batchSize = 1;
    ReachabilityCallback callback = nullptr;
    void* userData = nullptr;
    std::unordered_set<const Object*> visited;
    std::unordered_set<const Class*> knownClasses;
    std::vector<Object*> batch;
    std::vector<Object*> pending;
};

namespace {

// Without a callback the batch is simply dropped. The array handed over is reused afterwards, so
// the callback must copy what it wants to keep.
void Flush(ReachabilityWalk* w) {
    if (!w->batch.empty() && w->callback) w->callback(w->batch.data(), w->batch.size(), w->userData);
    w->batch.clear();
}

// Marks before queueing, so cycles end. An object that fails the filter is still queued, since
// matching ones may lie behind it.
void Reach(ReachabilityWalk* w, Object* o) {
    if (o == nullptr || !w->visited.insert(o).second) return;
    if (w->filter == nullptr || IsInstanceOf(o, w->filter)) {
        w->batch.push_back(o);
        if (w->batch.size() >= w->batchSize) Flush(w);
    }
    w->pending.push_back(o);
}

// Reference fields of a value of class k stored at `data` (the value itself, no header).
void ScanValue(ReachabilityWalk* w, Class* k, const uint8_t* data);

// `adjust` is what to take off field offsets, which count the 16-byte header: 0 for a whole
// object, 16 for a bare value, whose field at offset 16 then sits at `base` itself.
void ScanFields(ReachabilityWalk* w, Class* k, const uint8_t* base, int32_t adjust) {
    for (Class* c = k; c; c = c->parent) {
        for (const Field* f : ClassFields(c)) {
            if (f->IsStatic() || f->type->byref) continue;
            Class* fk = f->type->klass;
            const uint8_t* p = base + f->offset - adjust;
            if (!fk->valueType) Reach(w, *reinterpret_cast<Object* const*>(p));
            else if (fk->hasReferences && !fk->enumType) ScanValue(w, fk, p);
        }
    }
}

void ScanValue(ReachabilityWalk* w, Class* k, const uint8_t* data) {
    ScanFields(w, k, data, static_cast<int32_t>(kObjectHeaderSize));
}

// A coroutine's locals are not described by metadata: its frame is scanned word by word
// for the starts of script objects.
void ScanCoroutineFrame(ReachabilityWalk* w, const void* frame) {
    if (frame == nullptr) return;
    size_t size = GC_size(const_cast<void*>(frame));
    const auto* words = static_cast<void* const*>(frame);
    for (size_t i = 0; i < size / sizeof(void*); ++i) {
        void* candidate = words[i];
        // Keeps only pointers to the start of a collected block; the class check below then
        // rejects blocks whose first word is no known class.
        if (candidate == nullptr || GC_base(candidate) != candidate) continue;
        auto* o = static_cast<Object*>(candidate);
        if (w->knownClasses.count(o->klass)) Reach(w, o);
    }
}

void ScanObject(ReachabilityWalk* w, Object* o) {
    Class* k = o->klass;
    if (k->rank > 0) {
        auto* a = static_cast<ArrayBase*>(o);
        Class* ek = k->elementClass;
        if (!ek->valueType) {
            auto* elements = reinterpret_cast<Object**>(a->Data());
            for (uint64_t i = 0; i < a->maxLength; ++i) Reach(w, elements[i]);
        } else if (ek->hasReferences && !ek->enumType && ek->type.kind == ElementKind::ValueType) {
            for (uint64_t i = 0; i < a->maxLength; ++i) ScanValue(w, ek, a->Data() + i * ek->elementSize);
        }
        return;
    }
    ScanFields(w, k, reinterpret_cast<const uint8_t*>(o), 0);
    if (k == CoroutineEnumerator::StaticClass()) ScanCoroutineFrame(w, static_cast<CoroutineEnumerator*>(o)->_frame);
}

// An explicit stack instead of recursion: a long linked list can't exhaust the C++ stack.
void Drain(ReachabilityWalk* w) {
    while (!w->pending.empty()) {
        Object* o = w->pending.back();
        w->pending.pop_back();
        ScanObject(w, o);
    }
}

} // namespace

ReachabilityWalk* ReachabilityBegin(Class* filter, size_t batchSize, ReachabilityCallback callback, void* userData) {
    DisableCollector();
    auto* w = new ReachabilityWalk();
    w->filter = filter;
    w->batchSize = batchSize ? batchSize : 1;
    w->callback = callback;
    w->userData = userData;
    // A snapshot: an object of a class created later isn't recognised in coroutine frames.
    for (Class* k : AllClasses()) w->knownClasses.insert(k);
    return w;
}

void ReachabilityFromObject(Object* root, ReachabilityWalk* walk) {
    Reach(walk, root);
    Drain(walk);
}

void ReachabilityFromStatics(ReachabilityWalk* walk) {
    ForEachStaticField([walk](Field* f, void* address) {
        Class* fk = f->type->klass;
        // A static's address holds the bare reference or value, with no header before it.
        if (!fk->valueType) Reach(walk, *static_cast<Object**>(address));
        else if (fk->hasReferences && !fk->enumType) ScanValue(walk, fk, static_cast<const uint8_t*>(address));
    });
    Drain(walk);
}

// Delivers the last partial batch: with a batch size of 64, 150 matches arrive as 64, 64 and,
// here, 22. Needed after every ReachabilityBegin, or the collector stays disabled.
void ReachabilityEnd(ReachabilityWalk* walk) {
    if (walk == nullptr) return;
    Flush(walk);
    delete walk;
    EnableCollector();
}

} // namespace brevix
