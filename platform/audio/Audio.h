#pragma once
// Our sound engine: a master mixer with named mixers under it (volumes
// multiply down the chain), and stream sounds decoded from Ogg Vorbis while
// they play, read through a reader that the caller may supply. Output goes to
// SDL2_mixer; with no audio device the output is silent but play positions
// still advance with Update, so playback can be followed without sound.
//
// All calls are made from one thread (the game's main thread); the device's
// mixing thread only reads the sounds under the engine's lock.

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

// The reader a sound's data is read through.
class Reader {
public:
    virtual ~Reader() = default;
    virtual bool isValid() = 0;
    virtual int read(void* buffer, int bytes) = 0;  // bytes read, 0 at the end
    virtual int getSize() = 0;
    virtual void setPos(int pos) = 0;
    virtual int getPos() = 0;
};

// Supplies the reader for a path (null: the path cannot be read).
using FileHandler = std::unique_ptr<Reader> (*)(const char* path, void* userData);

class Mixer {
public:
    const std::string& Name() const { return m_name; }
    Mixer* Parent() const { return m_parent; }
    void SetVolume(float volume);  // clamped to 0..1
    float GetVolume() const;
    // This mixer's volume times its parents'.
    float EffectiveVolume() const;

private:
    friend class Engine;
    Mixer(std::string name, Mixer* parent) : m_name(std::move(name)), m_parent(parent) {}
    std::string m_name;
    Mixer* m_parent;
    float m_volume = 1.0f;
};

class Sound {
public:
    void SetMixer(Mixer* mixer);  // null: the master mixer
    Mixer* GetMixer() const;
    // -1 loops endlessly, 0 plays once, n repeats n more times.
    void SetLoopCount(int count);
    int GetLoopCount() const;
    void SetVolume(float volume);  // clamped to 0..1
    float GetVolume() const;
    void Play();  // from the start
    void Stop();
    void SetPaused(bool paused);
    bool IsPaused() const;
    bool IsPlaying() const;     // also while paused
    bool IsFailed() const;      // the data could not be decoded
    int64_t GetLength() const;  // sample frames
    int GetLengthMs() const;
    int64_t GetPlayPosition() const;  // sample frames
    int GetPlayPositionMs() const;
    int SampleRate() const;
    int Channels() const;

    struct State;

private:
    friend class Engine;
    explicit Sound(std::unique_ptr<State> state);
    ~Sound();
    std::unique_ptr<State> m_state;
};

struct Config {
    bool silent = false;  // never open a device
    int rate = 44100;
    int bufferFrames = 1024;
};

class Engine {
public:
    // Opens the output once (true when started, silent or not). The output is
    // silent when asked, when SDL_AUDIODRIVER is "dummy", when it is unset and
    // there is no display, or when no device opens.
    static bool Start(const Config& config = Config{});
    static bool IsStarted();
    static bool IsSilent();
    // Per frame: on the silent output, playing sounds advance by dt seconds.
    static void Update(double dt);
    static void Suspend();
    static void Resume();
    static bool IsSuspended();
    // Closes the output; sounds stay valid until destroyed but no longer advance.
    static void Shutdown();

    static Mixer* Master();
    // A new mixer; with no parent it hangs under the master mixer.
    static Mixer* NewMixer(const char* name, Mixer* parent = nullptr);

    // Readers for the next sounds opened (null handler: files are read directly). A handler reads files
    // by name: on the silent output, a name it has read once is not asked for again.
    static void SetCustomFileHandler(FileHandler handler, void* userData);
    // Opens a stream sound; its reader is opened during this call. Null when
    // the path cannot be read or is not Ogg Vorbis.
    static Sound* NewStreamSound(const char* path);
    // Stops and frees the sound; once this returns its reader is no longer used.
    static void DestroySound(Sound* sound);
};

}  // namespace audio
