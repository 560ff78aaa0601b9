#pragma once
// Notification user data between the scripts' collections and the platform's property-list
// values, in both directions.
//
// Script to platform: a dictionary (its enumerator's entries, keys that are strings) becomes a
// platform dictionary; a list whose first element is a byte becomes data (every element must
// be one), any other list an array; strings, dates (seconds since the platform's reference
// date), 32- and 64-bit integers and floats and booleans become their values. Entries and
// elements that are null are left out. Anything else, a key that is no string, or collections
// that contain themselves or nest deeper than kPropertyListMaxDepth raise OrmelException
// "Invalid key/value type." in the calling script.
//
// Platform to script: a dictionary becomes a new Hashtable, an array an ArrayList, data an
// ArrayList of boxed bytes, a date a DateTime, a number the boxed value of its type code ("c"
// bool, "d" double, "f" float, "i" int, "q" long); a number of another code converts to
// nothing and is left out. Any other value, or a date outside DateTime's range, raises the
// same exception.
#include <optional>

#include "platform/apple/PropertyList.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"

// The script dictionary as a platform dictionary.
apple::PropertyListValue HashtableToDictionary(brevix::Object* dictionary);
// The script value as a platform value; none for null.
std::optional<apple::PropertyListValue> ScriptValueToPlatform(brevix::Object* value);

// The platform dictionary as a new Hashtable.
brevix::Hashtable* DictionaryToHashtable(const apple::PropertyListValue& dictionary);
// The platform value as a script value; null for a number of an unknown type code.
brevix::Object* PlatformValueToScript(const apple::PropertyListValue& value);
