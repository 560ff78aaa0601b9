/*
 * Runs tweens of a game object as iTween components: each launch checks an options table, ends a
 * running tween of the same kind and adds a component (or restarts a kept one), which then
 * advances itself in Update. Launch copies the times, ease and loop into the component. Where the
 * tween starts and ends is worked out by Begin once the delay is over, except for the From calls,
 * which fix both at the launch. From there Update turns elapsed time into a share, Apply writes
 * the value, and Complete ends the run or lets it loop. A tween's kind is a string, and a kind
 * that the transform tests do not know is handled as a colour tween. LookUpdateToward adds no
 * component and turns the object by one step a call.
 */
#include "platform/tween/iTween.h"

#include <cmath>
#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Quaternion.h"

namespace Tween
{
using OrmelEngine::Color;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

namespace
{
// EaseOption casts an index into this list straight to EaseType, so the order must be the enum's:
// "linear" stands at index 21 and "punch" at 32. A name added or moved here alone would make
// scripts get another curve than the one they name.
const char* const kEaseNames[] = {
    "easeInQuad",     "easeOutQuad",     "easeInOutQuad",   "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",    "easeInOutQuart",  "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",     "easeOutSine",     "easeInOutSine",   "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",     "easeInOutCirc",   "linear",        "spring",         "easeInBounce",
    "easeOutBounce",  "easeInOutBounce", "easeInBack",      "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};
// 33 names, so the numbers accepted as an ease are 0 to 32.
constexpr int32_t kEaseCount = sizeof(kEaseNames) / sizeof(kEaseNames[0]);

// Tests the boxed type itself, with no conversion: a boxed int is not a float here, which is why
// Number tries several types in turn.
template <class T>
bool Holds(brevix::Object* value)
{
    return brevix::IsInstanceOf(value, brevix::ClassOf<T>());
}

// Reads the box's memory as a T without looking at its type, so Holds<T> must have answered true
// for the value first.
template <class T>
T Unboxed(brevix::Object* value)
{
    return *static_cast<T*>(brevix::Unbox(value));
}

// Does not return, so callers need no value or else-branch after it. A string given for the time
// reads: iTween: the option "time" must be a number.
[[noreturn]] void RaiseWrongOption(const char* key, const char* wanted)
{
    brevix::RaiseInvalidCast(std::string("iTween: the option \"") + key + "\" must be " + wanted);
}

// Compares without regard to case for the letters A to Z, which are folded by hand; other
// characters must match exactly. Nothing is allocated, since the script's string is read through a
// view.
bool SameKey(brevix::String* given, const char* key)
{
    std::u16string_view text = given->View();
    size_t i = 0;
    for (; i < text.size() && key[i] != '\0'; ++i)
    {
        char16_t a = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] - u'A' + u'a') : text[i];
        char16_t b = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char16_t>(key[i] - 'A' + 'a') : static_cast<char16_t>(key[i]);
        if (a != b)
            return false;
    }
    // Both must end together: "x" against "xy" leaves the loop with i at 1 and the key not yet at
    // its end, so they differ.
    return i == text.size() && key[i] == '\0';
}

// An option's name (ASCII, as the kit's are) as the interned string: tweens read their options
// every frame, and a new string a look-up was garbage every frame.
brevix::String* KeyString(const char* key)
{
    // Room on the stack for keys of up to 32 characters; a longer one still works, as a new string
    // that is not interned.
    char16_t units[32];
    size_t length = 0;
    for (; key[length] != '\0'; ++length)
    {
        if (length == sizeof(units) / sizeof(units[0]))
            return brevix::NewStringUtf8(key);
        units[length] = static_cast<char16_t>(static_cast<unsigned char>(key[length]));
    }
    return brevix::Intern(std::u16string_view(units, length));
}

// The option of that name, or null when the table has none. Scripts write the keys as they
// please ("Time", "time"): a key that is not there as written is looked for without regard to
// case.
brevix::Object* Option(brevix::Hashtable* args, const char* key)
{
    // The exact spelling wins when a table holds the key in two spellings. If only other spellings
    // are there, the first one the table's walk meets is taken.
    brevix::String* exact = KeyString(key);
    if (args->ContainsKey(exact))
        return args->get_Item(exact);
    for (brevix::DictionaryEntry entry : *args)
        if (Holds<brevix::String*>(entry._key) && SameKey(static_cast<brevix::String*>(entry._key), key))
            return entry._value;
    // A key stored with a null value gives the same answer, so callers treat it as an option that
    // was not given.
    return nullptr;
}

// Leaves `number` untouched when the option is missing, so the caller puts its default in
// beforehand. The targets below rely on this to keep the axes or colour parts that the script did
// not name. Ints and doubles are converted to float; other types raise.
bool Number(brevix::Hashtable* args, const char* key, float& number)
{
    brevix::Object* value = Option(args, key);
    if (value == nullptr)
        return false;
    if (Holds<float>(value))
        number = Unboxed<float>(value);
    else if (Holds<int32_t>(value))
        number = static_cast<float>(Unboxed<int32_t>(value));
    else if (Holds<double>(value))
        number = static_cast<float>(Unboxed<double>(value));
    else
        RaiseWrongOption(key, "a number");
    return true;
}

// Seconds; negative and not-a-number values count as none.
float Seconds(brevix::Hashtable* args, const char* key, float fallback)
{
    float seconds = fallback;
    Number(args, key, seconds);
    // Written as a greater-than test because not-a-number fails it and so becomes 0, like a
    // negative value.
    return seconds > 0.0f ? seconds : 0.0f;
}

// Takes a boxed EaseType, its number or its name. Unlike the option keys, the name must match in
// case: "easeOutQuad" gives 1, while "easeoutquad" leaves -1 and raises below.
EaseType EaseOption(brevix::Hashtable* args)
{
    brevix::Object* value = Option(args, "easetype");
    if (value == nullptr)
        return iTween::kDefaultEaseType;
    int32_t number = -1;
    if (Holds<EaseType>(value))
        number = static_cast<int32_t>(Unboxed<EaseType>(value));
    else if (Holds<int32_t>(value))
        number = Unboxed<int32_t>(value);
    else if (Holds<brevix::String*>(value))
    {
        std::string name = brevix::ToUtf8(static_cast<brevix::String*>(value));
        for (int32_t i = 0; i < kEaseCount; ++i)
            if (name == kEaseNames[i])
                number = i;
    }
    else
        RaiseWrongOption("easetype", "an ease type");
    // Catches both an unknown name, still at -1, and a number beyond the list, before the cast.
    if (number < 0 || number >= kEaseCount)
        RaiseWrongOption("easetype", "one of the ease types");
    return static_cast<EaseType>(number);
}

// Gives null both for a missing option and for a null value. The cast at the end is unchecked, so
// the type test has to come before it.
template <class T>
T* Reference(brevix::Hashtable* args, const char* key, const char* wanted)
{
    brevix::Object* value = Option(args, key);
    if (value != nullptr && !Holds<T*>(value))
        RaiseWrongOption(key, wanted);
    return static_cast<T*>(value);
}

// Wants a real boxed bool; the numbers 0 and 1 raise.
bool Flag(brevix::Hashtable* args, const char* key, bool fallback)
{
    brevix::Object* value = Option(args, key);
    if (value == nullptr)
        return fallback;
    if (!Holds<bool>(value))
        RaiseWrongOption(key, "true or false");
    return Unboxed<bool>(value);
}

// The scale a scale tween ends on, from where the object stands.
Vector3 ScaleTarget(brevix::Hashtable* args, Vector3 current)
{
    // "scale" given as a whole wins, and "x", "y", "z" are then ignored. A Transform is read at
    // this moment, so the tween does not follow it if it changes later.
    if (brevix::Object* value = Option(args, "scale"))
    {
        if (Holds<Vector3>(value))
            return Unboxed<Vector3>(value);
        if (Holds<OrmelEngine::Transform*>(value))
            return brevix::NotNull(static_cast<OrmelEngine::Transform*>(value))->get_localScale();
        RaiseWrongOption("scale", "a Vector3 or a Transform");
    }
    // Axes not named keep their current value: from (1, 1, 1) with "x" at 2 the tween ends on (2,
    // 1, 1).
    Number(args, "x", current.x);
    Number(args, "y", current.y);
    Number(args, "z", current.z);
    return current;
}

// Where a move ends, from where the object stands (its local position with "islocal").
Vector3 MoveTarget(brevix::Hashtable* args, Vector3 current, bool local)
{
    if (brevix::Object* value = Option(args, "position"))
    {
        if (Holds<Vector3>(value))
            return Unboxed<Vector3>(value);
        if (Holds<OrmelEngine::Transform*>(value))
        {
            OrmelEngine::Transform* place = brevix::NotNull(static_cast<OrmelEngine::Transform*>(value));
            // The other transform is read in the same space the tween writes in. Its local
            // position is relative to its own parent, so under a different parent the object ends
            // at the same local numbers, not at the same place.
            return local ? place->get_localPosition() : place->get_position();
        }
        RaiseWrongOption("position", "a Vector3 or a Transform");
    }
    Number(args, "x", current.x);
    Number(args, "y", current.y);
    Number(args, "z", current.z);
    return current;
}

// The Euler angles a rotation ends on: "rotation" (a Vector3, or a transform's angles), or the
// current ones with "x", "y", "z" replaced.
Vector3 RotateTarget(brevix::Hashtable* args, Vector3 current, bool local)
{
    // These are the angles as the options give them; Begin afterwards changes each axis to the
    // nearest equal angle.
    if (brevix::Object* value = Option(args, "rotation"))
    {
        if (Holds<Vector3>(value))
            return Unboxed<Vector3>(value);
        if (Holds<OrmelEngine::Transform*>(value))
        {
            OrmelEngine::Transform* place = brevix::NotNull(static_cast<OrmelEngine::Transform*>(value));
            return local ? place->get_localEulerAngles() : place->get_eulerAngles();
        }
        RaiseWrongOption("rotation", "a Vector3 or a Transform");
    }
    Number(args, "x", current.x);
    Number(args, "y", current.y);
    Number(args, "z", current.z);
    return current;
}

// The size of a punch or a shake: "amount", or "x", "y", "z" on their own axes.
Vector3 PunchAmount(brevix::Hashtable* args)
{
    if (brevix::Object* value = Option(args, "amount"))
    {
        if (!Holds<Vector3>(value))
            RaiseWrongOption("amount", "a Vector3");
        return Unboxed<Vector3>(value);
    }
    // Starts at zero, so an axis that is not named does not move, and without any of these options
    // the tween moves nothing.
    Vector3 amount{};
    Number(args, "x", amount.x);
    Number(args, "y", amount.y);
    Number(args, "z", amount.z);
    return amount;
}

// Takes a boxed LoopType, a number from 0 to 2 or one of the three names in their exact case. A
// missing option means a single run.
LoopType LoopOption(brevix::Hashtable* args)
{
    brevix::Object* value = Option(args, "looptype");
    if (value == nullptr)
        return LoopType::none;
    int32_t number = -1;
    if (Holds<LoopType>(value))
        number = static_cast<int32_t>(Unboxed<LoopType>(value));
    else if (Holds<int32_t>(value))
        number = Unboxed<int32_t>(value);
    else if (Holds<brevix::String*>(value))
    {
        std::string name = brevix::ToUtf8(static_cast<brevix::String*>(value));
        number = name == "none" ? 0 : name == "loop" ? 1 : name == "pingPong" ? 2 : -1;
    }
    else
        RaiseWrongOption("looptype", "a loop type");
    // An unknown name arrives here as -1 and raises along with numbers out of range.
    if (number < 0 || number > 2)
        RaiseWrongOption("looptype", "none, loop or pingPong");
    return static_cast<LoopType>(number);
}

// The colour a colour tween ends on, from a renderer's current one.
Color ColorTarget(brevix::Hashtable* args, Color current)
{
    // Unlike the scale and position options, "color" does not shut out the single parts: they are
    // laid over it afterwards. A red "color" with "a" at 0.5 ends on half-transparent red, and "a"
    // alone changes the alpha of the current colour.
    if (brevix::Object* value = Option(args, "color"))
    {
        if (!Holds<Color>(value))
            RaiseWrongOption("color", "a Color");
        current = Unboxed<Color>(value);
    }
    Number(args, "r", current.r);
    Number(args, "g", current.g);
    Number(args, "b", current.b);
    Number(args, "a", current.a);
    return current;
}

// The options read when the tween begins or ends, read once now so that a wrong one raises at
// the call.
void CheckOptions(brevix::Hashtable* args, const char16_t* type)
{
    // The results of these reads are thrown away; only the raising matters. The tween keeps the
    // table itself and reads it again later, so changes a script makes to the table before the
    // delay is over still count for the end value, and changes before the end still count for the
    // completion.
    Reference<brevix::String>(args, "oncomplete", "a method name");
    Reference<GameObject>(args, "oncompletetarget", "a GameObject");
    Flag(args, "islocal", false);
    LoopOption(args);
    std::u16string_view kind(type);
    if (kind == u"scale")
        ScaleTarget(args, Vector3{});
    else if (kind == u"move")
        MoveTarget(args, Vector3{}, false);
    else if (kind == u"rotate")
        RotateTarget(args, Vector3{}, false);
    else if (kind == u"punchscale" || kind == u"punchposition" || kind == u"punchrotation" || kind == u"shakeposition")
        PunchAmount(args);
    else
    {
        // Every kind not named above is checked as a colour tween, in step with ChannelOf and
        // Begin. A new transform kind must be added in all three places.
        ColorTarget(args, Color{});
        Flag(args, "includechildren", true);
    }
}

// A tween that is over does nothing more: it goes at the end of the frame, or a kept one stays
// switched off for its next launch.
void End(iTween* tween)
{
    // Set at once because a destroyed component stays until the end of the frame: Update, TakeOver
    // and Stop test this flag to leave it alone. Relaunch also reads it to know that a kept tween
    // may be started again.
    tween->isDone = true;
    if (tween->kept)
        tween->set_enabled(false);
    else
        OrmelEngine::Object::Destroy(tween);
}

// Every tween of the object, walked through the kept list (a walk inside a walk asks for an
// array of its own).
bool s_Walking = false;
// Calls `visit` with each iTween component on the object, ended ones included, so the visitor
// tests isDone itself. The shared list spares an array for each walk.
template <class Visit>
void EachTween(GameObject* target, Visit visit)
{
    if (s_Walking)
    {
        // A nested walk must not touch the shared list, since refilling or clearing it would pull
        // the entries from under the outer walk.
        for (iTween* tween : *target->GetComponents<iTween>())
            visit(tween);
        return;
    }
    if (iTween::found == nullptr)
        iTween::found = brevix::List<iTween*>::Create(4);
    // Clears the list and the flag on leaving the scope, also when `visit` raises. Without that,
    // the flag would stay set and later walks would take the array path for good.
    struct Walk
    {
        Walk() { s_Walking = true; }
        ~Walk()
        {
            // The list keeps no tween alive.
            iTween::found->Clear();
            s_Walking = false;
        }
    } walk;
    target->GetComponents<iTween>(iTween::found);
    for (int32_t i = 0; i < iTween::found->get_Count(); ++i)
        visit((*iTween::found->_items)[i]);
}

// A tween of a kind takes over from one of that kind already running on the object: when it
// is asked for, and again when it begins after its delay. Tweens still waiting on their delays
// stay, so delayed moves of one object run one after another.
void TakeOver(GameObject* target, brevix::String* kind, iTween* taker)
{
    // Kinds are compared by their whole name, so a "move" does not end a "punchposition", though
    // both write the position. The tween taken over stops where it is and its completion is not
    // called. Passing the taker keeps a beginning tween from ending itself.
    EachTween(target, [&](iTween* running) {
        if (running != taker && running->isRunning && !running->isDone && brevix::Strings::Equals(running->type, kind))
            End(running);
    });
}

// `reuse` is a kept tween of the target that has ended, started again in place of a new one.
iTween* Launch(GameObject* target, brevix::Hashtable* args, const char16_t* type, iTween* reuse = nullptr)
{
    // The options that can raise for a wrong type or name are read before TakeOver, so a call with
    // a wrong one leaves the running tweens as they are and adds no component.
    brevix::NotNull(target);
    brevix::NotNull(args);
    CheckOptions(args, type);
    float time = Seconds(args, "time", iTween::kDefaultTime);
    float delay = Seconds(args, "delay", iTween::kDefaultDelay);
    EaseType easeType = EaseOption(args);
    // Kinds are compared by their text: the interned string serves every tween of the kind.
    brevix::String* kind = brevix::Intern(std::u16string_view(type));
    // A running tween of the kind ends now even if the new one has a delay, so the object rests
    // until that delay is over.
    TakeOver(target, kind, nullptr);
    iTween* tween = reuse;
    if (tween != nullptr)
    {
        // As a new component starts.
        tween->runningTime = 0.0f;
        // Cleared so that Update calls Begin again and reads a new start; left true, the tween
        // would run from the values of its last launch.
        tween->isRunning = false;
        tween->isDone = false;
        tween->reverse = false;
        tween->fromCall = false;
        tween->vector3From = Vector3{};
        tween->vector3To = Vector3{};
        // Dropping the arrays also lets go of the materials of the last colour tween; Begin builds
        // new ones.
        tween->materials = nullptr;
        tween->colorsFrom = nullptr;
        tween->colorsTo = nullptr;
        tween->guiTexture = nullptr;
        tween->guiColorFrom = Color{};
        tween->guiColorTo = Color{};
        tween->set_enabled(true);
    }
    else
        tween = target->AddComponent<iTween>();
    // No component could be added; callers test for this null before they use the tween.
    if (tween == nullptr)
        return nullptr;
    tween->type = kind;
    // The table is kept, not copied. The options written by Relaunch and the later reads by Begin
    // and Complete all go to this one table.
    tween->tweenArguments = args;
    tween->time = time;
    tween->delay = delay;
    tween->easeType = easeType;
    tween->loopType = LoopOption(args);
    tween->isLocal = Flag(args, "islocal", false);
    // Update skips this frame, so the tween's time starts with the next frame's delta and the
    // current one, part of which passed before the launch, is not counted.
    tween->launchFrame = OrmelEngine::Time::get_frameCount();
    return tween;
}

// A scale or move whose end is where the object stands now: it jumps to the options' value
// and comes back.
void LaunchFrom(GameObject* target, brevix::Hashtable* args, const char16_t* type)
{
    // Launched first, so a running tween of the kind has already ended when the object's place is
    // read below.
    iTween* tween = Launch(target, args, type);
    if (tween == nullptr)
        return;
    OrmelEngine::Transform* transform = target->get_transform();
    bool move = std::u16string_view(type) == u"move";
    Vector3 stands = !move ? transform->get_localScale()
                           : (tween->isLocal ? transform->get_localPosition() : transform->get_position());
    // The options name the start here, not the end. For an object at x 0 with "x" at 5, `from`
    // gets x 5 and the tween runs from 5 back to 0; the axes not named start and end where they
    // stand.
    Vector3 from = move ? MoveTarget(args, stands, tween->isLocal) : ScaleTarget(args, stands);
    tween->vector3From = from;
    tween->vector3To = stands;
    // Tells Begin to leave both ends alone. After the jump below, Begin would otherwise read the
    // jumped-to value as the start and the options' value as the end, and nothing would move.
    tween->fromCall = true;
    // The jump happens in this call, not after the delay: a delayed tween waits at its start
    // value.
    if (!move)
        transform->set_localScale(from);
    else if (tween->isLocal)
        transform->set_localPosition(from);
    else
        transform->set_position(from);
}

bool IsScale(const iTween* tween)
{
    return tween->type->View() == u"scale";
}

bool IsMove(const iTween* tween)
{
    return tween->type->View() == u"move";
}

bool IsRotate(const iTween* tween)
{
    return tween->type->View() == u"rotate";
}

bool IsShake(const iTween* tween)
{
    return tween->type->View() == u"shakeposition";
}

// Update gives these kinds the punch curve whatever ease was asked for, and Begin treats their
// options as an amount to add, not a place to reach.
bool IsPunch(const iTween* tween)
{
    std::u16string_view kind = tween->type->View();
    return kind == u"punchscale" || kind == u"punchposition" || kind == u"punchrotation";
}

// What a transform tween works on: the local scale, the position or the Euler angles (local
// ones with "islocal"); colour tweens work on none.
enum class Channel
{
    None,
    Scale,
    Position,
    Angles
};

// Decides which property Apply writes for a kind. None sends the tween down the colour path, which
// is also where a kind missing from this list would end up.
Channel ChannelOf(const iTween* tween)
{
    std::u16string_view kind = tween->type->View();
    if (kind == u"scale" || kind == u"punchscale")
        return Channel::Scale;
    if (kind == u"move" || kind == u"punchposition" || kind == u"shakeposition")
        return Channel::Position;
    if (kind == u"rotate" || kind == u"punchrotation")
        return Channel::Angles;
    return Channel::None;
}

// Must read in the same space that Write below writes in; the scale is local either way. None
// gives zero.
Vector3 Read(OrmelEngine::Transform* transform, Channel channel, bool local)
{
    switch (channel)
    {
    case Channel::Scale: return transform->get_localScale();
    case Channel::Position: return local ? transform->get_localPosition() : transform->get_position();
    case Channel::Angles: return local ? transform->get_localEulerAngles() : transform->get_eulerAngles();
    case Channel::None: break;
    }
    return Vector3{};
}

// The counterpart of Read for the transform tweens; None writes nothing.
void Write(OrmelEngine::Transform* transform, Channel channel, bool local, Vector3 value)
{
    switch (channel)
    {
    case Channel::Scale: transform->set_localScale(value); break;
    case Channel::Position:
        if (local)
            transform->set_localPosition(value);
        else
            transform->set_position(value);
        break;
    case Channel::Angles:
        if (local)
            transform->set_localEulerAngles(value);
        else
            transform->set_eulerAngles(value);
        break;
    case Channel::None: break;
    }
}

// Reads where the tween starts and works out where it ends.
void Begin(iTween* tween)
{
    GameObject* target = tween->get_gameObject();
    OrmelEngine::Transform* transform = target->get_transform();
    // The From calls set both ends at the launch, and reading them again here would undo that.
    if (tween->fromCall)
        return;
    if (IsScale(tween))
    {
        // Read now, not at the launch, so a tween that waited out its delay starts from wherever
        // the object has got to.
        tween->vector3From = transform->get_localScale();
        tween->vector3To = ScaleTarget(tween->tweenArguments, tween->vector3From);
        return;
    }
    if (IsMove(tween))
    {
        tween->vector3From = tween->isLocal ? transform->get_localPosition() : transform->get_position();
        tween->vector3To = MoveTarget(tween->tweenArguments, tween->vector3From, tween->isLocal);
        return;
    }
    if (IsRotate(tween))
    {
        tween->vector3From = Read(transform, Channel::Angles, tween->isLocal);
        Vector3 to = RotateTarget(tween->tweenArguments, tween->vector3From, tween->isLocal);
        // The short way round on each axis.
        for (float* axis : {&to.x, &to.y, &to.z})
        {
            // Picks the start angle of the axis that the pointer stands for. From 350 to 10 the
            // difference is -340, which becomes 20 below, so the tween turns from 350 up to 370
            // instead of back through 340 degrees.
            float from = axis == &to.x ? tween->vector3From.x : axis == &to.y ? tween->vector3From.y : tween->vector3From.z;
            float turn = std::fmod(*axis - from, 360.0f);
            // The fmod leaves less than a full turn either way, so one correction brings it within
            // -180 to 180. Full turns in the options are lost by this: from 0 to 720 gives a turn
            // of 0.
            if (turn > 180.0f)
                turn -= 360.0f;
            else if (turn < -180.0f)
                turn += 360.0f;
            *axis = from + turn;
        }
        tween->vector3To = to;
        return;
    }
    if (IsPunch(tween) || IsShake(tween))
    {
        // A punch swings by its amount and comes back, a shake jitters within it and settles:
        // either ends where it started.
        tween->vector3From = Read(transform, ChannelOf(tween), tween->isLocal);
        // vector3To is the start plus the amount, so their difference gives back the amount; Apply
        // uses that difference as the swing of a punch and the reach of a shake.
        tween->vector3To = tween->vector3From + PunchAmount(tween->tweenArguments);
        return;
    }
    // The camera fade's overlay, and any GUI texture, fades with the renderers.
    tween->guiTexture = target->GetComponent<OrmelEngine::GUITexture>();
    // Optional: without a GUI texture the tween works on the renderers alone, and an object with
    // neither still runs its time and calls its completion.
    if (tween->guiTexture != nullptr)
    {
        tween->guiColorFrom = tween->guiTexture->get_color();
        tween->guiColorTo = ColorTarget(tween->tweenArguments, tween->guiColorFrom);
    }
    brevix::Array<OrmelEngine::Renderer*>* renderers = Flag(tween->tweenArguments, "includechildren", true)
                                                           ? target->GetComponentsInChildren<OrmelEngine::Renderer>()
                                                           : target->GetComponents<OrmelEngine::Renderer>();
    // The three arrays run side by side: index i is the same renderer in each of them, and Apply
    // relies on that.
    uint64_t count = static_cast<uint64_t>(renderers->Count());
    tween->materials = brevix::NewArray<OrmelEngine::Material*>(count);
    tween->colorsFrom = brevix::NewArray<Color>(count);
    tween->colorsTo = brevix::NewArray<Color>(count);
    int32_t i = 0;
    for (OrmelEngine::Renderer* renderer : *renderers)
    {
        // A renderer without a material keeps its null entry and default colours, and Apply passes
        // over it.
        OrmelEngine::Material* material = renderer->get_material();
        (*tween->materials)[i] = material;
        if (material != nullptr)
        {
            (*tween->colorsFrom)[i] = material->get_color();
            (*tween->colorsTo)[i] = ColorTarget(tween->tweenArguments, (*tween->colorsFrom)[i]);
        }
        // Counted for null materials too, so that the arrays stay in step with the renderers.
        ++i;
    }
}

// A shake's offset on one axis, as a share of its reach: -1 to 1.
float ShakeUnit()
{
    return OrmelEngine::Random::Range(-1.0f, 1.0f);
}

// Straight blend that does not clamp the share: from 0 to 10, 0.25 gives 2.5 and 1.2 gives 12, so
// a curve that goes past 1 overshoots its end.
float Between(float from, float to, float share)
{
    return from + (to - from) * share;
}

// Puts the tween at the share of its way; at the end exactly on where it ends (or starts).
void Apply(iTween* tween, float share, bool end, bool back)
{
    // `end` takes the stored value itself, so rounding in the blend cannot leave the object
    // slightly off; `back` then chooses the start over the end. Begin must have run before, as the
    // ends and the colour arrays come from it.
    Channel channel = ChannelOf(tween);
    if (channel != Channel::None)
    {
        Vector3 value = end ? (back ? tween->vector3From : tween->vector3To)
                            : tween->vector3From + (tween->vector3To - tween->vector3From) * share;
        if (!end && IsShake(tween))
        {
            // Anywhere within the amount on each axis, the reach shrinking to nothing.
            Vector3 reach = (tween->vector3To - tween->vector3From) * (1.0f - share);
            value = tween->vector3From + Vector3{reach.x * ShakeUnit(), reach.y * ShakeUnit(), reach.z * ShakeUnit()};
        }
        bool local = tween->isLocal || channel == Channel::Scale;
        Write(tween->get_transform(), channel, local, value);
        return;
    }
    // The texture may have been destroyed since Begin, or there may never have been one; the
    // materials are still handled either way.
    if (Alive(tween->guiTexture))
    {
        Color from = tween->guiColorFrom;
        Color to = tween->guiColorTo;
        tween->guiTexture->set_color(end ? (back ? from : to)
                                         : Color{Between(from.r, to.r, share), Between(from.g, to.g, share),
                                                 Between(from.b, to.b, share), Between(from.a, to.a, share)});
    }
    for (int32_t i = 0; i < static_cast<int32_t>(tween->materials->Count()); ++i)
    {
        OrmelEngine::Material* material = (*tween->materials)[i];
        // Skips null entries and materials destroyed while the tween runs, and goes on with the
        // others.
        if (!Alive(material))
            continue;
        Color from = (*tween->colorsFrom)[i];
        Color to = (*tween->colorsTo)[i];
        Color value = end ? (back ? from : to)
                          : Color{Between(from.r, to.r, share), Between(from.g, to.g, share),
                                  Between(from.b, to.b, share), Between(from.a, to.a, share)};
        material->set_color(value);
    }
}

// The end of a run: a looping tween calls its completion and goes round again; any other is
// gone at the end of the frame after calling it by name.
void Complete(iTween* tween)
{
    // Ended before the message goes out, so the called method already finds this tween done: it
    // may launch the same kind again, or pass a kept tween to Relaunch and have it reused. A
    // looping tween stays live, and its method is called after each run.
    if (tween->loopType == LoopType::none)
        End(tween);
    brevix::Hashtable* args = tween->tweenArguments;
    brevix::String* method = Reference<brevix::String>(args, "oncomplete", "a method name");
    if (method == nullptr)
        return;
    // Without a target the message goes to the tween's own object. A given target that has been
    // destroyed gets no message, and the own object does not stand in for it.
    GameObject* target = Reference<GameObject>(args, "oncompletetarget", "a GameObject");
    if (target == nullptr)
        target = tween->get_gameObject();
    if (Alive(target))
        target->SendMessage(method, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace

// Maps each ease to the shared curve of the same meaning. There is no default case; a number
// outside the enum leaves the switch and gets the linear curve.
EaseCurve CurveOf(EaseType type)
{
    switch (type)
    {
    case EaseType::easeInQuad: return EaseCurve::InQuad;
    case EaseType::easeOutQuad: return EaseCurve::OutQuad;
    case EaseType::easeInOutQuad: return EaseCurve::InOutQuad;
    case EaseType::easeInCubic: return EaseCurve::InCubic;
    case EaseType::easeOutCubic: return EaseCurve::OutCubic;
    case EaseType::easeInOutCubic: return EaseCurve::InOutCubic;
    case EaseType::easeInQuart: return EaseCurve::InQuart;
    case EaseType::easeOutQuart: return EaseCurve::OutQuart;
    case EaseType::easeInOutQuart: return EaseCurve::InOutQuart;
    case EaseType::easeInQuint: return EaseCurve::InQuint;
    case EaseType::easeOutQuint: return EaseCurve::OutQuint;
    case EaseType::easeInOutQuint: return EaseCurve::InOutQuint;
    case EaseType::easeInSine: return EaseCurve::InSine;
    case EaseType::easeOutSine: return EaseCurve::OutSine;
    case EaseType::easeInOutSine: return EaseCurve::InOutSine;
    case EaseType::easeInExpo: return EaseCurve::InExpo;
    case EaseType::easeOutExpo: return EaseCurve::OutExpo;
    case EaseType::easeInOutExpo: return EaseCurve::InOutExpo;
    case EaseType::easeInCirc: return EaseCurve::InCirc;
    case EaseType::easeOutCirc: return EaseCurve::OutCirc;
    case EaseType::easeInOutCirc: return EaseCurve::InOutCirc;
    case EaseType::linear: return EaseCurve::Linear;
    case EaseType::spring: return EaseCurve::Spring;
    case EaseType::easeInBounce: return EaseCurve::InBounce;
    case EaseType::easeOutBounce: return EaseCurve::OutBounce;
    case EaseType::easeInOutBounce: return EaseCurve::InOutBounce;
    case EaseType::easeInBack: return EaseCurve::InBack;
    case EaseType::easeOutBack: return EaseCurve::OutBack;
    case EaseType::easeInOutBack: return EaseCurve::InOutBack;
    case EaseType::easeInElastic: return EaseCurve::InElastic;
    case EaseType::easeOutElastic: return EaseCurve::OutElastic;
    case EaseType::easeInOutElastic: return EaseCurve::InOutElastic;
    case EaseType::punch: return EaseCurve::Punch;
    }
    return EaseCurve::Linear;
}

// Builds an options table from C++ code. The keys come from KeyString, as in Option, so a key in
// the kit's own spelling is found at the first look-up. The values must be boxed by the caller.
brevix::Hashtable* Options(std::initializer_list<std::pair<const char*, brevix::Object*>> pairs)
{
    brevix::Hashtable* table = brevix::Hashtable::Create(static_cast<int32_t>(pairs.size()));
    for (const auto& [key, value] : pairs)
        table->Add(KeyString(key), value);
    return table;
}

// Turns a flat list into a table: "x", 2, "time", 1 becomes two entries. Keys and values are not
// checked here; the launch does that for the options it reads.
brevix::Hashtable* iTween::Hash(brevix::Array<brevix::Object*>* args)
{
    brevix::NotNull(args);
    // An odd count means a key without a value. It is logged and null comes back instead of a
    // table with its pairs out of step.
    if (args->Count() % 2 != 0)
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("iTween: Hash needs pairs of a key and a value, not " +
                                                           std::to_string(args->Count()) + " arguments"));
        return nullptr;
    }
    brevix::Hashtable* table = brevix::Hashtable::Create(static_cast<int32_t>(args->Count() / 2));
    for (int32_t i = 0; i < static_cast<int32_t>(args->Count()); i += 2)
        table->Add((*args)[i], (*args)[i + 1]);
    return table;
}

void iTween::ScaleTo(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"scale");
}

