// Generates the player's outfit textures into content/textures/outfits/ (the output is committed):
// for the son and the daughter, home clothes, the school uniform and the home dress, each one atlas
// in the layout of tools/OutfitAtlas.h, which the clothed parts of their rigs sample.
//
//   kinday-gen-outfits [OUTPUT_DIR]
//
// How the primitive meshes lay the region's uv over a part decides how it is painted: on a rounded
// box (chest, pelvis, shoes) every face shows the whole region, u running up the side faces; on a
// capsule, cylinder or sphere (arms, legs, socks, skirt, shoulders) u goes round the part and v runs
// from its top (0) to its bottom (1).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "tools/OutfitAtlas.h"

namespace {

using outfit::Region;

struct Rgb {
    float r = 1, g = 1, b = 1;
};

Rgb Hex(unsigned v) { return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f, static_cast<float>(v & 255) / 255.0f}; }
Rgb Shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// A region's colour at mesh uv (u, v), both 0..1.
using Paint = std::function<Rgb(float u, float v)>;

Paint Flat(Rgb c) {
    return [c](float, float) { return c; };
}
// Bands across a rounded box's side faces (u runs up them), `count` of them, every other one `b`.
Paint Stripes(Rgb a, Rgb b, int count) {
    return [=](float u, float) { return static_cast<int>(u * static_cast<float>(count)) % 2 ? b : a; };
}
// A rounded box with a band of `trim` at its top and bottom edge: a collar and hem, a belt, a sole.
Paint Trimmed(Paint body, Rgb top, Rgb bottom, float width) {
    return [=](float u, float v) { return u > 1 - width ? top : u < width ? bottom : body(u, v); };
}
// A round part in `upper` from its top down to `split` (0..1 of its length) and `lower` below.
Paint Split(Rgb upper, Rgb lower, float split) {
    return [=](float, float v) { return v < split ? upper : lower; };
}
// Dots on `base`, in rows, for a print.
Paint Dots(Paint base, Rgb dot, float cells) {
    return [=](float u, float v) {
        const float x = u * cells, y = v * cells;
        const float dx = x - std::floor(x) - 0.5f, dy = y - std::floor(y) - 0.5f;
        return dx * dx + dy * dy < 0.06f ? dot : base(u, v);
    };
}
// Folds going round a skirt: darker every other fold, and a hem band at the bottom.
Paint Pleats(Rgb c, int folds, Rgb hem) {
    return [=](float u, float v) {
        if (v > 0.86f) return hem;
        return static_cast<int>(u * static_cast<float>(folds)) % 2 ? Shade(c, 0.82f) : c;
    };
}

struct Outfit {
    const char* file;
    Paint regions[static_cast<int>(Region::Count)];
    Paint& operator[](Region r) { return regions[static_cast<int>(r)]; }
};

constexpr unsigned kNavy = 0x263a66, kWhite = 0xf4f2ec, kBlackShoe = 0x2a2522;

// Both children's uniforms: a white long-sleeved shirt with a navy collar and cuffs, black shoes.
void SchoolTop(Outfit& o) {
    const Rgb shirt = Hex(kWhite), navy = Hex(kNavy);
    o[Region::Shirt] = Trimmed(Flat(shirt), navy, shirt, 0.12f);
    o[Region::Shoulder] = Flat(shirt);
    o[Region::Sleeve] = Flat(shirt);
    o[Region::Forearm] = Split(shirt, navy, 0.8f);
    o[Region::Shoe] = Trimmed(Flat(Hex(kBlackShoe)), Hex(kBlackShoe), Hex(0x111111), 0.3f);
}

