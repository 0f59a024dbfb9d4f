/*
** Photo thumbnails, decoded on a task thread in the runs its queue gives
** (those in view first).  Each run is shared between the task thread and one
** helper thread, so both cores work, and reported only when all of it is
** done.
*/
#include <algorithm>
#include <memory>
#include <thread>
#include <wx/event.h>
#include <wx/log.h>

#include "app/image_util.h"
#include "domain/domain_ib.h"
#include "domain/jpeg_thumbnail.h"
#include "domain/thumbnail_queue.h"

namespace {

void QueueReady(const TaskRecord &task, int first, int last)
{
    TaskRecord *payload = new TaskRecord;
    payload->grid = task.grid;
    payload->records = task.records;
    wxThreadEvent *event = new wxThreadEvent(wxEVT_THREAD, ThumbnailsReady);
    event->SetExtraLong(reinterpret_cast<long>(payload));
    event->SetString(wxString::Format("%d:%d", first, last));
    wxQueueEvent(task.target, event);
}

} // namespace

void DomainIB::LoadThumbnails(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    const RecordList &photos = *record->records;
    int first = 0, last = -1;
    while (!TaskThread::Stopping() && record->thumbnails->Take(20, first, last)) {
        auto decode = [&photos, first, last, record](int parity) {
            wxLogNull quiet;
            for (int j = first + parity; j <= last; j += 2) {
                Photo *photo = static_cast<Photo *>(VelCheck(photos[j]));
                if (PrepareFile(record->device, photo->path))
                    photo->decoded = DecodeThumbnail(photo->path);
            }
        };
        std::thread helper(decode, 1);
        decode(0);
        helper.join();
        QueueReady(*record, first, last);
    }
    if (TaskThread::Stopping())
        return;
    wxThreadEvent *done = new wxThreadEvent(wxEVT_THREAD, ThumbnailsDone);
    done->SetInt(record->kind);
    wxQueueEvent(record->target, done);
}

namespace {

bool IsVideo(const wxString &fileName)
{
    const wxString extension = fileName.AfterLast('.').Lower();
    return fileName.Contains(".") && (extension == "mov" || extension == "mp4" || extension == "m4v");
}

} // namespace

void DomainIB::TakeThumbnails(const RecordList &photos, int first, int last)
{
    // The stand-ins are read from the skin once a run and shared by the photos that need them.
    wxBitmap film, placeholder;
    auto standIn = [](wxBitmap &bitmap, const char *name) {
        if (!bitmap.IsOk())
            bitmap = ImageUtil::GetBitmap(name, wxBITMAP_TYPE_PNG);
        return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
    };
    for (int j = std::max(first, 0); j <= last && j < static_cast<int>(photos.size()); ++j) {
        Photo *photo = static_cast<Photo *>(VelCheck(photos[j]));
        if (photo->thumbnail != nullptr)
            continue;
        if (photo->decoded.IsOk())
            photo->thumbnail = new wxBitmap(photo->decoded);
        else if (IsVideo(photo->file_name))
            photo->thumbnail = standIn(film, "image/content/video.png");
        else
            photo->thumbnail = standIn(placeholder, "image/content/unload_picture.png");
        photo->decoded = wxImage();
    }
}
