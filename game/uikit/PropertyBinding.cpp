/*
 * Copies a value between two component members that are found by name at run time. PropertyBinding
 * chooses the moment and the direction, and UpdateTarget reads one PropertyReference and writes
 * the other. A reference resolves its member through Cache when NeedsLookup asks for it, then
 * reads and writes through reflection. On a write, ConvertForMember and Convert replace the value
 * with one of the member's type where they can. Code that changes mName without the setters has to
 * call Reset afterwards, as OnValidate does, because NeedsLookup compares only the target's class.
 */
#include "game/uikit/PropertyBinding.h"

#include <cstring>
#include <functional>
#include <string>

#include "game/GameScripts.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
// One hash serves all references: mTarget and mName can change, and a constant still gives equal
// references equal hashes. The number comes from std::hash, so it may differ between standard
// libraries and is no value to store.
int32_t PropertyReference::s_Hash = static_cast<int32_t>(std::hash<std::string>{}("PropertyBinding"));

namespace propertybinding_detail
{
bool Exists(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o);
}

bool Empty(brevix::String* s)
{
    return s == nullptr || s->length == 0;
}

// Looked up on the first call and kept. GetPropertyType uses this class to say that no member was
// found.
brevix::Class* VoidClass()
{
    static brevix::Class* const k = brevix::FindClass("System", "Void");
    return k;
}

// A null type gives a null class, which FullName in turn makes an empty string, so error texts can
// be built without null tests.
brevix::Class* ClassOfType(brevix::SystemType* type)
{
    return type != nullptr ? type->GetClass() : nullptr;
}

std::string FullName(brevix::Class* klass)
{
    return klass != nullptr ? brevix::ToUtf8(brevix::TypeOfClass(klass)->get_FullName()) : std::string();
}

} // namespace propertybinding_detail

// ---- PropertyReference ------------------------------------------------------------------------

void PropertyReference::ctor_target(OrmelEngine::Component* target, brevix::String* fieldName)
{
    // Nothing is looked up here; the first Get, Set or GetPropertyType does that.
    mTarget = target;
    mName = fieldName;
}

// The three members and their class are one record, filled together by Cache, so they are cleared
// together. With no member known, NeedsLookup asks for a new search.
void PropertyReference::Forget()
{
    mField = nullptr;
    mProperty = nullptr;
    mPropertySetter = nullptr;
    mCachedClass = nullptr;
}

void PropertyReference::set_target(OrmelEngine::Component* value)
{
    mTarget = value;
    Forget();
}

void PropertyReference::set_name(brevix::String* value)
{
    mName = value;
    Forget();
}

bool PropertyReference::get_isValid()
{
    return propertybinding_detail::Exists(mTarget) && !propertybinding_detail::Empty(mName);
}

// A missing target counts as disabled. A component that is not a script behaviour counts as
// enabled, since its flag is not read here.
bool PropertyReference::get_isEnabled()
{
    if (!propertybinding_detail::Exists(mTarget))
        return false;
    if (!brevix::IsInstanceOf(mTarget, OrmelEngine::BrevixBehaviour::StaticClass()))
        return true;
    return static_cast<OrmelEngine::Behaviour*>(mTarget)->get_enabled();
}

void PropertyReference::Reset()
{
    Forget();
}

void PropertyReference::Set(OrmelEngine::Component* target, brevix::String* methodName)
{
    mTarget = target;
    mName = methodName;
    Forget();
}

void PropertyReference::Clear()
{
    mTarget = nullptr;
    mName = nullptr;
    Forget();
}

bool PropertyReference::Cache()
{
    using namespace propertybinding_detail;
    if (!Exists(mTarget) || Empty(mName))
    {
        Forget();
        return false;
    }
    // The class of the object itself, not the declared Component, so members added by the derived
    // component are found.
    brevix::Class* klass = mTarget->klass;
    const std::string name = brevix::ToUtf8(mName);
    // All three are searched, as a property may have a getter without a setter or the reverse.
    // Get, Set and GetPropertyType each apply their own order of preference.
    const brevix::Field* field = brevix::FindPublicInstanceField(klass, name);
    const brevix::Method* getter = brevix::FindPublicPropertyGetter(klass, name);
    const brevix::Method* setter = brevix::FindPublicPropertySetter(klass, name);
    mField = field != nullptr ? brevix::FieldInfoOf(field) : nullptr;
    mProperty = getter != nullptr ? brevix::MethodInfoOf(getter) : nullptr;
    mPropertySetter = setter != nullptr ? brevix::MethodInfoOf(setter) : nullptr;
    mCachedClass = klass;
    // When the class has no such public member nothing is known afterwards, so the search is
    // repeated at the next use.
    return mField != nullptr || mProperty != nullptr || mPropertySetter != nullptr;
}

