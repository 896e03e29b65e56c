/*
 * Fetches named files from a file service and the date from a time service, then applies the
 * replies on the main thread. Download starts a transfer, DownloadComplete queues its response,
 * and the per-frame Update takes one response off the queue to parse, copy or unpack it. Parsed
 * files can start further downloads, so a check ends well when the finished count catches up with
 * the started count. Each request carries a heap copy of its folder as user data, which must be
 * freed once on whichever path ends the request.
 */
#include "data/server/CAppceleratorWrapper.h"

#include "data/net/CMobServerTime.h"
#include "data/net/CMobZipFile.h"
#include "data/net/MobNetFrameSteps.h"
#include "data/net/MobNetLimits.h"
#include "data/net/MobNetPaths.h"
#include "data/net/MobNetQuery.h"
#include "data/server/ServerSettings.h"
#include "data/state/Globals.h"
#include "data/state/StateClock.h"
#include "moblib/services/MobFile.h"
#include "moblib/services/MobServerTime.h"
#include "moblib/services/MobSettings.h"
#include "moblib/services/MobStrings.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

MobSettings::Default s_fileService(ServerSettingKeys::kFileService, ServerSettingDefaults::kFileService);
MobSettings::Default s_appKey(ServerSettingKeys::kAppKey, ServerSettingDefaults::kAppKey, true);
MobSettings::Default s_timeService(ServerSettingKeys::kTimeService, ServerSettingDefaults::kTimeService);
MobSettings::Default s_timeGuid(ServerSettingKeys::kTimeGuid, ServerSettingDefaults::kTimeGuid, true);

constexpr const char* kStepKey = "CAppceleratorWrapper.step";
constexpr uint64_t kServerTimeOffset = 6 * 60 * 60;

// This is the copy Download attached to the request. HandleCopy and HandleUnzip test it for null
// and then fail the file.
const char* FolderOf(const CMobHttpRequest* request) {
    return static_cast<const char*>(request->getUserData());
}

// A missing or unreadable file reads as empty.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void DeleteFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

