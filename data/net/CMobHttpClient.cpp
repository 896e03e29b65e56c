#include "data/net/CMobHttpClient.h"

#include "data/net/MobNetFrameSteps.h"
#include "data/net/MobNetLimits.h"

#include "moblib/MobLibGlobals.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

bool MobNetInitHttpLibrary() {
    static std::once_flag once;
    // Concurrent first callers block here until the one initialisation has finished, so none of
    // them reads the flag too early.
    std::call_once(once, [] { MobLib::g_bCurlValid = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; });
    return MobLib::g_bCurlValid;
}

// State shared with the worker. The two queues each have their own lock and
// are never locked together; the sleep lock and condition let the worker wait.
struct CMobHttpClient::Shared {
    std::deque<CMobHttpRequest*> requests;
    std::mutex requestLock;
    std::deque<CMobHttpResponse*> responses;
    std::mutex responseLock;
    std::mutex sleepLock;
    std::condition_variable sleepCondition;
    bool quit = false;  // under sleepLock
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::atomic<int> connectTimeout{30};
    std::atomic<int> readTimeout{180};
    std::atomic<int64_t> headerLimit{256 * 1024};  // bytes of header text a reply may bring
};

namespace {

CMobHttpClient* s_pHttpClient = nullptr;
constexpr const char* kDispatchKey = "CMobHttpClient.dispatch";

// Registers the dispatch step (every frame) unless it is registered already.
void EnsureDispatchScheduled(CMobHttpClient* client) {
    MobNetAddFrameStep(client, kDispatchKey, [client](float dt) { client->dispatchResponseCallbacks(dt); });
}

// Where a transfer's bytes go and how many it may bring: once a reply passes
// its limit the callback refuses the bytes, which breaks the transfer off.
struct Sink {
    std::vector<char>* buffer = nullptr;
    std::FILE* file = nullptr;
    int64_t limit = 0;
    int64_t received = 0;
    bool overLimit = false;
};

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->received + static_cast<int64_t>(n) > sink->limit) {
        sink->overLimit = true;
        return 0;  // anything but n stops the transfer
    }
    sink->received += static_cast<int64_t>(n);
    if (sink->file) return std::fwrite(data, 1, n, sink->file);
    sink->buffer->insert(sink->buffer->end(), data, data + n);
    return n;
}

// libcurl calls this from inside curl_easy_perform, so the progress target is called on the worker
// thread, unlike the response target. The total is 0 while the size is unknown, and returning 0
// lets the transfer go on.
int TransferProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* request = static_cast<CMobHttpRequest*>(user);
    eng::Ref* target = request->getProgressTarget();
    SEL_HttpProgress callback = request->getProgressSelector();
    if (target && callback)
        (target->*callback)(request, static_cast<double>(total), static_cast<double>(now));
    return 0;
}

