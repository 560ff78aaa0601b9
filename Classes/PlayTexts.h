#pragma once
// The play-through's look at the game's texts: while a recording plays, every text key that a
// lookup does not find is noted, and at each capture every text the screen shows is looked at:
// a kit label whose text does not fit its box (shrunk to the least size, or cut), and a character
// of a kit label, a 3D text or a canvas text that its font cannot draw (shown as nothing). Each
// fault is one line naming the key (the label's localised key, or the object's path when code
// set the text), the text and the current language, so that a language's faults read alone.
#include <string>
#include <vector>

namespace playtexts
{
// Starts noting the keys that lookups miss (the notes of an earlier watch are dropped).
void WatchMissingKeys();
// Stops noting them.
void StopWatching();
// The keys missed since the last call, each once, as faults; the notes are emptied.
std::vector<std::string> TakeMissingKeys();
// The faults of the texts shown now.
std::vector<std::string> ShownTextFaults();
// The current language's name ("English", "Arabic", ...).
std::string CurrentLanguage();
} // namespace playtexts
