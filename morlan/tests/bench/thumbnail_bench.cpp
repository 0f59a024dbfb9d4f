/*
** Times making thumbnails of 200 camera pictures of 4032 x 3024 (drawn by our
** own code) two ways, side by side in one run: the plain full decode and
** scale, one picture after another, and the program's path (reduced-scale
** JPEG decoding, a HEIC's own thumbnail, on two threads, as the thumbnail
** task runs it).  Once for JPEG pictures and once for HEIC.  Then camera
** JPEGs that carry an EXIF thumbnail against those thumbnails alone as files:
** what a grid's first screen of them costs more than of small pictures.
*/
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>
#include <wx/image.h>
#include <wx/init.h>

#include "bench/verdict.h"
#include "domain/jpeg_thumbnail.h"
#include "support/backup_builder.h"
#include "support/media_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Times the two ways over count copies of pictures; false when a thumbnail is wrong.
bool Measure(const char *format, const std::vector<std::string> &pictures, int count, const std::string &folder)
{
    std::vector<wxString> paths;
    for (int i = 0; i < count; ++i) {
        std::string path = folder + "IMG_" + std::to_string(i) + "." + format;
        std::ofstream(path, std::ios::binary) << pictures[i % pictures.size()];
        paths.push_back(path);
    }

    Clock::time_point start = Clock::now();
    for (const wxString &path : paths)
        if (!DecodeThumbnailFully(path).IsOk())
            return false;
    const double plain = Seconds(start);

    start = Clock::now();
    std::vector<wxImage> thumbnails(paths.size());
    auto decode = [&](int parity) {
        for (std::size_t i = parity; i < paths.size(); i += 2)
            thumbnails[i] = DecodeThumbnail(paths[i]);
    };
    std::thread helper(decode, 1);
    decode(0);
    helper.join();
    const double fast = Seconds(start);
    for (const wxImage &thumbnail : thumbnails)
        if (!thumbnail.IsOk() || thumbnail.GetSize() != wxSize(100, 75))
            return false;

    std::printf("%s: %d pictures of 4032 x 3024\n", format, count);
    std::printf("  full decode and scale           %.2f s (%.1f ms a picture)\n", plain, plain * 1000 / count);
    std::printf("  program's path, two threads     %.2f s (%.1f ms a picture)\n", fast, fast * 1000 / count);
    std::printf("  speed-up                        %.1f x (goal >= 4: %s)\n", plain / fast,
                bench::Verdict(plain / fast >= 4));
    return true;
}

// Mean difference of two images' channels, 0 to 255; 255 for two sizes.
double Difference(const wxImage &a, const wxImage &b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return 255;
    const std::size_t bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        sum += std::abs(int(a.GetData()[i]) - int(b.GetData()[i]));
    return sum / static_cast<double>(bytes);
}

// The first screen of a grid of count camera JPEGs with their own
// thumbnails, against a grid of those thumbnails as files; false when a
// thumbnail is not the stored one (read independently, by the toolkit's
// loader).
bool MeasureExif(int count, const std::string &folder)
{
    std::vector<std::string> cameras, smalls;
    for (int i = 0; i < count; ++i) {
        cameras.push_back(folder + "CAM_" + std::to_string(i) + ".JPG");
        smalls.push_back(folder + "THUMB_" + std::to_string(i) + ".JPG");
        std::ofstream(cameras.back(), std::ios::binary) << test::CameraJpeg(4032, 3024, i);
        std::ofstream(smalls.back(), std::ios::binary) << test::LandscapeJpeg(160, 120, i, 80);
    }
    auto time = [](const std::vector<std::string> &paths, std::vector<wxImage> &made) {
        const Clock::time_point start = Clock::now();
        for (const std::string &path : paths)
            made.push_back(DecodeThumbnail(path));
        return Seconds(start);
    };
    std::vector<wxImage> fromCameras, fromSmalls;
    const double alone = time(smalls, fromSmalls), camera = time(cameras, fromCameras);
    for (int i = 0; i < count; ++i)
        if (Difference(fromCameras[i], DecodeThumbnailFully(smalls[i])) > 6)
            return false;
    const double more = (camera - alone) * 1000 / count;
    std::printf("JPG with EXIF thumbnails: the first screen, %d pictures of 4032 x 3024\n", count);
    std::printf("  the thumbnails alone            %.1f ms a picture\n", alone * 1000 / count);
    std::printf("  the camera pictures             %.1f ms a picture\n", camera * 1000 / count);
    std::printf("  more a picture                  %.2f ms (goal <= 2: %s)\n", more, bench::Verdict(more <= 2));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    wxInitializer init(argc, argv);
    wxInitAllImageHandlers();
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    test::TempDir dir;
    std::vector<std::string> jpegs, heics;
    for (int seed = 0; seed < 4; ++seed) {
        jpegs.push_back(test::LandscapeJpeg(4032, 3024, seed, 90));
        heics.push_back(test::LandscapeHeic(4032, 3024, seed));
    }
    return Measure("JPG", jpegs, count, dir.Path()) && Measure("HEIC", heics, count, dir.Path()) &&
                   MeasureExif(48, dir.Path())
               ? 0
               : 1;
}
