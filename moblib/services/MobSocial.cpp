/*
 * Passes sharing, e-mail and web page requests to the host application's helper class through the
 * bridge. The calls that carry text wrap it with one shared helper, so a null pointer reaches the
 * host as an empty string.
 */
#include "moblib/services/MobSocial.h"

#include <string>

#include "moblib/services/MobStrings.h"
#include "platform/host/Bridge.h"
#include "platform/host/HostClasses.h"

namespace {

host::Value Text(const char* s) {
    // Constructing a std::string from a null pointer is undefined behaviour, hence the
    // substitution.
    return host::Value{std::string(s ? s : "")};
}

}  // namespace

int CMobSocial::OpenURL(const char* address) {
    host::Bridge::CallVoid(host::kHelperClass, "OpenURL", host::kSigVoidString, {Text(address)});
    return 0;
}

void CMobSocial::SendFacebook(const char* request) {
    char* encoded = MobUrlEncode(request ? request : "");
    host::Bridge::CallVoid(host::kHelperClass, "SendFacebook", host::kSigVoidString, {Text(encoded)});
    // Text has copied the encoded bytes into a string, so the heap buffer can go as soon as the
    // call returns.
    MobStrFree(encoded);
}

void CMobSocial::SendTwitter(const char* text) {
    host::Bridge::CallVoid(host::kHelperClass, "SendTwitter", host::kSigVoidString, {Text(text)});
}

void CMobSocial::SendEmail(const char* subject, const char* body, const char* recipient) {
    std::string to = recipient ? recipient : "";
    // The limit counts bytes: a recipient of 130 bytes loses its last 3.
    if (to.size() > 127) to.resize(127);
    host::Bridge::CallVoid(host::kHelperClass, "SendEmail", host::kSigVoidString3,
                           {Text(subject), Text(body), host::Value{to}});
}

void CMobSocial::ComposeMessage(const char* text) {
    host::Bridge::CallVoid(host::kHelperClass, "ComposeMessage", host::kSigVoidString, {Text(text)});
}

bool CMobSocial::CanSendMessage() {
    return host::Bridge::CallBool(host::kHelperClass, "CanSendMessage", host::kSigBool, {}, false);
}
