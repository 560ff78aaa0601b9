/*
 * Describes the script API's attribute classes to the script runtime and gives other class
 * descriptions helpers for putting such attributes on methods and parameters. The attributes hold
 * plain data: a constructor stores its arguments and nothing acts on them here. The class
 * descriptions repeat by hand what the structs in the header declare, so a changed field or
 * constructor has to be changed in both places. The helpers work on a method that already exists,
 * so it must be added to its class before it is marked. Type-inference rules are kept as text,
 * whichever constructor made them.
 */
#include "scriptapi/Attributes/Attributes.h"

#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
namespace Internal
{
// Compares the wrapped values and not the attribute objects, so two separate attributes that both
// hold the text "1.0F" are equal. The type test comes before the cast because obj may be any
// script object.
bool DefaultValueAttribute::Equals(brevix::Object* obj)
{
    if (obj == nullptr || !brevix::IsInstanceOf(obj, StaticClass()))
        return false;
    brevix::Object* other = static_cast<DefaultValueAttribute*>(obj)->DefaultValue;
    // Handled apart because ObjectEquals is called on DefaultValue and needs an object there. Past
    // this point only other can be null.
    if (DefaultValue == nullptr)
        return other == nullptr;
    return brevix::ObjectEquals(DefaultValue, other);
}

// With a value present the hash is that of the value, so attributes holding equal text hash alike.
int32_t DefaultValueAttribute::GetHashCode()
{
    if (DefaultValue == nullptr)
    {
        // The hash that System.Attribute gives every object of its own.
        static const brevix::Method* base =
            brevix::ClassFindMethod(brevix::Object::StaticClass(), "GetHashCode", 0);
        // Calls the root class's method directly through its thunk. A virtual call on this object
        // would land in this override again and never end. The look-up is kept in a static, so it
        // runs only the first time a null value is hashed.
        return reinterpret_cast<int32_t (*)(void*)>(base->thunk)(this);
    }
    return brevix::ObjectGetHashCode(DefaultValue);
}
} // namespace Internal

// Appends without looking for an earlier mark, so a second call on the same method leaves two
// entries.
void MarkExcludeFromDocs(brevix::Method& method)
{
    method.customAttributes.push_back(brevix::Attr<Internal::ExcludeFromDocsAttribute>());
}

// Works on the methods the class holds at the time of the call, so it belongs after they have all
// been added. Methods that already carry the mark, such as those made by AddBinding, are passed
// over, and running it twice adds nothing.
void MarkInternalCallsWrapperless(brevix::Class* klass)
{
    for (brevix::Method* method : klass->methods)
        if ((method->flags & brevix::kMethodInternalCall) != 0 &&
            brevix::FindAttribute(method->customAttributes, WrapperlessIcall::StaticClass()) == nullptr)
            method->customAttributes.push_back(brevix::Attr<WrapperlessIcall>());
}

// The value is the default written as script source text, not a parsed number. It only describes
// the parameter: the C++ short overload passes its own constant, and the two have to be kept the
// same. The index counts from 0 without the receiver, so volumeScale in PlayOneShot(clip,
// volumeScale) is 1.
void AddParameterDefaultValue(brevix::Method& method, int32_t index, const char* value)
{
    brevix::AddParameterAttribute(&method,
                                  index, brevix::CustomAttribute{Internal::DefaultValueAttribute::StaticClass(), {value}, {}, {}});
}

void MarkParameterWritable(brevix::Method& method, int32_t index)
{
    brevix::AddParameterAttribute(&method, index, brevix::Attr<WritableAttribute>());
}

// ParamArrayAttribute is what the C# params keyword stands for, so the index should be that of the
// last parameter, an array.
void MarkParameterArray(brevix::Method& method, int32_t index)
{
    brevix::AddParameterAttribute(&method, index, brevix::Attr<brevix::ParamArrayAttribute>());
}

// Only builds the attribute; the caller has to attach it to the type's description. C# calls an
// indexer "Item" unless told otherwise, and memberName has to be the name the type's indexer
// really has.
brevix::CustomAttribute DefaultMember(const char* memberName)
{
    return brevix::CustomAttribute{brevix::DefaultMemberAttribute::StaticClass(), {memberName}, {}, {}};
}

namespace
{
// Sealed for the attributes that scripts write, abstract for the shared base, which can't be put
// on a field by itself.
constexpr uint32_t kAttributeFlags = brevix::kTypePublic | brevix::kTypeSealed;
constexpr uint32_t kAttributeBaseFlags = brevix::kTypePublic | brevix::kTypeAbstract;
}