void iTween::ColorTo(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"color");
}

// Builds a table for the call above, so this form has the same checks and the same taking over,
// with the default ease, no delay and no loop.
void iTween::ColorTo(GameObject* target, Color color, float time)
{
    brevix::Hashtable* args = brevix::Hashtable::Create(2);
    args->Add(brevix::NewStringUtf8("color"), brevix::BoxValue(color));
    args->Add(brevix::NewStringUtf8("time"), brevix::BoxValue(time));
    ColorTo(target, args);
}

void iTween::MoveTo(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"move");
}

// The position is a world one, since the table carries no "islocal".
void iTween::MoveTo(GameObject* target, Vector3 position, float time)
{
    brevix::Hashtable* args = brevix::Hashtable::Create(2);
    args->Add(brevix::NewStringUtf8("position"), brevix::BoxValue(position));
    args->Add(brevix::NewStringUtf8("time"), brevix::BoxValue(time));
    MoveTo(target, args);
}

void iTween::ScaleFrom(GameObject* target, brevix::Hashtable* args)
{
    LaunchFrom(target, args, u"scale");
}

void iTween::MoveFrom(GameObject* target, brevix::Hashtable* args)
{
    LaunchFrom(target, args, u"move");
}

void iTween::PunchScale(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"punchscale");
}