namespace propertybinding_detail
{
// A look-up is needed when nothing is known, or when what is known came from another class than
// the target's (a target stored straight into the field, or loaded with the scene).
bool NeedsLookup(PropertyReference* ref)
{
    const bool known = ref->mField != nullptr || ref->mProperty != nullptr || ref->mPropertySetter != nullptr;
    if (!known)
        return true;
    // Existence is tested first because the class is read from the target. A lost target also asks
    // for a look-up: Cache then forgets the members, and Get returns null instead of invoking them
    // on it.
    return !Exists(ref->mTarget) || ref->mTarget->klass != ref->mCachedClass;
}
} // namespace propertybinding_detail

brevix::SystemType* PropertyReference::GetPropertyType()
{
    using namespace propertybinding_detail;
    // get_isValid keeps Cache from running for a lost target, so the type known from before is
    // still reported.
    if (NeedsLookup(this) && get_isValid())
        Cache();
    if (mProperty != nullptr)
        return mProperty->get_ReturnType();
    // A write-only property has no return type to go by, so it is typed by the first parameter of
    // its setter.
    if (mPropertySetter != nullptr)
        return (*mPropertySetter->GetParameters())[0]->get_ParameterType();
    if (mField != nullptr)
        return mField->get_FieldType();
    return brevix::TypeOfClass(VoidClass());
}

brevix::Object* PropertyReference::Get()
{
    using namespace propertybinding_detail;
    if (NeedsLookup(this) && !Cache())
        return nullptr;
    if (mProperty != nullptr)
        return mProperty->Invoke(mTarget, nullptr);
    // A setter without a getter makes the member write-only. The null returned looks the same to
    // the caller as a member that holds null.
    if (mPropertySetter != nullptr)
        return nullptr;
    if (mField != nullptr)
        return mField->GetValue(mTarget);
    return nullptr;
}

bool PropertyReference::ConvertForMember(brevix::Object*& value)
{
    using namespace propertybinding_detail;
    if (!Exists(mTarget))
        return false;
    brevix::SystemType* to = GetPropertyType();
    brevix::SystemType* from;
    if (value == nullptr)
    {
        // Null has no class of its own, so the member's type decides: a string member accepts it,
        // an int member does not.
        if (!brevix::IsReferenceType(ClassOfType(to)))
            return false;
        // With the same type on both sides Convert stops at its assignable test, so null stays
        // null and does not become the text "null".
        from = to;
    }
    else
    {
        from = brevix::TypeOfClass(value->klass);
    }
    return Convert(value, from, to);
}

bool PropertyReference::Set(brevix::Object* value)
{
    using namespace propertybinding_detail;
    if (NeedsLookup(this))
        Cache();
    if (mField == nullptr && mProperty == nullptr && mPropertySetter == nullptr)
        return false;
    if (value == nullptr)
    {
        try
        {
            if (mPropertySetter != nullptr || mProperty != nullptr)
            {
                // Only a getter was found, so the property is read-only.
                if (mPropertySetter == nullptr)
                    return false;
                brevix::Array<brevix::Object*>* args = brevix::NewArray<brevix::Object*>(1);
                mPropertySetter->Invoke(mTarget, args);
            }
            else
            {
                // mField cannot be null here: at least one member is known and neither accessor
                // is.
                mField->SetValue(mTarget, nullptr);
            }
        }
        catch (const brevix::ScriptException&)
        {
            // A script exception raised by the member becomes a false result on this path.
            return false;
        }
    }
    // Convert replaces the object it is handed, so it gets a second pointer and value still names
    // the original for the message below.
    brevix::Object* converted = value;
    if (!ConvertForMember(converted))
    {
        // Logged only while playing; in the editor outside play a failed conversion shows only in
        // the false result.
        if (OrmelEngine::Application::get_isPlaying() && value != nullptr)
        {
            const std::string text =
                "Unable to convert " + FullName(value->klass) + " to " + FullName(ClassOfType(GetPropertyType()));
            OrmelEngine::Debug::LogError(brevix::NewStringUtf8(text));
        }
        return false;
    }
    if (mField != nullptr)
    {
        mField->SetValue(mTarget, converted);
        return true;
    }
    if (mPropertySetter != nullptr)
    {
        brevix::Array<brevix::Object*>* args = brevix::NewArray<brevix::Object*>(1);
        (*args)[0] = converted;
        mPropertySetter->Invoke(mTarget, args);
        return true;
    }
    // Neither a field nor a setter is known, so what was found can be read but not written.
    return false;
}

