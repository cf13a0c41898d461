/*
 * Turns a Detour navmesh into one flat block of bytes and back, guarded by a key, a layout record
 * and a checksum at the end. Saving gathers the whole block in memory before it touches the disk;
 * loading walks the same fields in the same order and gives up at the first one that does not fit.
 * The caller must use the same key for saving and loading, so a mesh made from other input or
 * settings is refused rather than used.
 */
#include "engine/nav/navmesh_file.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace pradera::nav {
namespace {

constexpr char kMagic[8] = {'p', 'r', 'a', 'd', 'n', 'a', 'v', '1'};
// Detour's tiles are its structs as they lie in memory: a file from another Detour, or from a
// machine that lays them out otherwise, is not used.
constexpr std::uint32_t kLayout[] = {DT_NAVMESH_VERSION, sizeof(dtMeshHeader), sizeof(dtPoly), sizeof(dtTileRef)};
// A hash of the navmesh code, set by the build: changed code may make another mesh of the same
// ground.
#ifndef PRADERA_NAVMESH_CODE
#define PRADERA_NAVMESH_CODE 0ull
#endif
// Goes into the key and is not a field of the file, so a file from other navmesh code fails the
// key comparison.
constexpr std::uint64_t kCode = PRADERA_NAVMESH_CODE;
constexpr std::uintmax_t kLargest = 256u << 20;  // far above any field's mesh

std::uint64_t Fnv(const unsigned char* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct Writer {
  std::vector<unsigned char> bytes;
  void Put(const void* p, std::size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  }
  template <class T>
  void Put(const T& v) { Put(&v, sizeof v); }
};

// Keeps at <= end, so end - at cannot wrap below zero. With at 90 and end 100, asking for 12 bytes
// returns false and leaves at on 90.
struct Reader {
  const std::vector<unsigned char>& bytes;
  std::size_t at = 0, end = 0;
  bool Get(void* p, std::size_t n) {
    if (n > end - at) return false;
    std::memcpy(p, bytes.data() + at, n);
    at += n;
    return true;
  }
  template <class T>
  bool Get(T& v) { return Get(&v, sizeof v); }
};

}  // namespace

std::uint64_t NavMeshKey(std::uint64_t hash, const NavBuildSettings& settings) {
  const float s[] = {settings.cellSize, settings.cellHeight, settings.agentHeight,
                     settings.agentRadius, settings.agentClimb, settings.maxSlope};
  // Each hash is the seed of the next, so the result depends on the order of the parts as well as
  // their bytes.
  std::uint64_t h = Fnv(reinterpret_cast<const unsigned char*>(&hash), sizeof hash);
  h = Fnv(reinterpret_cast<const unsigned char*>(s), sizeof s, h);
  h = Fnv(reinterpret_cast<const unsigned char*>(&kCode), sizeof kCode, h);
  return Fnv(reinterpret_cast<const unsigned char*>(kLayout), sizeof kLayout, h);
}

std::string SaveNavMesh(const dtNavMesh& mesh, std::uint64_t key, const std::string& path) {
  Writer w;
  w.Put(kMagic);
  w.Put(kLayout);
  w.Put(key);
  w.Put(*mesh.getParams());
  std::vector<const dtMeshTile*> tiles;
  // Slots the mesh never filled have no header or data, so the tile count written can be lower
  // than getMaxTiles().
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->data && t->dataSize > 0) tiles.push_back(t);
  w.Put(static_cast<std::uint32_t>(tiles.size()));
  for (const dtMeshTile* t : tiles) {
    // Widened to 64 bits so the field has one size whatever dtTileRef is; LoadNavMesh hands it
    // back to addTile so the tile keeps its reference.
    w.Put(static_cast<std::uint64_t>(mesh.getTileRef(t)));
    w.Put(static_cast<std::uint32_t>(t->dataSize));
    w.Put(t->data, static_cast<std::size_t>(t->dataSize));
  }
  // Computed before its own eight bytes are appended, so it covers everything ahead of it and
  // LoadNavMesh leaves those eight out.
  w.Put(Fnv(w.bytes.data(), w.bytes.size()));

  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  // The random suffix keeps two runs saving the same mesh from writing into one temporary file.
  const fs::path part = target.string() + ".part" + std::to_string(std::random_device{}());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
    // Flushing here brings out a full disk before the rename, and the block closes the stream
    // first, as some systems will not rename an open file.
    if (!out.flush()) {
      fs::remove(part, ec);
      return "cannot write " + part.string();
    }
  }
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    return "cannot rename " + part.string() + " to " + target.string();
  }
  return "";
}

void PruneNavMeshes(const std::string& folder, int keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    // A ".part" file does not end in ".bin", so it is neither counted nor removed.
    if (name.starts_with("navmesh-") && name.ends_with(".bin")) files.emplace_back(e.last_write_time(ec), e.path());
  }
  if (static_cast<int>(files.size()) <= keep) return;
  // Newest first: with 8 files and keep 6, entries 6 and 7, the two oldest, are removed.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = static_cast<std::size_t>(keep); i < files.size(); ++i) fs::remove(files[i].second, ec);
}

NavMeshPtr LoadNavMesh(const std::string& path, std::uint64_t key, std::string& why) {
  why.clear();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return nullptr;  // no file: nothing to say
  if (size > kLargest) {
    why = path + " is too large to be a navmesh";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::uint64_t sum = 0;
  // The length test comes first because the subtraction would wrap on a file shorter than the
  // checksum.
  if (bytes.size() < sizeof sum + sizeof kMagic ||
      (std::memcpy(&sum, bytes.data() + bytes.size() - sizeof sum, sizeof sum), sum != Fnv(bytes.data(), bytes.size() - sizeof sum))) {
    why = path + " is cut short or damaged";
    return nullptr;
  }
  Reader r{bytes, 0, bytes.size() - sizeof sum};
  char magic[sizeof kMagic];
  std::uint32_t layout[std::size(kLayout)];
  std::uint64_t savedKey = 0;
  dtNavMeshParams params{};
  std::uint32_t tiles = 0;
  if (!r.Get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !r.Get(layout) ||
      std::memcmp(layout, kLayout, sizeof kLayout) != 0 || !r.Get(savedKey) || savedKey != key || !r.Get(params) ||
      !r.Get(tiles)) {
    why = path + " was saved by another build or for another ground";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params)) || static_cast<int>(tiles) > params.maxTiles) {
    why = path + " holds a navmesh Detour cannot open";
    return nullptr;
  }
  for (std::uint32_t i = 0; i < tiles; ++i) {
    std::uint64_t ref = 0;
    std::uint32_t n = 0;
    // The length is held against the bytes left before dtAlloc, so a wrong one cannot ask for
    // gigabytes.
    if (!r.Get(ref) || !r.Get(n) || n == 0 || n > r.end - r.at) {
      why = path + " is cut short or damaged";
      return nullptr;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(n, DT_ALLOC_PERM));
    // DT_TILE_FREE_DATA makes the mesh free the block with dtFree, hence dtAlloc above. The mesh
    // owns it only once addTile succeeds; on failure it is freed here.
    if (!data || !r.Get(data, n) ||
        dtStatusFailed(mesh->addTile(data, static_cast<int>(n), DT_TILE_FREE_DATA, static_cast<dtTileRef>(ref), nullptr))) {
      dtFree(data);
      why = path + " holds a tile Detour cannot open";
      return nullptr;
    }
  }
  if (r.at != r.end) {
    why = path + " is cut short or damaged";
    return nullptr;
  }
  return mesh;
}

}  // namespace pradera::nav
