// The sound manager over the silent output: sharing by reference count,
// mixers, looping, stop and play volumes, suspend and the data copy's life.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "SoundTestSupport.h"
#include "moblib/services/MobSettings.h"
#include "moblib/sound/MobSoundManager.h"

namespace {

// Exercises the shared sound manager on an engine without real output, where time passes only
// through Update, so positions and endings can be stated exactly. The suite writes its sound files
// once; the tests load them through Create, which counts references, and give them up through
// Destroy. The manager is a single object that lives on from test to test, so each test has to
// leave its list empty and playback resumed for the next one.
constexpr int kRate = 22050;
constexpr long kFrames = 11025;  // half a second

class SoundManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before the first Init, which SetUp calls. As a command-line value it also
        // outranks one from an ini file.
        MobSettings::Set(MobSettingKeys::kAudioSilent, "1", MobSettings::Source::CommandLine);
        s_dir = new moblibtest::TempDir();
        s_ogg = moblibtest::EncodeOgg(kRate, 1, kFrames);
        moblibtest::WriteFile(*s_dir / "beep.ogg", s_ogg);
        moblibtest::WriteFile(*s_dir / "other.ogg", s_ogg);
        moblibtest::WriteFile(*s_dir / "junk.ogg", "this is not an ogg file");
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        m = CMobSoundManager::SharedSoundManager();
        ASSERT_TRUE(m->Init());
        ASSERT_TRUE(audio::Engine::IsSilent());
    }
    void TearDown() override {
        // Forcing the count to 1 makes a single Destroy unload the sound, however many references
        // the test left behind. Each unload moves the later entries down, so index 0 is the next
        // one until the list is empty.
        while (m->GetSoundCount() > 0) {
            CMobSound* s = m->GetSound(0);
            s->m_nRefCount = 1;
            m->Destroy(s);
        }
        m->Resume();
    }
    static std::string Path(const char* name) { return *s_dir / name; }

    CMobSoundManager* m = nullptr;
    static moblibtest::TempDir* s_dir;
    static std::string s_ogg;
};

moblibtest::TempDir* SoundManagerTest::s_dir = nullptr;
std::string SoundManagerTest::s_ogg;

}  // namespace

TEST_F(SoundManagerTest, SamePathIsSharedAndUnloadedWithTheLastReference) {
    const std::string beep = Path("beep.ogg");
    CMobSound* a = m->Create(beep.c_str(), false);
    ASSERT_NE(a, nullptr);
    CMobSound* b = m->Create(beep.c_str(), true);  // the streamed flag of a later call is ignored
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->m_nRefCount, 2);
    EXPECT_FALSE(a->m_bStreamed);
    // A sound that is not streamed holds the whole file in memory, still in its encoded form.
    EXPECT_EQ(a->m_nDataSize, static_cast<int>(s_ogg.size()));
    EXPECT_EQ(m->FindIndex(beep.c_str()), 0);

    a->Play(false);
    // Takes the count from 2 to 1, so the sound stays listed and keeps playing. The Destroy by
    // path below drops the last reference and unloads it.
    m->Destroy(a);
    EXPECT_EQ(m->Find(beep.c_str()), a);
    EXPECT_TRUE(a->IsPlaying());
    m->Destroy(beep.c_str());
    EXPECT_EQ(m->Find(beep.c_str()), nullptr);
    EXPECT_EQ(m->GetSoundCount(), 0);
}

TEST_F(SoundManagerTest, DestroyAtCountZeroUnloadsAtOnceAndUnknownsAreIgnored) {
    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    // A count already at zero must not be lowered to -1 and the sound kept: Destroy unloads it all
    // the same.
    s->m_nRefCount = 0;
    m->Destroy(s);
    EXPECT_EQ(m->GetSoundCount(), 0);
    m->Destroy(static_cast<CMobSound*>(nullptr));
    m->Destroy("no/such/sound.ogg");
}

TEST_F(SoundManagerTest, FindIsExactAndKeepsCreationOrder) {
    CMobSound* beep = m->Create(Path("beep.ogg").c_str(), false);
    CMobSound* other = m->Create(Path("other.ogg").c_str(), false);
    ASSERT_TRUE(beep && other);
    EXPECT_EQ(m->FindIndex(Path("other.ogg").c_str()), 1);
    // Paths are compared with their case, so this is a different sound.
    EXPECT_EQ(m->Find(Path("BEEP.ogg").c_str()), nullptr);
    m->Destroy(beep);
    EXPECT_EQ(m->FindIndex(Path("other.ogg").c_str()), 0);  // later entries move down
    EXPECT_EQ(m->GetSound(1), nullptr);
}

