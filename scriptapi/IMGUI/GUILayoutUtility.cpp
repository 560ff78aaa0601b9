/*
 * Records a tree of layout nodes during a Layout event, computes their places and hands the
 * rectangles back in later events. Begin or BeginWindow selects the tree of one ID and puts its
 * references into the shared `current`; requests then add to or read from its topLevel group,
 * which opening and closing groups moves down and up a stack. Layout or LayoutFromEditorWindow
 * runs once the tree is recorded and settles widths before heights. Requests are matched to nodes
 * purely by position, so a later event has to make the same requests in the same order as the
 * Layout event did.
 */
#include "scriptapi/IMGUI/GUILayoutUtility.h"

#include <algorithm>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutSizers.h"
#include "scriptapi/IMGUI/GUIUtility.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// Windows live on the engine's side. LayoutSingleGroup reads a window's rectangle through the
// first call and writes the result back through the second.
InternalCallSlot<void(int32_t, Rect&)> s_LayoutWindowRect(
    "OrmelEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32,OrmelEngine.Rect&)");
InternalCallSlot<void(int32_t, Rect&)> s_LayoutMoveWindow(
    "OrmelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,OrmelEngine.Rect&)");

// Allocation and construction are separate steps for script objects, and a node is usable only
// after its ctor has run.
template <class T>
T* MadeNode()
{
    T* node = brevix::New<T>();
    node->ctor();
    return node;
}

// The current event's stored type. The layout only tells Layout and Used from the rest, which
// the GUI state's filter passes unchanged, so the record's own type answers without a call.
EventType LayoutEventType()
{
    return brevix::NotNull(Event::get_current())->ReadStoredType();
}

// `current` is the last field the class initialiser sets: once it is there the class is ready,
// and the requests of a walk skip the runtime's initialisation check.
LayoutCache* ReadyCache()
{
    if (GUILayoutUtility::current == nullptr)
        brevix::RunClassInit(GUILayoutUtility::StaticClass());
    return GUILayoutUtility::current;
}

// Reads `current` directly, so the caller must have gone through ReadyCache first. The style goes
// to the entry's constructor, which raises on null.
[[gnu::noinline]] void AppendEntry(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                   GUIStyle* style, brevix::Array<GUILayoutOption*>* options)
{
    auto* entry = brevix::New<GUILayoutEntry>();
    entry->ctor(minWidth, maxWidth, minHeight, maxHeight, style, options);
    brevix::NotNull(GUILayoutUtility::current->topLevel)->Add(entry);
}

// The lower limit is tested first: 50 between 100 and 300 gives 100, and 5 with low 10 and high 8
// gives 10.
float ClampedBetween(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// The cache's references into current.
void CopyInto(LayoutCache* into, LayoutCache* from)
{
    // Only references are copied, so both caches share the same groups and stack. Pointing
    // current's topLevel at a nested group later leaves the stored cache's root alone.
    into->topLevel = from->topLevel;
    into->layoutGroups = from->layoutGroups;
    into->windows = from->windows;
}

// A new tree for the cache and current: a root (given), the stack with only it, a windows group.
void StartTree(LayoutCache* cache, LayoutCache* in, GUILayoutGroup* root)
{
    // Both caches must get the new root: `current` for the requests of this event, the stored
    // cache so that later events find the tree again.
    cache->topLevel = in->topLevel = root;
    // SelectIDList has already made this the stored cache's stack too, so one clearing serves both
    // and drops any group still open from an earlier event.
    in->layoutGroups->Clear();
    in->layoutGroups->Push(root);
    // A new windows group also forgets the areas recorded by the previous Layout event.
    cache->windows = in->windows = MadeNode<GUILayoutGroup>();
}
} // namespace

// ---- LayoutCache -------------------------------------------------------------------------------

void LayoutCache::ctor()
{
    // A fresh cache is a complete empty tree with its root on the stack, so an ID first seen
    // outside a Layout event still has groups to ask; a request then fails in GetNext rather than
    // on a null.
    topLevel = MadeNode<GUILayoutGroup>();
    layoutGroups = MadeNode<OrmelEngineInternal::GenericStack>();
    layoutGroups->Push(topLevel);
    windows = MadeNode<GUILayoutGroup>();
}

