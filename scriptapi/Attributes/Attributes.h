#pragma once
// The attribute classes of the script API. Inspector hints that game scripts put on their
// serialised fields (range, tooltip, spacing, multi-line text), a class marker, the
// documentation markers of the API's own parameters and overloads, and the markers that
// native code and the script compiler read: bindings that are only their internal call,
// parameters the native side writes, names kept for look-up by name, type-inference rules.
// None of them changes what the running game does; reflection builds them on request.
#include <cstdint>

#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct PropertyAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(PropertyAttribute)
};

struct TooltipAttribute : PropertyAttribute
{
    brevix::String* tooltip;
    void ctor(brevix::String* text) { tooltip = text; }
    BREVIX_CLASS(TooltipAttribute)
};

struct SpaceAttribute : PropertyAttribute
{
    float height;
    void ctor(float value) { height = value; }
    BREVIX_CLASS(SpaceAttribute)
};

// Nothing is checked: min may exceed max.
struct RangeAttribute : PropertyAttribute
{
    float min;
    float max;
    void ctor(float minimum, float maximum)
    {
        min = minimum;
        max = maximum;
    }
    BREVIX_CLASS(RangeAttribute)
};

struct MultilineAttribute : PropertyAttribute
{
    int32_t lines;
    void ctor(int32_t count) { lines = count; }
    BREVIX_CLASS(MultilineAttribute)
};

struct TextAreaAttribute : PropertyAttribute
{
    int32_t minLines;
    int32_t maxLines;
    void ctor(int32_t minimum, int32_t maximum)
    {
        minLines = minimum;
        maxLines = maximum;
    }
    BREVIX_CLASS(TextAreaAttribute)
};

struct SelectionBaseAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(SelectionBaseAttribute)
};

// Marks a script method that other peers may call: the multiplayer layer registers its
// name and delivers arriving calls of that name to it.
struct RPC : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(RPC)
};

// Keeps a member's name for native code that finds it by name.
struct NotRenamedAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(NotRenamedAttribute)
};

// A script method whose body only calls its internal call.
struct WrapperlessIcall : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(WrapperlessIcall)
};

// A parameter that the native side writes.
struct WritableAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(WritableAttribute)
};

struct CanConvertToFlashAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(CanConvertToFlashAttribute)
};

struct NotConvertedAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(NotConvertedAttribute)
};

struct AssemblyIsEditorAssembly : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(AssemblyIsEditorAssembly)
};

namespace Internal
{
// The default of an optional parameter, as text ("Vector3.up", "Time.deltaTime").
struct DefaultValueAttribute : brevix::Attribute
{
    brevix::Object* DefaultValue;

    void ctor(brevix::String* value) { DefaultValue = value; }
    brevix::Object* get_Value() { return DefaultValue; }
    // Equal to another DefaultValueAttribute with an equal value (null only to null).
    bool Equals(brevix::Object* obj);
    int32_t GetHashCode();
    BREVIX_CLASS(DefaultValueAttribute)
};

// An overload that only supplies defaults; left out of the documentation.
struct ExcludeFromDocsAttribute : brevix::Attribute
{
    void ctor() {}
    BREVIX_CLASS(ExcludeFromDocsAttribute)
};
} // namespace Internal

// Marks on members and parameters, for class descriptions.
void MarkExcludeFromDocs(brevix::Method& method);
// Every method the class describes as an internal call gets WrapperlessIcall.
void MarkInternalCallsWrapperless(brevix::Class* klass);
void AddParameterDefaultValue(brevix::Method& method, int32_t index, const char* value);
void MarkParameterWritable(brevix::Method& method, int32_t index);
void MarkParameterArray(brevix::Method& method, int32_t index);
// System.Reflection.DefaultMemberAttribute naming a type's indexer.
brevix::CustomAttribute DefaultMember(const char* memberName);

// Adds a binding: a member that is only its internal call, marked so.
template <auto F, class C>
brevix::Method& AddBinding(brevix::ClassBuilder<C>& d, const char* name, uint32_t flags,
                           std::initializer_list<const char*> names = {})
{
    brevix::Method& method = d.template AddMethod<F>(name, flags | brevix::kMethodInternalCall, names);
    method.customAttributes.push_back(brevix::Attr<WrapperlessIcall>());
    return method;
}
} // namespace OrmelEngine


namespace OrmelEngineInternal
{
// How the script compiler types the result of a generic-looking call.
enum class TypeInferenceRules : int32_t
{
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3
};

struct TypeInferenceRuleAttribute : brevix::Attribute
{
    brevix::String* _rule;

    // Stores the rule's name.
    void ctor_rule(TypeInferenceRules rule);
    void ctor_text(brevix::String* rule) { _rule = rule; }
    brevix::String* ToString() { return _rule; }
    BREVIX_CLASS(TypeInferenceRuleAttribute)
};
} // namespace OrmelEngineInternal

BREVIX_ENUM_DECL(OrmelEngineInternal::TypeInferenceRules)