bool PropertyReference::Equals(brevix::Object* obj)
{
    // Null equals a reference that points nowhere, that is, one without a living target or without
    // a name.
    if (obj == nullptr)
        return !get_isValid();
    if (!brevix::IsInstanceOf(obj, PropertyReference::StaticClass()))
        return false;
    auto* other = static_cast<PropertyReference*>(obj);
    if (!OrmelEngine::Object::op_Equality(mTarget, other->mTarget))
        return false;
    // A null name matches only another null name. Null and an empty string differ here, although
    // get_isValid rejects both.
    if (mName == nullptr || other->mName == nullptr)
        return mName == other->mName;
    // Lengths are compared first, so memcmp stays within both buffers. The comparison is by UTF-16
    // unit: alpha and Alpha differ.
    return mName->length == other->mName->length &&
           std::memcmp(mName->chars, other->mName->chars, sizeof(char16_t) * (size_t)mName->length) == 0;
}

brevix::String* PropertyReference::ToString(OrmelEngine::Component* comp, brevix::String* property)
{
    using namespace propertybinding_detail;
    if (!Exists(comp))
        return nullptr;
    std::string type = FullName(comp->klass);
    // Cuts the namespace off: for UI.Label the last dot is at 2, the type becomes Label, and with
    // the property text the result is Label.text.
    const size_t dot = type.rfind('.');
    if (dot != std::string::npos && dot > 0)
        type = type.substr(dot + 1);
    if (Empty(property))
        return brevix::NewStringUtf8(type + ".[property]");
    return brevix::NewStringUtf8(type + "." + brevix::ToUtf8(property));
}

// Asks about types alone, with no value to try. The answer is true for assignable types and for
// string as the destination, and false for conversions that must read a value, such as string to
// int.
bool PropertyReference::Convert(brevix::SystemType* from, brevix::SystemType* to)
{
    brevix::Object* value = nullptr;
    return Convert(value, from, to);
}

// Tells whether the value would convert; the converted object stays in the local parameter and
// does not reach the caller. A null value is given the destination's own type and so passes the
// assignable test.
bool PropertyReference::Convert(brevix::Object* value, brevix::SystemType* to)
{
    brevix::SystemType* from = value != nullptr ? brevix::TypeOfClass(value->klass) : to;
    return Convert(value, from, to);
}

bool PropertyReference::Convert(brevix::Object*& value, brevix::SystemType* from, brevix::SystemType* to)
{
    using propertybinding_detail::ClassOfType;
    brevix::Class* toClass = ClassOfType(to);
    brevix::Class* fromClass = ClassOfType(from);
    brevix::Class* const stringClass = brevix::ClassOf<brevix::String*>();
    brevix::Class* const intClass = brevix::ClassOf<int32_t>();
    brevix::Class* const floatClass = brevix::ClassOf<float>();
    // Covers equal types and base classes, and leaves value as it is, null included. It comes
    // before the string case, so a string is not converted again.
    if (brevix::IsAssignableFrom(toClass, fromClass))
        return true;
    if (toClass == stringClass)
    {
        value = value != nullptr ? brevix::ObjectToString(value) : brevix::NewStringUtf8("null");
        return true;
    }
    // The conversions below read the object itself, so without one there is nothing to convert.
    if (value == nullptr)
        return false;
    if (toClass == intClass)
    {
        if (fromClass == stringClass)
        {
            int32_t parsed = 0;
            // from is given by the caller and need not match the object, so the real class is
            // checked before the cast. The text 12 gives 12, while 1.5 is no integer and gives
            // false.
            if (value->klass != stringClass || !brevix::Int32::TryParse(static_cast<brevix::String*>(value), parsed))
                return false;
            value = brevix::BoxValue(parsed);
            return true;
        }
        if (fromClass == floatClass && value->klass == floatClass)
        {
            // Rounds to the nearest integer instead of cutting the fraction off: 2.6 becomes 3.
            value = brevix::BoxValue(OrmelEngine::Mathf::RoundToInt(*static_cast<float*>(brevix::Unbox(value))));
            return true;
        }
        return false;
    }
    // Text is the one source turned into a float here. value is replaced only after the parse
    // succeeds, so a failure leaves the caller's object in place.
    if (toClass == floatClass && fromClass == stringClass && value->klass == stringClass)
    {
        float parsed = 0;
        if (!brevix::Single::TryParse(static_cast<brevix::String*>(value), parsed))
            return false;
        value = brevix::BoxValue(parsed);
        return true;
    }
    return false;
}

