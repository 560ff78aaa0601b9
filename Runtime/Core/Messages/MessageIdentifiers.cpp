#include "Runtime/Core/Messages/MessageIdentifiers.h"

// One translation unit defines them all, so static initialisation appends them to the
// definition list in the table's order.
#define ORMEL_DEFINE_MESSAGE(variable, name, options, parameterClass, scriptParameterClass) \
    MessageIdentifier variable(name, options, parameterClass, scriptParameterClass);
ORMEL_MESSAGE_TABLE(ORMEL_DEFINE_MESSAGE)
#undef ORMEL_DEFINE_MESSAGE
