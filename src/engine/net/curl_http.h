#pragma once

#include <memory>
#include <unordered_map>

#include "engine/net/http.h"

namespace engine {

// The real backend: libcurl's multi interface, driven by Poll(). TLS certificates and
// host names are verified; redirects are followed to http and https addresses only.
class CurlHttp final : public Http {
  public:
    CurlHttp();
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Poll() override;
    void Cancel(HttpRequestId id) override;
    void CancelAll() override;
    std::size_t InFlight() const override { return transfers_.size(); }

  private:
    struct Transfer;

    void Start(Request request) override;
    HttpResult Finish(Transfer& transfer, int code);

    void* multi_ = nullptr;  // the CURLM handle, kept opaque so callers need no libcurl headers
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
