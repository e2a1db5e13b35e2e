#include "engine/net/curl_http.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/curl_library.h"
#include "engine/net/file_url.h"

namespace engine {

namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

struct CurlHttp::Transfer {
    struct EasyDeleter {
        void operator()(CURL* handle) const { Curl()->easy_cleanup(handle); }
    };

    Request request;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::string body;
    bool overLimit = false;
    // Set when the request failed before it reached libcurl; reported at the next Poll().
    std::optional<HttpResult> failed;
    char errorText[CURL_ERROR_SIZE] = {};
};

CurlHttp::CurlHttp(bool openNow) {
    if (openNow) Open();
}

CurlHttp::~CurlHttp() {
    if (loading_.valid()) loading_.wait();
    // The easy handles must leave the multi handle before it is cleaned up.
    CancelAll();
    if (multi_) Curl()->multi_cleanup(Multi(multi_));
}

void CurlHttp::Open() {
    if (open_) return;
    // Set before the loop below, since Start() would otherwise push into waiting_ while it is
    // being iterated.
    open_ = true;
    // Waits here if the loading thread is still inside Curl().
    curl_ = Curl();
    if (curl_) multi_ = curl_->multi_init();
    if (!multi_) Log::Write("HTTP: no transfer handle; every request will fail");
    for (Request& request : waiting_) Start(std::move(request));
    waiting_.clear();
}

void CurlHttp::StartOpening() {
    mayOpen_ = true;
    if (!waiting_.empty()) LoadLibrary();
}

void CurlHttp::LoadLibrary() {
    if (!open_ && !loading_.valid()) loading_ = std::async(std::launch::async, &Curl);
}

void CurlHttp::StartLocal(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    const HttpOptions& options = transfer->request.options;
    const auto path = FileUrlPath(transfer->request.url);
    if (!options.localFiles) {
        transfer->failed = HttpResult::Failure("HTTP: local files are not fetched here");
    } else if (!path) {
        transfer->failed = HttpResult::Failure("HTTP: not a file address that can be read");
    } else {
        std::ifstream in(*path, std::ios::binary);
        std::error_code error;
        const auto size = std::filesystem::file_size(*path, error);
        if (!in || error || !std::filesystem::is_regular_file(*path, error)) {
            transfer->failed = HttpResult::Failure("HTTP: cannot read " + *path);
        } else if (size > options.maxBytes) {
            transfer->failed = HttpResult::Failure("Response larger than " +
                                                   std::to_string(options.maxBytes) + " bytes");
        } else {
            std::string body(static_cast<std::size_t>(size), '\0');
            in.read(body.data(), static_cast<std::streamsize>(body.size()));
            transfer->failed = in ? HttpResult::Success(std::move(body), 0)
                                  : HttpResult::Failure("HTTP: cannot read " + *path);
        }
    }
    const HttpRequestId id = transfer->request.id;
    transfers_.emplace(id, std::move(transfer));
}

void CurlHttp::Start(Request request) {
    // Local files are read without libcurl, which with its dependencies is loaded only for
    // the network.
    if (request.url.starts_with("file://")) {
        StartLocal(std::move(request));
        return;
    }
    if (!open_) {
        // libcurl and its dependencies are loaded when the first request needs them, and
        // never before the game's first frame.
        waiting_.push_back(std::move(request));
        if (mayOpen_) LoadLibrary();
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    if (multi_) transfer->easy.reset(curl_->easy_init());
    CURL* easy = transfer->easy.get();
    const HttpOptions& options = transfer->request.options;

    const HttpRequestId id = transfer->request.id;
    if (!multi_ || !easy) {
        transfer->failed = HttpResult::Failure("HTTP: no transfer handle");
        transfer->easy.reset();
        transfers_.emplace(id, std::move(transfer));
        return;
    }

    curl_->easy_setopt(easy, CURLOPT_URL, transfer->request.url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_->easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char* data, std::size_t size, std::size_t count, void* userdata) {
            auto& t = *static_cast<Transfer*>(userdata);
            const std::size_t bytes = size * count;
            if (t.body.size() + bytes > t.request.options.maxBytes) {
                t.overLimit = true;
                return std::size_t{0};  // aborts the transfer
            }
            t.body.append(data, bytes);
            return bytes;
        });
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    const auto largest = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(std::min(options.maxBytes, largest)));
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(options.connectTimeout.count()));
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.lowSpeedBytes));
    curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                       static_cast<long>(options.lowSpeedTime.count()));
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR,
                       options.localFiles ? "http,https,file" : "http,https");
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // decoded bytes count against the limit
    curl_->easy_setopt(easy, CURLOPT_USERAGENT, "Zunder/" ZUNDER_VERSION);

    if (curl_->multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        transfer->failed = HttpResult::Failure("HTTP: the request could not be started");
        transfer->easy.reset();
    }
    transfers_.emplace(id, std::move(transfer));
}

HttpResult CurlHttp::Finish(Transfer& transfer, int code) {
    HttpResult result;
    curl_->easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    const auto curlCode = static_cast<CURLcode>(code);
    // The size checks come first because an abort by the write callback also arrives as a curl
    // error, with a vaguer text.
    if (transfer.overLimit || curlCode == CURLE_FILESIZE_EXCEEDED) {
        result.error =
            "Response larger than " + std::to_string(transfer.request.options.maxBytes) + " bytes";
    } else if (curlCode != CURLE_OK) {
        result.error = transfer.errorText[0] ? transfer.errorText : curl_->easy_strerror(curlCode);
    } else if (result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
        result.body = std::move(transfer.body);
    } else {
        result.ok = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

void CurlHttp::Poll() {
    if (!open_ && loading_.valid() &&
        loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        loading_.get();
        Open();
    }
    if (transfers_.empty()) return;

    // Finish every completed transfer before running any callback: a callback may start
    // or cancel other requests.
    std::vector<std::pair<HttpRequestId, HttpResult>> finished;
    for (auto& [id, transfer] : transfers_)
        if (transfer->failed) finished.emplace_back(id, std::move(*transfer->failed));

    int running = 0;
    int queued = 0;
    if (open_ && multi_) curl_->multi_perform(Multi(multi_), &running);
    while (CURLMsg* message =
               open_ && multi_ ? curl_->multi_info_read(Multi(multi_), &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* transfer = static_cast<Transfer*>(priv);
        const int code = message->data.result;
        curl_->multi_remove_handle(Multi(multi_), message->easy_handle);
        finished.emplace_back(transfer->request.id, Finish(*transfer, code));
        transfer->easy.reset();
    }

    for (auto& [id, result] : finished) {
        auto node = transfers_.extract(id);
        if (node.empty()) continue;  // cancelled by an earlier callback
        Deliver(node.mapped()->request, std::move(result));
    }
}

void CurlHttp::Cancel(HttpRequestId id) {
    std::erase_if(waiting_, [id](const Request& r) { return r.id == id; });
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    // libcurl wants a handle out of the multi handle before erase() cleans it up.
    if (found->second->easy) curl_->multi_remove_handle(Multi(multi_), found->second->easy.get());
    transfers_.erase(found);
}

void CurlHttp::CancelAll() {
    waiting_.clear();
    for (auto& [id, transfer] : transfers_)
        if (transfer->easy) curl_->multi_remove_handle(Multi(multi_), transfer->easy.get());
    transfers_.clear();
}

}  // namespace engine