// Runs one transfer on the worker thread and fills in the response.
void PerformTransfer(CMobHttpResponse* response, char* errorBuffer, long connectTimeout, long readTimeout,
                     int64_t headerLimit) {
    CMobHttpRequest* request = response->getHttpRequest();
    const int type = request->getRequestType();
    if (type == CMobHttpRequest::kHttpGetFile && !request->getFile()) {
        response->setErrorBuffer("cannot open the output file");
        return;
    }
    const int64_t limit = request->getMaxResponseBytes();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response->setErrorBuffer("cannot start a transfer");
        return;
    }
    errorBuffer[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, readTimeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
    // Only the web's own schemes, for the request and for every redirect: a
    // server's answer never makes the game read a local file or talk another
    // protocol to a local port. Redirects are few.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kMobNetProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kMobNetProtocols);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMobNetMaxRedirects);
    // A reply that says in advance it is too long is refused before its body.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));

    curl_slist* headers = nullptr;
    for (const std::string& line : request->getHeaders()) headers = curl_slist_append(headers, line.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    Sink header{response->getResponseHeader(), nullptr, headerLimit};
    Sink sink{response->getResponseData(), nullptr, limit};
    if (type == CMobHttpRequest::kHttpGetFile) sink.file = request->getFile();
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const std::vector<char>& body = request->getRequestData();
    switch (type) {
    case CMobHttpRequest::kHttpGet:
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        break;
    case CMobHttpRequest::kHttpPost:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        break;
    case CMobHttpRequest::kHttpPut:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        break;
    case CMobHttpRequest::kHttpDelete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        break;
    case CMobHttpRequest::kHttpGetFile:
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request);
        break;
    default:
        break;
    }

    const CURLcode result = curl_easy_perform(curl);
    long code = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (result == CURLE_OK) {
        response->setResponseCode(static_cast<int>(code));
    } else {
        // A transfer that broke off is never a success, even after a 200 header.
        response->setResponseCode(code > 0 && code != 200 ? static_cast<int>(code) : -1);
        if (sink.overLimit || result == CURLE_FILESIZE_EXCEEDED)
            response->setErrorBuffer("the reply is larger than its limit");
        else if (header.overLimit)
            response->setErrorBuffer("the reply's header is larger than its limit");
        else
            response->setErrorBuffer(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

}  // namespace

CMobHttpClient::CMobHttpClient() : m_pShared(new Shared) {}

CMobHttpClient::~CMobHttpClient() {
    // Requests not yet taken and responses not yet delivered are released
    // here, on the main thread that owns reference counts.
    {
        std::lock_guard<std::mutex> lock(m_pShared->requestLock);
        for (CMobHttpRequest* request : m_pShared->requests) {
            // send() opened this file, and the request will never reach the dispatch step that
            // normally closes it.
            if (request->getFile()) std::fclose(request->getFile());
            request->setFile(nullptr);
            request->release();
        }
        m_pShared->requests.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_pShared->responseLock);
        for (CMobHttpResponse* response : m_pShared->responses) response->release();
        m_pShared->responses.clear();
    }
    if (m_bWorkerStarted) {
        // The worker frees the shared state when it sees the flag. A transfer
        // it is running then ends with the process's lifetime of that response.
        // Notified under the lock: the worker cannot free the state before
        // this thread has let go of it.
        std::lock_guard<std::mutex> sleep(m_pShared->sleepLock);
        m_pShared->quit = true;
        m_pShared->sleepCondition.notify_one();
    } else {
        // No thread was ever started, so nobody else would free the state.
        delete m_pShared;
    }
}

CMobHttpClient* CMobHttpClient::getInstance() {
    if (!s_pHttpClient) {
        MobNetInitHttpLibrary();
        s_pHttpClient = new CMobHttpClient();
        EnsureDispatchScheduled(s_pHttpClient);
    }
    return s_pHttpClient;
}

void CMobHttpClient::destroyInstance() {
    if (!s_pHttpClient) return;
    MobNetRemoveFrameSteps(s_pHttpClient);
    CMobHttpClient* client = s_pHttpClient;
    s_pHttpClient = nullptr;
    client->release();
}

void CMobHttpClient::setTimeoutForConnect(int seconds) {
    m_pShared->connectTimeout = seconds;
}
int CMobHttpClient::getTimeoutForConnect() const {
    return m_pShared->connectTimeout;
}
void CMobHttpClient::setTimeoutForRead(int seconds) {
    m_pShared->readTimeout = seconds;
}
int CMobHttpClient::getTimeoutForRead() const {
    return m_pShared->readTimeout;
}

int CMobHttpClient::getQueuedResponseCount() const {
    std::lock_guard<std::mutex> lock(m_pShared->responseLock);
    return static_cast<int>(m_pShared->responses.size());
}

bool CMobHttpClient::isDispatchActive() const {
    return m_nPending > 0 && MobNetHasFrameStep(this, kDispatchKey);
}

void CMobHttpClient::send(CMobHttpRequest* request) {
    if (!request) return;
    if (!m_bWorkerStarted) {
        m_bWorkerStarted = true;
        std::thread(&CMobHttpClient::workerLoop, m_pShared).detach();
    }
    ++m_nPending;
    // The limits are read here, on the main thread, where the settings live.
    if (request->getMaxResponseBytes() <= 0) request->setMaxResponseBytes(MobNetTextLimit());
    m_pShared->headerLimit = MobNetTextLimit();
    if (request->getRequestType() == CMobHttpRequest::kHttpGetFile)
        request->setFile(std::fopen(request->getFilePath().c_str(), "wb"));
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_pShared->requestLock);
        m_pShared->requests.push_back(request);
    }
    {
        // Taking the sleep lock orders this wake-up after a worker's test of
        // the queue, so the wake-up cannot fall between its test and its wait.
        std::lock_guard<std::mutex> sleep(m_pShared->sleepLock);
    }
    m_pShared->sleepCondition.notify_one();
    EnsureDispatchScheduled(this);
}

void CMobHttpClient::workerLoop(Shared* shared) {
    for (;;) {
        CMobHttpRequest* request = nullptr;
        {
            std::unique_lock<std::mutex> sleep(shared->sleepLock);
            for (;;) {
                if (shared->quit) {
                    sleep.unlock();
                    delete shared;
                    return;
                }
                {
                    std::lock_guard<std::mutex> lock(shared->requestLock);
                    if (!shared->requests.empty()) {
                        request = shared->requests.front();
                        shared->requests.pop_front();
                    }
                }
                if (request) break;
                shared->sleepCondition.wait(sleep);
            }
        }
        // The queue's reference passes to the response, so the worker never
        // touches a reference count.
        auto* response = new CMobHttpResponse(request, CMobHttpResponse::Adopt{});
        if (MobLib::g_bCurlValid)
            PerformTransfer(response, shared->errorBuffer, shared->connectTimeout.load(),
                            shared->readTimeout.load(), shared->headerLimit.load());
        std::lock_guard<std::mutex> lock(shared->responseLock);
        shared->responses.push_back(response);
    }
}

void CMobHttpClient::dispatchResponseCallbacks(float) {
    if (m_nPending <= 0) return;  // idle: nothing was sent that is not delivered
    CMobHttpResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pShared->responseLock);
        if (!m_pShared->responses.empty()) {
            response = m_pShared->responses.front();
            m_pShared->responses.pop_front();
        }
    }
    if (response) {
        --m_nPending;
        CMobHttpRequest* request = response->getHttpRequest();
        // The output file is complete before anyone hears of it.
        if (request->getFile()) {
            std::fclose(request->getFile());
            request->setFile(nullptr);
        }
        eng::Ref* target = request->getTarget();
        SEL_HttpResponse callback = request->getSelector();
        if (target && callback) (target->*callback)(this, response);
        response->release();
    }
    if (m_nPending < 0) m_nPending = 0;
}
