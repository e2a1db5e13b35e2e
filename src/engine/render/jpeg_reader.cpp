/*
 * Decodes a JPEG into an SDL surface, letting libjpeg shrink it during decoding. ReadJpegAtMost()
 * owns the file and the strings, and Read() does the work. libjpeg errors jump from OnError() back
 * into Read(), which frees what it made and returns null with the message.
 */
#include "engine/render/jpeg_reader.h"

#include <SDL.h>

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace engine {

namespace {

// base must stay first: libjpeg only knows a pointer to it, and OnError() casts that back to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void Quiet(j_common_ptr, int) {}

// Everything that lives across setjmp is plain data, so the jump leaves nothing
// half-destroyed; the caller owns the strings.
SDL_Surface* Read(std::FILE* file, int maxSide, char* error, std::size_t errorSize) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // Volatile because it is assigned after setjmp and read after the jump, when an ordinary local
    // would be indeterminate.
    SDL_Surface* volatile surface = nullptr;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Quiet;
    if (setjmp(errors.jump)) {
        std::snprintf(error, errorSize, "%s", errors.message);
        jpeg_destroy_decompress(&info);
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    const unsigned longer =
        info.image_width > info.image_height ? info.image_width : info.image_height;
    // For 4000 x 3000 and maxSide 1000 the divisor goes 1, 2, 4 and stops with the longer side at
    // 1000; a side of 9000 stops at divisor 8.
    while (info.scale_denom < 8 && longer / info.scale_denom > static_cast<unsigned>(maxSide))
        info.scale_denom *= 2;
    jpeg_start_decompress(&info);
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width),
                                             static_cast<int>(info.output_height), 24,
                                             SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        std::snprintf(error, errorSize, "%s", SDL_GetError());
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    while (info.output_scanline < info.output_height) {
        // Rows are pitch bytes apart, which may be more than width times three.
        JSAMPROW row = static_cast<JSAMPROW>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(info.output_scanline) * surface->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

}  // namespace

SDL_Surface* ReadJpegAtMost(const std::string& path, int maxSide, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the file";
        return nullptr;
    }
    char message[JMSG_LENGTH_MAX] = {};
    SDL_Surface* surface = Read(file, maxSide, message, sizeof message);
    // Reached after an error too, since Read() returns normally following the jump.
    std::fclose(file);
    if (!surface) error = message;
    return surface;
}

}  // namespace engine
