#include "domain/webp_picture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <webp/decode.h>

namespace {

// A sticker is small; a file past this is no picture to decode here.
const std::size_t kLargestFile = 32u << 20;

} // namespace

bool IsWebP(FILE *file)
{
    unsigned char head[12] = {};
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    return read == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0;
}

wxImage DecodeWebP(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int width = 0, height = 0;
    if (bytes.empty() || bytes.size() > kLargestFile || !WebPGetInfo(bytes.data(), bytes.size(), &width, &height))
        return wxImage();
    std::unique_ptr<std::uint8_t, void (*)(void *)> rgba(WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height),
                                                         WebPFree);
    if (rgba == nullptr || width <= 0 || height <= 0)
        return wxImage();
    wxImage image(width, height, false);
    image.InitAlpha();
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    unsigned char *rgb = image.GetData(), *alpha = image.GetAlpha();
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(rgb + 3 * i, rgba.get() + 4 * i, 3);
        alpha[i] = rgba.get()[4 * i + 3];
    }
    return image;
}
