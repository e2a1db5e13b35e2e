#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/files.h"

namespace zunder {

// The music list comes from outside the game, so what it names is checked before it
// reaches a file name or a request.
namespace song_files {

// The largest song or music list the game fetches.
inline constexpr std::size_t MAX_SONG_BYTES = std::size_t{50} << 20;
// The longest name a file system takes for a file, in bytes.
inline constexpr std::size_t MAX_FILE_NAME_BYTES = 255;
inline constexpr std::string_view SONG_EXTENSION = ".mp3";
// The longest id whose song file, and the temporary file it is downloaded to, fit in a
// file name.
inline constexpr std::size_t MAX_SONG_ID_LENGTH =
    MAX_FILE_NAME_BYTES - SONG_EXTENSION.size() - engine::Files::kTemporaryNameExtra;

// An id that names one file in the data directory and nothing else: no path separator,
// not "." or "..", no control character or NUL, and short enough for a file name.
bool IsPlainSongId(std::string_view songId);
// The downloaded song of that id in the data directory, or nothing for an id that is not
// a plain name.
std::optional<std::string> SongPath(std::string_view songId);
// Whether the song of that id counts as downloaded: the built-in track, or its file exists.
bool IsDownloaded(std::string_view songId);

// The address's scheme in lower case ("http", "file"), or empty when it has none.
std::string Scheme(std::string_view url);
// Whether an address may be fetched: http and https always, file only when local files
// are allowed.
bool Fetchable(std::string_view url, bool localFiles);
// A file:// address whose path does not start at the root names a file below `base`
// (the asset folder); any other address is returned as it is.
std::string ResolveFileUrl(const std::string& url, const std::string& base);

// Whether the bytes begin like a clip the music channel can stream: MPEG audio (with or
// without an ID3 tag), Ogg or RIFF wave.
bool LooksLikeAudio(std::string_view bytes);

// Writes a whole song under its id: a temporary file in the data directory renamed over
// the song's file, so no half-written song is ever seen. False when nothing was written.
bool WriteSong(std::string_view songId, std::string_view bytes);

}  // namespace song_files

}  // namespace zunder