// ---- PropertyBinding --------------------------------------------------------------------------

void PropertyBinding::ctor()
{
    direction = Direction::SourceUpdatesTarget;
    update = UpdateCondition::OnUpdate;
    editMode = true;
}

void PropertyBinding::UpdateTarget()
{
    if (source == nullptr || target == nullptr || !source->get_isValid() || !target->get_isValid())
        return;
    switch (direction)
    {
    case Direction::SourceUpdatesTarget:
        target->Set(source->Get());
        break;
    case Direction::TargetUpdatesSource:
        source->Set(target->Get());
        break;
    case Direction::BiDirectional:
    {
        // Two-way copying needs both members to have the same type, compared by identity of the
        // type objects. A value converted on the way out might not come back equal and would then
        // look like a change.
        if (source->GetPropertyType() != target->GetPropertyType())
            return;
        brevix::Object* current = source->Get();
        // The source is examined first, so it wins the first pass and any pass in which both sides
        // have changed. While the source reads null, mLastValue stays null, so each pass writes
        // the target and never reads it.
        if (mLastValue == nullptr || !brevix::DefaultEquals(mLastValue, current))
        {
            mLastValue = current;
            target->Set(current);
            return;
        }
        current = target->Get();
        // Reached only when the source still equals mLastValue. With 5 remembered, 5 in the source
        // and 8 in the target, 8 is remembered and written to the source; on the next pass both
        // sides equal it and nothing is written.
        if (!brevix::DefaultEquals(mLastValue, current))
        {
            mLastValue = current;
            source->Set(current);
        }
        break;
    }
    }
}

void PropertyBinding::Start()
{
    // The first copy is made whatever the update condition is. For OnStart it is also the last
    // made by the frame methods, since their conditions do not match and the component is
    // disabled.
    UpdateTarget();
    if (update == UpdateCondition::OnStart)
        set_enabled(false);
}

void PropertyBinding::Update()
{
    // The three frame methods test for different conditions, so at most one of them copies for a
    // given setting.
    if (update == UpdateCondition::OnUpdate)
        UpdateTarget();
}

void PropertyBinding::LateUpdate()
{
    if (update == UpdateCondition::OnLateUpdate)
        UpdateTarget();
}

void PropertyBinding::FixedUpdate()
{
    if (update == UpdateCondition::OnFixedUpdate)
        UpdateTarget();
}

void PropertyBinding::OnValidate()
{
    // An edit can write mTarget and mName directly, past the setters. A new name on the same
    // target keeps the class unchanged, which NeedsLookup would not notice, so the members are
    // forgotten here.
    if (source != nullptr)
        source->Reset();
    if (target != nullptr)
        target->Reset();
}

