#pragma once
// Limits on every number in the content that sizes work or memory, about ten times what the
// shipped content uses, so a bad file ends with a clear error instead of a stall or a crash.
#include <cstddef>

namespace pradera {

constexpr std::size_t kMaxObjectsPerLoad = 50000;  // per scene or per clone, templates expanded
constexpr std::size_t kMaxNameBytes = 256;         // object names, tags and asset names
constexpr std::size_t kMaxAnimTracks = 256;
constexpr std::size_t kMaxAnimKeys = 4096;          // per track

constexpr std::size_t kMaxSoundVoices = 64;
constexpr std::size_t kMaxSoundNotes = 4096;   // per voice
constexpr float kMaxSoundSeconds = 60;         // the length of one sound
constexpr float kMaxSoundVoiceSeconds = 240;   // all voices together: what synthesis costs

constexpr std::size_t kMaxTextureLayers = 16;
constexpr int kMaxTextureOctaves = 6;
constexpr double kMaxTextureWork = 1024.0 * 1024.0 * 8;  // pixels x octaves of all layers

constexpr std::size_t kMaxIconShapes = 256;
constexpr std::size_t kMaxIconPoints = 1024;  // per polygon or line
constexpr int kMaxIconPixels = 1024;          // the largest size an icon is drawn at
// Rasterising costs every pixel times every point (a round shape counts one): at the largest
// size, about a third of a second.
constexpr double kMaxIconWork = 1024.0 * 1024.0 * 256;

}  // namespace pradera
