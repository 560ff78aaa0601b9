#pragma once
// Drives the UI kit's event delegates with stored data from outside: a target of one of three
// classes (methods without parameters, overloaded, returning a value, taking an object, a text
// or a number, private and inherited ones), a method name from the classes' names or the bytes
// themselves, and a parameter list of any length whose entries name one of several objects (or
// none) and a member of it (a property, a field, a missing name or the bytes), executed alone
// and through a list. Only the delegates' own reports may be logged ("Could not find method",
// "must have a 'void' return type.", "Error calling "); any other message, an exception, a
// crash or a read out of bounds is a fault. The fuzz target and the corpus test run the same
// code, in a process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct EventDelegatesReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Handler calls made and reports logged.
    int calls = 0;
    int reports = 0;
};

// Input: records of a head byte (bits 0 and 1 the target class, bit 2 one-shot, bits 3 to 5 the
// parameter count, bit 6 a method name from the bytes, bit 7 the target changed after the first
// call), a name byte (an index into the known names, or the length of the name that follows),
// then per parameter an object byte (modulo 4: none, a label-like holder, a field holder, the
// target) and a member byte (modulo 5: empty, "text", "caption", "missing", a name from the
// bytes of the length in the high bits). At most 16 delegates.
EventDelegatesReport RunEventDelegatesInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> EventDelegatesSeeds();
