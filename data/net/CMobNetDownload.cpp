#include "data/net/CMobNetDownload.h"

#include "moblib/services/MobFile.h"

#include <rapidjson/document.h>

#include <mutex>
#include <string>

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
// reply has no files or the first has no "url" text.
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
    return true;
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
                                   int userValue) {
    CMobHttpRequest* request = new CMobHttpRequest();
    request->setUrl(url ? url : "");
    request->setRequestType(type == kMobNetDownloadFile ? CMobHttpRequest::kHttpGetFile
                                                        : CMobHttpRequest::kHttpGet);
    if (type == kMobNetDownloadPlain) request->setHeaders({"User-agent: MobLib"});
    request->setFilePath(localPath ? localPath : "");
    request->setUserData(userData);
    request->setUserValue(userValue);
    request->setResponseCallback(this, static_cast<SEL_HttpResponse>(&CMobNetDownload::HttpResponseCallback));
    request->setProgressCallback(this, static_cast<SEL_HttpProgress>(&CMobNetDownload::ProgressCallback));
    CMobHttpClient::getInstance()->send(request);
    request->release();
}

void CMobNetDownload::HttpResponseCallback(CMobHttpClient*, CMobHttpResponse* response) {
    if (!response) return;
    if (response->getResponseCode() != 200) {
        Complete(false, response);
        return;
    }
    CMobHttpRequest* request = response->getHttpRequest();
    if (request->getRequestType() == CMobHttpRequest::kHttpGetFile) {
        Complete(true, response);
        return;
    }
    const std::string body = response->getBodyText();
    rapidjson::Document doc;
    doc.Parse(body.c_str());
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
    const char* docDir = CMobFile::GetDocPath();
    CMobFile::CreatePath(docDir);
    const std::string localPath = std::string(docDir) + name;
    DownloadFile(url.c_str(), kMobNetDownloadFile, localPath.c_str(), request->getUserData(),
                 request->getUserValue());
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
