#pragma once
// Script exceptions: exception objects of System.Exception and its subclasses, thrown
// through C++ as ScriptException. In flight, the exception object is held by a strong
// handle so that the collector cannot take it while the C++ exception is unwinding.
#include <cstdarg>
#include <exception>
#include <string>

#include "platform/script_runtime/Describe.h"

namespace brevix {

struct Exception : Object {
    String* _message;
    Exception* _innerException;
    String* _stackTrace;
    String* _source;
    int32_t _HResult;

    void ctor();
    void ctor_message(String* message);
    void ctor_message_inner(String* message, Exception* inner);
    String* get_Message();        // virtual
    String* get_StackTrace();     // virtual
    Exception* get_InnerException() { return _innerException; }
    int32_t get_HResult() { return _HResult; }
    void set_HResult(int32_t value) { _HResult = value; }
    String* ToString();           // override
    BREVIX_CLASS(Exception)
};

struct ArgumentException : Exception {
    String* _paramName;
    void ctor_message_param(String* message, String* paramName);
    String* get_Message();        // override: the parameter name follows the message
    String* get_ParamName() { return _paramName; }
    BREVIX_CLASS(ArgumentException)
};

// Declares a plain exception class: no fields of its own.
#define BREVIX_DECLARE_EXCEPTION(T, Base) \
    struct T : Base {                     \
        BREVIX_CLASS(T)                   \
    };

BREVIX_DECLARE_EXCEPTION(SystemException, Exception)
BREVIX_DECLARE_EXCEPTION(NullReferenceException, SystemException)
BREVIX_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException)
BREVIX_DECLARE_EXCEPTION(InvalidCastException, SystemException)
BREVIX_DECLARE_EXCEPTION(InvalidOperationException, SystemException)
BREVIX_DECLARE_EXCEPTION(NotSupportedException, SystemException)
BREVIX_DECLARE_EXCEPTION(NotImplementedException, SystemException)
BREVIX_DECLARE_EXCEPTION(FormatException, SystemException)
BREVIX_DECLARE_EXCEPTION(ArithmeticException, SystemException)
BREVIX_DECLARE_EXCEPTION(OverflowException, ArithmeticException)
BREVIX_DECLARE_EXCEPTION(DivideByZeroException, ArithmeticException)
BREVIX_DECLARE_EXCEPTION(OutOfMemoryException, SystemException)
BREVIX_DECLARE_EXCEPTION(KeyNotFoundException, SystemException)
BREVIX_DECLARE_EXCEPTION(SecurityException, SystemException)
BREVIX_DECLARE_EXCEPTION(TypeInitializationException, SystemException)
BREVIX_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
BREVIX_DECLARE_EXCEPTION(IOException, SystemException)
BREVIX_DECLARE_EXCEPTION(EndOfStreamException, IOException)
BREVIX_DECLARE_EXCEPTION(TypeLoadException, SystemException)
BREVIX_DECLARE_EXCEPTION(FieldAccessException, SystemException)
BREVIX_DECLARE_EXCEPTION(AmbiguousMatchException, SystemException)
BREVIX_DECLARE_EXCEPTION(TargetException, SystemException)
BREVIX_DECLARE_EXCEPTION(MissingMethodException, SystemException)
BREVIX_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
BREVIX_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)

class ScriptException : public std::exception {
public:
    explicit ScriptException(Exception* exception);
    ScriptException(const ScriptException& other);
    ScriptException& operator=(const ScriptException& other);
    ~ScriptException() override;

    Exception* object() const;
    const char* what() const noexcept override;

private:
    uint32_t handle_;
    std::string what_;
};

// Creates an exception object of the class with the message (the constructor's work,
// done directly so that it cannot fail half-way).
Exception* NewException(Class* klass, const std::string& message, Exception* inner = nullptr);

// Records the current script frames as the exception's trace (when it has none yet) and
// throws it.
[[noreturn]] void Throw(Exception* exception);
[[noreturn]] void Raise(Class* klass, const std::string& message);
// Looks the class up by namespace and name in the image; a missing class raises
// System.Exception with a message naming it.
[[noreturn]] void RaiseByName(const Image* image, const char* nameSpace, const char* name, const std::string& message);
[[noreturn]] void RaiseNullReference(const std::string& message = "");
[[noreturn]] void RaiseArgument(const std::string& message, const std::string& paramName = "");
[[noreturn]] void RaiseArgumentNull(const std::string& paramName);
[[noreturn]] void RaiseArgumentOutOfRange(const std::string& paramName, const std::string& message = "");
[[noreturn]] void RaiseIndexOutOfRange();
[[noreturn]] void RaiseInvalidCast(const std::string& message = "");
[[noreturn]] void RaiseInvalidOperation(const std::string& message);
[[noreturn]] void RaiseFormat(const std::string& message);
[[noreturn]] void RaiseOverflow(const std::string& message);

// The cast of script code, (T) value: null and instances of the class (or of a class derived
// from it) pass unchanged; anything else raises InvalidCastException "Unable to cast object
// of type 'A' to type 'B'." with both full names.
Object* CastClass(Object* value, Class* klass);

template <class T>
T* NotNull(T* pointer) {
    if (pointer == nullptr) RaiseNullReference();
    return pointer;
}

// The message of an exception as its class gives it (the virtual Message).
std::string ExceptionMessage(Exception* exception);
std::string ExceptionStackTrace(Exception* exception);

} // namespace brevix
