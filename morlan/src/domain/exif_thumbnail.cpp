#include "domain/exif_thumbnail.h"

#include <libexif/exif-loader.h>
#include <memory>

namespace {

struct LoaderFreer {
    void operator()(ExifLoader *loader) const { exif_loader_unref(loader); }
};

// No camera's thumbnail is larger: a block claiming more is no thumbnail.
const unsigned kMostThumbnailBytes = 64 * 1024;

} // namespace

std::string ExifThumbnailBytes(const std::string &path)
{
    std::unique_ptr<ExifLoader, LoaderFreer> loader(exif_loader_new());
    if (!loader)
        return std::string();
    // The loader reads the file up to the end of its EXIF block and no further.
    exif_loader_write_file(loader.get(), path.c_str());
    const unsigned char *bytes = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &bytes, &size);
    if (bytes == nullptr || size == 0)
        return std::string();
    ExifData *data = exif_loader_get_data(loader.get());
    if (data == nullptr)
        return std::string();
    std::string thumbnail;
    if (data->data != nullptr && data->size > 0 && data->size <= kMostThumbnailBytes)
        thumbnail.assign(reinterpret_cast<const char *>(data->data), data->size);
    exif_data_unref(data);
    return thumbnail;
}
