/*
 * Measures and places the entries of automatic layout, and registers the option, entry and group
 * classes with the script runtime. An entry holds minimum and maximum sizes, stretch weights and a
 * rectangle; its style sets the stretch weights first and its options then adjust the limits. A
 * group is itself an entry: its Calc passes go down through its children and build its own limits
 * from theirs, and its Set passes then divide the size it was given among them. Each Set pass
 * relies on the child totals left by the Calc pass of the same axis. Horizontal placement has to
 * come before vertical, because SetVertical ends by copying the finished child rectangles. Width
 * and height share one piece of arithmetic, steered by a table of member pointers.
 */
#include "scriptapi/IMGUI/GUILayoutEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/IMGUI/Event.h"
#include "scriptapi/IMGUI/GUILayoutUtility.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace
{
// Spaces are recognised by the identity of their style object. The null test matters while
// s_SpaceStyle is still null: without it an entry with no style would compare equal and be taken
// for a space.
bool IsSpaceEntry(GUILayoutEntry* entry)
{
    return entry->m_Style != nullptr && entry->m_Style == GUILayoutUtility::s_SpaceStyle;
}

// Compares with the shared none style by identity, so a separate style that merely looks blank
// still counts as the group's own and brings its padding into the layout.
bool HasOwnStyle(GUILayoutEntry* entry)
{
    return entry->m_Style != GUIStyle::get_none();
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float LayoutRound(float value)
{
    return std::round(value);
}

// A NaN fails both comparisons and comes back unchanged, so a caller that may produce one has to
// test the result.
float ClampedTo(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

// Null parts are skipped, which lets the ToString methods pass nullptr for a mark they want to
// leave out.
brevix::String* Concat(std::initializer_list<brevix::String*> parts)
{
    std::u16string text;
    for (brevix::String* part : parts)
        if (part != nullptr)
            text.append(part->View());
    return brevix::NewString(text);
}

brevix::String* NumberText(float value)
{
    return FormatText(u"{0}", value);
}
} // namespace

// ---- GUILayoutOption ---------------------------------------------------------------------------

void GUILayoutOption::ctor(Type optionType, brevix::Object* optionValue)
{
    type = optionType;
    value = optionValue;
}

// The value is a boxed object and the cast accepts a boxed float only; a size option built with a
// boxed integer fails here instead of being converted.
float GUILayoutOption::FloatValue()
{
    return *static_cast<float*>(brevix::Unbox(brevix::CastClass(brevix::NotNull(value), brevix::ClassOf<float>())));
}

// The stretch weights and the group spacing are read through here, so their options must carry a
// boxed int32_t.
int32_t GUILayoutOption::IntValue()
{
    return *static_cast<int32_t*>(
        brevix::Unbox(brevix::CastClass(brevix::NotNull(value), brevix::ClassOf<int32_t>())));
}

BREVIX_DEFINE_CLASS(GUILayoutOption, brevix::Object, kEngineImage, kEngineNamespace, "GUILayoutOption",
                    kSealedClassFlags)
{
    using namespace brevix;
    d.AddField("type", &GUILayoutOption::type, kFieldAssembly);
    d.AddField("value", &GUILayoutOption::value, kFieldAssembly);
    d.AddCtor<&GUILayoutOption::ctor>(kMethodAssembly, {"type", "value"});
}

// ---- Dispatch ----------------------------------------------------------------------------------

RectOffset* LayoutMargin(GUILayoutEntry* entry)
{
    // These helpers choose the override of the entry's real class, so a pass over a list of
    // entries reaches nested groups as well as plain controls. The method is found by its name and
    // parameter count, which must agree with the AddMethod registrations below.
    return brevix::CallOverride<RectOffset*>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "get_margin", 0));
}
void LayoutCalcWidth(GUILayoutEntry* entry)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "CalcWidth", 0));
}
void LayoutCalcHeight(GUILayoutEntry* entry)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "CalcHeight", 0));
}
void LayoutSetHorizontal(GUILayoutEntry* entry, float x, float width)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "SetHorizontal", 2), x, width);
}
void LayoutSetVertical(GUILayoutEntry* entry, float y, float height)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "SetVertical", 2), y, height);
}
void LayoutApplyStyleSettings(GUILayoutEntry* entry, GUIStyle* style)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "ApplyStyleSettings", 1), style);
}
void LayoutApplyOptions(GUILayoutEntry* entry, brevix::Array<GUILayoutOption*>* options)
{
    brevix::CallOverride<void>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "ApplyOptions", 1), options);
}
brevix::String* LayoutToString(GUILayoutEntry* entry)
{
    return brevix::CallOverride<brevix::String*>(brevix::NotNull(entry), BREVIX_METHOD(GUILayoutEntry, "ToString", 0));
}

