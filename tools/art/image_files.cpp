/*
 * Turns a finished canvas into a file on disk, as PNG through cairo or as JPEG through libjpeg.
 * Both writers first make the parent folder and give up before opening the file if that fails. The
 * PNG path leaves the encoding to cairo, while the JPEG path unpacks the pixels row by row into
 * RGB triples.
 */
#include "tools/art/image_files.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace art {
namespace {

bool makeParentFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and then there is nothing to create.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, error);
    }
    if (error) {
        std::fprintf(stderr, "cannot create the folder of %s: %s\n", path.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writePng(Canvas& canvas, const std::string& path) {
    if (!makeParentFolder(path)) {
        return false;
    }
    cairo_surface_flush(canvas.surface());
    cairo_status_t status = cairo_surface_write_to_png(canvas.surface(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool writeJpeg(Canvas& canvas, const std::string& path, int quality) {
    if (!makeParentFolder(path)) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = JDIMENSION(canvas.width());
    compressor.image_height = JDIMENSION(canvas.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after,
    // because the defaults would overwrite it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);

    const unsigned char* data = canvas.pixels();
    std::vector<unsigned char> row(std::size_t(canvas.width()) * 3);
    while (compressor.next_scanline < compressor.image_height) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(data + compressor.next_scanline *
                                                                              canvas.stride());
        for (int x = 0; x < canvas.width(); ++x) {
            // The colours are shifted out of the whole word, so the host's byte order does not
            // matter: 0xFF3C8FEE gives 3C, 8F and EE, and the top byte is dropped.
            std::uint32_t word = words[x];
            row[std::size_t(x) * 3 + 0] = static_cast<unsigned char>((word >> 16) & 0xFF);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>((word >> 8) & 0xFF);
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(word & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The last buffered bytes may reach the disk only here, so a failed close counts as a failed
    // write.
    bool closed = std::fclose(file) == 0;
    if (!closed) {
        std::fprintf(stderr, "cannot finish %s\n", path.c_str());
    }
    return closed;
}

}  // namespace art
