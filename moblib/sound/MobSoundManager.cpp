/*
 * Loads sounds, shares them by path and runs the audio engine from the director's frame loop. Init
 * comes first, since it fills the mixer slots that Create assigns to new players. Create either
 * adds a reference to a listed sound or loads and lists a new one, and Destroy undoes one such
 * reference. Calls by path search the same list, which is kept packed from index 0 to the count.
 */
#include "moblib/sound/MobSoundManager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "moblib/services/MobFile.h"
#include "moblib/services/MobSettings.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"

namespace {

MobSettings::Default g_audioSilent(MobSettingKeys::kAudioSilent, "0");

// The whole file at a resource path, read through the engine, copied into a
// buffer of the sound's own.
bool ReadWhole(const char* path, std::shared_ptr<unsigned char[]>& data, int& size) {
    std::string bytes;
    if (!eng::FileUtils::instance().getContents(path, bytes)) return false;
    // An empty file counts as a failure, and the 1 GiB limit keeps the size within the int used
    // for it.
    if (bytes.empty() || bytes.size() >= (1u << 30)) return false;
    // The non-throwing form gives null when memory runs out, which the next line turns into an
    // ordinary failure.
    data.reset(new (std::nothrow) unsigned char[bytes.size()]);
    if (!data) return false;
    std::memcpy(data.get(), bytes.data(), bytes.size());
    size = static_cast<int>(bytes.size());
    return true;
}

// Both steps are tested first, so calling this repeatedly neither replaces the node with itself
// nor schedules the update twice.
void Attach(CMobSoundManager* manager) {
    eng::Director& director = eng::Director::instance();
    if (director.getNotificationNode() != manager) director.setNotificationNode(manager);
    if (!manager->isUpdateScheduled()) manager->scheduleUpdate();
}

}  // namespace

CMobSoundManager* CMobSoundManager::SharedSoundManager() {
    static CMobSoundManager* instance = new CMobSoundManager();
    return instance;
}

bool CMobSoundManager::Init() {
    if (m_bInitialised) {
        Attach(this);  // a restarted director has forgotten its notification node
        return true;
    }
    audio::Config config;
    config.silent = MobSettings::GetBool(MobSettingKeys::kAudioSilent, false);
    audio::Engine::Start(config);
    m_pMixers[MIXER_MASTER] = audio::Engine::Master();
    // Nothing is audible until SetMixerVolume raises MIXER_MASTER, whatever volume the single
    // sounds have.
    m_pMixers[MIXER_MASTER]->SetVolume(0.0f);
    if (!m_pMixers[MIXER_MUSIC]) m_pMixers[MIXER_MUSIC] = audio::Engine::NewMixer("Music");
    if (!m_pMixers[MIXER_SFX]) m_pMixers[MIXER_SFX] = audio::Engine::NewMixer("Sfx");
    Attach(this);
    m_bInitialised = true;
    return true;
}

CMobSound* CMobSoundManager::Create(const char* path, bool streamed) {
    if (!path) return nullptr;
    // A path that is already loaded keeps the mode it was first created with; the streamed
    // argument is ignored here. Every successful Create needs its own Destroy.
    if (CMobSound* held = Find(path)) {
        ++held->m_nRefCount;
        return held;
    }
    CMobSound* sound = new CMobSound(path, streamed);
    if (streamed) {
        // The player reads the file itself, from the package path after "assets/".
        const char* inside = std::strstr(path, "assets/");
        // A path without "assets/" creates no player, so it ends in the failure branch below. For
        // "x/assets/a/b" the part passed on is "assets/a/b".
        if (inside) {
            char full[256];
            CMobFile::GetFileWithResPath(full, inside);
            // Clears the handler so that the stream opens the file itself instead of reading from
            // a sound's memory.
            audio::Engine::SetCustomFileHandler(nullptr, nullptr);
            sound->m_pPlayer = audio::Engine::NewStreamSound(full);
            if (sound->m_pPlayer) sound->m_pPlayer->SetMixer(m_pMixers[MIXER_MUSIC]);
        }
    } else {
        // The bytes must be loaded before the player is created, because the handler builds its
        // reader from the sound's data and size.
        if (!ReadWhole(path, sound->m_pData, sound->m_nDataSize)) {
            delete sound;
            return nullptr;
        }
        audio::Engine::SetCustomFileHandler(bufferFileHandler, sound);
        sound->m_pPlayer = audio::Engine::NewStreamSound(path);
        // The handler is shared engine state that points at this sound. Leaving it set would make
        // later streams read this sound's bytes.
        audio::Engine::SetCustomFileHandler(nullptr, nullptr);
        if (sound->m_pPlayer) sound->m_pPlayer->SetMixer(m_pMixers[MIXER_SFX]);
    }
    // Failure is handled before AddSound, so the list does not receive a sound without a player.
    // The reference count is still 0 here, so the destructor prints no warning.
    if (!sound->m_pPlayer) {
        delete sound;
        return nullptr;
    }
    AddSound(sound);
    sound->m_nRefCount = 1;
    return sound;
}