std::vector<Outfit> Outfits() {
    std::vector<Outfit> all;
    const Rgb sonSkin = Hex(0xf0c4a2), girlSkin = Hex(0xf3ccaa);
    {
        // Home clothes: the green striped T-shirt, blue shorts and white trainers he wears now.
        Outfit o{"son_home.png", {}};
        const Rgb shirt = Hex(0x5aaa5a), shorts = Hex(0x3d6fb0);
        o[Region::Shirt] = Trimmed(Stripes(shirt, Hex(0x8ccf7e), 8), Shade(shirt, 0.75f), shirt, 0.08f);
        o[Region::Shoulder] = Flat(shirt);
        o[Region::Sleeve] = Split(shirt, sonSkin, 0.62f);
        o[Region::Forearm] = Flat(sonSkin);
        o[Region::Pelvis] = Trimmed(Flat(shorts), Shade(shorts, 0.7f), shorts, 0.18f);
        o[Region::Thigh] = Flat(shorts);
        o[Region::Calf] = Flat(sonSkin);
        o[Region::Sock] = Flat(Hex(kWhite));
        o[Region::Shoe] = Trimmed(Flat(Hex(0xe8e4dc)), Hex(0xe8e4dc), Hex(0xd9443a), 0.3f);
        o[Region::Skirt] = Flat(shorts);
        all.push_back(o);
    }
    {
        // School uniform: a white shirt with a navy collar and cuffs, navy trousers, black shoes.
        Outfit o{"son_school.png", {}};
        const Rgb navy = Hex(kNavy);
        SchoolTop(o);
        o[Region::Pelvis] = Trimmed(Flat(navy), Hex(0x1a1a1e), navy, 0.18f);
        o[Region::Thigh] = Flat(navy);
        o[Region::Calf] = Flat(navy);
        o[Region::Sock] = Flat(navy);
        o[Region::Skirt] = Flat(navy);
        all.push_back(o);
    }
    {
        // The shop's football kit: an orange shirt with a white collar, black shorts, orange socks.
        // He wears it in every level once it is chosen, whatever the level's own outfit.
        Outfit o{"son_sport.png", {}};
        const Rgb shirt = Hex(0xfb8500), shorts = Hex(0x22223b), white = Hex(kWhite);
        o[Region::Shirt] = Trimmed(Stripes(shirt, Hex(0xffb703), 4), white, shirt, 0.1f);
        o[Region::Shoulder] = Flat(shirt);
        o[Region::Sleeve] = Split(shirt, sonSkin, 0.62f);
        o[Region::Forearm] = Flat(sonSkin);
        o[Region::Pelvis] = Trimmed(Flat(shorts), white, shorts, 0.18f);
        o[Region::Thigh] = Flat(shorts);
        o[Region::Calf] = Flat(sonSkin);
        o[Region::Sock] = Flat(shirt);
        o[Region::Shoe] = Trimmed(Flat(Hex(0x111111)), Hex(0x111111), white, 0.3f);
        o[Region::Skirt] = Flat(shorts);
        all.push_back(o);
    }
    {
        // Home dress: light blue pyjamas with white stripes, long sleeves and legs, brown slippers.
        Outfit o{"son_homedress.png", {}};
        const Rgb pj = Hex(0x7fb2e0), stripe = Hex(0xe6f0fa), slipper = Hex(0x8a5a3a);
        o[Region::Shirt] = Trimmed(Stripes(pj, stripe, 10), Hex(0x4f7fb8), pj, 0.1f);
        o[Region::Shoulder] = Flat(pj);
        o[Region::Sleeve] = Flat(pj);
        o[Region::Forearm] = Split(pj, Hex(0x4f7fb8), 0.82f);
        o[Region::Pelvis] = Trimmed(Flat(pj), stripe, pj, 0.15f);
        o[Region::Thigh] = Flat(pj);
        o[Region::Calf] = Split(pj, Hex(0x4f7fb8), 0.8f);
        o[Region::Sock] = Flat(Hex(0x4f7fb8));
        o[Region::Shoe] = Flat(slipper);
        o[Region::Skirt] = Flat(pj);
        all.push_back(o);
    }
    {
        // Home clothes: a pink T-shirt with white dots, a denim skirt, white socks, pink shoes.
        Outfit o{"daughter_home.png", {}};
        const Rgb top = Hex(0xf08aa8), denim = Hex(0x4f78b0), shoes = Hex(0xd95a7a);
        o[Region::Shirt] = Trimmed(Dots(Flat(top), Hex(0xfff4f6), 4), Shade(top, 0.8f), top, 0.08f);
        o[Region::Shoulder] = Flat(top);
        o[Region::Sleeve] = Split(top, girlSkin, 0.62f);
        o[Region::Forearm] = Flat(girlSkin);
        o[Region::Pelvis] = Trimmed(Flat(denim), Shade(denim, 0.75f), denim, 0.18f);
        o[Region::Thigh] = Flat(girlSkin);
        o[Region::Calf] = Flat(girlSkin);
        o[Region::Sock] = Flat(Hex(kWhite));
        o[Region::Shoe] = Trimmed(Flat(shoes), shoes, Hex(kWhite), 0.3f);
        o[Region::Skirt] = Pleats(denim, 1, Shade(denim, 0.75f));
        all.push_back(o);
    }
    {
        // School uniform: a white blouse with a navy collar, a pleated navy skirt, white knee socks.
        Outfit o{"daughter_school.png", {}};
        const Rgb shirt = Hex(kWhite), navy = Hex(kNavy);
        SchoolTop(o);
        o[Region::Pelvis] = Flat(navy);
        o[Region::Thigh] = Flat(girlSkin);
        o[Region::Calf] = Split(girlSkin, shirt, 0.45f);
        o[Region::Sock] = Flat(shirt);
        o[Region::Skirt] = Pleats(navy, 12, Hex(0x9a2f3a));
        all.push_back(o);
    }
    {
        // Home dress: the yellow dress with white flowers she wears now, pink shoes.
        Outfit o{"daughter_homedress.png", {}};
        const Rgb dress = Hex(0xf2c84b), shoes = Hex(0xd95a7a);
        o[Region::Shirt] = Trimmed(Dots(Flat(dress), Hex(0xfffbef), 4), Shade(dress, 0.85f), dress, 0.08f);
        o[Region::Shoulder] = Flat(dress);
        o[Region::Sleeve] = Split(dress, girlSkin, 0.5f);
        o[Region::Forearm] = Flat(girlSkin);
        o[Region::Pelvis] = Dots(Flat(dress), Hex(0xfffbef), 4);
        o[Region::Thigh] = Flat(girlSkin);
        o[Region::Calf] = Flat(girlSkin);
        o[Region::Sock] = Flat(Hex(kWhite));
        o[Region::Shoe] = Flat(shoes);
        o[Region::Skirt] = Dots(Flat(dress), Hex(0xfffbef), 4);
        all.push_back(o);
    }
    return all;
}

