// The sound manager rides on the engine's frames: as the director's
// notification node its per-frame hook advances the sound engine.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "SoundTestSupport.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sound/MobSoundManager.h"
#include "platform/engine/Director.h"

// Checks that drawing frames alone is enough to move a sound on. Order matters: the silent setting
// is made before Init, the director is started before the manager attaches to it, and the manager
// detaches before the director shuts down.
TEST(SoundFrames, EngineFramesAdvancePlayPositions) {
    MobSettings::Set(MobSettingKeys::kAudioSilent, "1", MobSettings::Source::CommandLine);
    moblibtest::TempDir tmp;
    moblibtest::WriteFile(tmp / "tick.ogg", moblibtest::EncodeOgg(22050, 2, 22050));

    eng::Director& director = eng::Director::instance();
    director.initWithoutRenderer(1024, 768);
    CMobSoundManager* m = CMobSoundManager::SharedSoundManager();
    ASSERT_TRUE(m->Init());
    EXPECT_EQ(director.getNotificationNode(), m);

    CMobSound* s = m->Create((tmp / "tick.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    s->Play(false);
    // Ten frames of 0.05 s make the 500 ms expected next.
    for (int i = 0; i < 10; ++i) director.drawFrame(0.05f);
    EXPECT_EQ(s->GetPlayPositionMs(), 500);
    // 21 frames add up to 1.05 s, just past the one-second file.
    for (int i = 0; i < 11; ++i) director.drawFrame(0.05f);
    EXPECT_FALSE(s->IsPlaying());

    m->Destroy(s);
    m->Shutdown();
    EXPECT_EQ(director.getNotificationNode(), nullptr);
    director.shutdown();
}
