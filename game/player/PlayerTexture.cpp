#include "game/player/PlayerTexture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/player/Driver.h"

namespace kinday {

void PlayerTexture::Start() {
    if (!rend || !rend2) TakeRenderers();
}

void PlayerTexture::TakeRenderers() {
    // The renderer is chosen once; the texture index is read again at every change of outfit.
    rend = Player.at(ShopCharacterIn(Player.size(), "PlayerTexture.Player"))->GetComponent<kd::MeshRenderer>().Get();
    rend2 = Player.at(1)->GetComponent<kd::MeshRenderer>().Get();
}

void PlayerTexture::Update() {
    if (!kd::Engine::Current().devShortcuts) return;
    const kd::Input& input = kd::Engine::Current().input();
    if (input.GetKey("O")) Texture1();
    if (input.GetKey("T")) Texture2();
}

void PlayerTexture::Texture1() { Wear(tex1); }
void PlayerTexture::Texture2() { Wear(tex2); }
void PlayerTexture::Texture3() { Wear(tex3); }

void PlayerTexture::Wear(const std::vector<kd::Asset<kd::TextureFile>>& set) {
    // The level driver dresses the player from its own start, which may come before this one's.
    if (!rend || !rend2) TakeRenderers();
    rend->SetMainTexture(set.at(ShopCharacterIn(set.size(), "PlayerTexture's outfit set")).path);
    rend2->SetMainTexture(set.at(1).path);
}

KD_REGISTER(PlayerTexture) {
    t.Field("Player", &PlayerTexture::Player);
    t.Field("tex1", &PlayerTexture::tex1);
    t.Field("tex2", &PlayerTexture::tex2);
    t.Field("tex3", &PlayerTexture::tex3);
    t.Field("rend", &PlayerTexture::rend);
    t.Field("rend2", &PlayerTexture::rend2);
    t.Op("Texture1", &PlayerTexture::Texture1);
    t.Op("Texture2", &PlayerTexture::Texture2);
    t.Op("Texture3", &PlayerTexture::Texture3);
}

}  // namespace kinday