BREVIX_DEFINE_CLASS(LayoutCache, brevix::Object, kEngineImage, kEngineNamespace, "GUILayoutUtility+LayoutCache",
                    brevix::kTypeNotPublic | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddField("topLevel", &LayoutCache::topLevel, kFieldAssembly);
    d.AddField("layoutGroups", &LayoutCache::layoutGroups, kFieldAssembly);
    d.AddField("windows", &LayoutCache::windows, kFieldAssembly);
    d.AddCtor<&LayoutCache::ctor>(kMethodAssembly);
}

// ---- LayoutedWindow ----------------------------------------------------------------------------

void LayoutedWindow::ctor(brevix::DelegateOf<void(int32_t)>* f, Rect _screenRect, GUIContent*,
                          brevix::Array<GUILayoutOption*>* _options, GUIStyle* _style)
{
    // Nothing is laid out yet: DoWindow reads these values when it runs.
    func = f;
    screenRect = _screenRect;
    options = _options;
    style = _style;
}

// Prepares the window's root group, then runs the window's function, whose requests fill or walk
// that group. The current topLevel is taken to be that root, so the window's tree must have been
// selected before.
void LayoutedWindow::DoWindow(int32_t windowID)
{
    GUILayoutGroup* g = brevix::NotNull(GUILayoutUtility::Current()->topLevel);
    if (LayoutEventType() == EventType::Layout)
    {
        g->resetCoords = true;
        g->rect = screenRect;
        if (options != nullptr)
            LayoutApplyOptions(g, options);
        // Makes LayoutSingleGroup size the group from the engine's window with this ID and move
        // the window to the result.
        g->isWindow = true;
        g->windowID = windowID;
        // After the options: the style's stretch and margins replace theirs.
        g->set_style(style);
    }
    else
        g->ResetCursor();
    brevix::NotNull(func)->Invoke(windowID);
}

BREVIX_DEFINE_CLASS(LayoutedWindow, brevix::Object, kEngineImage, kEngineNamespace, "GUILayout+LayoutedWindow",
                    brevix::kTypeNotPublic | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddField("func", &LayoutedWindow::func, kFieldPrivate);
    d.AddField("screenRect", &LayoutedWindow::screenRect, kFieldPrivate);
    d.AddField("options", &LayoutedWindow::options, kFieldPrivate);
    d.AddField("style", &LayoutedWindow::style, kFieldPrivate);
    d.AddCtor<&LayoutedWindow::ctor>(kMethodPublic, {"f", "_screenRect", "_content", "_options", "_style"});
    d.AddMethod<&LayoutedWindow::DoWindow>("DoWindow", kMethodPublic, {"windowID"});
}

// ---- GUILayoutUtility --------------------------------------------------------------------------

brevix::Dictionary<int32_t, LayoutCache*>* GUILayoutUtility::storedLayouts;
// Kept apart from storedLayouts so that a window and an instance with the same number do not share
// a tree.
brevix::Dictionary<int32_t, LayoutCache*>* GUILayoutUtility::storedWindows;
// The object stays the one the static constructor made; selecting another ID changes only the
// references inside it.
LayoutCache* GUILayoutUtility::current;
Rect GUILayoutUtility::kDummyRect;
GUIStyle* GUILayoutUtility::s_SpaceStyle;

// Sets up the two stores and the working cache before any request can use them.
void GUILayoutUtility::cctor()
{
    storedLayouts = brevix::Dictionary<int32_t, LayoutCache*>::Create();
    storedWindows = brevix::Dictionary<int32_t, LayoutCache*>::Create();
    // The answer to requests that have no place yet, in Layout and Used events.
    kDummyRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Last: ReadyCache takes a set `current` for a finished initialiser.
    current = MadeNode<LayoutCache>();
}

// Initialises the class if needed, so code outside this class can use the result without a check
// of its own.
LayoutCache* GUILayoutUtility::Current() { return ReadyCache(); }

// Finds or makes the cache of an ID and loads it into `current`. It returns the stored cache, not
// `current`, because StartTree has to update both.
LayoutCache* GUILayoutUtility::SelectIDList(int32_t instanceID, bool isWindow)
{
    brevix::RunClassInit(StaticClass());
    brevix::Dictionary<int32_t, LayoutCache*>* store = isWindow ? storedWindows : storedLayouts;
    LayoutCache* cache = nullptr;
    // A null stored under the ID counts as missing and is replaced.
    if (!store->TryGetValue(instanceID, cache) || cache == nullptr)
    {
        cache = MadeNode<LayoutCache>();
        store->set_Item(instanceID, cache);
    }
    CopyInto(current, cache);
    return cache;
}

