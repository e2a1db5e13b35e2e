#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace engine {

// The headless backend: answers come from a script a test writes, after a chosen number
// of Poll() calls, so a test decides in which frame each response lands. Unscripted
// file:// addresses read the local file, as the real backend does; any other unscripted
// address fails like an unreachable host.
class ScriptedHttp final : public Http {
  public:
    // Every later GET of `url` gets `result`, delivered by the `polls`-th Poll() after it.
    void Respond(const std::string& url, HttpResult result, int polls = 1);
    void RespondText(const std::string& url, std::string body, int polls = 1);
    void RespondError(const std::string& url, std::string error, long status = 0, int polls = 1);

    // Every address requested so far, in order.
    const std::vector<std::string>& Requested() const { return requested_; }

    void Poll() override;
    void Cancel(HttpRequestId id) override;
    void CancelAll() override { pending_.clear(); }
    std::size_t InFlight() const override { return pending_.size(); }

  private:
    struct Scripted {
        HttpResult result;
        int polls = 1;
    };
    struct Pending {
        Request request;
        HttpResult result;
        int pollsLeft = 1;
    };

    void Start(Request request) override;
    static HttpResult ReadLocalFile(const Request& request);

    std::map<std::string, Scripted> script_;
    std::vector<std::string> requested_;
    std::map<HttpRequestId, Pending> pending_;
};

}  // namespace engine