// The constructor has family access (protected in C#), so only derived attributes can run it.
BREVIX_DEFINE_CLASS(PropertyAttribute, brevix::Attribute, kEngineImage, kEngineNamespace, "PropertyAttribute",
                    kAttributeBaseFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field));
    d.AddCtor<&PropertyAttribute::ctor>(brevix::kMethodFamily);
}

BREVIX_DEFINE_CLASS(TooltipAttribute, PropertyAttribute, kEngineImage, kEngineNamespace, "TooltipAttribute",
                    kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field));
    // Init-only is readonly in C#: scripts can read the text but not replace it after
    // construction.
    d.AddField("tooltip", &TooltipAttribute::tooltip, brevix::kFieldPublic | brevix::kFieldInitOnly);
    d.AddCtor<&TooltipAttribute::ctor>(brevix::kMethodPublic, {"tooltip"});
}

BREVIX_DEFINE_CLASS(SpaceAttribute, PropertyAttribute, kEngineImage, kEngineNamespace, "SpaceAttribute",
                    kAttributeFlags)
{
    // The only one that may stand more than once on a field.
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field, true));
    // A script float with no range check; the constructor stores zero and negative heights as they
    // come.
    d.AddField("height", &SpaceAttribute::height, brevix::kFieldPublic | brevix::kFieldInitOnly);
    d.AddCtor<&SpaceAttribute::ctor>(brevix::kMethodPublic, {"height"});
}

BREVIX_DEFINE_CLASS(RangeAttribute, PropertyAttribute, kEngineImage, kEngineNamespace, "RangeAttribute",
                    kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field));
    d.AddField("min", &RangeAttribute::min, brevix::kFieldPublic | brevix::kFieldInitOnly);
    d.AddField("max", &RangeAttribute::max, brevix::kFieldPublic | brevix::kFieldInitOnly);
    // These are the names scripts see for named arguments; the C++ parameters are called minimum
    // and maximum. Both are floats, so swapping the two strings would compile and mislabel them.
    d.AddCtor<&RangeAttribute::ctor>(brevix::kMethodPublic, {"min", "max"});
}

BREVIX_DEFINE_CLASS(MultilineAttribute, PropertyAttribute, kEngineImage, kEngineNamespace, "MultilineAttribute",
                    kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field));
    d.AddField("lines", &MultilineAttribute::lines, brevix::kFieldPublic | brevix::kFieldInitOnly);
    d.AddCtor<&MultilineAttribute::ctor>(brevix::kMethodPublic, {"lines"});
}

BREVIX_DEFINE_CLASS(TextAreaAttribute, PropertyAttribute, kEngineImage, kEngineNamespace, "TextAreaAttribute",
                    kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Field));
    d.AddField("minLines", &TextAreaAttribute::minLines, brevix::kFieldPublic | brevix::kFieldInitOnly);
    d.AddField("maxLines", &TextAreaAttribute::maxLines, brevix::kFieldPublic | brevix::kFieldInitOnly);
    // Order matters as in RangeAttribute: the first argument lands in minLines, the second in
    // maxLines, and neither is compared with the other.
    d.AddCtor<&TextAreaAttribute::ctor>(brevix::kMethodPublic, {"minLines", "maxLines"});
}

BREVIX_DEFINE_CLASS(SelectionBaseAttribute, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "SelectionBaseAttribute", kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Class));
    d.AddCtor<&SelectionBaseAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(RPC, brevix::Attribute, kEngineImage, kEngineNamespace, "RPC", kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Method));
    d.AddCtor<&RPC::ctor>();
}

BREVIX_DEFINE_CLASS(NotRenamedAttribute, brevix::Attribute, kEngineImage, kEngineNamespace, "NotRenamedAttribute",
                    kAttributeFlags)
{
    // The targets are bit flags of a scoped enumeration, so each is cast to int32_t before they
    // are combined.
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Class | (int32_t)brevix::AttributeTargets::Struct | (int32_t)brevix::AttributeTargets::Constructor |
                                              (int32_t)brevix::AttributeTargets::Method | (int32_t)brevix::AttributeTargets::Property | (int32_t)brevix::AttributeTargets::Field |
                                              (int32_t)brevix::AttributeTargets::Interface));
    // An attribute on the attribute class itself, not on the members that carry
    // NotRenamedAttribute.
    d.AddAttribute(brevix::Attr<NotConvertedAttribute>());
    d.AddCtor<&NotRenamedAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(WrapperlessIcall, brevix::Attribute, kEngineImage, kEngineNamespace, "WrapperlessIcall",
                    kAttributeFlags)
{
    // No AttributeUsage is given here; by the .NET rule such an attribute may stand on any target.
    d.AddCtor<&WrapperlessIcall::ctor>();
}