void iTween::RotateTo(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"rotate");
}

void iTween::PunchPosition(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"punchposition");
}

void iTween::PunchRotation(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"punchrotation");
}

void iTween::ShakePosition(GameObject* target, brevix::Hashtable* args)
{
    Launch(target, args, u"shakeposition");
}

// One step of turning toward a point, with no tween behind it: the caller calls it every frame for
// as long as the object should look there. Without "looktarget" it does nothing.
void iTween::LookUpdate(GameObject* target, brevix::Hashtable* args)
{
    brevix::NotNull(target);
    brevix::NotNull(args);
    Vector3 look{};
    brevix::Object* value = Option(args, "looktarget");
    if (value == nullptr)
        return;
    if (Holds<Vector3>(value))
        look = Unboxed<Vector3>(value);
    else if (Holds<OrmelEngine::Transform*>(value))
        look = brevix::NotNull(static_cast<OrmelEngine::Transform*>(value))->get_position();
    else
        RaiseWrongOption("looktarget", "a Vector3 or a Transform");
    LookUpdateToward(target, look, Seconds(args, "time", kLookUpdateTime));
}

// Turns by a share of the angle still left, so the turn slows as it nears the goal. With a frame
// of 0.02 s and a time of 0.1 the step is 0.2, a fifth of what remains. The time sets the pace and
// is not the moment of arrival.
void iTween::LookUpdateToward(GameObject* target, Vector3 look, float time)
{
    brevix::NotNull(target);
    OrmelEngine::Transform* transform = target->get_transform();
    Vector3 forward = look - transform->get_position();
    // The point lies exactly on the object, so there is no direction to look in and the rotation
    // stays as it is.
    if (forward.x == 0.0f && forward.y == 0.0f && forward.z == 0.0f)
        return;
    // No time means a step of 1, which turns all the way at once. The clamp below does the same
    // for a frame longer than the time.
    float step = time > 0.0f ? OrmelEngine::Time::get_deltaTime() / time : 1.0f;
    step = step < 0.0f ? 0.0f : step > 1.0f ? 1.0f : step;
    OrmelEngine::Quaternion goal = OrmelEngine::Quaternion::LookRotation(forward);
    transform->set_rotation(OrmelEngine::Quaternion::Slerp(transform->get_rotation(), goal, step));
}

