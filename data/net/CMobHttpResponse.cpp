/*
 * Ties a request's lifetime to its response: either constructor leaves one reference held for the
 * destructor to release.
 */
#include "data/net/CMobHttpResponse.h"

CMobHttpResponse::CMobHttpResponse(CMobHttpRequest* request) : m_pRequest(request) {
    if (m_pRequest) m_pRequest->retain();
}

CMobHttpResponse::CMobHttpResponse(CMobHttpRequest* request, Adopt) : m_pRequest(request) {}

CMobHttpResponse::~CMobHttpResponse() {
    if (m_pRequest) m_pRequest->release();
}
