#pragma once
// Reflection over the runtime's metadata: System.Type, MethodInfo, ConstructorInfo,
// FieldInfo, ParameterInfo, the attribute base class, and stack traces.
#include "platform/script_runtime/corlib/Core.h"

namespace brevix {

// Flags of member look-ups by reflection.
enum BindingFlags : int32_t {
    kBindingDefault = 0, kBindingIgnoreCase = 1, kBindingDeclaredOnly = 2, kBindingInstance = 4,
    kBindingStatic = 8, kBindingPublic = 16, kBindingNonPublic = 32, kBindingFlattenHierarchy = 64,
    kBindingInvokeMethod = 256,
};

struct MemberInfo : Object {
    BREVIX_CLASS(MemberInfo)
};

struct ParameterInfo;
struct MethodInfo;
struct ConstructorInfo;
struct FieldInfo;

// System.Type: one object per class.
struct SystemType : MemberInfo {
    void* _impl; // the Class

    Class* GetClass() const { return static_cast<Class*>(_impl); }
    String* get_Name();
    String* get_Namespace();
    String* get_FullName();
    String* get_AssemblyQualifiedName();
    SystemType* get_BaseType();
    bool get_IsValueType() { return GetClass()->valueType; }
    bool get_IsPrimitive();
    bool get_IsEnum() { return GetClass()->enumType; }
    bool get_IsArray() { return GetClass()->rank > 0; }
    bool get_IsInterface() { return GetClass()->interface; }
    bool get_IsAbstract() { return (GetClass()->flags & kTypeAbstract) != 0; }
    bool get_IsClass() { return !GetClass()->valueType && !GetClass()->interface; }
    bool get_IsGenericType() { return GetClass()->genericClass || GetClass()->genericDefinition; }
    bool get_IsGenericTypeDefinition() { return GetClass()->genericDefinition; }
    SystemType* GetElementType();
    SystemType* GetGenericTypeDefinition();
    Array<SystemType*>* GetGenericArguments();
    SystemType* MakeGenericType(Array<SystemType*>* arguments);
    bool IsAssignableFrom(SystemType* other);
    bool IsInstanceOfType(Object* object);
    bool IsSubclassOf(SystemType* other);
    MethodInfo* GetMethod(String* name);
    MethodInfo* GetMethodWithFlags(String* name, int32_t flags);
    MethodInfo* GetMethodWithTypes(String* name, int32_t flags, Array<SystemType*>* types);
    Array<MethodInfo*>* GetMethods(int32_t flags);
    FieldInfo* GetField(String* name, int32_t flags);
    Array<FieldInfo*>* GetFields(int32_t flags);
    ConstructorInfo* GetConstructor(Array<SystemType*>* types);
    Array<Object*>* GetCustomAttributes(bool inherit);
    // Only the attributes that are instances of `attributeType`, in declaration order.
    Array<Object*>* GetCustomAttributesOfType(SystemType* attributeType, bool inherit);
    // Calls the method of that name that the flags admit and whose parameters take the
    // arguments (null: none); the binder, modifiers, culture and named parameters are not
    // used. No such method raises MissingMethodException, more than one
    // AmbiguousMatchException; the method's own exception reaches the caller.
    Object* InvokeMember(String* name, int32_t invokeAttr, Object* binder, Object* target, Array<Object*>* args,
                         Object* modifiers, Object* culture, Array<String*>* namedParameters);
    String* ToString();

    static SystemType* GetTypeByName(String* name);
    static SystemType* GetTypeByNameChecked(String* name, bool throwOnError);
    BREVIX_CLASS(SystemType)
};

struct ParameterInfo : Object {
    SystemType* _type;
    String* _name;
    int32_t _position;
    void* _method; // the Method
    SystemType* get_ParameterType() { return _type; }
    String* get_Name() { return _name; }
    int32_t get_Position() { return _position; }
    // The parameter's attributes in declaration order.
    Array<Object*>* GetCustomAttributes(bool inherit);
    BREVIX_CLASS(ParameterInfo)
};

struct MethodBase : MemberInfo {
    void* _method; // the Method

    const Method* GetMethod() const { return static_cast<const Method*>(_method); }
    String* get_Name();
    SystemType* get_DeclaringType();
    Array<ParameterInfo*>* GetParameters();
    bool get_IsStatic() { return GetMethod()->IsStatic(); }
    bool get_IsVirtual() { return GetMethod()->IsVirtual(); }
    bool get_IsAbstract() { return (GetMethod()->flags & kMethodAbstract) != 0; }
    bool get_IsPublic() { return (GetMethod()->flags & kMethodAccessMask) == kMethodPublic; }
    // Arguments come boxed; value results come back boxed.
    Object* Invoke(Object* target, Array<Object*>* parameters);
    BREVIX_CLASS(MethodBase)
};

struct MethodInfo : MethodBase {
    SystemType* get_ReturnType();
    String* ToString();
    BREVIX_CLASS(MethodInfo)
};

struct ConstructorInfo : MethodBase {
    Object* Construct(Array<Object*>* parameters);
    BREVIX_CLASS(ConstructorInfo)
};

struct FieldInfo : MemberInfo {
    void* _field; // the Field