TEST_F(SoundManagerTest, UnreadableOrUndecodableFilesGiveNone) {
    for (const char* name : {"missing.ogg", "junk.ogg"}) {
        EXPECT_EQ(m->Create(Path(name).c_str(), false), nullptr) << name;
        m->Play(Path(name).c_str(), true);  // nothing held: nothing happens
    }
    EXPECT_EQ(m->Create(nullptr, false), nullptr);
    // Streamed sounds must name a path inside the package.
    EXPECT_EQ(m->Create(Path("beep.ogg").c_str(), true), nullptr);
    EXPECT_EQ(m->GetSoundCount(), 0);
}

TEST_F(SoundManagerTest, MixerVolumesMultiplyUnderTheMasterWhichStartsSilent) {
    EXPECT_FLOAT_EQ(m->GetMixerVolume(CMobSoundManager::MIXER_MASTER), 0.0f);
    audio::Mixer* sfx = m->GetMixer(CMobSoundManager::MIXER_SFX);
    audio::Mixer* music = m->GetMixer(CMobSoundManager::MIXER_MUSIC);
    ASSERT_TRUE(sfx && music);
    EXPECT_EQ(sfx->Name(), "Sfx");
    EXPECT_EQ(music->Name(), "Music");
    EXPECT_EQ(sfx->Parent(), m->GetMixer(CMobSoundManager::MIXER_MASTER));
    EXPECT_FLOAT_EQ(sfx->EffectiveVolume(), 0.0f);

    m->SetMixerVolume(CMobSoundManager::MIXER_MASTER, 0.8f);
    m->SetMixerVolume(CMobSoundManager::MIXER_SFX, 0.5f);
    m->SetMixerVolume(CMobSoundManager::MIXER_MUSIC, 0.25f);
    // 0.8 for the master times 0.5 gives 0.4; the music mixer gets 0.8 times 0.25, which is 0.2.
    EXPECT_FLOAT_EQ(sfx->EffectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.2f);
    m->SetMixerVolume(7, 1.0f);  // no such mixer
    // Silencing the master changes only the effective volumes: the 0.5 stored in the "Sfx" mixer
    // stays as it was.
    m->SetMixerVolume(CMobSoundManager::MIXER_MASTER, 0.0f);
    EXPECT_FLOAT_EQ(m->GetMixerVolume(CMobSoundManager::MIXER_SFX), 0.5f);

    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_pPlayer->GetMixer(), sfx);  // memory sounds play through "Sfx"
}

TEST_F(SoundManagerTest, LoopingPlaysOnUntilStoppedAndStopSilencesFirst) {
    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLength(), kFrames);
    EXPECT_EQ(s->GetLengthMs(), 500);

    s->Play(true);
    for (int i = 0; i < 30; ++i) m->Update(0.1f);  // six times its length
    EXPECT_TRUE(s->IsPlaying());
    // The position starts over with each pass and does not add up across loops.
    EXPECT_LT(s->GetPlayPosition(), kFrames);

    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    // Stop leaves the player at volume 0, so Play has to bring it back to 1 or the next run would
    // be silent. It must also clear the loop count left by Play(true).
    EXPECT_FLOAT_EQ(s->m_pPlayer->GetVolume(), 0.0f);
    s->Play(false);
    EXPECT_FLOAT_EQ(s->m_pPlayer->GetVolume(), 1.0f);
    EXPECT_EQ(s->m_pPlayer->GetLoopCount(), 0);

    m->Update(0.2f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->GetPlayPositionMs(), 200);
    // 22050 / 5 is 4410 frames, the same 200 ms. The further 0.3 s below reaches the end of the
    // half second.
    EXPECT_EQ(s->GetPlayPosition(), kRate / 5);
    m->Update(0.3f);
    EXPECT_FALSE(s->IsPlaying());  // played once
}

