#include "platform/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <new>

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp of the call in progress. Only libjpeg's own C
// frames lie between the two, so no destructor is skipped.
struct ErrorContext {
    jpeg_error_mgr pub; // first: libjpeg sees only this part
    std::jmp_buf jump;
    JpegResult failure;
    char message[JMSG_LENGTH_MAX];
};

ErrorContext& contextOf(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorContext*>(cinfo->err);
}

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    ErrorContext& err = contextOf(cinfo);
    (*cinfo->err->format_message)(cinfo, err.message);
    err.failure = JpegResult::FAILED;
    std::longjmp(err.jump, 1);
}

// Warnings (corrupt but decodable data) are not printed.
void outputMessage(j_common_ptr) {}

void useErrorContext(ErrorContext& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    err.failure = JpegResult::FAILED;
    err.message[0] = '\0';
}

// Strings are built out of line: the frame that called setjmp must hold no
// locals of its own that the jump back could find clobbered in a register.
[[gnu::noinline]] void setMessage(std::string& message, const char* text)
{
    message = text;
}

[[gnu::noinline]] void setTooLargeMessage(std::string& message, int width, int height)
{
    message = "Image is too large (" + std::to_string(width) + "x" + std::to_string(height) + ").";
}

// ---- Source: the whole file is one buffer ----

void initSource(j_decompress_ptr) {}

// Asked for more data than the file holds.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    ErrorContext& err = contextOf(reinterpret_cast<j_common_ptr>(cinfo));
    err.failure = JpegResult::TRUNCATED;
    std::longjmp(err.jump, 1);
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer)
        fillInputBuffer(cinfo); // a skip past the end is running out of data
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

// Large enough for every image the caller accepts; progressive files keep
// their coefficients for the whole image, and a bound turns a huge claim
// into an error instead of an allocation.
constexpr long MAX_DECODER_MEMORY = 512L * 1024 * 1024;

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorContext err;
    jpeg_source_mgr src;
    std::vector<uint8_t> row;
};

JpegResult decodeInto(Decoder& d, const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& out,
                      std::string& message)
{
    d.cinfo.err = &d.err.pub;
    useErrorContext(d.err);
    if (setjmp(d.err.jump)) {
        if (d.err.failure == JpegResult::FAILED)
            setMessage(message, d.err.message);
        jpeg_destroy_decompress(&d.cinfo);
        out.pixels.clear();
        return d.err.failure;
    }
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    d.src.init_source = initSource;
    d.src.fill_input_buffer = fillInputBuffer;
    d.src.skip_input_data = skipInputData;
    d.src.resync_to_restart = jpeg_resync_to_restart;
    d.src.term_source = termSource;
    d.src.next_input_byte = data;
    d.src.bytes_in_buffer = data ? size : 0;
    d.cinfo.src = &d.src;

    jpeg_read_header(&d.cinfo, TRUE);
    out.width = static_cast<int>(d.cinfo.image_width);
    out.height = static_cast<int>(d.cinfo.image_height);
    out.components = d.cinfo.num_components;
    if (out.components != 3) {
        jpeg_destroy_decompress(&d.cinfo);
        return JpegResult::UNSUPPORTED_COMPONENTS;
    }
    if (static_cast<int64_t>(out.width) * out.height > maxPixels) {
        setTooLargeMessage(message, out.width, out.height);
        jpeg_destroy_decompress(&d.cinfo);
        return JpegResult::FAILED;
    }
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    const size_t width = d.cinfo.output_width;
    d.row.resize(width * 3);
    // The pixels grow row by row, so a file that claims a large image and
    // ends early costs little.
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW rowPointer = d.row.data();
        if (jpeg_read_scanlines(&d.cinfo, &rowPointer, 1) != 1)
            continue;
        const size_t first = out.pixels.size();
        out.pixels.resize(first + width);
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* rgb = &d.row[3 * x];
            out.pixels[first + x] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    jpeg_destroy_decompress(&d.cinfo);
    return JpegResult::OK;
}

// ---- Destination: a growing byte vector ----

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorContext err;
    jpeg_destination_mgr dest;
    uint8_t chunk[64 * 1024];
    std::vector<uint8_t>* out;
    std::vector<uint8_t> row;
};

Encoder& encoderOf(j_compress_ptr cinfo)
{
    return *static_cast<Encoder*>(cinfo->client_data);
}

void appendChunk(j_compress_ptr cinfo, size_t count)
{
    Encoder& e = encoderOf(cinfo);
    bool bStored = true;
    try {
        e.out->insert(e.out->end(), e.chunk, e.chunk + count);
    } catch (const std::bad_alloc&) {
        bStored = false;
    }
    // The jump leaves the handler first: no exception is left in flight.
    if (!bStored)
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

void initDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    e.dest.next_output_byte = e.chunk;
    e.dest.free_in_buffer = sizeof e.chunk;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    // libjpeg calls this with the whole chunk full, whatever free_in_buffer says.
    appendChunk(cinfo, sizeof e.chunk);
    initDestination(cinfo);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    Encoder& e = encoderOf(cinfo);
    appendChunk(cinfo, sizeof e.chunk - e.dest.free_in_buffer);
}

bool encodeInto(Encoder& e, const uint32_t* pixels, int width, int height, int quality, std::string& message)
{
    e.cinfo.err = &e.err.pub;
    useErrorContext(e.err);
    if (setjmp(e.err.jump)) {
        setMessage(message, e.err.message);
        jpeg_destroy_compress(&e.cinfo);
        e.out->clear();
        return false;
    }
    jpeg_create_compress(&e.cinfo);
    e.cinfo.client_data = &e;
    e.dest.init_destination = initDestination;
    e.dest.empty_output_buffer = emptyOutputBuffer;
    e.dest.term_destination = termDestination;
    e.cinfo.dest = &e.dest;
    e.cinfo.image_width = static_cast<JDIMENSION>(width);
    e.cinfo.image_height = static_cast<JDIMENSION>(height);
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    const auto w = static_cast<size_t>(width);
    e.row.resize(w * 3);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const uint32_t* source = pixels + y * w;
        for (size_t x = 0; x < w; ++x) {
            e.row[3 * x] = static_cast<uint8_t>(source[x] >> 16);
            e.row[3 * x + 1] = static_cast<uint8_t>(source[x] >> 8);
            e.row[3 * x + 2] = static_cast<uint8_t>(source[x]);
        }
        JSAMPROW rowPointer = e.row.data();
        jpeg_write_scanlines(&e.cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    jpeg_destroy_compress(&e.cinfo);
    return true;
}

} // namespace

JpegResult decodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, JpegImage& out, std::string& message)
{
    out = JpegImage{};
    message.clear();
    Decoder d{};
    return decodeInto(d, data, size, maxPixels, out, message);
}

bool encodeJpeg(const uint32_t* pixels, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string& message)
{
    out.clear();
    message.clear();
    if (!pixels || width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        message = "Bogus image size for JPEG.";
        return false;
    }
    auto e = std::make_unique<Encoder>();
    e->out = &out;
    return encodeInto(*e, pixels, width, height, quality, message);
}

} // namespace platform
