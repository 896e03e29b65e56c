#pragma once
// Downloads through CMobHttpClient. A query asks the cloud file service for a
// named file and, when it has one, fetches the file's content into the
// download folder (MobNetDownloadDir); a file download writes to a new file
// beside its local path and renames it into place once complete (a failed one
// removes only that new file); a plain GET passes its reply on as it is. One
// completion receiver and one progress receiver, shared by all downloads, hear
// the outcome.

#include "data/net/CMobHttpClient.h"

// (success, response): the receiver finds the local path, the user value and
// the user data in the response's request. Main thread.
using SEL_DownloadComplete = void (eng::Ref::*)(bool success, CMobHttpResponse* response);
// (percent): called on the transfer thread, so a receiver only stores the value.
using SEL_DownloadProgress = void (eng::Ref::*)(float percent);

class CMobNetDownload : public eng::Ref {
public:
    enum eMobNetDownloadType {
        kMobNetDownloadQuery = 0,  // a JSON reply of the file service is expected
        kMobNetDownloadFile = 1,   // written to a local path
        kMobNetDownloadPlain = 2,  // a GET with "User-agent: MobLib", the reply as it is
    };

    CMobNetDownload() = default;
    static CMobNetDownload* create();

    static void SetDownloadCompleteCallBack(eng::Ref* object, SEL_DownloadComplete callback);
    static void SetDownloadProgressCallBack(eng::Ref* object, SEL_DownloadProgress callback);

    // Sends one request; the user data is carried, never owned. `maxBytes`
    // limits the file a query leads to, the file of a file download or the
    // plain reply (0: the text limit); a query's own reply is always held to
    // the text limit. A transfer that passes its limit fails.
    void DownloadFile(const char* url, int type, const char* localPath, void* userData, int userValue,
                      int64_t maxBytes = 0);

    virtual void HttpResponseCallback(CMobHttpClient* client, CMobHttpResponse* response);
    virtual void ProgressCallback(CMobHttpRequest* request, double total, double now);

    // The local file name for a file address: the text after its last '/';
    // empty when there is no '/' or the rest is empty, "." or "..".
    static std::string LocalNameForUrl(const std::string& url);
};
