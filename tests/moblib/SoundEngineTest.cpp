// The sound engine on its silent output: loop counts, readers, nested mixers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ServicesTestSupport.h"
#include "SoundTestSupport.h"
#include "platform/audio/Audio.h"

namespace {

constexpr int kRate = 22050;
constexpr long kFrames = 4410;  // 0.2 s

// A reader over a text, counting how often the engine asked for one.
struct TextReader : audio::Reader {
    explicit TextReader(std::string d) : data(std::move(d)) {}
    bool isValid() override { return true; }
    int read(void* buffer, int bytes) override {
        int n = std::min(bytes, static_cast<int>(data.size()) - pos);
        if (n <= 0) return 0;
        std::memcpy(buffer, data.data() + pos, static_cast<size_t>(n));
        pos += n;
        return n;
    }
    int getSize() override { return static_cast<int>(data.size()); }
    void setPos(int p) override { pos = std::clamp(p, 0, getSize()); }
    int getPos() override { return pos; }
    std::string data;
    int pos = 0;
};

int g_nHandlerCalls = 0;

std::unique_ptr<audio::Reader> FromText(const char*, void* user) {
    ++g_nHandlerCalls;
    if (!user) return nullptr;
    return std::make_unique<TextReader>(*static_cast<std::string*>(user));
}

class SoundEngine : public ::testing::Test {
protected:
    void SetUp() override {
        audio::Config config;
        config.silent = true;
        ASSERT_TRUE(audio::Engine::Start(config));
        ogg = moblibtest::EncodeOgg(kRate, 1, kFrames);
    }
    void TearDown() override {
        audio::Engine::SetCustomFileHandler(nullptr, nullptr);
        audio::Engine::Shutdown();  // forgets the files it has read: every test opens its own
    }
    audio::Sound* Open(std::string* data) {
        audio::Engine::SetCustomFileHandler(FromText, data);
        audio::Sound* s = audio::Engine::NewStreamSound("any name");
        audio::Engine::SetCustomFileHandler(nullptr, nullptr);
        return s;
    }
    std::string ogg;
};

}  // namespace

TEST_F(SoundEngine, LoopCountIsTheNumberOfRepeats) {
    struct Case {
        int loops;
        int passesHeard;  // whole passes after which it is still playing
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        audio::Sound* s = Open(&ogg);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetLength(), kFrames);
        s->SetLoopCount(c.loops);
        s->Play();
        for (int pass = 0; pass < 6; ++pass) {
            // Halfway through each pass it plays exactly while passes remain.
            audio::Engine::Update(pass == 0 ? 0.1 : 0.2);
            EXPECT_EQ(s->IsPlaying(), pass <= c.passesHeard) << "loops " << c.loops << " pass " << pass;
        }
        audio::Engine::DestroySound(s);
    }
}

TEST_F(SoundEngine, ReadersComeFromTheHandlerOrTheFile) {
    g_nHandlerCalls = 0;
    EXPECT_EQ(Open(nullptr), nullptr);  // the handler has nothing for it
    std::string junk = "not vorbis at all";
    EXPECT_EQ(Open(&junk), nullptr);
    EXPECT_EQ(g_nHandlerCalls, 2);

    moblibtest::TempDir tmp;
    moblibtest::WriteFile(tmp / "f.ogg", ogg);
    audio::Sound* s = audio::Engine::NewStreamSound((tmp / "f.ogg").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(g_nHandlerCalls, 2);
    EXPECT_EQ(s->SampleRate(), kRate);
    EXPECT_EQ(s->Channels(), 1);
    EXPECT_EQ(s->GetLengthMs(), 200);
    EXPECT_FALSE(s->IsFailed());
    audio::Engine::DestroySound(s);
    EXPECT_EQ(audio::Engine::NewStreamSound((tmp / "none.ogg").c_str()), nullptr);
}

TEST_F(SoundEngine, MixerChainsMultiplyAndVolumesClamp) {
    audio::Mixer* master = audio::Engine::Master();
    float savedMaster = master->GetVolume();
    audio::Mixer* group = audio::Engine::NewMixer("Group");
    audio::Mixer* inner = audio::Engine::NewMixer("Inner", group);
    EXPECT_EQ(group->Parent(), master);
    EXPECT_EQ(inner->Parent(), group);
    master->SetVolume(0.5f);
    group->SetVolume(0.5f);
    inner->SetVolume(2.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(inner->EffectiveVolume(), 0.25f);
    inner->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(inner->EffectiveVolume(), 0.0f);
    master->SetVolume(savedMaster);

    audio::Sound* s = Open(&ogg);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMixer(), master);
    s->SetMixer(inner);
    EXPECT_EQ(s->GetMixer(), inner);
    s->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(s->GetVolume(), 1.0f);
    audio::Engine::DestroySound(s);
}

// The silent output reads a file once: every later sound of it has its length and plays for as long,
// without the file being opened again, whether it is read from disk or through a handler (whose user
// data may differ for every sound, as the sound manager's buffers do).
TEST_F(SoundEngine, SilentOutputReadsAFileOnceForAllItsSounds) {
    moblibtest::TempDir tmp;
    moblibtest::WriteFile(tmp / "f.ogg", ogg);
    const std::string path = tmp / "f.ogg";
    audio::Sound* first = audio::Engine::NewStreamSound(path.c_str());
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(path);
    audio::Sound* second = audio::Engine::NewStreamSound(path.c_str());
    ASSERT_NE(second, nullptr) << "known to the silent output without opening the file";
    EXPECT_EQ(second->GetLength(), kFrames);
    EXPECT_EQ(second->SampleRate(), kRate);
    EXPECT_EQ(second->Channels(), 1);
    second->Play();
    audio::Engine::Update(0.15);
    EXPECT_TRUE(second->IsPlaying());
    audio::Engine::Update(0.1);
    EXPECT_FALSE(second->IsPlaying());
    audio::Engine::DestroySound(first);
    audio::Engine::DestroySound(second);

    g_nHandlerCalls = 0;
    std::string copy = ogg;  // another buffer of the same file
    audio::Sound* a = Open(&ogg);
    audio::Sound* b = Open(&copy);
    EXPECT_EQ(g_nHandlerCalls, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetLength(), kFrames);
    audio::Engine::DestroySound(a);
    audio::Engine::DestroySound(b);
}
