#include "data/net/CMobHttpRequest.h"

CMobHttpRequest::~CMobHttpRequest() {
    if (m_pTarget) m_pTarget->release();
    if (m_pProgressTarget) m_pProgressTarget->release();
}

CMobHttpRequest* CMobHttpRequest::create() {
    auto* request = new CMobHttpRequest();
    request->autorelease();
    return request;
}

void CMobHttpRequest::setResponseCallback(eng::Ref* target, SEL_HttpResponse callback) {
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
    m_pSelector = callback;
}

void CMobHttpRequest::setProgressCallback(eng::Ref* target, SEL_HttpProgress callback) {
    if (target) target->retain();
    if (m_pProgressTarget) m_pProgressTarget->release();
    m_pProgressTarget = target;
    m_pProgressSelector = callback;
}
