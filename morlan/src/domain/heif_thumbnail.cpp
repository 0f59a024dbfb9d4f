/*
 * Tells HEIF files by their first bytes and decodes them through libheif into wxImages. Both
 * decoders open the file with Primary and copy the pixels out with Decode, so the result needs
 * nothing of libheif's any more. Smart pointers with libheif's own release functions free the
 * context, handles and images on every return, and a failure at any step comes back as an invalid
 * image.
 */
#include "domain/heif_thumbnail.h"

#include <cstring>
#include <libheif/heif.h>
#include <memory>

#include "domain/domain_ib.h"

namespace {

using Context = std::unique_ptr<heif_context, void (*)(heif_context *)>;
using Handle = std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)>;
using Image = std::unique_ptr<heif_image, void (*)(const heif_image *)>;

const char *const kBrands[] = {"heic", "heix", "hevc", "hevx", "mif1", "msf1"};

// The image of handle as a wxImage of its own pixels, or an invalid one.
wxImage Decode(heif_image_handle *handle)
{
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return wxImage();
    Image image(decoded, heif_image_release);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    // Rows may be padded, so stride can exceed width * 3; were it less, the copy would read beyond
    // a row. A picture 100 pixels wide has 300 bytes a row: with a stride of 304, row 2 starts at
    // byte 608 of pixels but at byte 600 of out.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 3)
        return wxImage();
    wxImage out(width, height, false);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.GetData() + static_cast<std::size_t>(y) * width * 3,
                    pixels + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 3);
    return out;
}

// The primary picture of the file at path, or a null handle; context keeps what was read.
Handle Primary(const std::string &path, Context &context)
{
    heif_image_handle *primary = nullptr;
    if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return Handle(nullptr, heif_image_handle_release);
    return Handle(primary, heif_image_handle_release);
}

} // namespace

bool IsHeif(FILE *file)
{
    // Bytes 0 to 3 hold the box size, 4 to 7 its type and 8 to 11 the major brand; the compatible
    // brands that follow are not looked at.
    unsigned char box[12] = {};
    const bool read = std::fread(box, 1, sizeof box, file) == sizeof box;
    // Done before the tests, so that the next reader starts at byte 0 even after a short read.
    std::rewind(file);
    if (!read || std::memcmp(box + 4, "ftyp", 4) != 0)
        return false;
    for (const char *brand : kBrands)
        if (std::memcmp(box + 8, brand, 4) == 0)
            return true;
    return false;
}

wxImage DecodeHeif(const std::string &path)
{
    Context context(heif_context_alloc(), heif_context_free);
    const Handle primary = Primary(path, context);
    return primary ? Decode(primary.get()) : wxImage();
}

wxImage DecodeHeifThumbnail(const std::string &path, bool fullDecode)
{
    // Declared before the handle, so that it is destroyed after it.
    Context context(heif_context_alloc(), heif_context_free);
    const Handle picture = Primary(path, context);
    if (!picture)
        return wxImage();
    heif_image_handle *primary = picture.get();
    const int fullWidth = heif_image_handle_get_width(primary);
    const int fullHeight = heif_image_handle_get_height(primary);
    wxImage image;
    heif_item_id thumbnailId = 0;
    heif_image_handle *thumbnail = nullptr;
    if (!fullDecode && heif_image_handle_get_list_of_thumbnail_IDs(primary, &thumbnailId, 1) == 1 &&
        heif_image_handle_get_thumbnail(primary, thumbnailId, &thumbnail).code == heif_error_Ok) {
        Handle own(thumbnail, heif_image_handle_release);
        image = Decode(thumbnail);
    }
    // Also the way out when the embedded thumbnail is there but cannot be decoded.
    if (!image.IsOk())
        image = Decode(primary);
    if (!image.IsOk())
        return wxImage();
    // Taken from the full picture, not from the image decoded, so both ways give the same
    // dimensions.
    const wxSize size = DomainIB::ThumbnailSize(fullWidth, fullHeight);
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
}
