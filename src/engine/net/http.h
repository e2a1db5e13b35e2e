#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// What a finished GET hands to its callback.
struct HttpResult {
    // The transfer completed and, for HTTP, the status is below 400.
    bool ok = false;
    // HTTP status code; 0 for file:// addresses and for transfers that never got an answer.
    long status = 0;
    // The response body: text for GetText (a leading UTF-8 byte-order mark removed),
    // the raw bytes for GetBytes. Kept for HTTP error statuses, empty after a transfer error.
    std::string body;
    // Why the request failed; empty when ok.
    std::string error;

    static HttpResult Success(std::string body, long status = 200) {
        return HttpResult{true, status, std::move(body), {}};
    }
    static HttpResult Failure(std::string error, long status = 0) {
        return HttpResult{false, status, {}, std::move(error)};
    }
};

struct HttpOptions {
    // Responses larger than this are an error and their transfer is aborted.
    std::size_t maxBytes = std::size_t{64} << 20;
    // No limit on the whole transfer, so a large song arrives over a slow link; a transfer
    // that moves fewer than lowSpeedBytes a second for lowSpeedTime is given up instead.
    std::size_t lowSpeedBytes = 1024;
    std::chrono::seconds lowSpeedTime{30};
    // Reaching the server, name lookup included.
    std::chrono::milliseconds connectTimeout{30'000};
    // Whether file:// addresses may be read; turn off for addresses that came from the network.
    bool localFiles = true;
    // When set, the callback is dropped if this owner has died before the response arrives.
    std::optional<std::weak_ptr<const bool>> owner;
};

using HttpRequestId = std::uint64_t;

// A response a timed sequence can wait for: `while (!reply->done) co_await nextFrame();`.
// A cancelled request never completes its reply.
struct HttpReply {
    bool done = false;
    HttpResult result;
};

// HTTP GET without threads of ours: requests progress only inside Poll(), which the
// frame loop calls once per frame, and every callback runs there on the polling thread.
class Http {
  public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~Http() = default;

    HttpRequestId GetText(std::string url, Callback callback, HttpOptions options = {});
    HttpRequestId GetBytes(std::string url, Callback callback, HttpOptions options = {});
    std::shared_ptr<const HttpReply> GetTextReply(std::string url, HttpOptions options = {});
    std::shared_ptr<const HttpReply> GetBytesReply(std::string url, HttpOptions options = {});

    // Advances every transfer and runs the callbacks of those that finished.
    virtual void Poll() = 0;
    // A cancelled request's callback never runs.
    virtual void Cancel(HttpRequestId id) = 0;
    virtual void CancelAll() = 0;
    virtual std::size_t InFlight() const = 0;

  protected:
    struct Request {
        HttpRequestId id = 0;
        std::string url;
        HttpOptions options;
        bool text = false;
        Callback callback;
    };

    virtual void Start(Request request) = 0;
    // Runs the request's callback unless its owner has died.
    static void Deliver(const Request& request, HttpResult result);

  private:
    HttpRequestId Enqueue(std::string url, Callback callback, HttpOptions options, bool text);
    std::shared_ptr<const HttpReply> EnqueueReply(std::string url, HttpOptions options, bool text);

    HttpRequestId nextId_ = 1;
};

}  // namespace engine
