// Puts one of three outfits (texture sets) on the player's models. The shop's chosen character
// picks which model and which texture of a set it wears; model 1 always gets the set's entry 1.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace kinday {

class PlayerTexture : public kd::Component {
    KD_COMPONENT(PlayerTexture)
public:
    std::vector<kd::Ref<kd::GameObject>> Player;     // the character models, by shop index
    std::vector<kd::Asset<kd::TextureFile>> tex1;    // outfit 1, indexed like Player
    std::vector<kd::Asset<kd::TextureFile>> tex2;    // outfit 2
    std::vector<kd::Asset<kd::TextureFile>> tex3;    // outfit 3
    kd::Ref<kd::MeshRenderer> rend;                  // the chosen model's renderer, taken on start
    kd::Ref<kd::MeshRenderer> rend2;                 // model 1's renderer, taken on start

    static constexpr int kSecondModel = 1;  // always dressed too, so every list needs two entries

    void Start() override;
    // Development keys (with the dev shortcuts on): O holds outfit 1, T outfit 2.
    void Update() override;
    void Texture1();
    void Texture2();
    void Texture3();

private:
    void TakeRenderers();
    void Wear(const std::vector<kd::Asset<kd::TextureFile>>& set, const char* name);
};

}  // namespace kinday