// Starts the requests of one instance. A Layout event throws the old tree away and records a new
// one; other events use the tree the last Layout event left.
void GUILayoutUtility::Begin(int32_t instanceID)
{
    LayoutCache* cache = SelectIDList(instanceID, false);
    if (LayoutEventType() == EventType::Layout)
        StartTree(cache, current, MadeNode<GUILayoutGroup>());
    else
        CopyInto(current, cache);
}

// Begin for a window: the root also carries the style, the options and the window's ID, by which
// Layout recognises it.
void GUILayoutUtility::BeginWindow(int32_t windowID, GUIStyle* style, brevix::Array<GUILayoutOption*>* options)
{
    LayoutCache* cache = SelectIDList(windowID, true);
    if (LayoutEventType() != EventType::Layout)
    {
        CopyInto(current, cache);
        return;
    }
    GUILayoutGroup* root = MadeNode<GUILayoutGroup>();
    // Style first here, so the options can override it. DoWindow applies the two the other way
    // round.
    root->set_style(style);
    root->windowID = windowID;
    if (options != nullptr)
        LayoutApplyOptions(root, options);
    StartTree(cache, current, root);
}

// Computes places for the whole recorded tree: first the root, then the areas in the windows
// group, which take no part in the root's size.
void GUILayoutUtility::Layout()
{
    brevix::RunClassInit(StaticClass());
    GUILayoutGroup* root = brevix::NotNull(current->topLevel);
    // A root with windowID -1 belongs to no window and starts at the screen's corner. It gets the
    // screen's size but no more than its own maximum: 1920 wide with a maxWidth of 300 gives 300.
    if (root->windowID == -1)
    {
        LayoutCalcWidth(root);
        LayoutSetHorizontal(root, 0.0f, std::min((float)Screen::get_width(), root->maxWidth));
        // Heights come after SetHorizontal because wrapped text and scroll groups need their final
        // width first.
        LayoutCalcHeight(root);
        LayoutSetVertical(root, 0.0f, std::min((float)Screen::get_height(), root->maxHeight));
    }
    else
        LayoutSingleGroup(root);
    LayoutFreeGroup(current->windows);
}

// Like Layout for a root without a window, except that the root gets the full screen size even
// where its maximum is smaller.
void GUILayoutUtility::LayoutFromEditorWindow()
{
    brevix::RunClassInit(StaticClass());
    GUILayoutGroup* root = brevix::NotNull(current->topLevel);
    LayoutCalcWidth(root);
    LayoutSetHorizontal(root, 0.0f, (float)Screen::get_width());
    LayoutCalcHeight(root);
    LayoutSetVertical(root, 0.0f, (float)Screen::get_height());
    LayoutFreeGroup(current->windows);
}

// Lays out each area by itself, so areas may overlap and do not push one another. An entry that is
// not a group raises InvalidCastException.
void GUILayoutUtility::LayoutFreeGroup(GUILayoutGroup* toplevel)
{
    brevix::NotNull(toplevel);
    for (int32_t i = 0; i < toplevel->entries->get_Count(); ++i)
        LayoutSingleGroup(static_cast<GUILayoutGroup*>(
            brevix::CastClass(toplevel->entries->get_Item(i), GUILayoutGroup::StaticClass())));
    // The next event's first area request must find the first entry again.
    toplevel->ResetCursor();
}