// ---- GUILayoutEntry ----------------------------------------------------------------------------

Rect GUILayoutEntry::kDummyRect;
// Shared by the whole ToString recursion: a group raises it while its children print, and each
// entry starts its line with that many blanks.
int32_t GUILayoutEntry::indent;

void GUILayoutEntry::cctor()
{
    kDummyRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    indent = 0;
}

// A null style is accepted here and replaced by the none style, since ApplyStyleSettings needs a
// real one.
void GUILayoutEntry::ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style)
{
    rect = Rect{0.0f, 0.0f, 0.0f, 0.0f};
    m_Style = GUIStyle::get_none();
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    if (_style == nullptr)
        _style = GUIStyle::get_none();
    set_style(_style);
}

void GUILayoutEntry::ctor(float _minWidth, float _maxWidth, float _minHeight, float _maxHeight, GUIStyle* _style,
                          brevix::Array<GUILayoutOption*>* options)
{
    rect = Rect{0.0f, 0.0f, 0.0f, 0.0f};
    m_Style = GUIStyle::get_none();
    minWidth = _minWidth;
    maxWidth = _maxWidth;
    minHeight = _minHeight;
    maxHeight = _maxHeight;
    // The style goes in before the options because it overwrites both stretch weights; in the
    // other order an option such as a fixed width would lose its effect on stretching. A null
    // style is not replaced in this overload.
    set_style(_style);
    LayoutApplyOptions(this, options);
}

// Goes through the virtual ApplyStyleSettings, so for a group this also refreshes the group's own
// margin. The constructors call it too, which means a derived class must have whatever its
// override touches ready before the base constructor runs.
void GUILayoutEntry::set_style(GUIStyle* value)
{
    m_Style = value;
    LayoutApplyStyleSettings(this, value);
}

RectOffset* GUILayoutEntry::get_margin() { return brevix::NotNull(m_Style)->get_margin(); }

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.m_XMin = x;
    rect.m_Width = width;
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.m_YMin = y;
    rect.m_Height = height;
}

void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style)
{
    brevix::NotNull(style);
    // A fixed size in the style beats its stretch flag: with a fixed width of 80 the weight is 0
    // even when the style asks to stretch.
    stretchWidth = style->get_fixedWidth() == 0.0f && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0.0f && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}

