#include "game/level/LevelStandIns.h"

namespace kinday::test {

KD_REGISTER(RPGCamera) { t.Field("target", &RPGCamera::target); }
KD_REGISTER(CameraLerp) { t.Field("Pos", &CameraLerp::Pos); }
KD_REGISTER(CameraMoveLeft) {
    t.Field("chat", &CameraMoveLeft::chat);
    t.Op("FunStopChat", &CameraMoveLeft::FunStopChat);
}
KD_REGISTER(CameraMoveRight) {
    t.Field("chat", &CameraMoveRight::chat);
    t.Op("FunStopChat", &CameraMoveRight::FunStopChat);
}
KD_REGISTER(NavMeshTest) { t.Field("Destination", &NavMeshTest::Destination); }
KD_REGISTER(PlayerTexture) {
    t.Op("Texture1", &PlayerTexture::Texture1);
    t.Op("Texture2", &PlayerTexture::Texture2);
    t.Op("Texture3", &PlayerTexture::Texture3);
}
KD_REGISTER(CarPlayer) { t.Field("temp", &CarPlayer::temp); }
KD_REGISTER(RacerJump) {
    t.Field("run", &RacerJump::run);
    t.Op("Stop", &RacerJump::Stop);
}
KD_REGISTER(EyeCutScene) {
    t.Field("Statement", &EyeCutScene::Statement);
    t.Field("TextTime", &EyeCutScene::TextTime);
}
KD_REGISTER(PlayerAnimationC) {}
KD_REGISTER(PlayerInputControllerC) {}
KD_REGISTER(PlayerMove) {}

}  // namespace kinday::test