void CMobSoundManager::Destroy(CMobSound* sound) {
    if (!sound) return;
    // With two references the first call leaves 1 and returns; the second reaches 0 and unloads.
    // The caller's pointer must not be used after that.
    if (--sound->m_nRefCount > 0) return;
    // Taken off the list before the delete, otherwise FindIndex would compare against a freed
    // name.
    RemoveSound(sound);
    delete sound;
}

void CMobSoundManager::Destroy(const char* path) {
    Destroy(Find(path));
}

CMobSound* CMobSoundManager::Find(const char* path) {
    int i = FindIndex(path);
    return i < 0 ? nullptr : m_pSounds[i];
}

// Compares names exactly, including case. The index holds only until the next removal, which
// shifts later entries down.
int CMobSoundManager::FindIndex(const char* path) {
    if (!path) return -1;
    for (int i = 0; i < m_nNumSounds; ++i)
        if (m_pSounds[i] && std::strcmp(m_pSounds[i]->m_szName, path) == 0) return i;
    return -1;
}

void CMobSoundManager::Play(const char* path, bool loop) {
    if (CMobSound* s = Find(path)) s->Play(loop);
}

void CMobSoundManager::Stop(const char* path) {
    if (CMobSound* s = Find(path)) s->Stop();
}

void CMobSoundManager::AddSound(CMobSound* sound) {
    if (!sound || m_nNumSounds >= kMaxSounds) return;
    m_pSounds[m_nNumSounds++] = sound;
}

void CMobSoundManager::RemoveSound(CMobSound* sound) {
    for (int i = 0; i < m_nNumSounds; ++i) {
        if (m_pSounds[i] != sound) continue;
        // Closes the gap and keeps the order: removing A from A, B, C gives B, C, C, then the last
        // slot is cleared and the count becomes 2.
        for (int j = i; j + 1 < m_nNumSounds; ++j) m_pSounds[j] = m_pSounds[j + 1];
        m_pSounds[--m_nNumSounds] = nullptr;
        return;
    }
}

void CMobSoundManager::SetMixerVolume(int type, float volume) {
    if (audio::Mixer* m = GetMixer(type)) m->SetVolume(volume);
}

float CMobSoundManager::GetMixerVolume(int type) const {
    audio::Mixer* m = GetMixer(type);
    return m ? m->GetVolume() : 0.0f;
}

audio::Mixer* CMobSoundManager::GetMixer(int type) const {
    // Any type outside 0 to 2 gives null, so setting its volume does nothing and reading it gives
    // 0.
    return (type >= 0 && type < 3) ? m_pMixers[type] : nullptr;
}

// Stops playback but keeps the references and list entries, so the sounds can be played again.
void CMobSoundManager::StopAll() {
    for (int i = 0; i < m_nNumSounds; ++i)
        if (m_pSounds[i]) m_pSounds[i]->Stop();
}

void CMobSoundManager::Pause() {
    audio::Engine::Suspend();
}

void CMobSoundManager::Resume() {
    audio::Engine::Resume();
}

void CMobSoundManager::Shutdown() {
    if (!m_bInitialised) return;
    // The frame updates are detached before the engine goes down, and the notification node is
    // cleared only if it is still this manager.
    unscheduleUpdate();
    eng::Director& director = eng::Director::instance();
    if (director.getNotificationNode() == this) director.setNotificationNode(nullptr);
    StopAll();
    audio::Engine::Shutdown();
    m_bInitialised = false;
}

void CMobSoundManager::Update(float dt) {
    // Ignores frames that arrive before Init or after Shutdown.
    if (m_bInitialised) audio::Engine::Update(dt);
}

// The engine's frame callback, which differs from the public method by its lower-case name alone.
void CMobSoundManager::update(float dt) {
    Update(dt);
}

CMobSound* CMobSoundManager::GetSound(int index) const {
    return (index >= 0 && index < m_nNumSounds) ? m_pSounds[index] : nullptr;
}