// Options are applied in array order, so a later one can undo an earlier one. From limits of 20 to
// 80, a maxWidth of 10 pulls the minimum down to give 10 to 10, and a following minWidth of 30
// lifts both to 30. Fixed and maximum sizes also clear the stretch weight, while a minimum leaves
// it alone; a stretch option placed after them sets it again.
void GUILayoutEntry::ApplyOptions(brevix::Array<GUILayoutOption*>* options)
{
    if (options == nullptr)
        return;
    for (uint32_t i = 0; i < options->Length(); ++i)
    {
        GUILayoutOption* option = brevix::NotNull((*options)[i]);
        switch (option->type)
        {
        case GUILayoutOption::Type::fixedWidth:
            minWidth = maxWidth = option->FloatValue();
            stretchWidth = 0;
            break;
        case GUILayoutOption::Type::fixedHeight:
            minHeight = maxHeight = option->FloatValue();
            stretchHeight = 0;
            break;
        case GUILayoutOption::Type::minWidth:
            minWidth = option->FloatValue();
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case GUILayoutOption::Type::maxWidth:
            maxWidth = option->FloatValue();
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case GUILayoutOption::Type::minHeight:
            minHeight = option->FloatValue();
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case GUILayoutOption::Type::maxHeight:
            maxHeight = option->FloatValue();
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case GUILayoutOption::Type::stretchWidth:
            stretchWidth = option->IntValue();
            break;
        case GUILayoutOption::Type::stretchHeight:
            stretchHeight = option->IntValue();
            break;
        // Spacing lands here because it has a meaning only for groups, which read it in their own
        // override.
        default:
            break;
        }
    }
    // Catches limits that were already crossed when the entry was built, such as 30 to 20, which
    // becomes 30 to 30. A maximum of 0 is left alone because groups use it to say that no limit
    // was given.
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

// Produces one line such as "GUILayoutEntry-button (x:4-104, y:0-20)   -   W: 100-100+, H: 20-20",
// where a plus marks a nonzero stretch weight. The type name comes from the runtime class, so a
// derived entry prints its own.
brevix::String* GUILayoutEntry::ToString()
{
    brevix::String* styleName = m_Style != nullptr ? m_Style->get_name() : brevix::Intern(u"NULL");
    brevix::String* typeName = brevix::NewStringUtf8(klass->name);
    return Concat({brevix::NewString(std::u16string((size_t)std::max(0, indent), u' ')),
                   FormatText(u"{1}-{0} (x:{2}-{3}, y:{4}-{5})", styleName, typeName, rect.m_XMin,
                              rect.m_XMin + rect.m_Width, rect.m_YMin, rect.m_YMin + rect.m_Height),
                   brevix::Intern(u"   -   W: "), NumberText(minWidth), brevix::Intern(u"-"), NumberText(maxWidth),
                   stretchWidth != 0 ? brevix::Intern(u"+") : nullptr, brevix::Intern(u", H: "),
                   NumberText(minHeight), brevix::Intern(u"-"), NumberText(maxHeight),
                   stretchHeight != 0 ? brevix::Intern(u"+") : nullptr});
}

BREVIX_DEFINE_CLASS(GUILayoutEntry, brevix::Object, kEngineImage, kEngineNamespace, "GUILayoutEntry",
                    brevix::kTypeNotPublic)
{
    using namespace brevix;
    using Self = GUILayoutEntry;
    // New slots are opened here for the methods that groups replace; ToString is registered
    // without that flag because it overrides the one inherited from the base object.
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddField("minWidth", &Self::minWidth, kFieldPublic);
    d.AddField("maxWidth", &Self::maxWidth, kFieldPublic);
    d.AddField("minHeight", &Self::minHeight, kFieldPublic);
    d.AddField("maxHeight", &Self::maxHeight, kFieldPublic);
    d.AddField("rect", &Self::rect, kFieldPublic);
    d.AddField("stretchWidth", &Self::stretchWidth, kFieldPublic);
    d.AddField("stretchHeight", &Self::stretchHeight, kFieldPublic);
    d.AddField("m_Style", &Self::m_Style, kFieldPrivate);
    d.AddStaticField("kDummyRect", &Self::kDummyRect, kFieldAssembly);
    d.AddStaticField("indent", &Self::indent, kFieldFamily);
    d.AddStaticCtor<&Self::cctor>();
    // The casts pick one of the two ctor overloads, whose address would otherwise be ambiguous.
    d.AddCtor<static_cast<void (Self::*)(float, float, float, float, GUIStyle*)>(&Self::ctor)>(
        kMethodPublic, {"_minWidth", "_maxWidth", "_minHeight", "_maxHeight", "_style"});
    d.AddCtor<static_cast<void (Self::*)(float, float, float, float, GUIStyle*, Array<GUILayoutOption*>*)>(
        &Self::ctor)>(kMethodPublic, {"_minWidth", "_maxWidth", "_minHeight", "_maxHeight", "_style", "options"});
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::get_margin>("get_margin", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::CalcWidth>("CalcWidth", kVirtual);
    d.AddMethod<&Self::CalcHeight>("CalcHeight", kVirtual);
    d.AddMethod<&Self::SetHorizontal>("SetHorizontal", kVirtual, {"x", "width"});
    d.AddMethod<&Self::SetVertical>("SetVertical", kVirtual, {"y", "height"});
    d.AddMethod<&Self::ApplyStyleSettings>("ApplyStyleSettings", kMethodFamily | kMethodVirtual | kMethodNewSlot,
                                           {"style"});
    d.AddMethod<&Self::ApplyOptions>("ApplyOptions", kVirtual, {"options"});
    d.AddMethod<&Self::get_style>("get_style", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_style>("set_style", kMethodPublic | kMethodSpecialName, {"value"});
}

// ---- GUILayoutGroup ----------------------------------------------------------------------------

void GUILayoutGroup::ctor()
{
    entries = brevix::List<GUILayoutEntry*>::Create();
    isVertical = true;
    resetCoords = false;
    spacing = 0.0f;
    sameSize = true;
    isWindow = false;
    windowID = -1;
    cursor = 0;
    stretchableCountX = stretchableCountY = 100;
    userSpecifiedWidth = userSpecifiedHeight = false;
    childMinWidth = childMaxWidth = childMinHeight = childMaxHeight = 100.0f;
    // The margin object has to exist before the base constructor is called: that constructor sets
    // the style, which dispatches to this class's ApplyStyleSettings, and that writes into
    // m_Margin.
    m_Margin = brevix::New<RectOffset>();
    m_Margin->ctor();
    // Both maximums start at 0, which CalcAxis reads as no limit given, so the group takes its
    // size from its children unless an option or the style says otherwise.
    GUILayoutEntry::ctor(0.0f, 0.0f, 0.0f, 0.0f, GUIStyle::get_none());
}

void GUILayoutGroup::ApplyOptions(brevix::Array<GUILayoutOption*>* options)
{
    if (options == nullptr)
        return;
    // The base pass runs first and checks each option for null, which is why the loop below can
    // use the elements directly.
    GUILayoutEntry::ApplyOptions(options);
    for (uint32_t i = 0; i < options->Length(); ++i)
    {
        GUILayoutOption* option = (*options)[i];
        switch (option->type)
        {
        case GUILayoutOption::Type::fixedWidth:
        case GUILayoutOption::Type::minWidth:
        case GUILayoutOption::Type::maxWidth:
            userSpecifiedHeight = true;
            break;
        case GUILayoutOption::Type::fixedHeight:
        case GUILayoutOption::Type::minHeight:
        case GUILayoutOption::Type::maxHeight:
            userSpecifiedWidth = true;
            break;
        case GUILayoutOption::Type::spacing:
            spacing = (float)option->IntValue();
            break;
        default:
            break;
        }
    }
}

void GUILayoutGroup::ApplyStyleSettings(GUIStyle* style)
{
    GUILayoutEntry::ApplyStyleSettings(style);
    // The four numbers are copied and the style's own RectOffset is not kept, because CalcAxis may
    // later write the children's margins into m_Margin; with a shared object that would change the
    // style for everything else using it.
    RectOffset* margin = style->get_margin();
    m_Margin->set_left(margin->get_left());
    m_Margin->set_right(margin->get_right());
    m_Margin->set_top(margin->get_top());
    m_Margin->set_bottom(margin->get_bottom());
}

// Builds the message from the cursor, the entry count and the name of the current event, then
// raises an argument error. Without a current event the name reported is that of Ignore.
void GUILayoutGroup::RaisePastLastEntry()
{
    Event* current = Event::get_current();
    EventType raw = current != nullptr ? current->get_rawType() : EventType::Ignore;
    const std::string eventName = brevix::ToUtf8(brevix::ObjectToString(brevix::Box(brevix::ClassOf<EventType>(), &raw)));
    brevix::RaiseArgument("Getting control " + std::to_string(cursor) + "'s position in a group with only " +
                          std::to_string(entries->get_Count()) + " controls when doing " + eventName + "\nAborting");
}

void GUILayoutGroup::Add(GUILayoutEntry* e) { entries->Add(e); }

// Takes a snapshot of the child rectangles together with the list and the list version it was
// taken from, so that it can be matched against the list later. Whole rectangles are copied, so
// both axes must already be placed.
void GUILayoutGroup::KeepPlacedRects()
{
    const int32_t count = entries->get_Count();
    // The array is replaced only when it is too short. It can therefore be longer than the present
    // list, with old rectangles at its end, and m_PlacedCount is what tells how many elements
    // count.
    if (m_PlacedRects == nullptr || m_PlacedRects->Count() < count)
        m_PlacedRects = brevix::NewArray<Rect>((size_t)count);
    int32_t kept = 0;
    // A null entry ends what the walk can take from here; the general way raises for it.
    for (GUILayoutEntry* e; kept < count && (e = entries->get_Item(kept)) != nullptr; ++kept)
        (*m_PlacedRects)[(size_t)kept] = e->rect;
    m_PlacedList = entries;
    m_PlacedVersion = entries->_version;
    m_PlacedCount = kept;
}

namespace
{
// The limits along one axis, for the two passes that share their arithmetic.
struct LayoutAxis
{
    // Lowest and highest size, where a highest size of 0 on a group means none was given, and the
    // weight with which an entry shares spare room.
    float GUILayoutEntry::*min;
    float GUILayoutEntry::*max;
    int32_t GUILayoutEntry::*stretch;
    float GUILayoutGroup::*childMin;
    float GUILayoutGroup::*childMax;
    int32_t GUILayoutGroup::*stretchableCount;
    bool GUILayoutGroup::*userSpecified;
    // Lead is the left or top side and trail the right or bottom one; total further down is the
    // sum of both.
    int32_t (RectOffset::*lead)();
    int32_t (RectOffset::*trail)();
    void (RectOffset::*setLead)(int32_t);
    void (RectOffset::*setTrail)(int32_t);
    bool (GUIStyle::*styleStretch)();
    float (GUIStyle::*styleFixed)();
    int32_t (RectOffset::*total)();
    // Whether this axis runs along the group (the group sums its entries) or across it.
    bool along;
    // Selects which virtual method is sent to the children, and whether their margins count when
    // measuring across the group.
    bool isWidth;
};

// The initialiser is positional, so its order must follow the fields of LayoutAxis; several
// neighbours have the same type and a swap would still compile. Width runs along a horizontal
// group, hence the negated flag.
LayoutAxis WidthAxis(bool vertical)
{
    return LayoutAxis{&GUILayoutEntry::minWidth,       &GUILayoutEntry::maxWidth,        &GUILayoutEntry::stretchWidth,
                      &GUILayoutGroup::childMinWidth,  &GUILayoutGroup::childMaxWidth,   &GUILayoutGroup::stretchableCountX,
                      &GUILayoutGroup::userSpecifiedWidth, &RectOffset::get_left,        &RectOffset::get_right,
                      &RectOffset::set_left,           &RectOffset::set_right,           &GUIStyle::get_stretchWidth,
                      &GUIStyle::get_fixedWidth,       &RectOffset::get_horizontal,      !vertical,
                      true};
}

LayoutAxis HeightAxis(bool vertical)
{
    return LayoutAxis{&GUILayoutEntry::minHeight,       &GUILayoutEntry::maxHeight,      &GUILayoutEntry::stretchHeight,
                      &GUILayoutGroup::childMinHeight,  &GUILayoutGroup::childMaxHeight, &GUILayoutGroup::stretchableCountY,
                      &GUILayoutGroup::userSpecifiedHeight, &RectOffset::get_top,        &RectOffset::get_bottom,
                      &RectOffset::set_top,             &RectOffset::set_bottom,         &GUIStyle::get_stretchHeight,
                      &GUIStyle::get_fixedHeight,       &RectOffset::get_vertical,       vertical,
                      false};
}

// Measures the children, then derives the group's own limits from them. Across the group the
// largest child decides; along it the children, their gaps and the spacing add up. The results
// overwrite the group's min and max, so a nonzero maximum written by one run looks like a given
// limit to a second run on the same group, which would then clear the stretch weight.
void CalcAxis(GUILayoutGroup* g, const LayoutAxis& a)
{
    GUIStyle* style = g->m_Style;
    RectOffset* padding = style->get_padding();
    const int32_t count = g->entries->get_Count();
    // An empty group is exactly as large as its padding, whatever limits its options gave, and the
    // child totals keep their earlier values.
    if (count == 0)
    {
        g->*a.max = g->*a.min = (float)(padding->*a.total)();
        return;
    }
    g->*a.childMin = g->*a.childMax = 0.0f;
    g->*a.stretchableCount = 0;
    int32_t lead = 0, trail = 0;
    if (!a.along)
    {
        // The first real entry seeds both margins. Starting the minimum from 0 would hide any
        // positive margin the children have in common.
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* e = g->entries->get_Item(i);
            if (a.isWidth)
                LayoutCalcWidth(e);
            else
                LayoutCalcHeight(e);
            // The margin is read only after the child has been measured, because a nested group
            // without its own style takes over its children's margins during that call.
            RectOffset* m = LayoutMargin(e);
            if (!IsSpaceEntry(e))
            {
                const int32_t l = (m->*a.lead)(), r = (m->*a.trail)();
                lead = first ? l : std::min(lead, l);
                trail = first ? r : std::min(trail, r);
                first = false;
                // A row measures heights without the entries' margins.
                const float across = a.isWidth ? (float)(m->*a.total)() : 0.0f;
                g->*a.childMin = std::max(g->*a.childMin, e->*a.min + across);
                g->*a.childMax = std::max(g->*a.childMax, e->*a.max + across);
            }
            // Spaces are left out of the size across the group but their weight still counts, so a
            // stretching space can make the whole group stretch.
            g->*a.stretchableCount += e->*a.stretch;
        }
        if (a.isWidth)
        {
            // Takes the shared margin out again, since it is added below as padding or handed to
            // the group's margin. For widths 50 with margins 4 and 4, and 60 with margins 2 and 6,
            // the largest sum is 68 and the shared margins are 2 and 4, which leaves 62.
            g->*a.childMin -= (float)(lead + trail);
            g->*a.childMax -= (float)(lead + trail);
        }
    }
    else
    {
        int32_t last = 0;
        bool first = true;
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* e = g->entries->get_Item(i);
            if (a.isWidth)
                LayoutCalcWidth(e);
            else
                LayoutCalcHeight(e);
            RectOffset* m = LayoutMargin(e);
            if (!IsSpaceEntry(e))
            {
                // Neighbouring margins overlap instead of adding up: a trailing 4 next to a
                // leading 6 gives a gap of 6. The first entry has no gap here because its leading
                // margin is handled with the group's edge.
                const float gap = first ? 0.0f : (float)std::max(last, (m->*a.lead)());
                g->*a.childMin += gap + (e->*a.min + g->spacing);
                g->*a.childMax += gap + (e->*a.max + g->spacing);
                last = (m->*a.trail)();
                first = false;
            }
            else
            {
                // A space adds only its own size and leaves last untouched, so the margins of the
                // entries on either side of it still overlap as if they were neighbours.
                g->*a.childMin += e->*a.min;
                g->*a.childMax += e->*a.max;
            }
            g->*a.stretchableCount += e->*a.stretch;
        }
        // Each real entry added the spacing after itself, and the last one has no follower. Two
        // entries of 20 with margins of 4 and spacing 5 come to 25 + 4 + 25 - 5 = 49.
        g->*a.childMin -= g->spacing;
        g->*a.childMax -= g->spacing;
        lead = (LayoutMargin(g->entries->get_Item(0))->*a.lead)();
        trail = last;
    }

    float padLead = 0.0f, padTrail = 0.0f;
    // With its own style or a size set by the user, the group keeps the children's outer margins
    // inside, overlapped with its padding. Otherwise it adds no padding and passes those margins
    // outward as its own, so that nesting a plain group does not widen the gaps.
    if (HasOwnStyle(g) || g->*a.userSpecified)
    {
        padLead = (float)std::max((padding->*a.lead)(), lead);
        padTrail = (float)std::max((padding->*a.trail)(), trail);
    }
    else
    {
        (g->m_Margin->*a.setLead)(lead);
        (g->m_Margin->*a.setTrail)(trail);
    }
    g->*a.min = std::max(g->*a.min, g->*a.childMin + padLead + padTrail);
    // No limit was given, so the group can grow as its content does: the children's weights, and
    // one more for a stretching style, are added to the weight it already has. A given maximum
    // turns stretching off instead.
    if (g->*a.max == 0.0f)
    {
        g->*a.stretch += g->*a.stretchableCount + ((style->*a.styleStretch)() ? 1 : 0);
        g->*a.max = g->*a.childMax + padLead + padTrail;
    }
    else
        g->*a.stretch = 0;
    g->*a.max = std::max(g->*a.max, g->*a.min);
    // Comes last so that a fixed size in the style overrides both the measured content and the
    // limits from options.
    const float fixed = (style->*a.styleFixed)();
    if (fixed != 0.0f)
    {
        g->*a.min = g->*a.max = fixed;
        g->*a.stretch = 0;
    }
}

// Hands each child its position and length within the group. Across the group each child is fitted
// on its own; along it the children share the size, first between their minimum and maximum, then
// by stretch weight.
void PlaceAxis(GUILayoutGroup* g, const LayoutAxis& a, float position, float size)
{
    const int32_t count = g->entries->get_Count();
    // Only the children are moved to a zero origin. The group's own rectangle was stored by the
    // caller beforehand and keeps its real position.
    if (g->resetCoords)
        position = 0.0f;
    GUIStyle* style = g->m_Style;
    RectOffset* padding = style->get_padding();
    auto place = [&](GUILayoutEntry* e, float at, float length) {
        if (a.isWidth)
            LayoutSetHorizontal(e, at, length);
        else
            LayoutSetVertical(e, at, length);
    };
    if (!a.along)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            GUILayoutEntry* e = g->entries->get_Item(i);
            RectOffset* m = LayoutMargin(e);
            float at, length;
            if (HasOwnStyle(g))
            {
                // Margin and padding overlap, so the larger one counts. In a size of 200 with
                // padding of 10 and margins of 4 on both sides, the child starts at 10 and is 180
                // long.
                const float l = (float)std::max((m->*a.lead)(), (padding->*a.lead)());
                const float r = (float)std::max((m->*a.trail)(), (padding->*a.trail)());
                at = position + l;
                length = (size - r) - l;
            }
            else
            {
                // The group's margin was taken from its children, so it is undone before the
                // child's own margin is applied. At position 100 and size 62 with group margins 2
                // and 4, a child with margins 4 and 4 starts at 102 and is 62 + 6 - 8 = 60 long.
                const float ml = (float)(g->m_Margin->*a.lead)();
                const float mh = (float)(g->m_Margin->*a.total)();
                at = (position - ml) + (float)(m->*a.lead)();
                length = (mh + size) - (float)(m->*a.total)();
            }
            // A stretching child fills the whole length even past its maximum; the others stay
            // within their limits.
            if (e->*a.stretch == 0)
                length = ClampedTo(length, e->*a.min, e->*a.max);
            place(e, at, length);
        }
        return;
    }
    if (HasOwnStyle(g))
    {
        float padLead = (float)(padding->*a.lead)(), padTrail = (float)(padding->*a.trail)();
        // Asking an empty list for its first or last entry would fail, so the outer margins are
        // considered only when there are children.
        if (count > 0)
        {
            padLead = std::max(padLead, (float)(LayoutMargin(g->entries->get_Item(0))->*a.lead)());
            padTrail = std::max(padTrail, (float)(LayoutMargin(g->entries->get_Item(count - 1))->*a.trail)());
        }
        position += padLead;
        size -= padTrail + padLead;
    }
    const float avail = size - g->spacing * (float)(count - 1);
    float t = 0.0f;
    if (g->*a.childMin != g->*a.childMax)
    {
        // How far all children move from minimum to maximum together. With totals of 40 and 80 and
        // 60 available this is 0.5, so a child of 10 to 30 gets 20. Below the minimum total it
        // stays at 0, and the children then run past the end of the group.
        t = ClampedTo((avail - g->*a.childMin) / (g->*a.childMax - g->*a.childMin), 0.0f, 1.0f);
        // Infinite sizes can make the division NaN, which passes through the clamp unchanged and
        // would spoil the position of every following child.
        if (std::isnan(t))
            t = 0.0f;
    }
    // Room beyond the maximum total is split per unit of weight: 200 available against 80 leaves
    // 120, so weights 1 and 2 receive 40 and 80. Testing the count first also avoids dividing by
    // zero.
    const float extra = avail > g->*a.childMax && g->*a.stretchableCount >= 1
                            ? (avail - g->*a.childMax) / (float)(g->*a.stretchableCount)
                            : 0.0f;
    int32_t last = 0;
    bool first = true;
    for (int32_t i = 0; i < count; ++i)
    {
        GUILayoutEntry* e = g->entries->get_Item(i);
        const float length = e->*a.min + (e->*a.max - e->*a.min) * t + extra * (float)(e->*a.stretch);
        if (!IsSpaceEntry(e))
        {
            RectOffset* m = LayoutMargin(e);
            position += (float)std::max(last, first ? 0 : (m->*a.lead)());
            last = (m->*a.trail)();
            first = false;
        }
        // Only the values handed out are rounded; the running position keeps its fraction so that
        // errors do not pile up. Three lengths of 33.4 without gaps start at 0, 33 and 67.
        place(e, LayoutRound(position), LayoutRound(length));
        position += length + g->spacing;
    }
}
} // namespace

