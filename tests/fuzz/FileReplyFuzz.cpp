// The cloud file service's JSON reply to a file query, handled as the download chain handles it:
// a reply that names a file starts the file's download (which then fails: no network), any other
// ends the query.
//
// Promises checked: every query ends with exactly one completion; a download that a reply
// starts fetches the address the reply gives, into a plain file name (the address's last part)
// directly inside the download folder, and leaves no file behind when it fails.
#include <string>

#include "FuzzTestSupport.h"
#include "NetFuzzTestSupport.h"
#include "data/net/CMobHttpResponse.h"
#include "data/net/CMobNetDownload.h"
#include "data/net/MobNetPaths.h"
#include "moblib/services/MobFile.h"

namespace {

struct Receiver : eng::Ref {
    int completions = 0;
    bool success = false;
    int requestType = -1;
    std::string url;
    std::string localPath;

    void Clear() {
        completions = 0;
        success = false;
        requestType = -1;
        url.clear();
        localPath.clear();
    }

    void Done(bool ok, CMobHttpResponse* response) {
        ++completions;
        success = ok;
        CMobHttpRequest* request = response->getHttpRequest();
        requestType = request->getRequestType();
        url = request->getUrl();
        localPath = request->getFilePath();
    }
};

struct Setup {
    std::string root = fuzz::ScratchDir("file-reply");
    std::string doc = root + "/doc";
    Receiver* receiver = new Receiver();
    CMobNetDownload* download = new CMobNetDownload();

    Setup() {
        fuzz::fs::create_directories(doc);
        CMobFile::SetDocPath((doc + "/").c_str());
        fuzz::OfflineHttpClient();
    }
};

// The folder itself, whether or not its text ends with '/'.
fuzz::fs::path Folder(const std::string& text) {
    const fuzz::fs::path p = fuzz::fs::path(text).lexically_normal();
    return p.has_filename() ? p : p.parent_path();
}

bool DirectlyIn(const std::string& path, const std::string& folder) {
    return fuzz::fs::path(path).lexically_normal().parent_path() == Folder(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Setup setup;
    fuzz::EmptyDir(setup.doc);
    Receiver& receiver = *setup.receiver;
    receiver.Clear();
    CMobNetDownload::SetDownloadCompleteCallBack(setup.receiver,
                                                 static_cast<SEL_DownloadComplete>(&Receiver::Done));

    auto* request = new CMobHttpRequest();
    request->setRequestType(CMobHttpRequest::kHttpGet);
    request->setUrl("http://127.0.0.1:8765/v1/files/query.json?key=k&where=%7B%22name%22%3A%22f%22%7D");
    request->setFilePath(MobNetDownloadDir() + "and_status.txt");
    request->setUserValue(0);
    auto* response = new CMobHttpResponse(request);
    request->release();
    response->setResponseCode(200);
    response->getResponseData()->assign(data, data + size);
    setup.download->HttpResponseCallback(fuzz::OfflineHttpClient(), response);
    response->release();
    fuzz::DrainHttpClient();

    FUZZ_CHECK(receiver.completions == 1, "a query ends with one completion");
    if (receiver.requestType == CMobHttpRequest::kHttpGetFile) {
        FUZZ_CHECK(!receiver.success, "a download without a network fails");
        const std::string name = CMobNetDownload::LocalNameForUrl(receiver.url);
        FUZZ_CHECK(!name.empty() && name.find('/') == std::string::npos, "a download is a plain file name");
        // Empty when not even the download's own file could be made (a name too long, say).
        if (!receiver.localPath.empty()) {
            const std::string file = fuzz::fs::path(receiver.localPath).filename().string();
            FUZZ_CHECK(file == name || file.rfind("." + name + ".part-", 0) == 0,
                       "a download is named after the address's last part");
            FUZZ_CHECK(DirectlyIn(receiver.localPath, MobNetDownloadDir()),
                       "a download lands directly in the download folder");
            FUZZ_CHECK(!fuzz::fs::exists(receiver.localPath), "a failed download leaves no file behind");
        }
    }
    return 0;
}
