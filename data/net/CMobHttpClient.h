#pragma once
// The asynchronous HTTP client: one worker thread performs the transfers one
// after another; responses come back on the main thread, one per frame, from
// a dispatch step (a network frame step, MobNetFrameSteps.h) that does nothing
// while no request is pending.

#include "data/net/CMobHttpRequest.h"
#include "data/net/CMobHttpResponse.h"

// Starts the transfer library once for the whole process (all features, SSL
// included) and answers MobLib::g_bCurlValid. Later calls answer the first result.
bool MobNetInitHttpLibrary();

class CMobHttpClient : public eng::Ref {
public:
    // The shared client, created on first use, with its dispatch step registered.
    static CMobHttpClient* getInstance();
    // Unregisters the dispatch step and releases the client; its worker ends.
    static void destroyInstance();

    // Queues the request (retained) and returns at once. Main thread only.
    void send(CMobHttpRequest* request);

    // Seconds allowed to connect (30), and for the whole transfer (180).
    // They apply to the transfers that start after the call.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;

    // Requests sent and not yet delivered.
    int getPendingCount() const { return m_nPending; }
    // Responses done by the worker and waiting for the dispatch step.
    int getQueuedResponseCount() const;
    // The dispatch step is registered and has a request to deliver.
    bool isDispatchActive() const;

    // The frame step: delivers at most one response. Main thread.
    void dispatchResponseCallbacks(float dt);

private:
    struct Shared;

    CMobHttpClient();
    ~CMobHttpClient() override;
    static void workerLoop(Shared* shared);

    Shared* m_pShared = nullptr;  // owned by the worker once it runs
    bool m_bWorkerStarted = false;
    int m_nPending = 0;
};