void GUILayoutGroup::CalcWidth() { CalcAxis(this, WidthAxis(isVertical)); }
void GUILayoutGroup::CalcHeight() { CalcAxis(this, HeightAxis(isVertical)); }

void GUILayoutGroup::SetHorizontal(float x, float width)
{
    // The plain member call stores the group's own rectangle without dispatching, which would lead
    // back into this override.
    GUILayoutEntry::SetHorizontal(x, width);
    PlaceAxis(this, WidthAxis(isVertical), x, width);
}

void GUILayoutGroup::SetVertical(float y, float height)
{
    GUILayoutEntry::SetVertical(y, height);
    // With no children there is nothing to place, and the kept snapshot is left as it was.
    if (entries->get_Count() == 0)
        return;
    PlaceAxis(this, HeightAxis(isVertical), y, height);
    KeepPlacedRects();
}

brevix::String* GUILayoutGroup::ToString()
{
    // The indent is remembered before the children print, so the closing brace lines up with the
    // group's first line while each nesting level moves four blanks further in.
    const int32_t own = indent;
    brevix::String* text = Concat({GUILayoutEntry::ToString(), brevix::Intern(u" Margins: "),
                                   NumberText(childMinHeight), brevix::Intern(u" {\n")});
    indent += 4;
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        text = Concat({text, LayoutToString(entries->get_Item(i)), brevix::Intern(u"\n")});
    text = Concat({text, brevix::NewString(std::u16string((size_t)std::max(0, own), u' ')), brevix::Intern(u"}")});
    indent -= 4;
    return text;
}

