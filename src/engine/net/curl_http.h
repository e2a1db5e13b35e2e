#pragma once

#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/http.h"

namespace engine {

struct CurlLibrary;

// The real backend: libcurl's multi interface, driven by Poll(). TLS certificates and
// host names are verified; redirects are followed to http and https addresses only.
// Made closed, it only queues requests until the game lets it open after its first frame;
// libcurl is then loaded on another thread, and only once a request needs the network.
class CurlHttp final : public Http {
  public:
    explicit CurlHttp(bool openNow = true);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Poll() override;
    void Cancel(HttpRequestId id) override;
    void CancelAll() override;
    std::size_t InFlight() const override { return transfers_.size() + waiting_.size(); }
    // Loads libcurl and starts the requests that waited for it.
    void Open();
    // Lets it open: libcurl loads on another thread as soon as a network request waits
    // (at once if one already does), and the Poll() after it is loaded opens.
    void StartOpening();

  private:
    struct Transfer;

    void Start(Request request) override;
    // Reads a file:// address; the answer comes with the next Poll().
    void StartLocal(Request request);
    HttpResult Finish(Transfer& transfer, int code);
    void LoadLibrary();

    bool open_ = false;
    bool mayOpen_ = false;
    std::future<const CurlLibrary*> loading_;
    const CurlLibrary* curl_ = nullptr;
    std::vector<Request> waiting_;
    void* multi_ = nullptr;  // the CURLM handle, kept opaque so callers need no libcurl headers
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