// Lays out one free-standing group. An area starts from its own rectangle and limits; a window
// starts from the rectangle the engine holds.
void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* i)
{
    brevix::NotNull(i);
    if (!i->isWindow)
    {
        // CalcWidth overwrites the limits, so the ones set beforehand are saved to bound the
        // result. With 100 to 300 set, a measured maximum of 50 gives 100 and one of 500 gives
        // 300.
        const float keptMinWidth = i->minWidth, keptMaxWidth = i->maxWidth;
        LayoutCalcWidth(i);
        LayoutSetHorizontal(i, i->rect.m_XMin, ClampedBetween(i->maxWidth, keptMinWidth, keptMaxWidth));
        const float keptMinHeight = i->minHeight, keptMaxHeight = i->maxHeight;
        LayoutCalcHeight(i);
        LayoutSetVertical(i, i->rect.m_YMin, ClampedBetween(i->maxHeight, keptMinHeight, keptMaxHeight));
        return;
    }
    LayoutCalcWidth(i);
    // Here the roles are swapped: the window's present size is the wish and the measured limits
    // bound it. A window 120 wide whose content needs 200 to 400 becomes 200.
    const Rect r = Internal_GetWindowRect(i->windowID);
    LayoutSetHorizontal(i, r.m_XMin, ClampedBetween(r.m_Width, i->minWidth, i->maxWidth));
    LayoutCalcHeight(i);
    LayoutSetVertical(i, r.m_YMin, ClampedBetween(r.m_Height, i->minHeight, i->maxHeight));
    // Passes the settled rectangle back, as the window may have had to grow or shrink to fit its
    // content.
    Internal_MoveWindow(i->windowID, i->rect);
}

// Passes width and height as both minimum and maximum, a fixed size unless options change it. The
// function is noexcept, so HoldingFailure has to take any exception raised inside. The next call
// overwrites the answer.
const Rect* GUILayoutUtility::GetRectOutsideWalk(float width, float height, GUIStyle* style,
                                                brevix::Array<GUILayoutOption*>* options) noexcept
{
    // Main thread only, read by the caller right after the return.
    static Rect s_Answer;
    return HoldingFailure<const Rect>([&] {
        s_Answer = DoGetRect(width, width, height, height, style, options);
        return &s_Answer;
    });
}

Rect GUILayoutUtility::GetRect(GUIContent* content, GUIStyle* style, brevix::Array<GUILayoutOption*>* options)
{
    return DoGetRect(content, style, options);
}

// Answers a request for a control with content. In a Layout event it measures the content and
// records a node; in other events the measuring is skipped and the recorded place is returned.
Rect GUILayoutUtility::DoGetRect(GUIContent* content, GUIStyle* style, brevix::Array<GUILayoutOption*>* options)
{
    GUIUtility::CheckOnGUI();
    // A rectangle already placed answers the request at once. Only without one are the cache and
    // the event type consulted.
    if (const Rect* placed = NextRectInWalk())
        return *placed;
    LayoutCache* in = ReadyCache();
    switch (LayoutEventType())
    {
    case EventType::Layout:
        // Wrapped text has no height until its width is settled, so a sizer that measures later is
        // recorded. Other content is measured now, and a size of 80 by 20 becomes equal minimum
        // and maximum limits.
        if (brevix::NotNull(style)->get_isHeightDependantOnWidth())
        {
            auto* sizer = brevix::New<GUIWordWrapSizer>();
            sizer->ctor(style, content, options);
            brevix::NotNull(in->topLevel)->Add(sizer);
        }
        else
        {
            const Vector2 size = style->CalcSize(content);
            AppendEntry(size.x, size.x, size.y, size.y, style, options);
        }
        return kDummyRect;
    // A used event neither adds nor takes an entry, so the cursor stays where it is.
    case EventType::Used:
        return kDummyRect;
    default:
        // Steps the cursor on by one entry. More requests than the Layout event recorded raise an
        // ArgumentException.
        return brevix::NotNull(brevix::NotNull(in->topLevel)->GetNext())->rect;
    }
}

// The form for callers that state the limits themselves: no content is measured, and the limits
// may leave room between minimum and maximum.
Rect GUILayoutUtility::DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                 brevix::Array<GUILayoutOption*>* options)
{
    LayoutCache* in = ReadyCache();
    switch (LayoutEventType())
    {
    case EventType::Layout:
        AppendEntry(minWidth, maxWidth, minHeight, maxHeight, style, options);
        return kDummyRect;
    case EventType::Used:
        return kDummyRect;
    default:
        return brevix::NotNull(brevix::NotNull(in->topLevel)->GetNext())->rect;
    }
}

