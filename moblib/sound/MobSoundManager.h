#pragma once
// The sound manager: shares one loaded sound between all who ask for the same
// path (reference counted), routes sounds through the "Music" and "Sfx"
// mixers under the master mixer, and drives the sound engine every frame.

#include "moblib/sound/MobSound.h"
#include "platform/engine/Node.h"

// A node of the engine so that the engine drives it every frame: it is the
// director's notification node, which runs outside any scene.
class CMobSoundManager : public eng::Node {
public:
    enum eMixerType {
        MIXER_MASTER = 0,
        MIXER_MUSIC = 1,
        MIXER_SFX = 2
    };
    static constexpr int kMaxSounds = 256;

    // The single instance, made on first use and never released.
    static CMobSoundManager* SharedSoundManager();

    // Starts the sound engine once; the master mixer starts silent (0.0). Also
    // (re)attaches the manager as the director's notification node.
    bool Init();
    bool IsInitialised() const { return m_bInitialised; }

    // The held sound for that path with one more reference, or a newly loaded
    // one; none when the file cannot be read or played.
    CMobSound* Create(const char* path, bool streamed);
    // Drops one reference; the sound is unloaded when none are left.
    void Destroy(CMobSound* sound);
    void Destroy(const char* path);
    CMobSound* Find(const char* path);
    int FindIndex(const char* path);
    void Play(const char* path, bool loop);
    void Stop(const char* path);
    void AddSound(CMobSound* sound);
    void RemoveSound(CMobSound* sound);

    void SetMixerVolume(int type, float volume);
    float GetMixerVolume(int type) const;
    audio::Mixer* GetMixer(int type) const;

    void StopAll();
    void Pause();
    void Resume();
    void Shutdown();

    // The per-frame hook (dt in seconds): the sound engine's update.
    void Update(float dt);
    void update(float dt) override;

    int GetSoundCount() const { return m_nNumSounds; }
    CMobSound* GetSound(int index) const;

private:
    CMobSoundManager() = default;

    bool m_bInitialised = false;
    audio::Mixer* m_pMixers[3] = {nullptr, nullptr, nullptr};
    CMobSound* m_pSounds[kMaxSounds] = {};
    int m_nNumSounds = 0;
};
