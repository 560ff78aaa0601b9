#include "scriptapi/ui/CanvasUpdateRegistry.h"

#include <algorithm>


#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/ui/Graphic.h"
#include "scriptapi/ui/eventsystems/UIBehaviour.h"

namespace OrmelEngine::UI
{
namespace
{
const char kAddWhileRebuilding[] =
    "Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.";
const char kRemoveWhileRebuilding[] =
    "Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.";

void LogWithElement(const char* format, ICanvasElement* element)
{
    Debug::LogError(brevix::Strings::Format(brevix::NewStringUtf8(format), static_cast<brevix::Object*>(element)));
}

} // namespace

namespace canvasregistryfile
{
// The element interface's methods as one class implements them. A pass meets long runs of
// elements of one class (every image, every text), so it resolves them when the class changes
// instead of dispatching through the interface for every element and stage.
struct ElementCalls
{
    brevix::Class* klass = nullptr;
    const brevix::Method* rebuild = nullptr;
    const brevix::Method* isDestroyed = nullptr;
    // Whether the class is an engine object, which is valid only while it exists.
    bool engineObject = false;
    // Graphic's own Rebuild does nothing but at PreRender.
    bool onlyPreRender = false;
    // IsDestroyed is UIBehaviour's: the engine object's liveness, nothing else.
    bool destroyedIsDead = false;
    // A graphic class whose PreRender rebuilds may be written in place in runs.
    bool inPlaceRuns = false;

