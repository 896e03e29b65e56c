/*
 * Plays Ogg Vorbis sounds, either mixed into the SDL_mixer output or, without a device, simulated
 * by letting time pass. Engine::Start picks the mode. With a device, the audio thread calls
 * MixCallback, which has Refill decode and convert each playing sound and then sums the results;
 * in silent mode Engine::Update moves the positions through Advance. Both walk
 * EngineState::states, which points into the living Sound objects, under one recursive lock.
 * Opening or closing the device and opening a file happen outside that lock.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace audio {

namespace {

// Reads a plain file.
class FileReader : public Reader {
public:
    // Takes over the open file and closes it in the destructor. The size is measured once; if
    // ftell fails with -1, it counts as 0.
    explicit FileReader(FILE* f) : m_file(f) {
        std::fseek(m_file, 0, SEEK_END);
        long n = std::ftell(m_file);
        m_size = n > 0 ? static_cast<int>(n) : 0;
        std::fseek(m_file, 0, SEEK_SET);
    }
    ~FileReader() override { std::fclose(m_file); }
    bool isValid() override { return true; }
    int read(void* buffer, int bytes) override {
        if (bytes <= 0) return 0;
        return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(bytes), m_file));
    }
    int getSize() override { return m_size; }
    void setPos(int pos) override { std::fseek(m_file, std::clamp(pos, 0, m_size), SEEK_SET); }
    int getPos() override { return static_cast<int>(std::ftell(m_file)); }

private:
    FILE* m_file;
    int m_size = 0;
};

// Follows the fread contract that vorbisfile expects: the result counts items, not bytes. The
// request is capped at 1 << 30 so that it fits the int taken by Reader::read, and a negative
// result is reported as 0 items.
size_t VorbisRead(void* ptr, size_t size, size_t nmemb, void* source) {
    if (size == 0) return 0;
    auto* r = static_cast<Reader*>(source);
    size_t want = size * nmemb;
    int got = r->read(ptr, static_cast<int>(std::min<size_t>(want, 1 << 30)));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<Reader*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->getPos() : r->getSize();
    ogg_int64_t target = base + offset;
    // The end itself is a valid target, since vorbisfile seeks there to find the length; anything
    // beyond is refused rather than clamped by the reader.
    if (target < 0 || target > r->getSize()) return -1;
    r->setPos(static_cast<int>(target));
    return 0;
}

long VorbisTell(void* source) {
    return static_cast<Reader*>(source)->getPos();
}

}  // namespace

// All that belongs to one sound. The Sound owns it, while the engine's list and the audio thread
// reach it by plain pointer, so it must leave the list before it is freed.
struct Sound::State {
    std::unique_ptr<Reader> reader;
    OggVorbis_File vf{};
    bool open = false;
    int rate = 44100;
    int channels = 1;
    int64_t length = 0;  // frames

    Mixer* mixer = nullptr;
    // The setting as given: 0 plays once, 2 plays three times, -1 repeats until stopped.
    int loopCount = 0;
    // Counts down during playback; Play() reloads it from loopCount.
    int loopsLeft = 0;
    float volume = 1.0f;
    bool playing = false;
    bool paused = false;
    bool failed = false;
    // A double because silent playback adds fractions of a frame; with a device it is the
    // decoder's position, which runs ahead of what is heard.
    double position = 0;  // frames into the current pass

    SDL_AudioStream* stream = nullptr;  // device output only
    // Set once the decoder has nothing more to give; the sound still plays until the converter is
    // empty.
    bool draining = false;

    ~State() {
        if (stream) SDL_FreeAudioStream(stream);
        // Runs before the members are destroyed, so the reader that the decoder points to still
        // exists.
        if (open) ov_clear(&vf);
    }
};

namespace {

struct EngineState {
    // Recursive because methods call each other while holding it: MixCallback calls
    // EffectiveVolume(), and NewStreamSound() calls Master().
    std::recursive_mutex lock;
    bool started = false;
    bool silent = true;
    bool suspended = false;
    bool sdlAudio = false;
    int outRate = 44100;
    std::unique_ptr<Mixer> master;
    std::vector<std::unique_ptr<Mixer>> mixers;
    // Not owned: keep() in NewStreamSound() adds an entry and DestroySound() removes it.
    std::vector<Sound::State*> states;
    FileHandler handler = nullptr;
    void* handlerData = nullptr;
    // Mixing buffers kept between callbacks, so that the audio thread seldom has to allocate.
    std::vector<float> scratch;
    std::vector<float> decoded;
    // Silent output decodes nothing: a file's format and length, read when its first sound is made,
    // serve every later sound of the same file without opening it again. A file is its name and the
    // handler that reads it (a handler reads files by name; its user data is per sound, e.g. a buffer).
    struct StreamInfo {
        int channels;
        int rate;
        int64_t length;
    };
    std::map<std::string, StreamInfo> silentInfo;
    static constexpr std::size_t kMaxSilentInfo = 256;
};

EngineState& E() {
    // Created on first use, so it is ready whichever function is called first.
    static EngineState e;
    return e;
}

bool WantSilent(const Config& config) {
    if (config.silent) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return true;
    // With no driver named, a machine without an X or Wayland display is taken to have no use for
    // sound. Naming a driver other than dummy skips this test, so a device can be tried without a
    // display.
    if (!driver || !*driver) {
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        if (!(x && *x) && !(w && *w)) return true;
    }
    return false;
}

// Rewinds the decoder of a sound to its start (device output).
void Rewind(Sound::State& s) {
    // A sound made for silent output has no open decoder, and then only the position and flags are
    // reset.
    if (s.open) ov_pcm_seek(&s.vf, 0);
    // Drops samples already converted, which would otherwise be heard at the start of the next
    // pass.
    if (s.stream) SDL_AudioStreamClear(s.stream);
    s.draining = false;
    s.position = 0;
}

// Pulls decoded frames of one sound into its converter until `bytes` are
// ready or the sound has ended.
void Refill(Sound::State& s, int bytes) {
    EngineState& e = E();
    // The count is in converted output bytes, so differing sample rates and channel counts need no
    // arithmetic here.
    while (!s.draining && SDL_AudioStreamAvailable(s.stream) < bytes) {
        float** pcm = nullptr;
        int section = 0;
        long frames = ov_read_float(&s.vf, &pcm, 1024, &section);
        // A hole is a gap in the data that the decoder can continue after, unlike the other
        // negative results.
        if (frames == OV_HOLE) continue;
        // A real decoding error ends the sound for good: Play() refuses it from now on, while what
        // was already decoded is still played out.
        if (frames < 0) {
            s.failed = true;
            s.draining = true;
            SDL_AudioStreamFlush(s.stream);
            break;
        }
        if (frames == 0) {
            // A sound with no frames at all would otherwise rewind for ever.
            if (s.loopsLeft != 0 && s.length > 0) {
                // A count of -1 is left alone and so never runs out.
                if (s.loopsLeft > 0) --s.loopsLeft;
                ov_pcm_seek(&s.vf, 0);
                // The converter is not flushed between passes, so the end of one runs into the
                // start of the next without a break.
                continue;
            }
            s.draining = true;
            // Makes the converter hand over the samples it holds back while waiting for more
            // input.
            SDL_AudioStreamFlush(s.stream);
            break;
        }
        // The decoder returns one array per channel, the converter wants them interleaved: stereo
        // becomes left 0, right 0, left 1, right 1.
        e.decoded.resize(static_cast<size_t>(frames) * s.channels);
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < s.channels; ++c)
                e.decoded[static_cast<size_t>(f) * s.channels + c] = pcm[c][f];
        SDL_AudioStreamPut(s.stream, e.decoded.data(), static_cast<int>(e.decoded.size() * sizeof(float)));
    }
}

void MixCallback(void*, Uint8* out, int len) {
    EngineState& e = E();
    float* dst = reinterpret_cast<float*>(out);
    const int samples = len / static_cast<int>(sizeof(float));
    // Silence comes first, so that the early return below and sounds that run short leave no stale
    // data in the buffer.
    std::fill(dst, dst + samples, 0.0f);
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    if (e.suspended || !e.started || e.silent) return;
    e.scratch.resize(static_cast<size_t>(samples));
    // The output is stereo: a 4096-byte buffer is 1024 float samples or 512 frames.
    const int frames = samples / 2;
    for (Sound::State* s : e.states) {
        if (!s->playing || s->paused || !s->stream) continue;
        Refill(*s, frames * 2 * static_cast<int>(sizeof(float)));
        int got =
            SDL_AudioStreamGet(s->stream, e.scratch.data(), frames * 2 * static_cast<int>(sizeof(float)));
        // The last piece of a sound can be shorter than asked for, and an error gives a negative
        // count; only what arrived is mixed.
        const int gotSamples = got > 0 ? got / static_cast<int>(sizeof(float)) : 0;
        const float gain = s->volume * (s->mixer ? s->mixer->EffectiveVolume() : 1.0f);
        for (int i = 0; i < gotSamples; ++i) dst[i] += e.scratch[static_cast<size_t>(i)] * gain;
        s->position = static_cast<double>(ov_pcm_tell(&s->vf));
        // Ends the sound only after its last converted samples have been taken, not when the
        // decoder reaches the end.
        if (s->draining && SDL_AudioStreamAvailable(s->stream) == 0) {
            s->playing = false;
            s->position = 0;
        }
    }
    // Several loud sounds can add up beyond full scale, so the limit is applied once to the
    // finished sum.
    for (int i = 0; i < samples; ++i) dst[i] = std::clamp(dst[i], -1.0f, 1.0f);
}

// The silent output: playing sounds advance by time alone.
void Advance(Sound::State& s, double dt) {
    // Without the length test, an endlessly looping sound of length 0 would never leave the loop
    // below.
    if (!s.playing || s.paused || s.length <= 0) return;
    s.position += dt * s.rate;
    // A long step can cross several passes. With 44100 frames at 44100 Hz, one repeat left and a
    // step of 2.5 seconds, 110250 drops to 66150 and uses the repeat; that is still past the end,
    // so the sound stops at 0.
    while (s.position >= static_cast<double>(s.length)) {
        if (s.loopsLeft == 0) {
            s.playing = false;
            s.position = 0;
            return;
        }
        if (s.loopsLeft > 0) --s.loopsLeft;
        s.position -= static_cast<double>(s.length);
    }
}

}  // namespace

// ---- Mixer ----

void Mixer::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::GetVolume() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return m_volume;
}

float Mixer::EffectiveVolume() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    float v = m_volume;
    // Volumes multiply up to the master: 0.5 under a parent at 0.5 and a master at 1.0 gives 0.25.
    // The parents' fields are read directly, as the lock is already held.
    for (const Mixer* p = m_parent; p; p = p->m_parent) v *= p->m_volume;
    return v;
}

// ---- Sound ----

Sound::Sound(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Defined here because destroying the State needs its full type, which this file declares.
Sound::~Sound() = default;

void Sound::SetMixer(Mixer* mixer) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    // Null means the master, so a sound is never left without a mixer by this call.
    m_state->mixer = mixer ? mixer : Engine::Master();
}

Mixer* Sound::GetMixer() const {
    return m_state->mixer;
}

void Sound::SetLoopCount(int count) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    // Takes effect at the next Play(), since a running pass counts down its own copy.
    m_state->loopCount = count < -1 ? -1 : count;
}

int Sound::GetLoopCount() const {
    return m_state->loopCount;
}

void Sound::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    m_state->volume = std::clamp(volume, 0.0f, 1.0f);
}

float Sound::GetVolume() const {
    return m_state->volume;
}

void Sound::Play() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    State& s = *m_state;
    if (s.failed) return;
    // Playing a sound that is already running restarts it. The paused flag is left as it is, so a
    // paused sound stays paused.
    Rewind(s);
    s.loopsLeft = s.loopCount;
    s.playing = true;
}

void Sound::Stop() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    m_state->playing = false;
    Rewind(*m_state);
}

void Sound::SetPaused(bool paused) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    m_state->paused = paused;
}

bool Sound::IsPaused() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return m_state->paused;
}

bool Sound::IsPlaying() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return m_state->playing;
}

bool Sound::IsFailed() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return m_state->failed;
}

int64_t Sound::GetLength() const {
    return m_state->length;
}

int Sound::GetLengthMs() const {
    // Multiplies before dividing to keep the fraction, in 64 bits: 66150 frames at 44100 Hz give
    // 1500 ms.
    return m_state->rate > 0 ? static_cast<int>(m_state->length * 1000 / m_state->rate) : 0;
}

int64_t Sound::GetPlayPosition() const {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return static_cast<int64_t>(m_state->position);
}

int Sound::GetPlayPositionMs() const {
    int64_t frames = GetPlayPosition();
    return m_state->rate > 0 ? static_cast<int>(frames * 1000 / m_state->rate) : 0;
}

int Sound::SampleRate() const {
    return m_state->rate;
}
int Sound::Channels() const {
    return m_state->channels;
}

// ---- Engine ----

bool Engine::Start(const Config& config) {
    EngineState& e = E();
    {
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        // A second start succeeds without looking at its config; new settings need a Shutdown()
        // first.
        if (e.started) return true;
        if (!e.master) e.master.reset(new Mixer("Master", nullptr));
    }
    // The device is opened without our lock held: its thread takes the
    // device's lock and then ours, so we never take them the other way round.
    const int rate = config.rate > 0 ? config.rate : 44100;
    bool sdlAudio = false, device = false;
    if (!WantSilent(config) && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudio = true;
        device = Mix_OpenAudioDevice(rate, AUDIO_F32SYS, 2, config.bufferFrames, nullptr, 0) == 0;
        // A device that cannot be opened is no failure for the caller: the engine starts in silent
        // mode instead.
        if (!device) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio = false;
        }
    }
    {
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        e.outRate = rate;
        e.sdlAudio = sdlAudio;
        e.silent = !device;
        e.suspended = false;
        e.started = true;
        // Sounds kept across a restart get converters for the new output.
        for (Sound::State* s : e.states) {
            if (device && !s->stream)
                s->stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(s->channels), s->rate,
                                               AUDIO_F32SYS, 2, e.outRate);
        }
    }
    // Hooked last, so that the first callback already finds the state and the converters in place.
    if (device) Mix_HookMusic(MixCallback, nullptr);
    return true;
}

bool Engine::IsStarted() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return E().started;
}

bool Engine::IsSilent() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return E().silent;
}

void Engine::Update(double dt) {
    EngineState& e = E();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // With a device the audio thread moves the positions, and advancing here too would count time
    // twice.
    if (!e.started || e.suspended || !e.silent || dt <= 0) return;
    for (Sound::State* s : e.states) Advance(*s, dt);
}

void Engine::Suspend() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    E().suspended = true;
}

void Engine::Resume() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    E().suspended = false;
}

bool Engine::IsSuspended() {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    return E().suspended;
}

void Engine::Shutdown() {
    EngineState& e = E();
    bool closeDevice = false;
    {
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        if (!e.started) return;
        // The sounds are stopped but not freed; they remain the caller's and stay listed for a
        // later Start().
        for (Sound::State* s : e.states) s->playing = false;
        closeDevice = !e.silent;
        // From here a callback still in progress or about to run outputs silence.
        e.started = false;
    }
    // Closing waits for the mixing thread, which takes the lock: do it unlocked.
    if (closeDevice) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    bool quitAudio = false;
    {
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        for (Sound::State* s : e.states) {
            // The converters go only after the device is closed, when no callback can be using
            // them.
            if (s->stream) SDL_FreeAudioStream(s->stream);
            s->stream = nullptr;
        }
        quitAudio = e.sdlAudio;
        e.sdlAudio = false;
        e.silent = true;
        e.silentInfo.clear();
    }
    if (quitAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mixer* Engine::Master() {
    EngineState& e = E();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // Created on demand too, because mixers and sounds may ask for it before Start().
    if (!e.master) e.master.reset(new Mixer("Master", nullptr));
    return e.master.get();
}

Mixer* Engine::NewMixer(const char* name, Mixer* parent) {
    // A mixer without a parent hangs under the master, so the master volume reaches it as well.
    // The engine owns the new mixer and the caller gets a plain pointer.
    Mixer* under = parent ? parent : Master();
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    E().mixers.emplace_back(new Mixer(name ? name : "", under));
    return E().mixers.back().get();
}

void Engine::SetCustomFileHandler(FileHandler handler, void* userData) {
    std::lock_guard<std::recursive_mutex> guard(E().lock);
    E().handler = handler;
    E().handlerData = userData;
}

Sound* Engine::NewStreamSound(const char* path) {
    EngineState& e = E();
    // Wraps a finished state in a Sound and lists it for playback. Moving the unique_ptr does not
    // move the State itself, so the listed pointer stays valid.
    const auto keep = [&e](std::unique_ptr<Sound::State> state) {  // under the lock
        Sound* sound = new Sound(std::move(state));
        e.states.push_back(sound->m_state.get());
        return sound;
    };
    FileHandler handler;
    void* data;
    std::string key;  // the file as the silent output knows it: its name and the handler reading it
    {
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        // Copied under the lock and used after it is released, so a slow file does not hold up the
        // audio thread.
        handler = e.handler;
        data = e.handlerData;
        if (path && e.started && e.silent) {
            char reader[64];
            // The handler's address goes in front of the name, so the same name read by two
            // handlers gives two entries.
            std::snprintf(reader, sizeof reader, "%p ", reinterpret_cast<void*>(handler));
            key = std::string(reader) + path;
            const auto known = e.silentInfo.find(key);
            if (known != e.silentInfo.end()) {
                // This state gets neither reader nor decoder; format and length are enough for
                // Advance() and the getters.
                auto state = std::make_unique<Sound::State>();
                state->channels = known->second.channels;
                state->rate = known->second.rate;
                state->length = known->second.length;
                state->mixer = Master();
                return keep(std::move(state));
            }
        }
    }
    std::unique_ptr<Reader> reader;
    if (handler) {
        reader = handler(path, data);
    } else if (path) {
        if (FILE* f = std::fopen(path, "rb")) reader.reset(new FileReader(f));
    }
    // The handler may return null or an invalid reader, and both count as a file that cannot be
    // opened.
    if (!reader || !reader->isValid()) return nullptr;

    auto state = std::make_unique<Sound::State>();
    state->reader = std::move(reader);
    // There is no close callback because the State owns the reader and frees it itself.
    ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
    if (ov_open_callbacks(state->reader.get(), &state->vf, nullptr, 0, callbacks) != 0) return nullptr;
    // Set only after a successful open, so that the destructor does not clear a decoder that never
    // opened.
    state->open = true;
    vorbis_info* info = ov_info(&state->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return nullptr;
    state->channels = info->channels;
    state->rate = static_cast<int>(info->rate);
    ogg_int64_t total = ov_pcm_total(&state->vf, -1);
    // An unknown length comes back negative and is stored as 0.
    state->length = total > 0 ? total : 0;
    state->mixer = Master();

    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // The mode is tested again because the engine may have been started or shut down while the
    // file was being opened.
    if (!key.empty() && e.started && e.silent) {
        // Nothing will be decoded: the stream is closed at once and its facts kept for the next sound.
        // Bounded all the same, for a program that makes sounds of ever new names.
        if (e.silentInfo.size() >= EngineState::kMaxSilentInfo) e.silentInfo.clear();
        e.silentInfo[key] = {state->channels, state->rate, state->length};
        // The decoder is closed before its reader is released, and open is reset so the destructor
        // does not clear it twice.
        ov_clear(&state->vf);
        state->open = false;
        state->reader.reset();
    }
    if (e.started && !e.silent) {
        // Converts from the file's format to the stereo float output at the device rate. While the
        // engine is not started this is skipped, and Start() makes the converter.
        state->stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(state->channels), state->rate,
                                           AUDIO_F32SYS, 2, e.outRate);
        if (!state->stream) return nullptr;
    }
    return keep(std::move(state));
}

void Engine::DestroySound(Sound* sound) {
    if (!sound) return;
    EngineState& e = E();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // Unlisted before it is deleted, so that neither MixCallback nor Update() meets a freed state.
    e.states.erase(std::remove(e.states.begin(), e.states.end(), sound->m_state.get()), e.states.end());
    delete sound;  // under the lock: the mixing thread cannot be reading it
}

}  // namespace audio
