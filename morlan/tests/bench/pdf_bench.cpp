/*
** Times the PDF of one conversation of 300 messages, each with a distinct
** camera picture of 1600 x 1200 (drawn by our own code), as a recover writes
** it, against the goal of 10 s; pdfimages (poppler) then counts the pictures
** in the file, which must be all of them.
*/
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <wx/image.h>
#include <wx/init.h>

#include "bench/verdict.h"
#include "domain/export_pdf.h"
#include "support/backup_builder.h"
#include "support/media_writer.h"

int main(int argc, char **argv)
{
    wxInitializer init(argc, argv);
    wxInitAllImageHandlers();
    // The first argument changes the number of messages, and without one the goal's 300 are made.
    const int count = argc > 1 ? std::atoi(argv[1]) : 300;
    test::TempDir dir;
    Sms sms;
    sms.another = "Holiday";
    DomainExport::Links shown;
    for (int i = 0; i < count; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".JPG";
        // The stream is a temporary, so the picture is flushed and closed at the end of this
        // statement, well before the PDF writer opens it.
        std::ofstream(dir.Path() + name, std::ios::binary) << test::LandscapeJpeg(1600, 1200, i, 90);
        Message *message = new Message;
        message->type = i % 3 == 0;
        message->text = "Picture " + std::to_string(i) + " of the day at the lake, with everyone";
        message->date = "2025-07-01 10:00:00";
        message->attachments.push_back({wxString(name), "image/jpeg", wxString(dir.Path() + name), 0});
        sms.messages.push_back(message);
    }
    // The links are keyed by the address of an attachment, so they are taken once the messages are
    // filled; a later push into an attachments vector could move its element and leave a stale
    // key.
    for (const Message *message : sms.messages)
        shown[&message->attachments.front()] = DomainExport::Utf8(message->attachments.front().name);
    const std::string pdf = dir.Path() + "Holiday.pdf";
    const auto start = std::chrono::steady_clock::now();
    std::vector<wxString> unshown;
    // Only this call lies between the two clock readings; drawing the pictures and counting them
    // stay outside the time.
    const bool written = WriteConversationPdf(sms, dir.Path(), pdf, shown, unshown);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string list = dir.Path() + "images.txt";
    int images = 0;
    // A failed write or a non-zero exit of pdfimages leaves the count at 0, which fails the run
    // unless 0 messages were asked for.
    if (written && std::system(("pdfimages -list '" + pdf + "' > '" + list + "'").c_str()) == 0) {
        std::ifstream in(list);
        std::string line;
        // The list opens with a heading and a ruled line, so pictures count from row 2: 302 lines
        // mean 300 pictures.
        for (int row = 0; std::getline(in, line); ++row)
            images += row >= 2 ? 1 : 0;
    }
    std::ifstream size(pdf, std::ios::binary | std::ios::ate);
    std::printf("a conversation of %d messages, each with its own picture of 1600 x 1200\n", count);
    std::printf("  PDF written in %.2f s (goal < 10 s: %s), %lld KiB, %d of %d pictures in it\n", seconds,
                bench::Verdict(seconds < 10), static_cast<long long>(size.tellg()) / 1024, images, count);
    // The exit code tells only whether the file is complete; a missed time goal shows in the
    // printed verdict alone.
    return written && images == count ? 0 : 1;
}