GameObject* iTween::cameraFade = nullptr;
brevix::List<iTween*>* iTween::found = nullptr;

// Keeps a single overlay: a second call gives the same object back, and a new one is made if the
// old one has been destroyed.
GameObject* iTween::CameraFadeAdd()
{
    if (Alive(cameraFade))
        return cameraFade;
    auto* fade = brevix::New<GameObject>();
    fade->ctor_name(brevix::NewStringUtf8("iTween Camera Fade"));
    // Legacy GUI elements place themselves by their transform in screen shares: the whole
    // screen, in front of every other element.
    fade->get_transform()->set_position(Vector3{0.5f, 0.5f, kCameraFadeDepth});
    fade->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    auto* black = brevix::New<OrmelEngine::Texture2D>();
    black->ctor_size(1, 1);
    black->SetPixel(0, 0, Color{0.0f, 0.0f, 0.0f, 1.0f});
    black->Apply();
    OrmelEngine::GUITexture* overlay = fade->AddComponent<OrmelEngine::GUITexture>();
    overlay->set_texture(black);
    // Black with no alpha, so adding the fade shows nothing until CameraFadeTo raises the alpha.
    overlay->set_color(Color{0.0f, 0.0f, 0.0f, 0.0f});
    // Stored last, so a fade whose making raised part-way is not taken for a finished one by the
    // next call.
    cameraFade = fade;
    return fade;
}