BREVIX_DEFINE_CLASS(WritableAttribute, brevix::Attribute, kEngineImage, kEngineNamespace, "WritableAttribute",
                    kAttributeFlags)
{
    d.AddCtor<&WritableAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(CanConvertToFlashAttribute, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "CanConvertToFlashAttribute", kAttributeFlags)
{
    d.AddCtor<&CanConvertToFlashAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(NotConvertedAttribute, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "NotConvertedAttribute", kAttributeFlags)
{
    d.AddCtor<&NotConvertedAttribute::ctor>();
}

BREVIX_DEFINE_CLASS(AssemblyIsEditorAssembly, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "AssemblyIsEditorAssembly", kAttributeFlags)
{
    d.AddCtor<&AssemblyIsEditorAssembly::ctor>();
}

BREVIX_DEFINE_CLASS(Internal::DefaultValueAttribute, brevix::Attribute, kEngineImage, "OrmelEngine.Internal",
                    "DefaultValueAttribute", kAttributeFlags)
{
    d.AddAttribute(
        brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Parameter | (int32_t)brevix::AttributeTargets::GenericParameter));
    using namespace brevix;
    using Self = Internal::DefaultValueAttribute;
    d.AddField("DefaultValue", &Self::DefaultValue, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodPublic, {"value"});
    // The private field is read by scripts through this accessor; the special name flag marks it
    // as part of a property.
    d.AddMethod<&Self::get_Value>("get_Value", kMethodPublic | kMethodSpecialName);
    // Virtual under the names System.Object uses, so that comparing or hashing the attribute as a
    // plain object arrives at the versions above.
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(Internal::ExcludeFromDocsAttribute, brevix::Attribute, kEngineImage, "OrmelEngine.Internal",
                    "ExcludeFromDocsAttribute", kAttributeFlags)
{
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Method));
    d.AddCtor<&Internal::ExcludeFromDocsAttribute::ctor>();
}
} // namespace OrmelEngine

namespace OrmelEngineInternal
{
namespace
{
// Gives null for a number without a member, which is possible because a scoped enumeration can
// hold any int32_t. A new rule needs a case here as well as a line in the enumeration's
// description below; without the case its number would be stored in place of its name.
const char* RuleName(TypeInferenceRules rule)
{
    switch (rule)
    {
    case TypeInferenceRules::TypeReferencedByFirstArgument: return "TypeReferencedByFirstArgument";
    case TypeInferenceRules::TypeReferencedBySecondArgument: return "TypeReferencedBySecondArgument";
    case TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument: return "ArrayOfTypeReferencedByFirstArgument";
    case TypeInferenceRules::TypeOfFirstArgument: return "TypeOfFirstArgument";
    }
    return nullptr;
}
}

// Turns the rule into text at once: value 2 is stored as "ArrayOfTypeReferencedByFirstArgument",
// and a cast 7 as "7".
void TypeInferenceRuleAttribute::ctor_rule(TypeInferenceRules rule)
{
    // The text of an enumeration value outside the members is its number.
    const char* name = RuleName(rule);
    _rule = brevix::NewStringUtf8(name != nullptr ? std::string(name) : std::to_string(static_cast<int32_t>(rule)));
}

BREVIX_DEFINE_CLASS(TypeInferenceRuleAttribute, brevix::Attribute, OrmelEngine::kEngineImage, "OrmelEngineInternal",
                    "TypeInferenceRuleAttribute", brevix::kTypePublic | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddField("_rule", &TypeInferenceRuleAttribute::_rule, kFieldPrivate | kFieldInitOnly);
    d.AddCtor<&TypeInferenceRuleAttribute::ctor_rule>(kMethodPublic, {"rule"});
    // Both constructors call their parameter "rule" and differ only in its type. This one keeps
    // the string as given, so a null string makes ToString return null.
    d.AddCtor<&TypeInferenceRuleAttribute::ctor_text>(kMethodPublic, {"rule"});
    d.AddMethod<&TypeInferenceRuleAttribute::ToString>("ToString", kMethodPublic | kMethodVirtual);
}
} // namespace OrmelEngineInternal

BREVIX_DEFINE_ENUM(OrmelEngineInternal::TypeInferenceRules, OrmelEngine::kEngineImage, "OrmelEngineInternal",
                   "TypeInferenceRules")
{
    using OrmelEngineInternal::TypeInferenceRules;
    BREVIX_ENUM_VALUE(TypeInferenceRules, TypeReferencedByFirstArgument);
    BREVIX_ENUM_VALUE(TypeInferenceRules, TypeReferencedBySecondArgument);
    BREVIX_ENUM_VALUE(TypeInferenceRules, ArrayOfTypeReferencedByFirstArgument);
    BREVIX_ENUM_VALUE(TypeInferenceRules, TypeOfFirstArgument);
}