TEST_F(SoundManagerTest, PauseHoldsASoundAndSuspendHoldsThemAll) {
    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    s->Play(false);
    m->Update(0.1f);
    s->Pause();
    m->Update(0.2f);
    EXPECT_EQ(s->GetPlayPositionMs(), 100);
    // A paused sound still counts as playing, so IsPlaying does not tell whether it is moving.
    EXPECT_TRUE(s->IsPlaying());
    s->Resume();
    // Pausing the manager freezes the sound although it was resumed itself: the 0.2 s that follow
    // add nothing, and only the 0.1 s after Resume take it from 100 to 200 ms.
    m->Pause();
    m->Update(0.2f);
    EXPECT_EQ(s->GetPlayPositionMs(), 100);
    m->Resume();
    m->Update(0.1f);
    EXPECT_EQ(s->GetPlayPositionMs(), 200);

    m->Play(Path("beep.ogg").c_str(), true);
    m->StopAll();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundManagerTest, AFullListStillHandsOutWorkingSoundsThatCannotBeFound) {
    auto path = [](int i) { return *s_dir / ("many" + std::to_string(i) + ".ogg"); };
    // The bound is inclusive, which makes one file more than the list can hold.
    for (int i = 0; i <= CMobSoundManager::kMaxSounds; ++i) moblibtest::WriteFile(path(i), s_ogg);
    for (int i = 0; i < CMobSoundManager::kMaxSounds; ++i)
        ASSERT_NE(m->Create(path(i).c_str(), false), nullptr) << i;
    EXPECT_EQ(m->GetSoundCount(), CMobSoundManager::kMaxSounds);

    const std::string extra = path(CMobSoundManager::kMaxSounds);
    CMobSound* overflow = m->Create(extra.c_str(), false);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(m->Find(extra.c_str()), nullptr);
    CMobSound* second = m->Create(extra.c_str(), false);  // not shared: a separate load
    EXPECT_NE(second, overflow);
    // Sounds beyond the limit are not in the list, so the loop in TearDown cannot reach them. They
    // have to be destroyed here through their pointers.
    m->Destroy(second);
    overflow->Play(false);
    EXPECT_TRUE(overflow->IsPlaying());
    m->Destroy(overflow);
}

TEST_F(SoundManagerTest, BufferFileReadsAndClampsAndOutlivesTheSound) {
    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    // The handler finds the bytes through its user pointer, which is the sound, and not through
    // the name. Without a sound there is no reader.
    EXPECT_EQ(bufferFileHandler("ignored", nullptr), nullptr);
    std::unique_ptr<audio::Reader> reader = bufferFileHandler("ignored", s);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isValid());
    EXPECT_EQ(reader->getSize(), static_cast<int>(s_ogg.size()));

    // Positions are held between 0 and the size: -5 becomes 0 and 1 << 30 becomes the end of the
    // data.
    struct Case {
        int setPos, expectPos;
    } cases[] = {{-5, 0}, {4, 4}, {1 << 30, static_cast<int>(s_ogg.size())}};
    for (const Case& c : cases) {
        reader->setPos(c.setPos);
        EXPECT_EQ(reader->getPos(), c.expectPos) << c.setPos;
    }

    m->Destroy(s);  // the sound and its player are gone; the reader's bytes are not
    reader->setPos(0);
    char head[4];
    ASSERT_EQ(reader->read(head, 4), 4);
    EXPECT_EQ(std::string(head, 4), "OggS");
    // With two bytes left, a request for eight returns 2 and stops at the end; the next read
    // returns 0.
    reader->setPos(reader->getSize() - 2);
    char tail[8];
    EXPECT_EQ(reader->read(tail, 8), 2);
    EXPECT_EQ(reader->getPos(), reader->getSize());
    EXPECT_EQ(reader->read(tail, 8), 0);
}

TEST_F(SoundManagerTest, ShutdownStopsEverythingAndInitStartsAgain) {
    CMobSound* s = m->Create(Path("beep.ogg").c_str(), false);
    ASSERT_NE(s, nullptr);
    s->Play(true);
    // Shutdown stops the sound but does not unload it: the same pointer is played again after the
    // second Init, and it starts from the beginning.
    m->Shutdown();
    EXPECT_FALSE(m->IsInitialised());
    EXPECT_FALSE(s->IsPlaying());
    ASSERT_TRUE(m->Init());
    EXPECT_FLOAT_EQ(m->GetMixerVolume(CMobSoundManager::MIXER_MASTER), 0.0f);
    s->Play(false);
    m->Update(0.1f);
    EXPECT_EQ(s->GetPlayPositionMs(), 100);
}

TEST(SoundWithoutPlayer, EveryOperationIsSafe) {
    // Built directly instead of through Create, so it has no player. The controls then do nothing,
    // and lengths and positions read as 0.
    CMobSound none("nothing.ogg", false);
    none.Play(true);
    none.Stop();
    none.Pause();
    none.Resume();
    none.SetVolume(0.5f);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(none.IsFailed());
    EXPECT_EQ(none.GetLength() + none.GetLengthMs() + none.GetPlayPosition() + none.GetPlayPositionMs(), 0);
    EXPECT_STREQ(none.GetName(), "nothing.ogg");
}
