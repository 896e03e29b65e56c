#pragma once
// Sharing, e-mail and web pages through the host application.

class CMobSocial {
public:
    int OpenURL(const char* address);        // answers 0
    void SendFacebook(const char* request);  // passed URL-encoded
    void SendTwitter(const char* text);
    // recipient: at most 127 characters, empty when none is given
    void SendEmail(const char* subject, const char* body, const char* recipient);
    void ComposeMessage(const char* text);
    bool CanSendMessage();  // false when the host cannot answer
};