namespace
{
// Opens a group and makes it the target of the requests that follow. An area is recorded under
// `windows`, any other group under the group now open, which decides whether it is placed alone or
// among its siblings.
GUILayoutGroup* OpenLayoutGroup(GUIStyle* style, brevix::Array<GUILayoutOption*>* options,
                                brevix::SystemType* layoutType, bool area)
{
    LayoutCache* in = GUILayoutUtility::Current();
    GUILayoutGroup* parent = area ? in->windows : in->topLevel;
    GUILayoutGroup* group = nullptr;
    const EventType type = LayoutEventType();
    // Used events make and add a new group too, so the caller gets a group to work with although
    // no recorded one is looked up.
    if (type == EventType::Layout || type == EventType::Used)
    {
        group = GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(layoutType);
        // Style before options, as in BeginWindow, so that options win.
        group->set_style(style);
        if (options != nullptr)
            LayoutApplyOptions(group, options);
        brevix::NotNull(parent)->Add(group);
    }
    else
    {
        GUILayoutEntry* next = brevix::NotNull(parent)->GetNext();
        // An entry of another kind at this position means the requests no longer match those of
        // the Layout event, and the walk cannot go on.
        if (next == nullptr || !brevix::IsInstanceOf(next, GUILayoutGroup::StaticClass()))
        {
            // As the GUI state's filter shows it.
            EventType shown = Event::get_current()->get_type();
            brevix::RaiseArgument("GUILayout: Mismatched LayoutGroup." +
                                  brevix::ToUtf8(brevix::ObjectToString(
                                      brevix::Box(brevix::ClassOf<EventType>(), &shown))));
        }
        group = static_cast<GUILayoutGroup*>(next);
        // The walk through the group's own entries starts at the first one again in each event.
        group->ResetCursor();
    }
    // Stack and topLevel change together, since EndLayoutGroup finds the enclosing group on the
    // stack. The stored cache's topLevel is left alone and stays the root.
    in->layoutGroups->Push(group);
    in->topLevel = group;
    return group;
}
} // namespace

GUILayoutGroup* GUILayoutUtility::BeginLayoutGroup(GUIStyle* style, brevix::Array<GUILayoutOption*>* options,
                                                   brevix::SystemType* layoutType)
{
    return OpenLayoutGroup(style, options, layoutType, false);
}

// An area takes no options and goes under `windows`, so LayoutFreeGroup places it by its own
// rectangle.
GUILayoutGroup* GUILayoutUtility::BeginLayoutArea(GUIStyle* style, brevix::SystemType* layoutType)
{
    return OpenLayoutGroup(style, nullptr, layoutType, true);
}

// Closes the innermost group and returns to the one around it: with root, A and B on the stack, A
// becomes topLevel. After an area this is the group that was open before it, not `windows`. Each
// opened group needs one call; a call too many would take the root off.
void GUILayoutUtility::EndLayoutGroup()
{
    LayoutCache* in = Current();
    in->layoutGroups->Pop();
    in->topLevel = static_cast<GUILayoutGroup*>(
        brevix::CastClass(in->layoutGroups->Peek(), GUILayoutGroup::StaticClass()));
}

// Makes a group of a class chosen at run time, which may be derived from GUILayoutGroup.
GUILayoutGroup* GUILayoutUtility::CreateGUILayoutGroupInstanceOfType(brevix::SystemType* layoutType)
{
    brevix::Class* klass = brevix::NotNull(layoutType)->GetClass();
    // Checked before anything is created, because the final cast does not test the type itself.
    if (!brevix::TypeOfClass(GUILayoutGroup::StaticClass())->IsAssignableFrom(layoutType))
        brevix::RaiseArgument("LayoutType needs to be of type GUILayoutGroup");
    brevix::Object* group = brevix::NewObject(klass);
    // The constructor's exception comes back as a return value, so it has to be thrown on here to
    // reach the caller.
    if (brevix::Object* thrown = brevix::RunDefaultConstructor(group))
        brevix::Throw(static_cast<brevix::Exception*>(thrown));
    return static_cast<GUILayoutGroup*>(group);
}

// Made on first use and then shared. Groups know a space entry by this style, so the same object
// has to be returned each time.
GUIStyle* GUILayoutUtility::get_spaceStyle()
{
    if (s_SpaceStyle == nullptr)
    {
        s_SpaceStyle = brevix::New<GUIStyle>();
        s_SpaceStyle->ctor();
    }
    // Set again on each call, so a stretch that an earlier user turned on does not carry over.
    s_SpaceStyle->set_stretchWidth(false);
    return s_SpaceStyle;
}