// An ordinary colour tween of the overlay from whatever alpha it has now: 1 fades to full black
// and 0 clears it. Since the kind is the same each time, a new fade takes over from one still
// running.
void iTween::CameraFadeTo(float amount, float time)
{
    if (!Alive(cameraFade))
    {
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("iTween: CameraFadeTo needs CameraFadeAdd first"));
        return;
    }
    brevix::Hashtable* args = brevix::Hashtable::Create(2);
    // Just the alpha is given, so the overlay's red, green and blue stay as they are.
    args->Add(brevix::NewStringUtf8("a"), brevix::BoxValue(amount));
    args->Add(brevix::NewStringUtf8("time"), brevix::BoxValue(time));
    ColorTo(cameraFade, args);
}

// Ends the object's tweens of all kinds, those waiting on a delay too, unlike TakeOver. The object
// stays where the tween left it and no completion is called; kept tweens are switched off and can
// be relaunched.
void iTween::Stop(GameObject* target)
{
    if (!Alive(target))
        return;
    EachTween(target, [](iTween* tween) {
        if (!tween->isDone)
            End(tween);
    });
}

namespace
{
// The kind says which member of the option is the one to read. A Vector or Flag box made here
// passes the type tests that the option readers make.
brevix::Object* Boxed(const iTween::KeptOption& option)
{
    switch (option.kind)
    {
    case iTween::KeptOption::Kind::Number: return brevix::BoxValue(option.number);
    case iTween::KeptOption::Kind::Vector: return brevix::BoxValue(option.vector);
    case iTween::KeptOption::Kind::Ease: return brevix::BoxValue(option.ease);
    case iTween::KeptOption::Kind::Flag: return brevix::BoxValue(option.flag);
    }
    return nullptr;
}

// The option written into the box the table holds for it when that box is of its kind (the
// table is the ended tween's own, read by nobody else), else a new box.
void Write(brevix::Hashtable* table, const iTween::KeptOption& option)
{
    brevix::String* key = KeyString(option.key);
    brevix::Object* box = table->ContainsKey(key) ? table->get_Item(key) : nullptr;
    using Kind = iTween::KeptOption::Kind;
    // Writing into the box makes a relaunch with the same options free of new boxes. The type has
    // to match exactly, because the value is stored straight into the box's memory.
    if (box != nullptr)
    {
        if (option.kind == Kind::Number && Holds<float>(box))
            return void(*static_cast<float*>(brevix::Unbox(box)) = option.number);
        if (option.kind == Kind::Vector && Holds<Vector3>(box))
            return void(*static_cast<Vector3*>(brevix::Unbox(box)) = option.vector);
        if (option.kind == Kind::Ease && Holds<EaseType>(box))
            return void(*static_cast<EaseType*>(brevix::Unbox(box)) = option.ease);
        if (option.kind == Kind::Flag && Holds<bool>(box))
            return void(*static_cast<bool*>(brevix::Unbox(box)) = option.flag);
    }
    // The key is new to the table, or its box holds another type: a number first given as an int,
    // for example, is replaced by a float box here.
    table->set_Item(key, Boxed(option));
}

brevix::Hashtable* TableOf(std::initializer_list<iTween::KeptOption> options)
{
    brevix::Hashtable* table = brevix::Hashtable::Create(static_cast<int32_t>(options.size()));
    for (const iTween::KeptOption& option : options)
        table->Add(KeyString(option.key), Boxed(option));
    return table;
}

// Whether the tween is a kept one of the target that has ended.
bool Reusable(iTween* tween, GameObject* target)
{
    // Alive comes first, as the tests after it read the component. The target must be the same
    // because the component belongs to one object and cannot move to another. The table must be
    // there because Relaunch writes the options into it.
    return Alive(tween) && tween->kept && tween->isDone && tween->get_gameObject() == target &&
           tween->tweenArguments != nullptr;
}
} // namespace

