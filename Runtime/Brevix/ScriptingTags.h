#pragma once
// Tag names that script code hands to the engine, turned into tag numbers.

#include "Runtime/Brevix/ScriptingApi.h"

// The tag number of the name. A name no tag has raises OrmelEngine.OrmelException
// "Tag: <name> is not defined!" into the calling script code and does not return.
int ScriptTagNameToTag(const ScriptingString* tagName);
