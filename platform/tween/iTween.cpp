#include "platform/tween/iTween.h"

#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Tween
{
using OrmelEngine::Color;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

namespace
{
const char* const kEaseNames[] = {
    "easeInQuad",     "easeOutQuad",     "easeInOutQuad",   "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",    "easeInOutQuart",  "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",     "easeOutSine",     "easeInOutSine",   "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",     "easeInOutCirc",   "linear",        "spring",         "easeInBounce",
    "easeOutBounce",  "easeInOutBounce", "easeInBack",      "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};
constexpr int32_t kEaseCount = sizeof(kEaseNames) / sizeof(kEaseNames[0]);

template <class T>
bool Holds(brevix::Object* value)
{
    return brevix::IsInstanceOf(value, brevix::ClassOf<T>());
}

template <class T>
T Unboxed(brevix::Object* value)
{
    return *static_cast<T*>(brevix::Unbox(value));
}

[[noreturn]] void RaiseWrongOption(const char* key, const char* wanted)
{
    brevix::RaiseInvalidCast(std::string("iTween: the option \"") + key + "\" must be " + wanted);
}

// The option of that name, or null when the table has none.
brevix::Object* Option(brevix::Hashtable* args, const char* key)
{
    return args->get_Item(brevix::NewStringUtf8(key));
}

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
    return seconds > 0.0f ? seconds : 0.0f;
}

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
    if (number < 0 || number >= kEaseCount)
        RaiseWrongOption("easetype", "one of the ease types");
    return static_cast<EaseType>(number);
}

template <class T>
T* Reference(brevix::Hashtable* args, const char* key, const char* wanted)
{
    brevix::Object* value = Option(args, key);
    if (value != nullptr && !Holds<T*>(value))
        RaiseWrongOption(key, wanted);
    return static_cast<T*>(value);
}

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
    if (brevix::Object* value = Option(args, "scale"))
    {
        if (Holds<Vector3>(value))
            return Unboxed<Vector3>(value);
        if (Holds<OrmelEngine::Transform*>(value))
            return brevix::NotNull(static_cast<OrmelEngine::Transform*>(value))->get_localScale();
        RaiseWrongOption("scale", "a Vector3 or a Transform");
    }
    Number(args, "x", current.x);
    Number(args, "y", current.y);
    Number(args, "z", current.z);
    return current;
}

// The colour a colour tween ends on, from a renderer's current one.
Color ColorTarget(brevix::Hashtable* args, Color current)
{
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
    Reference<brevix::String>(args, "oncomplete", "a method name");
    Reference<GameObject>(args, "oncompletetarget", "a GameObject");
    if (std::u16string_view(type) == u"scale")
        ScaleTarget(args, Vector3{});
    else
    {
        ColorTarget(args, Color{});
        Flag(args, "includechildren", true);
    }
}

void Launch(GameObject* target, brevix::Hashtable* args, const char16_t* type)
{
    brevix::NotNull(target);
    brevix::NotNull(args);
    CheckOptions(args, type);
    float time = Seconds(args, "time", iTween::kDefaultTime);
    float delay = Seconds(args, "delay", iTween::kDefaultDelay);
    EaseType easeType = EaseOption(args);
    brevix::String* kind = brevix::NewString(type);
    for (iTween* running : *target->GetComponents<iTween>())
        if (!running->isDone && brevix::Strings::Equals(running->type, kind))
        {
            running->isDone = true;
            OrmelEngine::Object::Destroy(running);
        }
    iTween* tween = target->AddComponent<iTween>();
    if (tween == nullptr)
        return;
    tween->type = kind;
    tween->tweenArguments = args;
    tween->time = time;
    tween->delay = delay;
    tween->easeType = easeType;
    tween->launchFrame = OrmelEngine::Time::get_frameCount();
}

bool IsScale(const iTween* tween)
{
    return tween->type->View() == u"scale";
}