// Starts a tween the caller means to launch again and again, without a new component and table
// each time. The caller holds on to the returned tween and passes it in at the next call; it may
// be a different one from the one passed in. With `start` false a switched-off tween is only made
// ready for later.
iTween* iTween::Relaunch(iTween* kept, GameObject* target, const char16_t* type, std::initializer_list<KeptOption> options,
                         bool start)
{
    brevix::NotNull(target);
    if (Reusable(kept, target))
    {
        // Written before Launch, which checks and reads the same table. An option left out this
        // time keeps its value from the earlier launch, so callers should pass the same set of
        // options each time.
        for (const KeptOption& option : options)
            Write(kept->tweenArguments, option);
        return start ? Launch(target, kept->tweenArguments, type, kept) : kept;
    }
    // Still running or waiting: it goes when it ends, as any tween does.
    if (Alive(kept) && kept->get_gameObject() == target)
        kept->kept = false;
    // The old tween's `kept` has to be cleared before Launch below: if that tween is running,
    // TakeOver ends it there, and still marked as kept it would stay on the object switched off
    // instead of being destroyed.
    brevix::Hashtable* args = TableOf(options);
    iTween* tween = nullptr;
    if (start)
        tween = Launch(target, args, type);
    else
    {
        // Checked although nothing starts yet, so that a wrong option raises here as it does in a
        // real launch.
        CheckOptions(args, type);
        tween = target->AddComponent<iTween>();
        if (tween != nullptr)
        {
            tween->type = brevix::Intern(std::u16string_view(type));
            tween->tweenArguments = args;
            // Marked as ended, which is the state Reusable looks for: the next Relaunch with
            // `start` true takes this component instead of adding one.
            tween->isDone = true;
            tween->set_enabled(false);
        }
    }
    // Set after the launch for new tweens; from here on End switches this one off instead of
    // destroying it.
    if (tween != nullptr)
        tween->kept = true;
    return tween;
}

