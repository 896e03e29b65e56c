#pragma once
// One HTTP request for CMobHttpClient: what to fetch, how, and who hears of the
// response and of the transfer's progress.

#include "platform/engine/Ref.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CMobHttpClient;
class CMobHttpRequest;
class CMobHttpResponse;

// Member callbacks on a reference-counted target.
using SEL_HttpResponse = void (eng::Ref::*)(CMobHttpClient* client, CMobHttpResponse* response);
using SEL_HttpProgress = void (eng::Ref::*)(CMobHttpRequest* request, double total, double now);

class CMobHttpRequest : public eng::Ref {
public:
    enum HttpRequestType {
        kHttpGet = 0,
        kHttpPost = 1,
        kHttpPut = 2,
        kHttpDelete = 3,
        kHttpGetFile = 4,  // a GET whose body is written to the file path
    };

    CMobHttpRequest() = default;
    ~CMobHttpRequest() override;

    // A request with one reference, handed to the autorelease pool.
    static CMobHttpRequest* create();

    void setRequestType(int type) { m_nType = type; }
    int getRequestType() const { return m_nType; }
    void setUrl(const std::string& url) { m_szUrl = url; }
    const std::string& getUrl() const { return m_szUrl; }
    void setRequestData(const char* data, size_t len) { m_requestData.assign(data, data + len); }
    const std::vector<char>& getRequestData() const { return m_requestData; }
    void setTag(const std::string& tag) { m_szTag = tag; }
    const std::string& getTag() const { return m_szTag; }

    // The target is retained until the request is destroyed or another is set.
    void setResponseCallback(eng::Ref* target, SEL_HttpResponse callback);
    eng::Ref* getTarget() const { return m_pTarget.get(); }
    SEL_HttpResponse getSelector() const { return m_pSelector; }

    void setUserValue(int value) { m_nUserValue = value; }
    int getUserValue() const { return m_nUserValue; }
    // Opaque to the client; whoever sets it owns it.
    void setUserData(void* data) { m_pUserData = data; }
    void* getUserData() const { return m_pUserData; }

    // Each entry is a whole header line, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    void setFilePath(const std::string& path) { m_szFilePath = path; }
    const std::string& getFilePath() const { return m_szFilePath; }

    void setProgressCallback(eng::Ref* target, SEL_HttpProgress callback);
    eng::Ref* getProgressTarget() const { return m_pProgressTarget.get(); }
    SEL_HttpProgress getProgressSelector() const { return m_pProgressSelector; }

    // The largest body taken (bytes); the transfer is broken off and fails once
    // the reply passes it. 0: the text limit (MobNetTextLimit).
    void setMaxResponseBytes(int64_t bytes) { m_nMaxResponseBytes = bytes; }
    int64_t getMaxResponseBytes() const { return m_nMaxResponseBytes; }

    // The open output file of a file request (owned by the client while it runs).
    std::FILE* getFile() const { return m_pFile; }
    void setFile(std::FILE* file) { m_pFile = file; }

private:
    int m_nType = kHttpGet;
    std::string m_szUrl;
    std::vector<char> m_requestData;
    std::string m_szTag;
    eng::RefPtr<eng::Ref> m_pTarget;  // kept alive until the response is delivered
    SEL_HttpResponse m_pSelector = nullptr;
    int m_nUserValue = -1;
    void* m_pUserData = nullptr;
    std::vector<std::string> m_headers;
    std::string m_szFilePath;
    std::FILE* m_pFile = nullptr;
    int64_t m_nMaxResponseBytes = 0;
    eng::RefPtr<eng::Ref> m_pProgressTarget;
    SEL_HttpProgress m_pProgressSelector = nullptr;
};
