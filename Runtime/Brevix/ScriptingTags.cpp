/*
 * Converts the script string to UTF-8 before the lookup; the lookup's -1 becomes a script
 * exception, so callers get valid tags only.
 */
#include "Runtime/Brevix/ScriptingTags.h"

#include <string>

#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Core/GameCode/TagManager.h"

int ScriptTagNameToTag(const ScriptingString* tagName)
{
    std::string name = ScriptStringToUtf8(tagName);
    int tag = StringToTag(name.c_str());
    if (tag == -1)
        RaiseOrmelException("Tag: %s is not defined!", name.c_str());
    return tag;
}