std::vector<unsigned char> Draw(Outfit& o) {
    const int n = outfit::kAtlasPixels;
    std::vector<unsigned char> pixels(static_cast<size_t>(n) * n * 4, 255);
    for (int i = 0; i < static_cast<int>(Region::Count); ++i) {
        const outfit::Rect r = outfit::Sampled(static_cast<Region>(i));
        const Paint& paint = o.regions[i];
        // The whole tile: the sampled middle, and its edge colours carried out to the tile's border.
        const int tx = r.x - outfit::kInsetPixels, ty = r.y - outfit::kInsetPixels;
        for (int y = ty; y < ty + outfit::kTilePixels; ++y)
            for (int x = tx; x < tx + outfit::kTilePixels; ++x) {
                auto uv = [](int p, int start, int size) {
                    const float t = (static_cast<float>(p - start) + 0.5f) / static_cast<float>(size);
                    return t < 0 ? 0.0f : t > 1 ? 1.0f : t;
                };
                const Rgb c = paint(uv(x, r.x, r.w), uv(y, r.y, r.h));
                unsigned char* px = &pixels[(static_cast<size_t>(y) * n + x) * 4];
                px[0] = static_cast<unsigned char>(std::lround(c.r * 255));
                px[1] = static_cast<unsigned char>(std::lround(c.g * 255));
                px[2] = static_cast<unsigned char>(std::lround(c.b * 255));
            }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "content/textures/outfits";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "kinday-gen-outfits: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    for (Outfit& o : Outfits()) {
        for (const Paint& p : o.regions)
            if (!p) {
                std::fprintf(stderr, "kinday-gen-outfits: %s leaves a region unpainted\n", o.file);
                return 1;
            }
        const std::vector<unsigned char> pixels = Draw(o);
        const std::string path = (out / o.file).string();
        const int n = outfit::kAtlasPixels;
        if (!stbi_write_png(path.c_str(), n, n, 4, pixels.data(), n * 4)) {
            std::fprintf(stderr, "kinday-gen-outfits: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