    const Field* GetField() const { return static_cast<const Field*>(_field); }
    String* get_Name();
    SystemType* get_FieldType();
    SystemType* get_DeclaringType();
    bool get_IsStatic() { return GetField()->IsStatic(); }
    bool get_IsPublic() { return (GetField()->attributes & kFieldAccessMask) == kFieldPublic; }
    Object* GetValue(Object* target);
    void SetValue(Object* target, Object* value);
    // The field's attributes in declaration order (fields inherit nothing).
    Array<Object*>* GetCustomAttributes(bool inherit);
    BREVIX_CLASS(FieldInfo)
};

// The base of custom attribute classes.
struct Attribute : Object {
    BREVIX_CLASS(Attribute)
};

// A parameter that takes any number of arguments as its array.
struct ParamArrayAttribute : Attribute {
    void ctor() {}
    BREVIX_CLASS(ParamArrayAttribute)
};

// A member the compiler made rather than the author: the stored field of an automatic
// property.
struct CompilerGeneratedAttribute : Attribute {
    void ctor() {}
    BREVIX_CLASS(CompilerGeneratedAttribute)
};

// The member a type's indexer is named by.
struct DefaultMemberAttribute : Attribute {
    String* member_name;
    void ctor(String* memberName) { member_name = memberName; }
    String* get_MemberName() { return member_name; }
    BREVIX_CLASS(DefaultMemberAttribute)
};

struct StackFrame : Object {
    MethodBase* _method;
    String* _fileName;
    int32_t _line;
    MethodBase* GetMethod() { return _method; }
    String* GetFileName() { return _fileName; }
    int32_t GetFileLineNumber() { return _line; }
    BREVIX_CLASS(StackFrame)
};

struct StackTrace : Object {
    Array<StackFrame*>* _frames;
    void ctor() { ctor_skip(0, false); }
    void ctor_info(bool needFileInfo) { ctor_skip(0, needFileInfo); }
    void ctor_skip(int32_t skipFrames, bool needFileInfo);
    int32_t get_FrameCount() { return _frames ? _frames->Count() : 0; }
    StackFrame* GetFrame(int32_t index);
    String* ToString();
    BREVIX_CLASS(StackTrace)
};

// Attributes of a method's parameters, kept beside the method's metadata: a description adds
// them, reflection reads them in the order they were added.
void AddParameterAttribute(const Method* method, int32_t index, CustomAttribute attribute);
std::vector<CustomAttribute> ParameterAttributes(const Method* method, int32_t index);

SystemType* TypeOfClass(Class* klass);
MethodInfo* MethodInfoOf(const Method* method);    // one object per method
FieldInfo* FieldInfoOf(const Field* field);
// Builds the attribute object: its constructor runs with the recorded text, numbers and
// types, in that order, as arguments.
Object* InstantiateAttribute(const CustomAttribute& attribute);
// Resolves "Ns.Name", "Ns.Name, Assembly", "Ns.Name[]" and "Ns.List`1[[Ns.Arg, Asm]]"; null
// for any text that names no class (never raises).
Class* ClassFromTypeName(std::string_view name);
// The method named `name` whose parameters take arguments of these classes, as reflection's
// default selection picks it among the class's methods and its bases' (the binding flags as
// GetMethod takes them; private methods of bases are not seen): an exact match first, else
// the most specific of those that take the arguments by identity, as System.Object, by
// primitive widening or by a base class or interface. Null when none does; two that no
// argument tells apart raise AmbiguousMatchException.
const Method* SelectMethod(Class* klass, std::string_view name, int32_t bindingFlags,
                           const std::vector<Class*>& argumentTypes);
std::string AssemblyQualifiedName(Class* klass);

// Member look-ups by name for callers that bind by stored names (the UI kit's event
// delegates). An instance method of the name among the public and non-public methods the
// class declares or inherits non-privately, an override counted once: null when there is
// none, and null with `ambiguous` set when several share the name.
const Method* FindInstanceMethod(Class* klass, std::string_view name, bool* ambiguous = nullptr);
// The readable public instance property of the name (its getter), declared or inherited.
const Method* FindPublicPropertyGetter(Class* klass, std::string_view name);
// The public instance field of the name, declared or inherited.
const Field* FindPublicInstanceField(Class* klass, std::string_view name);
// The writable public instance property of the name (its setter, one parameter), declared or
// inherited.
const Method* FindPublicPropertySetter(Class* klass, std::string_view name);
// Whether values of the class are held by reference (classes, interfaces, arrays, strings),
// so that null is one of its values.
bool IsReferenceType(Class* klass);
// Whether a value of class `from` may be stored where `to` is expected as it is: the same
// class, a subclass, an implemented interface, or any class into System.Object.
bool IsAssignableFrom(Class* to, Class* from);

} // namespace brevix
