/*
** Times making thumbnails of 200 camera pictures of 4032 x 3024 (drawn by our
** own code) two ways, side by side in one run: the plain full decode and
** scale, one picture after another, and the program's path (reduced-scale
** JPEG decoding, a HEIC's own thumbnail, on two threads, as the thumbnail
** task runs it).  Once for JPEG pictures and once for HEIC.
*/
#include <chrono>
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
    return Measure("JPG", jpegs, count, dir.Path()) && Measure("HEIC", heics, count, dir.Path()) ? 0 : 1;
}
