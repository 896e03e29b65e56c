#pragma once
// One loaded sound: the whole file copied into memory and played by a stream
// player that reads the copy through a BufferFile.

#include <memory>

#include "platform/audio/Audio.h"

class CMobSound {
public:
    CMobSound(const char* path, bool streamed);
    virtual ~CMobSound();
    CMobSound(const CMobSound&) = delete;
    CMobSound& operator=(const CMobSound&) = delete;

    // Loop endlessly (true) or play once, at full volume, from the start.
    void Play(bool loop);
    // Silences (volume 0), then stops.
    void Stop();
    void Pause();
    void Resume();
    void SetVolume(float volume);
    bool IsPlaying();
    bool IsFailed();
    int GetLength();  // sample frames
    int GetLengthMs();
    int GetPlayPosition();  // sample frames
    int GetPlayPositionMs();

    const char* GetName() const { return m_szName; }

    char* m_szName;    // owned copy of the path; the lookup key
    bool m_bStreamed;  // read from the package by the player itself
    int m_nRefCount = 0;
    int m_nDataSize = 0;
    std::shared_ptr<unsigned char[]> m_pData;  // the file's bytes (memory mode)
    audio::Sound* m_pPlayer = nullptr;
};

// Reads a sound's data copy. It shares the copy, so the bytes stay valid for
// as long as the player may read them, whatever the sound does meanwhile.
class BufferFile : public audio::Reader {
public:
    BufferFile(std::shared_ptr<unsigned char[]> data, int size);
    ~BufferFile() override;  // leaves the data to its other holders

    bool isValid() override;
    int read(void* buffer, int bytes) override;
    int getSize() override;
    void setPos(int pos) override;
    int getPos() override;

private:
    const unsigned char* m_pData;
    int m_nSize;
    int m_nPos = 0;
    std::shared_ptr<unsigned char[]> m_pKeep;
};

// The custom file handler: a BufferFile over the data of the CMobSound given
// as user data (the path is not used); none without user data.
std::unique_ptr<audio::Reader> bufferFileHandler(const char* path, void* userData);
