/*
 * Creates requests and stores each callback together with its target.
 */
#include "data/net/CMobHttpRequest.h"

CMobHttpRequest::~CMobHttpRequest() = default;

// The caller must retain or send the request before the autorelease pool drains.
CMobHttpRequest* CMobHttpRequest::create() {
    auto* request = new CMobHttpRequest();
    request->autorelease();
    return request;
}

void CMobHttpRequest::setResponseCallback(eng::Ref* target, SEL_HttpResponse callback) {
    m_pTarget = target;
    m_pSelector = callback;
}

void CMobHttpRequest::setProgressCallback(eng::Ref* target, SEL_HttpProgress callback) {
    m_pProgressTarget = target;
    m_pProgressSelector = callback;
}
