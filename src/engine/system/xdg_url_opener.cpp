#include "engine/system/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

XdgUrlOpener::~XdgUrlOpener() {
    CollectFinished();
}

bool XdgUrlOpener::OpenUrl(const std::string& url) {
    CollectFinished();
    if (!HasUrlScheme(url)) {
        Log::Write("URL opener: refused an address without a scheme");
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Write(std::string("URL opener: cannot start xdg-open (") + std::strerror(error) + ")");
        return false;
    }
    helpers_.push_back(pid);
    return true;
}

void XdgUrlOpener::CollectFinished() {
    std::erase_if(helpers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