// Reads where the tween starts and works out where it ends.
void Begin(iTween* tween)
{
    GameObject* target = tween->get_gameObject();
    if (IsScale(tween))
    {
        tween->vector3From = target->get_transform()->get_localScale();
        tween->vector3To = ScaleTarget(tween->tweenArguments, tween->vector3From);
        return;
    }
    brevix::Array<OrmelEngine::Renderer*>* renderers = Flag(tween->tweenArguments, "includechildren", true)
                                                           ? target->GetComponentsInChildren<OrmelEngine::Renderer>()
                                                           : target->GetComponents<OrmelEngine::Renderer>();
    uint64_t count = static_cast<uint64_t>(renderers->Count());
    tween->materials = brevix::NewArray<OrmelEngine::Material*>(count);
    tween->colorsFrom = brevix::NewArray<Color>(count);
    tween->colorsTo = brevix::NewArray<Color>(count);
    int32_t i = 0;
    for (OrmelEngine::Renderer* renderer : *renderers)
    {
        OrmelEngine::Material* material = renderer->get_material();
        (*tween->materials)[i] = material;
        if (material != nullptr)
        {
            (*tween->colorsFrom)[i] = material->get_color();
            (*tween->colorsTo)[i] = ColorTarget(tween->tweenArguments, (*tween->colorsFrom)[i]);
        }
        ++i;
    }
}

float Between(float from, float to, float share)
{
    return from + (to - from) * share;
}

// Puts the tween at the share of its way; at the end exactly on where it ends (or starts).
void Apply(iTween* tween, float share, bool end, bool back)
{
    if (IsScale(tween))
    {
        Vector3 value = end ? (back ? tween->vector3From : tween->vector3To)
                            : tween->vector3From + (tween->vector3To - tween->vector3From) * share;
        tween->get_transform()->set_localScale(value);
        return;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(tween->materials->Count()); ++i)
    {
        OrmelEngine::Material* material = (*tween->materials)[i];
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

// Finished: gone at the end of the frame, and the completion called by name.
void Complete(iTween* tween)
{
    tween->isDone = true;
    OrmelEngine::Object::Destroy(tween);
    brevix::Hashtable* args = tween->tweenArguments;
    brevix::String* method = Reference<brevix::String>(args, "oncomplete", "a method name");
    if (method == nullptr)
        return;
    GameObject* target = Reference<GameObject>(args, "oncompletetarget", "a GameObject");
    if (target == nullptr)
        target = tween->get_gameObject();
    if (Alive(target))
        target->SendMessage(method, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace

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

brevix::Hashtable* iTween::Hash(brevix::Array<brevix::Object*>* args)
{
    brevix::NotNull(args);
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

void iTween::Stop(GameObject* target)
{
    if (!Alive(target))
        return;
    for (iTween* tween : *target->GetComponents<iTween>())
        if (!tween->isDone)
        {
            tween->isDone = true;
            OrmelEngine::Object::Destroy(tween);
        }
}

void iTween::Update()
{
    if (isDone || launchFrame == OrmelEngine::Time::get_frameCount())
        return;
    runningTime += OrmelEngine::Time::get_deltaTime();
    if (runningTime < delay)
        return;
    if (!isRunning)
    {
        Begin(this);
        isRunning = true;
    }
    float elapsed = runningTime - delay;
    EaseCurve curve = CurveOf(easeType);
    if (time > 0.0f && elapsed < time)
    {
        Apply(this, Ease(curve, elapsed / time), false, false);
        return;
    }
    Apply(this, 1.0f, true, ReturnsToStart(curve));
    Complete(this);
}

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
    d.AddMethod<&Self::Hash>("Hash", kMethodPublic, {"args"});
    d.AddMethod<&Self::ScaleTo>("ScaleTo", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::ColorTo>("ColorTo", kMethodPublic, {"target", "args"});
    d.AddMethod<&Self::Stop>("Stop", kMethodPublic, {"target"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Tween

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
