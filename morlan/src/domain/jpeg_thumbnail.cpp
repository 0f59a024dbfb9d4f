#include "domain/jpeg_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <vector>
#include <wx/log.h>

#include "app/file_util.h"
#include "domain/domain_ib.h"
#include "domain/exif_thumbnail.h"
#include "domain/heif_thumbnail.h"
#include "domain/webp_picture.h"
#include "domain/av_media.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's default handler ends the process; a damaged picture must not.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void Silent(j_common_ptr, int) {}

// libjpeg's errors end in a jump back to the caller's setjmp, its warnings nowhere.
void QuietErrors(jpeg_decompress_struct &info, ErrorManager &errors)
{
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = Silent;
}

// The largest DCT scale (1/8 to 1/1) that still leaves at least the
// thumbnail's pixels.
unsigned ScaleDenominator(unsigned width, unsigned height)
{
    const wxSize target = DomainIB::ThumbnailSize(static_cast<int>(width), static_cast<int>(height));
    for (unsigned denominator : {8u, 4u, 2u})
        if ((width + denominator - 1) / denominator >= static_cast<unsigned>(target.x) &&
            (height + denominator - 1) / denominator >= static_cast<unsigned>(target.y))
            return denominator;
    return 1;
}

} // namespace

bool JpegSize(const std::string &bytes, int &width, int &height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    QuietErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return width > 0 && height > 0;
}

namespace {

// Decodes the JPEG in file at a reduced scale into pixels; false on any error.
// Nothing with a destructor lives in this frame between setjmp and longjmp.
bool DecodeScaled(FILE *file, std::vector<unsigned char> &pixels, unsigned &width, unsigned &height,
                  unsigned &fullWidth, unsigned &fullHeight)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    QuietErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    fullWidth = info.image_width;
    fullHeight = info.image_height;
    info.scale_num = 1;
    info.scale_denom = ScaleDenominator(fullWidth, fullHeight);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    pixels.resize(static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool IsJpeg(FILE *file)
{
    unsigned char magic[3] = {0, 0, 0};
    bool jpeg = std::fread(magic, 1, 3, file) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
    std::rewind(file);
    return jpeg;
}

wxImage ScaledToThumbnail(const wxImage &image, int fullWidth, int fullHeight)
{
    const wxSize size = DomainIB::ThumbnailSize(fullWidth, fullHeight);
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
}

// The size of the JPEG in file from its header; the file is rewound.
bool HeaderSize(FILE *file, unsigned &width, unsigned &height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    QuietErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::rewind(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    jpeg_destroy_decompress(&info);
    std::rewind(file);
    return width > 0 && height > 0;
}

// A camera's JPEG carries a small picture of itself in its EXIF block: that,
// scaled to the thumbnail, where it is at least the thumbnail's size and of
// the picture's shape (one with bars the picture lacks is not); else an
// invalid image.
wxImage FromExif(FILE *file, const std::string &path)
{
    unsigned width = 0, height = 0;
    if (!HeaderSize(file, width, height))
        return wxImage();
    std::string bytes = ExifThumbnailBytes(path);
    std::unique_ptr<FILE, int (*)(FILE *)> small(bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb"),
                                                 std::fclose);
    std::vector<unsigned char> pixels;
    unsigned smallWidth = 0, smallHeight = 0, fullWidth = 0, fullHeight = 0;
    if (!small || !DecodeScaled(small.get(), pixels, smallWidth, smallHeight, fullWidth, fullHeight))
        return wxImage();
    const wxSize target = DomainIB::ThumbnailSize(static_cast<int>(width), static_cast<int>(height));
    const double shape = static_cast<double>(smallWidth) * height, own = static_cast<double>(smallHeight) * width;
    if (static_cast<int>(smallWidth) < target.x || static_cast<int>(smallHeight) < target.y ||
        std::abs(shape - own) > 0.02 * own)
        return wxImage();
    wxImage image(static_cast<int>(smallWidth), static_cast<int>(smallHeight), false);
    std::copy(pixels.begin(), pixels.end(), image.GetData());
    return ScaledToThumbnail(image, static_cast<int>(width), static_cast<int>(height));
}

} // namespace

wxImage DecodeThumbnailFully(const wxString &path)
{
    wxLogNull quiet; // an unreadable picture gets the placeholder, not a log window
    FileUtil::File file = FileUtil::OpenStoredFile(path);
    if (!file)
        return wxImage();
    if (IsHeif(file.get()))
        return DecodeHeifThumbnail(path.ToStdString(wxConvUTF8), true);
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxImage();
    return ScaledToThumbnail(image, image.GetWidth(), image.GetHeight());
}

wxImage DecodeThumbnail(const wxString &path)
{
    FileUtil::File file = FileUtil::OpenStoredFile(path);
    if (!file)
        return wxImage();
    if (IsHeif(file.get()))
        return DecodeHeifThumbnail(path.ToStdString(wxConvUTF8));
    if (IsIsoMedia(file.get()))
        return DecodeVideoThumbnail(path.ToStdString(wxConvUTF8));
    if (IsWebP(file.get())) {
        const wxImage sticker = DecodeWebP(path.ToStdString(wxConvUTF8));
        return sticker.IsOk() ? ScaledToThumbnail(sticker, sticker.GetWidth(), sticker.GetHeight()) : sticker;
    }
    if (!IsJpeg(file.get()))
        return DecodeThumbnailFully(path);
    if (const wxImage stored = FromExif(file.get(), path.ToStdString(wxConvUTF8)); stored.IsOk())
        return stored;
    std::vector<unsigned char> pixels;
    unsigned width = 0, height = 0, fullWidth = 0, fullHeight = 0;
    if (!DecodeScaled(file.get(), pixels, width, height, fullWidth, fullHeight) || width == 0 || height == 0)
        return wxImage();
    // The image gets its own copy: when no further scaling is needed, Scale
    // hands back the same pixels, which must outlive this function.
    wxImage scaled(static_cast<int>(width), static_cast<int>(height), false);
    std::copy(pixels.begin(), pixels.end(), scaled.GetData());
    return ScaledToThumbnail(scaled, static_cast<int>(fullWidth), static_cast<int>(fullHeight));
}
