#pragma once
// The audio seeds of the serialized-file corpus: audio settings as the writer stores them, with
// values no settings screen would give, and animation clips whose float curves carry the
// curve's stored form with keys in and out of order; and what the harness does with them once
// read (the kit started, updated, paused; every curve evaluated around its keys).

class Object;
class SerializedFileWriter;

void AddAudioSeeds(SerializedFileWriter& writer);
// An audio manager whose record ends after its first two values, beside a whole one.
void AddDamagedAudio(SerializedFileWriter& writer);
void UseAudioObject(Object& object);
