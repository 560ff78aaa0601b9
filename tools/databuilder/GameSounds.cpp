// The game bundle's interface sounds (GameLanguages.h): each drawn from a few notes, a sine with a
// touch of its octave under a short attack and an exponential fade, as a mono 16-bit WAV at
// 22,050 Hz. They are the project's own, made at build time; nothing is taken from elsewhere.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Misc/ResourceManager.h"
#include "tools/databuilder/GameLanguages.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace gamesounds
{
constexpr int kRate = 22050;

struct Note
{
    float start;     // seconds
    float frequency; // Hz; 0 is noise (a buzz's rasp)
    float length;    // seconds
    float level;     // 0..1
};

struct Sound
{
    const char* name;
    std::vector<Note> notes;
};

// The sounds by the names the scripts play them under.
const std::vector<Sound>& Sounds()
{
    static const std::vector<Sound> sounds = {
        // A short bright tick for every button.
        {"ButtonGeneric", {{0.0f, 1320.0f, 0.08f, 0.5f}, {0.01f, 1980.0f, 0.05f, 0.2f}}},
        // A purchase: a rising major arpeggio with a sparkle on top.
        {"CREAR-thanks-purchase",
         {{0.0f, 523.25f, 0.25f, 0.45f},
          {0.09f, 659.25f, 0.25f, 0.45f},
          {0.18f, 783.99f, 0.3f, 0.45f},
          {0.27f, 1046.5f, 0.45f, 0.5f},
          {0.3f, 2093.0f, 0.3f, 0.15f}}},
        // Something locked: two low falling notes with a rasp.
        {"LevelLocked", {{0.0f, 220.0f, 0.16f, 0.5f}, {0.0f, 0.0f, 0.12f, 0.08f}, {0.15f, 174.6f, 0.25f, 0.5f}}},
        // The training cup chosen: a little fanfare.
        {"MENU-training-cup",
         {{0.0f, 392.0f, 0.14f, 0.45f}, {0.12f, 392.0f, 0.14f, 0.45f}, {0.24f, 523.25f, 0.5f, 0.5f},
          {0.24f, 659.25f, 0.5f, 0.25f}}},
        // The hub's garage buttons, each its own pitch.
        {"BOTON-mecanico", {{0.0f, 880.0f, 0.1f, 0.5f}, {0.05f, 1174.7f, 0.1f, 0.35f}}},
        {"BOTON-personaje", {{0.0f, 987.77f, 0.1f, 0.5f}, {0.05f, 1318.5f, 0.1f, 0.35f}}},
        {"BOTON-pintura", {{0.0f, 1046.5f, 0.1f, 0.5f}, {0.05f, 1396.9f, 0.1f, 0.35f}}},
        {"BOTON-verde", {{0.0f, 784.0f, 0.08f, 0.5f}, {0.06f, 1568.0f, 0.12f, 0.4f}}},
    };
    return sounds;
}

std::string Wave(const std::vector<Note>& notes)
{
    float seconds = 0.0f;
    for (const Note& note : notes)
        seconds = std::max(seconds, note.start + note.length);
    const uint32_t frames = (uint32_t)std::ceil(seconds * (float)kRate);
    std::vector<float> mix(frames, 0.0f);
    uint32_t noise = 0x1234567u;
    for (const Note& note : notes)
    {
        const uint32_t first = (uint32_t)(note.start * (float)kRate);
        const uint32_t count = (uint32_t)(note.length * (float)kRate);
        for (uint32_t i = 0; i < count && first + i < frames; ++i)
        {
            const double t = (double)i / kRate;
            // 5 ms attack, then a fade to about 1/100 over the note.
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-4.6 * t / note.length);
            double value;
            if (note.frequency > 0.0f)
                value = std::sin(6.283185307 * note.frequency * t) + 0.25 * std::sin(12.566370614 * note.frequency * t);
            else
            {
                noise = noise * 1664525u + 1013904223u;
                value = (double)(noise >> 8) / (double)(1u << 24) * 2.0 - 1.0;
            }
            mix[first + i] += (float)(note.level * envelope * value);
        }
    }
    std::string wav = "RIFF";
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += (char)(value >> (8 * i) & 0xFF);
    };
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put((uint32_t)kRate, 4);
    put((uint32_t)kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    for (float sample : mix)
    {
        const float clamped = std::max(-1.0f, std::min(1.0f, sample * 0.8f));
        put((uint32_t)(uint16_t)(int16_t)std::lround(clamped * 32767.0f), 2);
    }
    return wav;
}
} // namespace gamesounds

bool PlaceGameSounds(SceneBuilder& assets, ResourceManager& resources, std::string& error)
{
    for (const gamesounds::Sound& sound : gamesounds::Sounds())
    {
        auto* clip = assets.Asset<AudioClip>(kClassAudioClip, sound.name);
        if (clip == nullptr)
            return (error = assets.GetError(), false);
        const std::string wav = gamesounds::Wave(sound.notes);
        clip->SetType(kFmodSoundTypeWav);
        clip->SetStreamMode(AudioClip::kDecompressOnLoad);
        clip->SetAudioData(reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
        // Resource paths are kept in lower case, as the look-up asks for them.
        std::string path = std::string("audio/") + sound.name;
        for (char& c : path)
            c = (char)std::tolower((unsigned char)c);
        resources.m_Container.insert({path, PPtr<Object>(clip)});
    }
    return true;
}
} // namespace databuilder