    void Resolve(ICanvasElement* element)
    {
        brevix::Class* k = element->klass;
        if (k == klass)
            return;
        klass = k;
        rebuild = brevix::ClassVirtualMethod(k, BREVIX_METHOD(ICanvasElement, "Rebuild", 1));
        isDestroyed = brevix::ClassVirtualMethod(k, BREVIX_METHOD(ICanvasElement, "IsDestroyed", 0));
        engineObject = brevix::ClassIsSubclassOf(k, OrmelEngine::Object::StaticClass());
        onlyPreRender = rebuild == BREVIX_METHOD(Graphic, "Rebuild", 1);
        destroyedIsDead = isDestroyed == BREVIX_METHOD(EventSystems::UIBehaviour, "IsDestroyed", 0);
        inPlaceRuns = onlyPreRender && Graphic::ClassRebuildsInPlace(k);
    }
    // Object.op_Implicit, without the internal call for a twin that caches its native address
    // (the engine clears the address when the object goes, so a cached one is always alive).
    static bool Alive(ICanvasElement* element)
    {
        auto* object = static_cast<OrmelEngine::Object*>(static_cast<brevix::Object*>(element));
        return object->m_OrmelRuntimeReferenceData.cachedPtr != nullptr || OrmelEngine::Object::op_Implicit(object);
    }
    // What CallVirtual does, with the method already found.
    template <class R, class... A>
    static R Call(ICanvasElement* element, const brevix::Method* m, const brevix::Method* base, A... args)
    {
        if (m->thunk == nullptr)
            brevix::detail::RaiseMissingOverride(element, base);
        void* target = element;
        if (m->klass->valueType)
            target = brevix::Unbox(element);
        return reinterpret_cast<R (*)(void*, A...)>(m->thunk)(target, args...);
    }
    bool Purged(ICanvasElement* element)
    {
        if (element == nullptr)
            return true;
        Resolve(element);
        if (destroyedIsDead)
            return !Alive(element);
        return Call<bool>(element, isDestroyed, BREVIX_METHOD(ICanvasElement, "IsDestroyed", 0));
    }
    // ObjectValidForUpdate for a resolved element.
    bool Valid(ICanvasElement* element) const
    {
        return !engineObject || Alive(element);
    }
    void Rebuild(ICanvasElement* element, CanvasUpdate stage)
    {
        Call<void>(element, rebuild, BREVIX_METHOD(ICanvasElement, "Rebuild", 1), stage);
    }
};

// How many elements ahead the purge asks for an element's first lines.
constexpr int32_t kPurgeAhead = 8;

// The set's RemoveAll with the purge's test, each element's first lines asked for a few elements
// ahead: the purge is the first in a pass to reach the queued objects, which the marking may have
// left far from the nearest cache, and the rebuilds come back to them soon after. A script
// IsDestroyed may change the queue, so its count and storage are read again after every such call
// (and every removal); a stretch of live elements of a class whose IsDestroyed is the engine
// object's liveness calls nothing, and is passed over with the storage read once.
void PurgeQueue(CanvasUpdateRegistry::ElementSet* queue)
{
    ElementCalls calls;
    brevix::List<ICanvasElement*>* list = queue->m_List;
    int32_t i = 0;
    for (;;)
    {
        const int32_t count = list->_size;
        if (i >= count)
            return;
        ICanvasElement* const* items = list->_items->data();
        const auto passes = [&](ICanvasElement* element) {
            return element != nullptr && element->klass == calls.klass && calls.destroyedIsDead &&
                   ElementCalls::Alive(element);
        };
        // While an element lies kPurgeAhead further on, its first line and the next (where a
        // graphic keeps what a run reads first) are asked for; the last few go without.
        for (; i + kPurgeAhead < count; ++i)
        {
            const char* ahead = reinterpret_cast<const char*>(items[i + kPurgeAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            if (!passes(items[i]))
                break;
        }
        if (i + kPurgeAhead >= count)
            for (; i < count; ++i)
                if (!passes(items[i]))
                    break;
        if (i >= count)
            return;
        // Anything else takes the whole test: a new class is resolved, a script's IsDestroyed may
        // change the queue.
        ICanvasElement* element = items[i];
        if (calls.Purged(element))
            queue->Remove(element);
        else
            ++i;
    }
}
} // namespace canvasregistryfile

// ---- The element's interface ---------------------------------------------------------------------

void ICanvasElement::CallRebuild(ICanvasElement* element, CanvasUpdate executing)
{
    brevix::CallVirtual<void>(brevix::NotNull(element), BREVIX_METHOD(ICanvasElement, "Rebuild", 1), executing);
}

Transform* ICanvasElement::CallTransform(ICanvasElement* element)
{
    return brevix::CallVirtual<Transform*>(brevix::NotNull(element), BREVIX_METHOD(ICanvasElement, "get_transform", 0));
}

bool ICanvasElement::CallIsDestroyed(ICanvasElement* element)
{
    return brevix::CallVirtual<bool>(brevix::NotNull(element), BREVIX_METHOD(ICanvasElement, "IsDestroyed", 0));
}

BREVIX_DEFINE_INTERFACE(ICanvasElement, kEngineImage, kUINamespace, "ICanvasElement")
{
    using namespace brevix;
    d.AddAbstractMethod<void(CanvasUpdate)>("Rebuild", {"executing"});
    d.AddAbstractMethod<Transform*()>("get_transform", {}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<bool()>("IsDestroyed");
}

// ---- The registry --------------------------------------------------------------------------------

CanvasUpdateRegistry* CanvasUpdateRegistry::s_Instance;

void CanvasUpdateRegistry::ctor()
{
    m_LayoutRebuildQueue = ElementSet::Create();
    m_GraphicRebuildQueue = ElementSet::Create();
    const brevix::Method* perform = brevix::ClassFindMethod(StaticClass(), "PerformUpdate", 0);
    Canvas::add_willRenderCanvases(brevix::NewDelegate<Canvas::WillRenderCanvases>(this, perform));
}

CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* registry = brevix::New<CanvasUpdateRegistry>();
        registry->ctor();
        s_Instance = registry;
    }
    return s_Instance;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element)
{
    get_instance()->InternalUnRegisterCanvasElementForLayoutRebuild(element);
    get_instance()->InternalUnRegisterCanvasElementForGraphicRebuild(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout()
{
    return get_instance()->m_PerformingLayoutUpdate;
}

bool CanvasUpdateRegistry::IsRebuildingGraphics()
{
    return get_instance()->m_PerformingGraphicUpdate;
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate)
    {
        LogWithElement(kAddWhileRebuilding, element);
        return;
    }
    m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(ICanvasElement* element)
{
    if (m_PerformingLayoutUpdate)
    {
        LogWithElement(kRemoveWhileRebuilding, element);
        return;
    }
    m_LayoutRebuildQueue->Remove(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(ICanvasElement* element)
{
    if (m_PerformingGraphicUpdate)
    {
        LogWithElement(kRemoveWhileRebuilding, element);
        return;
    }
    m_GraphicRebuildQueue->Remove(element);
}

namespace canvasregistryfile
{
// From the element at j on: the graphics of the resolved class that rebuild in place, rebuilt
// while they follow one another, the writer testing each as it reaches it. How many were rebuilt;
// the element after them is left to its own Rebuild (0: the element at j itself). Nothing in the
// writing runs a script or changes the queue (and objects never move), so the queue's storage and
// count read once hold for the run, and so does the component-query generation.
int32_t RebuildInPlaceFrom(CanvasUpdateRegistry::ElementSet* queue, int32_t j, const ElementCalls& calls)
{
    brevix::List<ICanvasElement*>* list = queue->m_List;
    return Graphic::RebuildRunInPlace(list->_items->data() + j, list->_size - j, calls.klass,
                                      Graphic::ComponentQueryGeneration());
}

// Each stage over the queue, its count read again before every element; a throw is logged
// against the element's transform and the pass goes on. Elements whose Rebuild is Graphic's
// are passed over at the stages where it does nothing.
void RunStages(CanvasUpdateRegistry::ElementSet* queue, CanvasUpdate first, CanvasUpdate last)
{
    ElementCalls calls;
    for (int32_t stage = (int32_t)first; stage <= (int32_t)last; ++stage)
    {
        // The element a run stopped before takes its own Rebuild.
        int32_t ownRebuildAt = -1;
        // Whether every element met so far does nothing after PreRender. Nothing can join or leave
        // a queue during its pass and an element's class stays, so when the PreRender stage met
        // only such elements the later stages would only pass over them.
        bool onlyPreRenderLeft = stage == (int32_t)CanvasUpdate::PreRender;
        for (int32_t j = 0; j < queue->get_Count(); ++j)
        {
            ICanvasElement* element = queue->get_Item(j);
            if (element == nullptr)
                continue;
            calls.Resolve(element);
            onlyPreRenderLeft = onlyPreRenderLeft && calls.onlyPreRender;
            if (calls.inPlaceRuns && stage == (int32_t)CanvasUpdate::PreRender && j != ownRebuildAt)
            {
                const int32_t rebuilt = RebuildInPlaceFrom(queue, j, calls);
                if (rebuilt > 0)
                {
                    j += rebuilt - 1;
                    ownRebuildAt = j + 1;
                    continue;
                }
            }
            if ((calls.onlyPreRender && stage != (int32_t)CanvasUpdate::PreRender) || !calls.Valid(element))
                continue;
            try
            {
                calls.Rebuild(element, (CanvasUpdate)stage);
            }
            catch (const brevix::ScriptException& thrown)
            {
                Debug::LogException(thrown.object(), ICanvasElement::CallTransform(element));
            }
        }
        if (onlyPreRenderLeft)
            return;
    }
}
} // namespace canvasregistryfile

void CanvasUpdateRegistry::PerformUpdate()
{
    canvasregistryfile::PurgeQueue(m_LayoutRebuildQueue);
    canvasregistryfile::PurgeQueue(m_GraphicRebuildQueue);

    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort(&SortLayoutList);
    canvasregistryfile::RunStages(m_LayoutRebuildQueue, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout);
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;

    m_PerformingGraphicUpdate = true;
    canvasregistryfile::RunStages(m_GraphicRebuildQueue, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
}

bool CanvasUpdateRegistry::ObjectValidForUpdate(ICanvasElement* element)
{
    if (element == nullptr)
        return false;
    if (brevix::IsInstanceOf(element, OrmelEngine::Object::StaticClass()))
        return OrmelEngine::Object::op_Implicit(static_cast<OrmelEngine::Object*>(static_cast<brevix::Object*>(element)));
    return true;
}

int32_t CanvasUpdateRegistry::ParentCount(Transform* child)
{
    if (!OrmelEngine::Object::op_Implicit(child))
        return 0;
    int32_t count = 0;
    for (Transform* parent = child->get_parent(); parent != nullptr; parent = parent->get_parent())
        ++count;
    return count;
}

int32_t CanvasUpdateRegistry::SortLayoutList(ICanvasElement* x, ICanvasElement* y)
{
    return ParentCount(ICanvasElement::CallTransform(x)) - ParentCount(ICanvasElement::CallTransform(y));
}

BREVIX_DEFINE_CLASS(CanvasUpdateRegistry, brevix::Object, kEngineImage, kUINamespace, "CanvasUpdateRegistry",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasUpdateRegistry;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddStaticField("s_Instance", &Self::s_Instance, kFieldPrivate);
    d.AddField("m_PerformingLayoutUpdate", &Self::m_PerformingLayoutUpdate, kFieldPrivate);
    d.AddField("m_PerformingGraphicUpdate", &Self::m_PerformingGraphicUpdate, kFieldPrivate);
    d.AddField("m_LayoutRebuildQueue", &Self::m_LayoutRebuildQueue, kFieldPrivate | kFieldInitOnly);
    d.AddField("m_GraphicRebuildQueue", &Self::m_GraphicRebuildQueue, kFieldPrivate | kFieldInitOnly);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_instance>("get_instance", kStatic | kMethodSpecialName);
    d.AddMethod<&Self::RegisterCanvasElementForLayoutRebuild>("RegisterCanvasElementForLayoutRebuild", kStatic,
                                                              {"element"});
    d.AddMethod<&Self::RegisterCanvasElementForGraphicRebuild>("RegisterCanvasElementForGraphicRebuild", kStatic,
                                                               {"element"});
    d.AddMethod<&Self::UnRegisterCanvasElementForRebuild>("UnRegisterCanvasElementForRebuild", kStatic, {"element"});
    d.AddMethod<&Self::IsRebuildingLayout>("IsRebuildingLayout", kStatic);
    d.AddMethod<&Self::IsRebuildingGraphics>("IsRebuildingGraphics", kStatic);
    d.AddMethod<&Self::PerformUpdate>("PerformUpdate", kMethodPrivate);
    d.AddMethod<&Self::ObjectValidForUpdate>("ObjectValidForUpdate", kMethodPrivate | kMethodStatic, {"element"});
    d.AddMethod<&Self::ParentCount>("ParentCount", kMethodPrivate | kMethodStatic, {"child"});
    d.AddMethod<&Self::SortLayoutList>("SortLayoutList", kMethodPrivate | kMethodStatic, {"x", "y"});
}
} // namespace OrmelEngine::UI

BREVIX_DEFINE_ENUM(OrmelEngine::UI::CanvasUpdate, OrmelEngine::kEngineImage, OrmelEngine::UI::kUINamespace,
                   "CanvasUpdate")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, Prelayout);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, Layout);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, PostLayout);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, PreRender);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, LatePreRender);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CanvasUpdate, MaxUpdateValue);
}