BREVIX_DEFINE_CLASS(GUILayoutGroup, GUILayoutEntry, kEngineImage, kEngineNamespace, "GUILayoutGroup",
                    brevix::kTypeNotPublic)
{
    using namespace brevix;
    using Self = GUILayoutGroup;
    // Registered without the new-slot flag, so these take over the slots opened by GUILayoutEntry;
    // that is what makes the dispatch helpers reach the group's versions.
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddField("entries", &Self::entries, kFieldPublic);
    d.AddField("isVertical", &Self::isVertical, kFieldPublic);
    d.AddField("resetCoords", &Self::resetCoords, kFieldPublic);
    d.AddField("spacing", &Self::spacing, kFieldPublic);
    d.AddField("sameSize", &Self::sameSize, kFieldPublic);
    d.AddField("isWindow", &Self::isWindow, kFieldPublic);
    d.AddField("windowID", &Self::windowID, kFieldPublic);
    d.AddField("cursor", &Self::cursor, kFieldPrivate);
    d.AddField("stretchableCountX", &Self::stretchableCountX, kFieldFamily);
    d.AddField("stretchableCountY", &Self::stretchableCountY, kFieldFamily);
    d.AddField("userSpecifiedWidth", &Self::userSpecifiedWidth, kFieldFamily);
    d.AddField("userSpecifiedHeight", &Self::userSpecifiedHeight, kFieldFamily);
    d.AddField("childMinWidth", &Self::childMinWidth, kFieldFamily);
    d.AddField("childMaxWidth", &Self::childMaxWidth, kFieldFamily);
    d.AddField("childMinHeight", &Self::childMinHeight, kFieldFamily);
    d.AddField("childMaxHeight", &Self::childMaxHeight, kFieldFamily);
    d.AddField("m_Margin", &Self::m_Margin, kFieldPrivate);
    d.AddField("m_PlacedRects", &Self::m_PlacedRects, kFieldPrivate);
    d.AddField("m_PlacedList", &Self::m_PlacedList, kFieldPrivate);
    d.AddField("m_PlacedVersion", &Self::m_PlacedVersion, kFieldPrivate);
    d.AddField("m_PlacedCount", &Self::m_PlacedCount, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::ToString>("ToString", kOverride);
    d.AddMethod<&Self::get_margin>("get_margin", kOverride | kMethodSpecialName);
    d.AddMethod<&Self::CalcWidth>("CalcWidth", kOverride);
    d.AddMethod<&Self::CalcHeight>("CalcHeight", kOverride);
    d.AddMethod<&Self::SetHorizontal>("SetHorizontal", kOverride, {"x", "width"});
    d.AddMethod<&Self::SetVertical>("SetVertical", kOverride, {"y", "height"});
    d.AddMethod<&Self::ApplyStyleSettings>("ApplyStyleSettings", kMethodFamily | kMethodVirtual, {"style"});
    d.AddMethod<&Self::ApplyOptions>("ApplyOptions", kOverride, {"options"});
    d.AddMethod<&Self::ResetCursor>("ResetCursor", kMethodPublic);
    d.AddMethod<&Self::GetNext>("GetNext", kMethodPublic);
    d.AddMethod<&Self::Add>("Add", kMethodPublic, {"e"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::GUILayoutOption::Type, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "GUILayoutOption+Type")
{
    using T = OrmelEngine::GUILayoutOption::Type;
    BREVIX_ENUM_VALUE(T, fixedWidth);
    BREVIX_ENUM_VALUE(T, fixedHeight);
    BREVIX_ENUM_VALUE(T, minWidth);
    BREVIX_ENUM_VALUE(T, maxWidth);
    BREVIX_ENUM_VALUE(T, minHeight);
    BREVIX_ENUM_VALUE(T, maxHeight);
    BREVIX_ENUM_VALUE(T, stretchWidth);
    BREVIX_ENUM_VALUE(T, stretchHeight);
    BREVIX_ENUM_VALUE(T, alignStart);
    BREVIX_ENUM_VALUE(T, alignMiddle);
    BREVIX_ENUM_VALUE(T, alignEnd);
    BREVIX_ENUM_VALUE(T, alignJustify);
    BREVIX_ENUM_VALUE(T, equalSize);
    BREVIX_ENUM_VALUE(T, spacing);
}