Rect GUILayoutUtility::Internal_GetWindowRect(int32_t windowID)
{
    // The engine fills the rectangle through the reference; it starts as all zeros.
    Rect r{};
    s_LayoutWindowRect.Get()(windowID, r);
    return r;
}

void GUILayoutUtility::Internal_MoveWindow(int32_t windowID, Rect r) { s_LayoutMoveWindow.Get()(windowID, r); }

BREVIX_DEFINE_CLASS(GUILayoutUtility, brevix::Object, kEngineImage, kEngineNamespace, "GUILayoutUtility",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GUILayoutUtility;
    d.AddStaticField("storedLayouts", &Self::storedLayouts, kFieldPrivate);
    d.AddStaticField("storedWindows", &Self::storedWindows, kFieldPrivate);
    d.AddStaticField("current", &Self::current, kFieldAssembly);
    d.AddStaticField("kDummyRect", &Self::kDummyRect, kFieldPrivate);
    d.AddStaticField("s_SpaceStyle", &Self::s_SpaceStyle, kFieldPrivate);
    // Registers cctor as the static constructor, the step RunClassInit relies on to fill the
    // static fields.
    d.AddStaticCtor<&Self::cctor>();
    d.AddMethod<&Self::SelectIDList>("SelectIDList", kMethodAssembly, {"instanceID", "isWindow"});
    d.AddMethod<&Self::Begin>("Begin", kMethodAssembly, {"instanceID"});
    d.AddMethod<&Self::BeginWindow>("BeginWindow", kMethodAssembly, {"windowID", "style", "options"});
    d.AddMethod<&Self::Layout>("Layout", kMethodAssembly);
    d.AddMethod<&Self::LayoutFromEditorWindow>("LayoutFromEditorWindow", kMethodAssembly);
    d.AddMethod<&Self::LayoutFreeGroup>("LayoutFreeGroup", kMethodAssembly, {"toplevel"});
    d.AddMethod<&Self::LayoutSingleGroup>("LayoutSingleGroup", kMethodPrivate, {"i"});
    // The casts choose one overload each, since GetRect and DoGetRect both exist in two forms
    // under one script name.
    d.AddMethod<static_cast<Rect (*)(GUIContent*, GUIStyle*, Array<GUILayoutOption*>*)>(&Self::GetRect)>(
        "GetRect", kMethodPublic, {"content", "style", "options"});
    d.AddMethod<static_cast<Rect (*)(float, float, GUIStyle*, Array<GUILayoutOption*>*)>(&Self::GetRect)>(
        "GetRect", kMethodPublic, {"width", "height", "style", "options"});
    d.AddMethod<static_cast<Rect (*)(GUIContent*, GUIStyle*, Array<GUILayoutOption*>*)>(&Self::DoGetRect)>(
        "DoGetRect", kMethodPrivate, {"content", "style", "options"});
    d.AddMethod<static_cast<Rect (*)(float, float, float, float, GUIStyle*, Array<GUILayoutOption*>*)>(
        &Self::DoGetRect)>("DoGetRect", kMethodPrivate,
                           {"minWidth", "maxWidth", "minHeight", "maxHeight", "style", "options"});
    d.AddMethod<&Self::BeginLayoutGroup>("BeginLayoutGroup", kMethodAssembly, {"style", "options", "LayoutType"});
    d.AddMethod<&Self::EndLayoutGroup>("EndLayoutGroup", kMethodAssembly);
    d.AddMethod<&Self::BeginLayoutArea>("BeginLayoutArea", kMethodAssembly, {"style", "LayoutType"});
    d.AddMethod<&Self::EndGroup>("EndGroup", kMethodPublic, {"groupName"});
    d.AddMethod<&Self::CreateGUILayoutGroupInstanceOfType>("CreateGUILayoutGroupInstanceOfType", kMethodPrivate,
                                                           {"LayoutType"});
    d.AddMethod<&Self::get_spaceStyle>("get_spaceStyle", kMethodAssembly | kMethodSpecialName);
    d.AddMethod<&Self::Internal_GetWindowRect>("Internal_GetWindowRect", kMethodPrivate, {"windowID"});
    d.AddMethod<&Self::Internal_MoveWindow>("Internal_MoveWindow", kMethodPrivate, {"windowID", "r"});
}
} // namespace OrmelEngine
