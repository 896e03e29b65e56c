#pragma once
// The server file fetcher: fetches the status, update, support and package
// files, zip packages, news pictures and the server time by name, reads them
// and keeps what the scenes need. One exists for the whole run (g_pAppcelerator).
// Everything runs on the main thread except the progress receiver.

#include "data/net/CMobNetDownload.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

struct sPresetSaleInfo;

class CAppceleratorWrapper : public eng::Ref {
public:
    enum eFileType {
        kFileStatus = 0,       // "and_status.txt"
        kFileUpdate = 1,       // "and_update.txt"
        kFileSupport = 2,      // g_szSupportGUID + ".txt"
        kFileData = 3,         // copied into a folder of the download directory
        kFilePackageList = 4,  // each line names a further file
        kFileZip = 5,          // unpacked into a folder of the download directory
        kFileNewsPicture = 6,  // copied, its path kept for the news popup
        kFileServerTime = 7,   // "time.txt": the time service's reply
    };

    CAppceleratorWrapper();
    ~CAppceleratorWrapper() override;

    // Keeps the values, creates the download object and schedules the per-frame
    // step; a second call does nothing. A null key takes the key setting.
    void Init(const char* appKey, int appVersion, int dataBuildNum);
    bool IsInitialized() const { return m_pDownload != nullptr; }

    // Starts a check: busy, ok, counts from zero, then Download.
    void DownloadFile(const char* name, int fileType, const char* folder = nullptr);
    // One file of a check (also the files that fetched files name).
    void Download(const char* name, int fileType, const char* folder = nullptr);

    float GetProgress() const { return m_fProgress.load(); }
    void GetMinForcedOSVersion(int* major, int* minor, int* revision, int* softwareVersion) const;
    void GetMinOptionalOSVersion(int* major, int* minor, int* revision, int* softwareVersion) const;
    // True with the picture path and number while the news flag is set.
    bool HasNews(char* picturePath, int* number) const;                  // picturePath: 256 bytes
    bool HasNewsLink(char* picturePath, char* link, int* number) const;  // 256 bytes each
    const sPresetSaleInfo* GetPresetSale() const { return m_pPresetSale; }

    // The per-frame step: handles one downloaded file.
    void Update(float dt);

    // Receivers of the download object.
    void DownloadComplete(bool success, CMobHttpResponse* response);
    void DownloadProgress(float percent);

    // The file rules, applied to a file's text (also used by the step).
    void ParseStatusFile(const std::string& text);
    void ParseUpdateFile(const std::string& text);
    void ParseSupportFile(const std::string& text);
    void ParsePackageList(const std::string& text);
    // The time service's reply: sets the game clock when it holds a date the clock trusts
    // (StateClockServerAnswer); any other reply fails the check.
    void ParseServerTime(const std::string& body);

    // Clears what a status file sets before it is fetched.
    void ResetStatus();
    // OS versions to 0.0.0 and software versions to -1.
    void ResetVersions();
    void ClearSupportAnswer();

    // The address asked for a file of the cloud file service, and for the time.
    std::string FileQueryUrl(const std::string& name) const;
    std::string TimeServiceUrl() const;

    // ---- What the scenes read.
    CMobNetDownload* m_pDownload = nullptr;  // owned
    bool m_bOnline = false;
    bool m_bBusy = false;
    bool m_bOk = false;
    int m_nStarted = 0;
    int m_nFinished = 0;

    // The answer to a support request.
    int64_t m_nSupportCredits = 0;
    int64_t m_nSupportAddCredits = 0;
    int m_nSupportBoosters = 0;
    int m_nSupportAddBoosters = 0;
    uint64_t m_nSupportExperience = 0;
    int m_nSupportUnlocks = 0;
    char m_szSupportMessage[256] = "";

    int m_nForcedOSMajor = 0, m_nForcedOSMinor = 0, m_nForcedOSRevision = 0;
    int m_nForcedSoftwareVersion = -1;
    int m_nOptionalOSMajor = 0, m_nOptionalOSMinor = 0, m_nOptionalOSRevision = 0;
    int m_nOptionalSoftwareVersion = -1;
    int m_nUpdateFileVersion = 0;

    int m_nAppVersion = 0;
    int m_nDataBuildNum = 0;

    int m_nNewsNum = 0;
    bool m_bNews = false;
    bool m_bNewsLink = false;
    char m_szNewsPicturePath[256] = "";
    char m_szNewsLink[256] = "";

    char m_szServerTime[256] = "";
    uint64_t m_dwServerTime = 0;
    uint64_t m_dwServerDay = 0;

    uint64_t m_dwFreePlayTime = 0;
    const sPresetSaleInfo* m_pPresetSale = nullptr;

    // Percent of the running transfer, written by the transfer thread.
    std::atomic<float> m_fProgress{0.0f};

    bool m_bReadPending = false;

private:
    void HandleResponse(CMobHttpResponse* response);
    void HandleCopy(CMobHttpResponse* response, bool newsPicture);
    void HandleUnzip(CMobHttpResponse* response);
    void FinishFile(CMobHttpResponse* response);
    void EnsureStepScheduled();

    std::string m_szAppKey;
    // Completed downloads waiting for the step, oldest first (retained).
    std::deque<CMobHttpResponse*> m_pendingResponses;
};
