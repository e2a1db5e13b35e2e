/*
 * Answers GETs from a table of prepared results or from local files, without a network. Start()
 * settles the result at once and parks it in pending_ with a countdown; Poll() lowers the
 * countdowns and delivers those that run out. Because the script is read in Start(), a later
 * Respond() does not change a request already made.
 */
#include "engine/net/scripted_http.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/net/file_url.h"

namespace engine {

void ScriptedHttp::Respond(const std::string& url, HttpResult result, int polls) {
    // A count below 1 is raised to 1, as the earliest delivery is the next Poll(). A second call
    // for the same address replaces the first.
    script_[url] = Scripted{std::move(result), polls < 1 ? 1 : polls};
}

void ScriptedHttp::RespondText(const std::string& url, std::string body, int polls) {
    Respond(url, HttpResult::Success(std::move(body)), polls);
}

void ScriptedHttp::RespondError(const std::string& url, std::string error, long status, int polls) {
    Respond(url, HttpResult::Failure(std::move(error), status), polls);
}

void ScriptedHttp::Start(Request request) {
    requested_.push_back(request.url);
    Pending pending;
    if (auto found = script_.find(request.url); found != script_.end()) {
        pending.result = found->second.result;
        pending.pollsLeft = found->second.polls;
    } else if (request.url.starts_with("file://")) {
        pending.result = ReadLocalFile(request);
    } else {
        pending.result.error = "Could not resolve host for " + request.url;
    }
    if (pending.result.body.size() > request.options.maxBytes) {
        pending.result = HttpResult::Failure(
            "Response larger than " + std::to_string(request.options.maxBytes) + " bytes",
            pending.result.status);
    }
    const HttpRequestId id = request.id;
    pending.request = std::move(request);
    pending_.emplace(id, std::move(pending));
}

HttpResult ScriptedHttp::ReadLocalFile(const Request& request) {
    if (!request.options.localFiles) return HttpResult::Failure("Protocol \"file\" not allowed");
    const auto path = FileUrlPath(request.url);
    if (!path) return HttpResult::Failure("URL using bad/illegal format or missing URL");
    std::error_code error;
    std::ifstream in(*path, std::ios::binary);
    // Opening a directory can succeed on some systems, so the file type is checked as well; the
    // error_code overload does not throw.
    if (!std::filesystem::is_regular_file(*path, error) || !in)
        return HttpResult::Failure("Couldn't open file " + *path);
    return HttpResult::Success(std::string(std::istreambuf_iterator<char>(in), {}), 0);
}

void ScriptedHttp::Poll() {
    // Collected first, since callbacks may add or cancel entries. With polls 3 the count goes 2,
    // 1, 0 and the third Poll() delivers.
    std::vector<HttpRequestId> due;
    for (auto& [id, pending] : pending_)
        if (--pending.pollsLeft <= 0) due.push_back(id);
    for (HttpRequestId id : due) {
        auto node = pending_.extract(id);
        if (node.empty()) continue;  // cancelled by an earlier callback
        Deliver(node.mapped().request, std::move(node.mapped().result));
    }
}

void ScriptedHttp::Cancel(HttpRequestId id) {
    pending_.erase(id);
}

}  // namespace engine
