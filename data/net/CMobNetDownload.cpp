#include "data/net/CMobNetDownload.h"

#include "data/net/MobNetPaths.h"
#include "moblib/services/MobFile.h"

#include <rapidjson/document.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

eng::Ref* s_pCompleteObject = nullptr;
SEL_DownloadComplete s_pCompleteCallback = nullptr;

// The progress receiver is read on the transfer thread.
std::mutex s_progressLock;
eng::Ref* s_pProgressObject = nullptr;
SEL_DownloadProgress s_pProgressCallback = nullptr;

void Complete(bool success, CMobHttpResponse* response) {
    if (s_pCompleteObject && s_pCompleteCallback)
        (s_pCompleteObject->*s_pCompleteCallback)(success, response);
}

// The address of the first file in a file-service reply, or nothing when the
// reply has no files or the first has no "url" text (or one holding a NUL).
bool FirstFileUrl(const rapidjson::Document& doc, std::string& url) {
    if (!doc.IsObject()) return false;
    auto response = doc.FindMember("response");
    if (response == doc.MemberEnd() || !response->value.IsObject()) return false;
    auto files = response->value.FindMember("files");
    if (files == response->value.MemberEnd() || !files->value.IsArray() || files->value.Empty()) return false;
    const rapidjson::Value& first = files->value[0];
    if (!first.IsObject()) return false;
    auto u = first.FindMember("url");
    if (u == first.MemberEnd() || !u->value.IsString()) return false;
    url.assign(u->value.GetString(), u->value.GetStringLength());
    // A NUL would end the address the transfer asks for before the name it is saved under.
    return url.find('\0') == std::string::npos;
}

// A file download is written to a fresh file of its own beside its target and
// renamed over the target only once it is complete. A failed or broken-off
// transfer so removes only the file it made, and an older copy of the target
// stays as it was until a whole new one replaces it.
class FileDownloadRequest : public CMobHttpRequest {
public:
    std::string target;
};

// A file-service query, carrying the limit of the file it leads to.
class QueryRequest : public CMobHttpRequest {
public:
    int64_t fileLimit = 0;
};

// A new empty file named after the target in the target's folder (the folder
// is created first), or "" when none can be made.
std::string MakePartFile(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return {};
    if (!dir.empty()) CMobFile::CreatePath(dir.c_str());
    std::string pattern = dir + "." + name + ".part-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) return {};
    fchmod(fd, 0644);
    close(fd);
    return buf.data();
}

// Puts a finished download in place, or removes what it wrote: true when the
// target now holds the whole download.
bool SettleFileDownload(FileDownloadRequest* request, bool transferred) {
    const std::string part = request->getFilePath();
    if (part.empty()) return false;
    if (transferred && std::rename(part.c_str(), request->target.c_str()) == 0) {
        request->setFilePath(request->target);
        return true;
    }
    std::remove(part.c_str());
    return false;
}

}  // namespace

CMobNetDownload* CMobNetDownload::create() {
    auto* download = new CMobNetDownload();
    download->autorelease();
    return download;
}

void CMobNetDownload::SetDownloadCompleteCallBack(eng::Ref* object, SEL_DownloadComplete callback) {
    s_pCompleteObject = object;
    s_pCompleteCallback = callback;
}

void CMobNetDownload::SetDownloadProgressCallBack(eng::Ref* object, SEL_DownloadProgress callback) {
    std::lock_guard<std::mutex> lock(s_progressLock);
    s_pProgressObject = object;
    s_pProgressCallback = callback;
}

std::string CMobNetDownload::LocalNameForUrl(const std::string& url) {
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos) return {};
    std::string name = url.substr(slash + 1);
    // A name that would point at the directory itself or its parent is no file name.
    if (name == "." || name == "..") return {};
    return name;
}

void CMobNetDownload::DownloadFile(const char* url, int type, const char* localPath, void* userData,
                                   int userValue, int64_t maxBytes) {
    CMobHttpRequest* request = nullptr;
    if (type == kMobNetDownloadFile) {
        auto* file = new FileDownloadRequest();
        file->target = localPath ? localPath : "";
        file->setFilePath(MakePartFile(file->target));  // none: the transfer fails unopened
        file->setRequestType(CMobHttpRequest::kHttpGetFile);
        file->setMaxResponseBytes(maxBytes);
        request = file;
    } else if (type == kMobNetDownloadQuery) {
        auto* query = new QueryRequest();
        query->fileLimit = maxBytes;
        query->setRequestType(CMobHttpRequest::kHttpGet);
        query->setFilePath(localPath ? localPath : "");
        request = query;
    } else {
        request = new CMobHttpRequest();
        request->setMaxResponseBytes(maxBytes);
        request->setRequestType(CMobHttpRequest::kHttpGet);
        request->setFilePath(localPath ? localPath : "");
    }
    request->setUrl(url ? url : "");
    if (type == kMobNetDownloadPlain) request->setHeaders({"User-agent: MobLib"});
    request->setUserData(userData);
    request->setUserValue(userValue);
    request->setResponseCallback(this, static_cast<SEL_HttpResponse>(&CMobNetDownload::HttpResponseCallback));
    request->setProgressCallback(this, static_cast<SEL_HttpProgress>(&CMobNetDownload::ProgressCallback));
    CMobHttpClient::getInstance()->send(request);
    request->release();
}

void CMobNetDownload::HttpResponseCallback(CMobHttpClient*, CMobHttpResponse* response) {
    if (!response) return;
    CMobHttpRequest* request = response->getHttpRequest();
    if (auto* file = dynamic_cast<FileDownloadRequest*>(request)) {
        Complete(SettleFileDownload(file, response->getResponseCode() == 200), response);
        return;
    }
    if (response->getResponseCode() != 200) {
        Complete(false, response);
        return;
    }
    const std::string body = response->getBodyText();
    rapidjson::Document doc;
    // Iterative: a reply nested deeply cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str());
    if (doc.HasParseError() || !(doc.IsObject() || doc.IsArray())) {
        // Not the file service's JSON: a plain reply (the time service's text)
        // reaches the receiver with its body.
        Complete(true, response);
        return;
    }
    std::string url;
    std::string name;
    if (!FirstFileUrl(doc, url) || (name = LocalNameForUrl(url)).empty()) {
        Complete(false, response);
        return;
    }
    // Server downloads live in a folder of their own, away from the state files.
    const std::string localPath = MobNetDownloadDir() + name;
    const auto* query = dynamic_cast<QueryRequest*>(request);
    DownloadFile(url.c_str(), kMobNetDownloadFile, localPath.c_str(), request->getUserData(),
                 request->getUserValue(), query ? query->fileLimit : 0);
}

void CMobNetDownload::ProgressCallback(CMobHttpRequest*, double total, double now) {
    const float percent = total > 0 ? static_cast<float>(now * 100.0 / total) : 0.0f;
    eng::Ref* object = nullptr;
    SEL_DownloadProgress callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_progressLock);
        object = s_pProgressObject;
        callback = s_pProgressCallback;
    }
    if (object && callback) (object->*callback)(percent);
}
