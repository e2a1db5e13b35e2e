/*
 * Turns the four public GET calls into a Request with a fresh id and passes it to the backend's
 * Start(); finished results come back through Deliver(), which the backend calls. The reply
 * variants use the same path with a callback that fills a shared HttpReply.
 */
#include "engine/net/http.h"

#include <string_view>
#include <utility>

namespace engine {

HttpRequestId Http::GetText(std::string url, Callback callback, HttpOptions options) {
    return Enqueue(std::move(url), std::move(callback), std::move(options), true);
}

HttpRequestId Http::GetBytes(std::string url, Callback callback, HttpOptions options) {
    return Enqueue(std::move(url), std::move(callback), std::move(options), false);
}

std::shared_ptr<const HttpReply> Http::GetTextReply(std::string url, HttpOptions options) {
    return EnqueueReply(std::move(url), std::move(options), true);
}

std::shared_ptr<const HttpReply> Http::GetBytesReply(std::string url, HttpOptions options) {
    return EnqueueReply(std::move(url), std::move(options), false);
}

std::shared_ptr<const HttpReply> Http::EnqueueReply(std::string url, HttpOptions options,
                                                    bool text) {
    // Shared with the callback below, so writing to it stays valid after the caller has dropped
    // its pointer.
    auto reply = std::make_shared<HttpReply>();
    Enqueue(
        std::move(url),
        [reply](const HttpResult& result) {
            reply->result = result;
            reply->done = true;
        },
        std::move(options), text);
    return reply;
}

HttpRequestId Http::Enqueue(std::string url, Callback callback, HttpOptions options, bool text) {
    Request request{nextId_++, std::move(url), std::move(options), text, std::move(callback)};
    // Copied out first, because the request is moved away on the next line.
    const HttpRequestId id = request.id;
    Start(std::move(request));
    return id;
}

void Http::Deliver(const Request& request, HttpResult result) {
    if (request.options.owner && request.options.owner->expired()) return;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only text loses the mark: the bytes EF BB BF 68 69 become "hi", but GetBytes keeps all five.
    if (request.text && result.body.starts_with(kByteOrderMark))
        result.body.erase(0, kByteOrderMark.size());
    if (request.callback) request.callback(result);
}

}  // namespace engine
