// System.Exception and the exception classes the runtime and its library raise, and the
// C++ side of throwing them.
#include <cstdarg>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Core.h"

namespace brevix {

namespace {
// The value is above the int32_t maximum, so the cast makes it negative: 0x80131500 is stored as
// -2146233088.
constexpr int32_t kCOR_E_EXCEPTION = static_cast<int32_t>(0x80131500);

} // namespace

void Exception::ctor() { _HResult = kCOR_E_EXCEPTION; }
void Exception::ctor_message(String* message) {
    ctor();
    _message = message;
}
void Exception::ctor_message_inner(String* message, Exception* inner) {
    ctor_message(message);
    _innerException = inner;
}

// Only a null _message selects the default text, which is rebuilt on each call and never stored.
// An empty string counts as a message and is returned as it is.
String* Exception::get_Message() {
    if (_message) return _message;
    return NewStringUtf8("Exception of type '" + ClassTypeName(klass) + "' was thrown.");
}

String* Exception::get_StackTrace() { return _stackTrace; }

// Builds type name, message, inner exception and stack trace in that order, leaving out the parts
// that are absent. The message comes through ExceptionMessage, so an override of get_Message is
// honoured.
String* Exception::ToString() {
    std::string text = ClassTypeName(klass);
    std::string m = ExceptionMessage(this);
    if (!m.empty()) text += ": " + m;
    // The inner exception is rendered by its own ToString, so a chain nests: its text and trace
    // come before the end marker, and the outer trace follows on the next line.
    if (_innerException) text += " ---> " + ToUtf8(ObjectToString(_innerException)) + "\n  --- End of inner exception stack trace ---";
    if (_stackTrace) text += "\n" + ToUtf8(_stackTrace);
    return NewStringUtf8(text);
}

void ArgumentException::ctor_message_param(String* message, String* paramName) {
    ctor_message(message);
    _paramName = paramName;
}

// Appends the parameter on a second line, so message "Bad" with parameter "x" reads
// "Bad\nParameter name: x". _message itself stays unchanged, and a null or empty name leaves the
// base text alone.
String* ArgumentException::get_Message() {
    String* base = Exception::get_Message();
    if (_paramName == nullptr || _paramName->length == 0) return base;
    return NewStringUtf8(ToUtf8(base) + "\nParameter name: " + ToUtf8(_paramName));
}

BREVIX_DEFINE_CLASS(Exception, Object, kCorlibImageName, "System", "Exception", kTypePublic | kTypeSerializable) {
    d.AddField("_message", &Exception::_message, kFieldPrivate);
    d.AddField("_innerException", &Exception::_innerException, kFieldPrivate);
    d.AddField("_stackTrace", &Exception::_stackTrace, kFieldPrivate);
    d.AddField("_source", &Exception::_source, kFieldPrivate);
    d.AddField("_HResult", &Exception::_HResult, kFieldPrivate);
    d.AddCtor<&Exception::ctor>();
    d.AddCtor<&Exception::ctor_message>(kMethodPublic, {"message"});
    d.AddCtor<&Exception::ctor_message_inner>(kMethodPublic, {"message", "innerException"});
    d.AddMethod<&Exception::get_Message>("get_Message", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Exception::get_StackTrace>("get_StackTrace", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Exception::get_InnerException>("get_InnerException");
    d.AddMethod<&Exception::get_HResult>("get_HResult");
    d.AddMethod<&Exception::set_HResult>("set_HResult", kMethodPublic, {"value"});
    d.AddMethod<&Exception::ToString>("ToString", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(ArgumentException, SystemException, kCorlibImageName, "System", "ArgumentException", kTypePublic | kTypeSerializable) {
    d.AddField("_paramName", &ArgumentException::_paramName, kFieldPrivate);
    d.AddCtor<&ArgumentException::ctor_message_param>(kMethodPublic, {"message", "paramName"});
    d.AddMethod<&ArgumentException::get_Message>("get_Message", kMethodPublic | kMethodVirtual);
    d.AddMethod<&ArgumentException::get_ParamName>("get_ParamName");
}

// #T makes the script-visible name the same as the C++ type name, so renaming the struct renames
// the class scripts see. The empty body registers no members of its own; classes that add fields
// or methods, such as ArgumentException, are defined separately above.
#define BREVIX_DEFINE_EXCEPTION(T, Base, ns) \
    BREVIX_DEFINE_CLASS(T, Base, kCorlibImageName, ns, #T, kTypePublic | kTypeSerializable) {}

// The second argument sets the script base class and so decides which handlers match: a handler
// for ArithmeticException also receives OverflowException and DivideByZeroException.
BREVIX_DEFINE_EXCEPTION(SystemException, Exception, "System")
BREVIX_DEFINE_EXCEPTION(NullReferenceException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(IndexOutOfRangeException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(InvalidCastException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(InvalidOperationException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(NotSupportedException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(NotImplementedException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(FormatException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(ArithmeticException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(OverflowException, ArithmeticException, "System")
BREVIX_DEFINE_EXCEPTION(DivideByZeroException, ArithmeticException, "System")
BREVIX_DEFINE_EXCEPTION(OutOfMemoryException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(KeyNotFoundException, SystemException, "System.Collections.Generic")
BREVIX_DEFINE_EXCEPTION(SecurityException, SystemException, "System.Security")
BREVIX_DEFINE_EXCEPTION(TypeInitializationException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(ObjectDisposedException, InvalidOperationException, "System")
BREVIX_DEFINE_EXCEPTION(IOException, SystemException, "System.IO")
BREVIX_DEFINE_EXCEPTION(EndOfStreamException, IOException, "System.IO")
BREVIX_DEFINE_EXCEPTION(TypeLoadException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(FieldAccessException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(AmbiguousMatchException, SystemException, "System.Reflection")
BREVIX_DEFINE_EXCEPTION(TargetException, SystemException, "System.Reflection")
BREVIX_DEFINE_EXCEPTION(MissingMethodException, SystemException, "System")
BREVIX_DEFINE_EXCEPTION(ArgumentNullException, ArgumentException, "System")
BREVIX_DEFINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, "System")

// ---- Throwing ----------------------------------------------------------------------

ScriptException::ScriptException(Exception* exception) : handle_(GCHandleNew(exception)) {}
// Each copy takes a handle of its own to the same script exception. Sharing one number would let
// the first destructor free it while other copies still use it.
ScriptException::ScriptException(const ScriptException& other)
    : std::exception(other), handle_(GCHandleNew(other.object())), what_(other.what_) {}
// The new handle is taken before the old one is released, so if taking it throws, this object
// still holds a valid handle.
ScriptException& ScriptException::operator=(const ScriptException& other) {
    if (this != &other) {
        uint32_t h = GCHandleNew(other.object());
        GCHandleFree(handle_);
        handle_ = h;
        what_ = other.what_;
    }
    return *this;
}
ScriptException::~ScriptException() { GCHandleFree(handle_); }

Exception* ScriptException::object() const { return static_cast<Exception*>(GCHandleTarget(handle_)); }

// The text is built on first use and kept in what_, so the returned pointer lasts until this
// object is assigned to or destroyed, and later changes to the script exception do not show.
const char* ScriptException::what() const noexcept {
    if (what_.empty()) {
        try {
            Exception* e = object();
            // Reading the message calls script-visible virtual code, which may throw. An exception
            // leaving a noexcept function would end the process, so a failure returns the fixed
            // text and leaves what_ empty, and the next call tries again.
            const_cast<std::string&>(what_) = e ? ClassTypeName(e->klass) + ": " + ExceptionMessage(e) : "script exception";
        } catch (...) {
            return "script exception";
        }
    }
    return what_.c_str();
}

// Fills the base fields directly instead of calling one of the ctor methods, so one path serves
// every exception class. klass must derive from Exception for the cast to hold, and fields added
// by a subclass are left for the caller to set, as RaiseWithParam does.
Exception* NewException(Class* klass, const std::string& message, Exception* inner) {
    auto* e = static_cast<Exception*>(NewObject(klass));
    e->_HResult = kCOR_E_EXCEPTION;
    e->_message = NewStringUtf8(message);
    e->_innerException = inner;
    return e;
}

// The common end of the raising functions here: it wraps the script object in a ScriptException
// and never returns.
void Throw(Exception* exception) {
    NotNull(exception);
    // A trace is recorded only once, so throwing the same object again keeps the frames of the
    // first throw. With no frames to report it stays null, and ToString leaves that part out.
    if (exception->_stackTrace == nullptr) {
        std::vector<FrameRecord> frames = CurrentFrames();
        if (!frames.empty()) exception->_stackTrace = NewStringUtf8(FormatFrames(frames));
    }
    throw ScriptException(exception);
}

void Raise(Class* klass, const std::string& message) { Throw(NewException(klass, message)); }

// An unknown class name still raises: a plain Exception carries both the name that was not found
// and the original message, so neither is lost. Raise does not return, so the code after the test
// runs only with a class found.
void RaiseByName(const Image* image, const char* nameSpace, const char* name, const std::string& message) {
    Class* k = ClassFromName(image, nameSpace, name);
    if (k == nullptr) {
        Raise(Exception::StaticClass(), std::string("Exception class not found: ") + nameSpace + "." + name + ": " + message);
    }
    Raise(k, message);
}

void RaiseNullReference(const std::string& message) { Raise(NullReferenceException::StaticClass(), message); }

// klass must be ArgumentException or derive from it, because _paramName is written through the
// cast pointer. It is set before Throw so that handlers see it; an empty paramName leaves the
// field null and get_Message adds no second line.
[[noreturn]] static void RaiseWithParam(Class* klass, const std::string& message, const std::string& paramName) {
    auto* e = static_cast<ArgumentException*>(NewException(klass, message));
    if (!paramName.empty()) e->_paramName = NewStringUtf8(paramName);
    Throw(e);
}

void RaiseArgument(const std::string& message, const std::string& paramName) {
    RaiseWithParam(ArgumentException::StaticClass(), message, paramName);
}
// The argument is the parameter's name, not a message: "bytes" gives "Argument cannot be
// null.\nParameter name: bytes".
void RaiseArgumentNull(const std::string& paramName) {
    RaiseWithParam(ArgumentNullException::StaticClass(), "Argument cannot be null.", paramName);
}
// The name comes first and the message second, the reverse of RaiseArgument. Both are strings, so
// swapped arguments compile without complaint.
void RaiseArgumentOutOfRange(const std::string& paramName, const std::string& message) {
    RaiseWithParam(ArgumentOutOfRangeException::StaticClass(),
                   message.empty() ? "Argument is out of range." : message, paramName);
}
void RaiseIndexOutOfRange() {
    Raise(IndexOutOfRangeException::StaticClass(), "Array index is out of range.");
}
void RaiseInvalidCast(const std::string& message) {
    Raise(InvalidCastException::StaticClass(), message.empty() ? "Specified cast is not valid." : message);
}
// Null passes a cast to any class, and an instance comes back as the same pointer. Only a non-null
// object of another type raises, so value->klass is readable when the error text is built.
Object* CastClass(Object* value, Class* klass) {
    if (value == nullptr || IsInstanceOf(value, klass)) return value;
    RaiseInvalidCast("Unable to cast object of type '" + ClassTypeName(value->klass) + "' to type '" +
                     ClassTypeName(klass) + "'.");
}
void RaiseInvalidOperation(const std::string& message) { Raise(InvalidOperationException::StaticClass(), message); }
void RaiseFormat(const std::string& message) { Raise(FormatException::StaticClass(), message); }
void RaiseOverflow(const std::string& message) { Raise(OverflowException::StaticClass(), message); }

// The method is looked up once on Exception and then called virtually, so for an ArgumentException
// the result includes the parameter line. A null exception gives an empty string.
std::string ExceptionMessage(Exception* exception) {
    if (exception == nullptr) return "";
    static const Method* base = ClassFindMethod(Exception::StaticClass(), "get_Message", 0);
    return ToUtf8(CallVirtual<String*>(exception, base));
}

std::string ExceptionStackTrace(Exception* exception) {
    if (exception == nullptr) return "";
    static const Method* base = ClassFindMethod(Exception::StaticClass(), "get_StackTrace", 0);
    return ToUtf8(CallVirtual<String*>(exception, base));
}

} // namespace brevix