// One frame of the tween: count the time, wait out the delay, begin once, then either apply the
// eased share or finish the run.
void iTween::Update()
{
    // An ended tween may still be on the object until the frame is over, and a tween launched in
    // this frame waits for the next one.
    if (isDone || launchFrame == OrmelEngine::Time::get_frameCount())
        return;
    runningTime += OrmelEngine::Time::get_deltaTime();
    if (runningTime < delay)
        return;
    if (!isRunning)
    {
        // The order matters: the running tween of the kind is stopped first, then Begin reads the
        // start from where that tween left the object. Looping runs do not come through here
        // again, so they keep the ends of the first run.
        TakeOver(get_gameObject(), type, this);
        Begin(this);
        isRunning = true;
    }
    // The part of this frame beyond the delay already counts: with a delay of 0.5 and 0.52 s
    // passed, the first share is taken at 0.02 s.
    float elapsed = runningTime - delay;
    // A punch is a punch whatever its ease.
    EaseCurve curve = IsPunch(this) ? EaseCurve::Punch : IsShake(this) ? EaseCurve::Linear : CurveOf(easeType);
    // A time of 0 skips this branch, which avoids the division and goes straight to the end value
    // in the first frame after the delay.
    if (time > 0.0f && elapsed < time)
    {
        float t = elapsed / time;
        // On the way back of a ping-pong the curve is walked backwards: a quarter of the way
        // through, it is read at 0.75, so the object retraces its path with the same easing.
        Apply(this, Ease(curve, reverse ? 1.0f - t : t), false, false);
        return;
    }
    // The end of a run (its start when a ping-pong comes back).
    Apply(this, 1.0f, true, ReturnsToStart(curve) || IsShake(this) || reverse);
    Complete(this);
    // isDone is tested again because the completion method may have stopped this tween, and a
    // stopped loop must not be set up for another run.
    if (loopType != LoopType::none && !isDone)
    {
        // Back to the end of the delay, so the delay is waited out once and not before each run.
        // Time beyond the end is dropped: with a delay of 1 and a time of 2, a frame that arrives
        // at 3.05 sets it to 1, not 1.05.
        runningTime = delay;
        if (loopType == LoopType::pingPong)
            reverse = !reverse;
    }
}

