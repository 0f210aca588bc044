/*
 * Keeps byte blobs on disk, one file per 64-bit key, behind a fixed header that exposes damage.
 * Store writes header and payload to a temporary file, then renames it into place; Load checks the
 * header, the file size and finally the checksum. Both take their path from PathOf and return
 * false at once when the directory is empty.
 */
#include "engine/nav/NavCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kd {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'K', 'D', 'N', 'V'};
constexpr uint32_t kFormat = 1;

// Written to disk as raw memory, so changing a field or its order needs a new kFormat, or old
// files would be misread.
struct Header {
    char magic[4];
    uint32_t format;
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};

uint64_t Checksum(const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string CacheDir() {
    if (std::string d = Env("KINDAY_CACHE_DIR"); !d.empty()) return d;
    if (std::string d = Env("XDG_CACHE_HOME"); !d.empty()) return (fs::path(d) / "kinday").string();
    if (std::string d = Env("HOME"); !d.empty()) return (fs::path(d) / ".cache" / "kinday").string();
    return {};
}

std::string NavCache::PathOf(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return (fs::path(dir_) / "nav" / name).string();
}

bool NavCache::Load(uint64_t key, std::vector<unsigned char>& out) const {
    if (!Enabled()) return false;
    std::ifstream in(PathOf(key), std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.format != kFormat || h.key != key) return false;
    std::error_code ec;
    // Comparing sizes before the resize keeps a corrupt header from demanding more memory than the
    // file holds.
    const auto fileSize = fs::file_size(PathOf(key), ec);
    if (ec || fileSize != sizeof h + h.size) return false;
    out.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(h.size))) return false;
    // On a mismatch `out` still holds the bad bytes, so callers must go by the result.
    return Checksum(out.data(), out.size()) == h.checksum;
}

bool NavCache::Store(uint64_t key, const unsigned char* data, size_t size) const {
    if (!Enabled()) return false;
    const fs::path path = PathOf(key);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    // Unique per process so two games sharing a cache can't interleave their writes.
    const fs::path tmp = path.string() + ".tmp" + std::to_string(getpid());
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.format = kFormat;
    h.key = key;
    h.size = size;
    h.checksum = Checksum(data, size);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushing here makes a full disk show up before the rename, while the old file under the
        // real name is still intact.
        if (!out.flush()) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The temporary file sits in the same folder, so the rename stays on one file system and
    // replaces an existing entry in one step.
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}

}  // namespace kd
