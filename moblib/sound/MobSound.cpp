/*
 * Wraps one engine player together with the memory it plays from, and supplies the reader through
 * which the player fetches those bytes. The sound forwards its calls to the player, and without
 * one they do nothing or answer false or 0. In memory mode the file handler makes a reader that
 * shares ownership of the sound's data.
 */
#include "moblib/sound/MobSound.h"

#include <algorithm>
#include <cstring>

#include "moblib/services/MobLog.h"
#include "moblib/services/MobStrings.h"

CMobSound::CMobSound(const char* path, bool streamed)
    : m_szName(MobStrDup(path ? path : "")), m_bStreamed(streamed) {}

CMobSound::~CMobSound() {
    // The manager deletes a sound once its count has reached zero, or before the first reference
    // is set, so this message points to a delete that bypassed the counting.
    if (m_nRefCount > 0) MobDebugLog("WARNING: Freeing CMobSound with positive ref count\n");
    audio::Engine::DestroySound(m_pPlayer);  // after this the player reads nothing more
    m_pPlayer = nullptr;
    MobStrFree(m_szName);
    m_szName = nullptr;
}

void CMobSound::Play(bool loop) {
    if (!m_pPlayer) return;
    m_pPlayer->SetLoopCount(loop ? -1 : 0);
    // Stop leaves the player at volume 0, so without this line a sound played again would be
    // silent.
    m_pPlayer->SetVolume(1.0f);
    m_pPlayer->Play();
}

void CMobSound::Stop() {
    if (!m_pPlayer) return;
    m_pPlayer->SetVolume(0.0f);
    m_pPlayer->Stop();
}

void CMobSound::Pause() {
    if (m_pPlayer) m_pPlayer->SetPaused(true);
}

void CMobSound::Resume() {
    if (m_pPlayer) m_pPlayer->SetPaused(false);
}

void CMobSound::SetVolume(float volume) {
    if (m_pPlayer) m_pPlayer->SetVolume(volume);
}

bool CMobSound::IsPlaying() {
    return m_pPlayer && m_pPlayer->IsPlaying();
}

bool CMobSound::IsFailed() {
    return m_pPlayer && m_pPlayer->IsFailed();
}

int CMobSound::GetLength() {
    return m_pPlayer ? static_cast<int>(m_pPlayer->GetLength()) : 0;
}

int CMobSound::GetLengthMs() {
    return m_pPlayer ? m_pPlayer->GetLengthMs() : 0;
}

int CMobSound::GetPlayPosition() {
    return m_pPlayer ? static_cast<int>(m_pPlayer->GetPlayPosition()) : 0;
}

int CMobSound::GetPlayPositionMs() {
    return m_pPlayer ? m_pPlayer->GetPlayPositionMs() : 0;
}

// Members are initialised in declaration order, with m_pKeep last. The raw pointer and the size
// are therefore taken before the shared pointer is moved from. Null data gives size 0.
BufferFile::BufferFile(std::shared_ptr<unsigned char[]> data, int size)
    : m_pData(data.get()), m_nSize(data ? std::max(size, 0) : 0), m_pKeep(std::move(data)) {}

BufferFile::~BufferFile() = default;

bool BufferFile::isValid() {
    return true;
}

int BufferFile::read(void* buffer, int bytes) {
    // Cuts the request to what is left: with 100 bytes and position 90, asking for 20 copies 10,
    // and the next read returns 0.
    int n = std::min(bytes, m_nSize - m_nPos);
    if (n <= 0) return 0;
    std::memcpy(buffer, m_pData + m_nPos, static_cast<size_t>(n));
    setPos(m_nPos + n);
    return n;
}

int BufferFile::getSize() {
    return m_nSize;
}

void BufferFile::setPos(int pos) {
    // Keeping the position within 0 and the size ensures that the remaining count in read is not
    // negative.
    m_nPos = std::clamp(pos, 0, m_nSize);
}

int BufferFile::getPos() {
    return m_nPos;
}

std::unique_ptr<audio::Reader> bufferFileHandler(const char*, void* userData) {
    if (!userData) return nullptr;
    auto* sound = static_cast<CMobSound*>(userData);
    // The data and its size must already be in the sound when the handler runs, because the reader
    // takes both at this moment.
    return std::make_unique<BufferFile>(sound->m_pData, sound->m_nDataSize);
}
