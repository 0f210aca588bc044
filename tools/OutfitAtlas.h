// The layout of an outfit texture, shared by the rig generator (which points each clothed part of
// the son and the daughter at its region) and the outfit generator (which paints the regions).
//
// An outfit is one square atlas of 4 x 4 tiles. A part samples the middle of its tile only, the
// rest of the tile repeats the region's edge, so filtering and the smaller mip levels never pull in
// the neighbouring tile's colour.
#pragma once

#include <string>

namespace outfit {

enum class Region { Shirt, Shoulder, Sleeve, Forearm, Pelvis, Thigh, Calf, Sock, Shoe, Skirt, Count };

constexpr int kAtlasPixels = 256;
constexpr int kTilesPerSide = 4;
constexpr int kTilePixels = kAtlasPixels / kTilesPerSide;
constexpr int kInsetPixels = 8;  // of each tile's edge left out of the sampled region

struct Rect {
    int x, y, w, h;  // pixels, from the atlas's top-left corner
};

// The pixels of the atlas a region's mesh uv 0..1 maps to.
inline Rect Sampled(Region region) {
    const int i = static_cast<int>(region);
    return {(i % kTilesPerSide) * kTilePixels + kInsetPixels, (i / kTilesPerSide) * kTilePixels + kInsetPixels,
            kTilePixels - 2 * kInsetPixels, kTilePixels - 2 * kInsetPixels};
}

// The region a rig part wears, by the part's name; false for parts an outfit leaves alone (face,
// hair, hands, the son's cap).
inline bool RegionOf(const std::string& part, Region& out) {
    struct Entry {
        const char* name;
        Region region;
    };
    static const Entry kParts[] = {
        {"Chest", Region::Shirt},       {"ShoulderL", Region::Shoulder}, {"ShoulderR", Region::Shoulder},
        {"UpperArmL", Region::Sleeve},  {"UpperArmR", Region::Sleeve},   {"LowerL", Region::Forearm},
        {"LowerR", Region::Forearm},    {"Pelvis", Region::Pelvis},      {"ThighL", Region::Thigh},
        {"ThighR", Region::Thigh},      {"CalfL", Region::Calf},         {"CalfR", Region::Calf},
        {"SockL", Region::Sock},        {"SockR", Region::Sock},         {"ShoeL", Region::Shoe},
        {"ShoeR", Region::Shoe},        {"Skirt", Region::Skirt},
    };
    for (const Entry& e : kParts)
        if (part == e.name) {
            out = e.region;
            return true;
        }
    return false;
}

}  // namespace outfit