BREVIX_DEFINE_CLASS(PropertyReference, brevix::Object, kGameImage, "", "PropertyReference",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = PropertyReference;
    using OrmelEngine::Serialization::StoredField;
    // Target and name are what a reference needs to keep; the looked-up members below are marked
    // as not serialized and are found again by Cache.
    StoredField(d.AddField("mTarget", &Self::mTarget, kFieldPrivate));
    StoredField(d.AddField("mName", &Self::mName, kFieldPrivate));
    d.AddField("mField", &Self::mField, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mProperty", &Self::mProperty, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPropertySetter", &Self::mPropertySetter, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("s_Hash", &Self::s_Hash, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddCtor<&Self::ctor_target>(kMethodPublic, {"target", "fieldName"});
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_target>("get_target", kProperty);
    d.AddMethod<&Self::set_target>("set_target", kProperty, {"value"});
    d.AddMethod<&Self::get_name>("get_name", kProperty);
    d.AddMethod<&Self::set_name>("set_name", kProperty, {"value"});
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_isEnabled>("get_isEnabled", kProperty);
    d.AddMethod<&Self::Reset>("Reset", kMethodPublic);
    // Set and Convert are overloaded, and the casts choose which overload each registration means.
    d.AddMethod<static_cast<void (Self::*)(OrmelEngine::Component*, String*)>(&Self::Set)>("Set", kMethodPublic,
                                                                                           {"target", "methodName"});
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    d.AddMethod<&Self::GetPropertyType>("GetPropertyType", kMethodPublic);
    d.AddMethod<&Self::Get>("Get", kMethodPublic);
    d.AddMethod<static_cast<bool (Self::*)(Object*)>(&Self::Set)>("Set", kMethodPublic, {"value"});
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (Self::*)()>(&Self::ToString)>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<static_cast<String* (*)(OrmelEngine::Component*, String*)>(&Self::ToString)>(
        "ToString", kMethodPublic, {"comp", "property"});
    d.AddMethod<static_cast<bool (*)(SystemType*, SystemType*)>(&Self::Convert)>("Convert", kMethodPublic,
                                                                                 {"from", "to"});
    d.AddMethod<static_cast<bool (*)(Object*, SystemType*)>(&Self::Convert)>("Convert", kMethodPublic,
                                                                             {"value", "to"});
    d.AddMethod<static_cast<bool (*)(Object*&, SystemType*, SystemType*)>(&Self::Convert)>(
        "Convert", kMethodPublic, {"value", "from", "to"});
}

BREVIX_DEFINE_CLASS(PropertyBinding, OrmelEngine::BrevixBehaviour, kGameImage, "", "PropertyBinding",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PropertyBinding;
    d.AddField("source", &Self::source, kFieldPublic);
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("direction", &Self::direction, kFieldPublic);
    d.AddField("update", &Self::update, kFieldPublic);
    d.AddField("editMode", &Self::editMode, kFieldPublic);
    // Not serialized, so a two-way binding starts with null after loading and its first pass takes
    // the source's value.
    d.AddField("mLastValue", &Self::mLastValue, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::UpdateTarget>("UpdateTarget", kMethodPublic);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    d.AddMethod<&Self::FixedUpdate>("FixedUpdate", kMethodPrivate);
    d.AddMethod<&Self::OnValidate>("OnValidate", kMethodPrivate);
    // Lets the frame methods run in the editor outside play as well, so a binding there can change
    // its members too.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Internal/Property Binding"}, {}, {}, {}});
}
} // namespace Game

// The plus sign is how reflection names a nested type. In C++ the enum stands at namespace scope,
// and PropertyBinding has an alias for it.
BREVIX_DEFINE_ENUM(Game::PropertyBindingDirection, Game::kGameImage, "", "PropertyBinding+Direction")
{
    BREVIX_ENUM_VALUE(Game::PropertyBindingDirection, SourceUpdatesTarget);
    BREVIX_ENUM_VALUE(Game::PropertyBindingDirection, TargetUpdatesSource);
    BREVIX_ENUM_VALUE(Game::PropertyBindingDirection, BiDirectional);
}

BREVIX_DEFINE_ENUM(Game::PropertyBindingUpdateCondition, Game::kGameImage, "", "PropertyBinding+UpdateCondition")
{
    BREVIX_ENUM_VALUE(Game::PropertyBindingUpdateCondition, OnStart);
    BREVIX_ENUM_VALUE(Game::PropertyBindingUpdateCondition, OnUpdate);
    BREVIX_ENUM_VALUE(Game::PropertyBindingUpdateCondition, OnLateUpdate);
    BREVIX_ENUM_VALUE(Game::PropertyBindingUpdateCondition, OnFixedUpdate);
}
