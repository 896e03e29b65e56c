#pragma once
// The result of one CMobHttpRequest: status code, body, header text and, for a
// failed transfer, the transfer library's message.

#include "data/net/CMobHttpRequest.h"

#include <string>
#include <vector>

class CMobHttpResponse : public eng::Ref {
public:
    // Retains the request.
    explicit CMobHttpResponse(CMobHttpRequest* request);
    ~CMobHttpResponse() override;

    CMobHttpRequest* getHttpRequest() const { return m_pRequest; }
    int getResponseCode() const { return m_nResponseCode; }
    void setResponseCode(int code) { m_nResponseCode = code; }
    // The transfer completed with status 200.
    bool isSucceed() const { return m_nResponseCode == 200; }

    std::vector<char>* getResponseData() { return &m_body; }
    const std::vector<char>& getBody() const { return m_body; }
    std::string getBodyText() const { return std::string(m_body.begin(), m_body.end()); }
    std::vector<char>* getResponseHeader() { return &m_header; }
    const std::vector<char>& getHeader() const { return m_header; }

    void setErrorBuffer(const char* text) { m_szError = text ? text : ""; }
    const std::string& getErrorBuffer() const { return m_szError; }

private:
    friend class CMobHttpClient;
    // Takes over a reference the caller already holds (the worker hands the
    // queue's reference to the response without touching the count).
    struct Adopt {};
    CMobHttpResponse(CMobHttpRequest* request, Adopt);

    CMobHttpRequest* m_pRequest = nullptr;
    int m_nResponseCode = -1;
    std::vector<char> m_body;
    std::vector<char> m_header;
    std::string m_szError;
};