// Makes the class known to the script runtime under the names scripts use. ColorTo and MoveTo each
// have two forms, so a cast picks the one meant. LookUpdateToward and Relaunch are not in the list
// and are called from C++.
BREVIX_DEFINE_CLASS(iTween, OrmelEngine::BrevixBehaviour, kTweenImage, kTweenNamespace, "iTween", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = iTween;
    d.AddField("type", &Self::type);
    d.AddField("tweenArguments", &Self::tweenArguments, kFieldPrivate);
    d.AddField("easeType", &Self::easeType);
    d.AddField("time", &Self::time);
    d.AddField("delay", &Self::delay);
    d.AddField("runningTime", &Self::runningTime, kFieldPrivate);
    d.AddField("launchFrame", &Self::launchFrame, kFieldPrivate);
    d.AddField("isRunning", &Self::isRunning);
    d.AddField("isDone", &Self::isDone, kFieldPrivate);
    d.AddField("vector3From", &Self::vector3From, kFieldPrivate);
    d.AddField("vector3To", &Self::vector3To, kFieldPrivate);
    d.AddField("materials", &Self::materials, kFieldPrivate);
    d.AddField("colorsFrom", &Self::colorsFrom, kFieldPrivate);
    d.AddField("colorsTo", &Self::colorsTo, kFieldPrivate);
    d.AddField("loopType", &Self::loopType);
    d.AddField("isLocal", &Self::isLocal, kFieldPrivate);
    d.AddField("reverse", &Self::reverse, kFieldPrivate);
    d.AddField("fromCall", &Self::fromCall, kFieldPrivate);
    d.AddField("guiTexture", &Self::guiTexture, kFieldPrivate);
    d.AddField("guiColorFrom", &Self::guiColorFrom, kFieldPrivate);
    d.AddField("guiColorTo", &Self::guiColorTo, kFieldPrivate);
    d.AddField("kept", &Self::kept, kFieldPrivate);
    d.AddStaticField("cameraFade", &iTween::cameraFade, kFieldPrivate);
    d.AddStaticField("found", &iTween::found, kFieldPrivate);
    d.AddMethod<&Self::Hash>("Hash", kMethodPublic, {"args"});
    d.AddMethod<&Self::ScaleTo>("ScaleTo", kMethodPublic, {"target", "args"});
    d.AddMethod<static_cast<void (*)(GameObject*, brevix::Hashtable*)>(&Self::ColorTo)>("ColorTo", kMethodPublic,
                                                                                      {"target", "args"});
    d.AddMethod<static_cast<void (*)(GameObject*, Color, float)>(&Self::ColorTo)>("ColorTo", kMethodPublic,
                                                                               {"target", "color", "time"});
    d.AddMethod<static_cast<void (*)(GameObject*, brevix::Hashtable*)>(&Self::MoveTo)>("MoveTo", kMethodPublic,
                                                                                     {"target", "args"});
    d.AddMethod<static_cast<void (*)(GameObject*, Vector3, float)>(&Self::MoveTo)>("MoveTo", kMethodPublic,
                                                                                {"target", "position", "time"});
    d.AddMethod<&Self::ScaleFrom>("ScaleFrom", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::MoveFrom>("MoveFrom", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::PunchScale>("PunchScale", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::RotateTo>("RotateTo", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::PunchPosition>("PunchPosition", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::PunchRotation>("PunchRotation", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::ShakePosition>("ShakePosition", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::LookUpdate>("LookUpdate", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::CameraFadeAdd>("CameraFadeAdd", kMethodPublic);
    d.AddMethod<&Self::CameraFadeTo>("CameraFadeTo", kMethodPublic, {"amount", "time"});
    d.AddMethod<&Self::Stop>("Stop", kMethodPublic, {"target"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Tween

// The names and their order are those of kEaseNames. A new ease needs an entry here and there, and
// a case in CurveOf, without which it would run as linear.
BREVIX_DEFINE_ENUM(Tween::EaseType, Tween::kTweenImage, "", "EaseType")
{
    using Tween::EaseType;
    BREVIX_ENUM_VALUE(EaseType, easeInQuad);
    BREVIX_ENUM_VALUE(EaseType, easeOutQuad);
    BREVIX_ENUM_VALUE(EaseType, easeInOutQuad);
    BREVIX_ENUM_VALUE(EaseType, easeInCubic);
    BREVIX_ENUM_VALUE(EaseType, easeOutCubic);
    BREVIX_ENUM_VALUE(EaseType, easeInOutCubic);
    BREVIX_ENUM_VALUE(EaseType, easeInQuart);
    BREVIX_ENUM_VALUE(EaseType, easeOutQuart);
    BREVIX_ENUM_VALUE(EaseType, easeInOutQuart);
    BREVIX_ENUM_VALUE(EaseType, easeInQuint);
    BREVIX_ENUM_VALUE(EaseType, easeOutQuint);
    BREVIX_ENUM_VALUE(EaseType, easeInOutQuint);
    BREVIX_ENUM_VALUE(EaseType, easeInSine);
    BREVIX_ENUM_VALUE(EaseType, easeOutSine);
    BREVIX_ENUM_VALUE(EaseType, easeInOutSine);
    BREVIX_ENUM_VALUE(EaseType, easeInExpo);
    BREVIX_ENUM_VALUE(EaseType, easeOutExpo);
    BREVIX_ENUM_VALUE(EaseType, easeInOutExpo);
    BREVIX_ENUM_VALUE(EaseType, easeInCirc);
    BREVIX_ENUM_VALUE(EaseType, easeOutCirc);
    BREVIX_ENUM_VALUE(EaseType, easeInOutCirc);
    BREVIX_ENUM_VALUE(EaseType, linear);
    BREVIX_ENUM_VALUE(EaseType, spring);
    BREVIX_ENUM_VALUE(EaseType, easeInBounce);
    BREVIX_ENUM_VALUE(EaseType, easeOutBounce);
    BREVIX_ENUM_VALUE(EaseType, easeInOutBounce);
    BREVIX_ENUM_VALUE(EaseType, easeInBack);
    BREVIX_ENUM_VALUE(EaseType, easeOutBack);
    BREVIX_ENUM_VALUE(EaseType, easeInOutBack);
    BREVIX_ENUM_VALUE(EaseType, easeInElastic);
    BREVIX_ENUM_VALUE(EaseType, easeOutElastic);
    BREVIX_ENUM_VALUE(EaseType, easeInOutElastic);
    BREVIX_ENUM_VALUE(EaseType, punch);
}

// LoopOption repeats these names and their numbers 0 to 2 by hand, so a new loop type has to be
// added there as well or its name raises.
BREVIX_DEFINE_ENUM(Tween::LoopType, Tween::kTweenImage, Tween::kTweenNamespace, "LoopType")
{
    BREVIX_ENUM_VALUE(Tween::LoopType, none);
    BREVIX_ENUM_VALUE(Tween::LoopType, loop);
    BREVIX_ENUM_VALUE(Tween::LoopType, pingPong);
}
