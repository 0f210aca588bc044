// The on-disk cache of baked navigation tiles, keyed by a hash of the bake's input.
//
// One file per key under <cache dir>/nav/, written to a temporary name and renamed, so a crash mid
// write never leaves a half file under the real name. A file whose header, size or checksum doesn't
// match is treated as missing (and replaced by the next store).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kd {

// $KINDAY_CACHE_DIR, else $XDG_CACHE_HOME/kinday, else $HOME/.cache/kinday; empty when none is set.
std::string CacheDir();

class NavCache {
public:
    // `dir` is the cache root (CacheDir()); empty disables the cache.
    explicit NavCache(std::string dir) : dir_(std::move(dir)) {}

    bool Enabled() const { return !dir_.empty(); }
    // The file a key lives in (it may not exist).
    std::string PathOf(uint64_t key) const;
    // The stored bytes for `key`; false when absent or damaged.
    bool Load(uint64_t key, std::vector<unsigned char>& out) const;
    // Stores the bytes for `key`, creating folders as needed; false (nothing stored) on any error.
    bool Store(uint64_t key, const unsigned char* data, size_t size) const;

private:
    std::string dir_;
};

}  // namespace kd
