#pragma once

#include <optional>
#include <string>

namespace engine {

// The file:// address of a local file. Characters an address cannot carry as they are
// (spaces, "#", "?", "%", non-ASCII) are percent-encoded, so any path of the data
// directory can be fetched; "file://" glued to a raw path fails for those. A relative
// path is taken from the working directory.
std::string FileUrl(const std::string& path);

// The local path a file:// address names, read the way libcurl reads it: an empty or
// "localhost" host, query and fragment dropped, percent escapes decoded. Empty when the
// address is not a usable file:// address (another host, spaces or control characters).
std::optional<std::string> FileUrlPath(const std::string& url);

}  // namespace engine