// Longer text is cut to fit and the result stays terminated: a 256-byte buffer keeps at most 255
// characters.
void CopyText(char* out, size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

// The same file, also when the two paths are spelt differently.
bool SameFile(const std::string& a, const std::string& b) {
    // The error-code form keeps a target that does not exist yet from throwing; it simply counts
    // as a different file.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The most a file of this kind may bring: pictures a few MiB, packages and
// data files what the zip extractor unpacks, everything else is text.
int64_t FileLimit(int fileType) {
    switch (fileType) {
    case CAppceleratorWrapper::kFileNewsPicture:
        return MobNetImageLimit();
    case CAppceleratorWrapper::kFileData:
    case CAppceleratorWrapper::kFileZip:
        return MobNetPackageLimit();
    default:
        return MobNetTextLimit();
    }
}

}  // namespace

CAppceleratorWrapper::CAppceleratorWrapper() = default;

CAppceleratorWrapper::~CAppceleratorWrapper() {
    // The registered step holds a raw pointer to this object, so it has to go before the members
    // it uses.
    MobNetRemoveFrameSteps(this);
    // Responses still queued were retained by DownloadComplete and own their folder copies; Update
    // will no longer run to free either.
    for (CMobHttpResponse* response : m_pendingResponses) {
        MobStrFree(static_cast<char*>(response->getHttpRequest()->getUserData()));
        response->getHttpRequest()->setUserData(nullptr);
        response->release();
    }
    if (m_pDownload) m_pDownload->release();
}

void CAppceleratorWrapper::Init(const char* appKey, int appVersion, int dataBuildNum) {
    // The download object doubles as the mark that Init has run, so a later call leaves the key
    // and versions as they are.
    if (m_pDownload) return;
    m_szAppKey = appKey ? appKey : MobSettings::GetString(ServerSettingKeys::kAppKey);
    m_nAppVersion = appVersion;
    m_nDataBuildNum = dataBuildNum;
    m_pDownload = new CMobNetDownload();
    EnsureStepScheduled();
}

// Registering under the same owner and key twice has no effect, which lets Init and every Download
// call this without checking.
void CAppceleratorWrapper::EnsureStepScheduled() {
    MobNetAddFrameStep(this, kStepKey, [this](float dt) { Update(dt); });
}

std::string CAppceleratorWrapper::FileQueryUrl(const std::string& name) const {
    // Both query values are percent-encoded, and the name is escaped inside the
    // JSON text, so no name can change what the query asks.
    const std::string where = "{\"name\":\"" + MobNetJsonEscape(name) + "\"}";
    return MobSettings::GetString(ServerSettingKeys::kFileService) +
           "/v1/files/query.json?key=" + MobNetQueryEncode(m_szAppKey) + "&where=" + MobNetQueryEncode(where);
}

std::string CAppceleratorWrapper::TimeServiceUrl() const {
    return MobSettings::GetString(ServerSettingKeys::kTimeService) +
           "?GK=" + MobNetQueryEncode(MobSettings::GetString(ServerSettingKeys::kTimeGuid));
}

// Opens a new check. Later steps only lower m_bOk, so one failed file marks the whole check. Files
// named by fetched files go through Download directly and keep these counts.
void CAppceleratorWrapper::DownloadFile(const char* name, int fileType, const char* folder) {
    m_bBusy = true;
    m_bOk = true;
    m_nStarted = 0;
    m_nFinished = 0;
    Download(name, fileType, folder);
}

void CAppceleratorWrapper::ResetStatus() {
    m_bOnline = false;
    m_bNews = false;
    m_bNewsLink = false;
    m_szNewsPicturePath[0] = '\0';
    m_szNewsLink[0] = '\0';
    m_pPresetSale = nullptr;
    g_eSaleType = 0;
}

// With -1 as the forced version, no app version from 0 up counts as too old, so ParseUpdateFile
// does not hold back data lines on that ground.
void CAppceleratorWrapper::ResetVersions() {
    m_nForcedOSMajor = m_nForcedOSMinor = m_nForcedOSRevision = 0;
    m_nOptionalOSMajor = m_nOptionalOSMinor = m_nOptionalOSRevision = 0;
    m_nForcedSoftwareVersion = -1;
    m_nOptionalSoftwareVersion = -1;
}

void CAppceleratorWrapper::ClearSupportAnswer() {
    m_nSupportCredits = 0;
    m_nSupportAddCredits = 0;
    m_nSupportBoosters = 0;
    m_nSupportAddBoosters = 0;
    m_nSupportExperience = 0;
    m_nSupportUnlocks = 0;
    m_szSupportMessage[0] = '\0';
}

void CAppceleratorWrapper::Download(const char* name, int fileType, const char* folder) {
    // Initialises on first use with the key from the settings, passing the current version numbers
    // back in so that they stay unchanged.
    if (!m_pDownload) Init(nullptr, m_nAppVersion, m_nDataBuildNum);
    const std::string fileName = name ? name : "";
    // The old answer is cleared before the request goes out, so a failed fetch cannot leave it
    // standing as the new one.
    switch (fileType) {
    case kFileStatus:
        ResetStatus();
        break;
    case kFileUpdate:
        ResetVersions();
        break;
    case kFileSupport:
        ClearSupportAnswer();
        break;
    case kFileServerTime:
        m_szServerTime[0] = '\0';
        break;
    default:
        break;
    }
    ++m_nStarted;
    m_fProgress = 0.0f;
    CMobNetDownload::SetDownloadCompleteCallBack(
        this, static_cast<SEL_DownloadComplete>(&CAppceleratorWrapper::DownloadComplete));
    CMobNetDownload::SetDownloadProgressCallBack(
        this, static_cast<SEL_DownloadProgress>(&CAppceleratorWrapper::DownloadProgress));
    EnsureStepScheduled();

    // Names and folders come from the server's files: a name must be a plain
    // file name and a folder must stay inside the download directory.
    if (!MobNetIsPlainFileName(fileName) || (folder && !MobNetIsContainedPath(folder))) {
        // The refused file is already counted as started but will never finish, so Update's
        // comparison of the counts cannot end the check; busy is cleared here instead.
        m_bBusy = false;
        m_bOk = false;
        return;
    }
    const std::string localPath = MobNetDownloadDir() + fileName;
    // The caller's folder string may be gone when the transfer ends, so the request gets its own
    // copy. Update, a failed DownloadComplete or the destructor frees it.
    char* folderCopy = MobStrDup(folder);
    // The time has its own address, and its reply is later read from the response body; the other
    // types go through a file query and are read from localPath.
    if (fileType == kFileServerTime) {
        m_pDownload->DownloadFile(TimeServiceUrl().c_str(), CMobNetDownload::kMobNetDownloadPlain,
                                  localPath.c_str(), folderCopy, fileType, MobNetTextLimit());
    } else {
        m_pDownload->DownloadFile(FileQueryUrl(fileName).c_str(), CMobNetDownload::kMobNetDownloadQuery,
                                  localPath.c_str(), folderCopy, fileType, FileLimit(fileType));
    }
}

void CAppceleratorWrapper::DownloadComplete(bool success, CMobHttpResponse* response) {
    if (!response) return;
    if (!success) {
        // The download layer has already removed what a failed transfer wrote;
        // the local path names a file this download did not make.
        m_bBusy = false;
        m_bOk = false;
        CMobHttpRequest* request = response->getHttpRequest();
        // A failed response is not queued, so its folder copy is freed here and the pointer
        // cleared to keep it from being used again.
        MobStrFree(static_cast<char*>(request->getUserData()));
        request->setUserData(nullptr);
        return;
    }
    // The response is needed after this callback returns, so it is retained until Update has
    // handled it or the destructor drops it.
    response->retain();
    m_pendingResponses.push_back(response);
    m_bReadPending = true;
}

void CAppceleratorWrapper::DownloadProgress(float percent) {
    m_fProgress = percent;
}

void CAppceleratorWrapper::Update(float) {
    if (m_pendingResponses.empty()) return;
    CMobHttpResponse* response = m_pendingResponses.front();
    // Once off the queue, the response belongs to this call alone, which frees the folder copy and
    // drops the reference after handling.
    m_pendingResponses.pop_front();
    m_bReadPending = !m_pendingResponses.empty();
    HandleResponse(response);
    CMobHttpRequest* request = response->getHttpRequest();
    MobStrFree(static_cast<char*>(request->getUserData()));
    request->setUserData(nullptr);
    response->release();
    // Follow-up files are counted as started while their parent is being handled. A status file
    // naming one picture leaves 2 started and 1 finished, so busy stays set until the picture
    // makes it 2 and 2.
    if (m_nFinished == m_nStarted) m_bBusy = false;
}

// Deletes the downloaded file once its content has been used, but only for requests that wrote
// one, and counts it whether or not handling succeeded.
void CAppceleratorWrapper::FinishFile(CMobHttpResponse* response) {
    CMobHttpRequest* request = response->getHttpRequest();
    if (request->getRequestType() == CMobHttpRequest::kHttpGetFile) DeleteFile(request->getFilePath());
    ++m_nFinished;
}

void CAppceleratorWrapper::HandleResponse(CMobHttpResponse* response) {
    CMobHttpRequest* request = response->getHttpRequest();
    // The user value is the file type that Download passed along with the request.
    const int type = request->getUserValue();
    if (type == kFileServerTime) {
        ParseServerTime(response->getBodyText());
        ++m_nFinished;
        return;
    }
    // A file that cannot be read is parsed as empty text and does not fail the check by itself.
    const std::string text = ReadFileText(request->getFilePath());
    switch (type) {
    case kFileStatus:
        ParseStatusFile(text);
        break;
    case kFileUpdate:
        ParseUpdateFile(text);
        break;
    case kFileSupport:
        ParseSupportFile(text);
        break;
    case kFilePackageList:
        ParsePackageList(text);
        break;
    // The copy and unzip handlers do their own counting, so these cases return; going on to
    // FinishFile would count the file twice.
    case kFileData:
        HandleCopy(response, false);
        return;
    case kFileNewsPicture:
        HandleCopy(response, true);
        return;
    case kFileZip:
        HandleUnzip(response);
        return;
    default:
        break;
    }
    FinishFile(response);
}

void CAppceleratorWrapper::HandleCopy(CMobHttpResponse* response, bool newsPicture) {
    CMobHttpRequest* request = response->getHttpRequest();
    const char* folder = FolderOf(request);
    const std::string source = request->getFilePath();
    if (!folder) {
        m_bOk = false;
        FinishFile(response);
        return;
    }
    const std::string name = std::filesystem::path(source).filename().string();
    const std::string dir = MobNetDownloadDir() + folder;
    const std::string target = dir + "/" + name;
    CMobFile::CreatePath(dir.c_str());
    // An empty folder leads here: the target becomes "downloads//a.png", which is the source
    // itself. Without this test FinishFile would delete the file that was to be kept.
    if (SameFile(source, target)) {
        // Already where it belongs: nothing to copy, and the file is kept.
        if (newsPicture) CopyText(m_szNewsPicturePath, sizeof m_szNewsPicturePath, target);
        ++m_nFinished;
        return;
    }
    // A failed copy leaves the picture path unset. The source is still deleted and counted below,
    // so the check can end, with m_bOk false.
    if (!CMobFile::CopyFile(source.c_str(), target.c_str()))
        m_bOk = false;
    else if (newsPicture)
        CopyText(m_szNewsPicturePath, sizeof m_szNewsPicturePath, target);
    FinishFile(response);
}

void CAppceleratorWrapper::HandleUnzip(CMobHttpResponse* response) {
    CMobHttpRequest* request = response->getHttpRequest();
    const char* folder = FolderOf(request);
    // An empty folder unpacks into the download directory itself ("" is "./"
    // to the extractor; a lone "/" would read as an absolute destination).
    const std::string destination = folder && *folder ? std::string(folder) + "/" : std::string();
    // A missing folder skips the extractor altogether. The package is deleted and counted in
    // either case.
    if (!folder || !CMobZipFile::Extract(request->getFilePath().c_str(), destination.c_str())) m_bOk = false;
    FinishFile(response);
}

void CAppceleratorWrapper::ParseServerTime(const std::string& body) {
    CopyText(m_szServerTime, sizeof m_szServerTime, body.substr(0, sizeof m_szServerTime - 1));
    // A reply that holds no date, or one the clock does not trust, leaves the clock alone and fails
    // the check, so the game does not count its clock as confirmed by it.
    if (m_szServerTime[0] != '2') {
        // An empty reply ends here too, since its first character is the terminator.
        m_bOk = false;
        return;
    }
    // Read as local time with the daylight-saving state of the game clock.
    const int64_t local = MobConvertServerTime(m_szServerTime, MobGameDateClock());
    // The range test must come first: subtracting six hours (21600) from a smaller value would
    // wrap round to a huge unsigned time. It also keeps such a value from reaching the clock.
    if (local < static_cast<int64_t>(kServerTimeOffset) ||
        !StateClockServerAnswer(static_cast<uint64_t>(local) - kServerTimeOffset)) {
        m_bOk = false;
        return;
    }
    // Stored only after the clock has accepted the answer, so a refused reply leaves the earlier
    // time and day. A local value of 108000 gives 86400 here, which is day 1.
    m_dwServerTime = static_cast<uint64_t>(local) - kServerTimeOffset;
    m_dwServerDay = m_dwServerTime / 86400;
}

// Outputs passed as null are skipped, so a caller can ask for just the parts it needs.
void CAppceleratorWrapper::GetMinForcedOSVersion(int* major, int* minor, int* revision,
                                                 int* softwareVersion) const {
    if (major) *major = m_nForcedOSMajor;
    if (minor) *minor = m_nForcedOSMinor;
    if (revision) *revision = m_nForcedOSRevision;
    if (softwareVersion) *softwareVersion = m_nForcedSoftwareVersion;
}

void CAppceleratorWrapper::GetMinOptionalOSVersion(int* major, int* minor, int* revision,
                                                   int* softwareVersion) const {
    if (major) *major = m_nOptionalOSMajor;
    if (minor) *minor = m_nOptionalOSMinor;
    if (revision) *revision = m_nOptionalOSRevision;
    if (softwareVersion) *softwareVersion = m_nOptionalSoftwareVersion;
}

// The flag is set when the status line is read, the path once the picture has been copied, so the
// path can still be empty when this returns true. On false the outputs are left untouched.
bool CAppceleratorWrapper::HasNews(char* picturePath, int* number) const {
    if (!m_bNews) return false;
    if (picturePath) CopyText(picturePath, 256, m_szNewsPicturePath);
    if (number) *number = m_nNewsNum;
    return true;
}

bool CAppceleratorWrapper::HasNewsLink(char* picturePath, char* link, int* number) const {
    if (!m_bNewsLink) return false;
    if (picturePath) CopyText(picturePath, 256, m_szNewsPicturePath);
    if (link) CopyText(link, 256, m_szNewsLink);
    if (number) *number = m_nNewsNum;
    return true;
}
