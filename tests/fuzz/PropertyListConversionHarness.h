#pragma once
// Drives the conversion of property-list values into the scripts' collections from outside:
// the bytes as a JSON payload read into property-list values, then into script values (a
// dictionary a Hashtable) and back. A payload holding a value no conversion accepts (a null)
// is refused with "Invalid key/value type."; any other comes back equal to what was read.
// Anything else (another exception, a changed value) is a fault.

#include <cstddef>
#include <cstdint>

struct PropertyListConversionFuzzReport
{
    bool parsed = false;
    bool converted = false;
    bool fault = false;
};

// Starts the script runtime the first time.
PropertyListConversionFuzzReport RunPropertyListConversionInput(const uint8_t* data, size_t size);
