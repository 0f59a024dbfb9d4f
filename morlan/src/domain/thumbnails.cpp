/*
** Photo thumbnails, decoded on a task thread in runs of 20.  Each run is
** shared between the task thread and one helper thread, so both cores work,
** and reported only when all of it is done: the events keep their order.
*/
#include <memory>
#include <thread>
#include <wx/event.h>
#include <wx/log.h>

#include "app/image_util.h"
#include "domain/domain_ib.h"
#include "domain/jpeg_thumbnail.h"

namespace {

void QueueReady(const TaskRecord &task, int first, int last)
{
    TaskRecord *payload = new TaskRecord;
    payload->grid = task.grid;
    payload->photos = task.photos;
    wxThreadEvent *event = new wxThreadEvent(wxEVT_THREAD, ThumbnailsReady);
    event->SetExtraLong(reinterpret_cast<long>(payload));
    event->SetString(wxString::Format("%d:%d", first, last));
    wxQueueEvent(task.target, event);
}

} // namespace

void DomainIB::LoadThumbnails(TaskRecord *record)
{
    std::unique_ptr<TaskRecord> own(record);
    std::vector<Photo *> &photos = *record->photos;
    const int count = static_cast<int>(photos.size());
    for (int first = 0; first < count; first += 20) {
        if (TaskThread::Stopping())
            return;
        const int last = std::min(first + 19, count - 1);
        auto decode = [&photos, first, last, record](int parity) {
            wxLogNull quiet;
            for (int j = first + parity; j <= last; j += 2)
                if (PrepareFile(record->device, photos[j]->path))
                    photos[j]->decoded = DecodeThumbnail(photos[j]->path);
        };
        std::thread helper(decode, 1);
        decode(0);
        helper.join();
        QueueReady(*record, first, last);
    }
    wxQueueEvent(record->target, new wxThreadEvent(wxEVT_THREAD, ThumbnailsDone));
}

namespace {

bool IsVideo(const wxString &fileName)
{
    const wxString extension = fileName.AfterLast('.').Lower();
    return fileName.Contains(".") && (extension == "mov" || extension == "mp4" || extension == "m4v");
}

} // namespace

void DomainIB::TakeThumbnails(std::vector<Photo *> &photos, int first, int last)
{
    for (int j = first; j <= last && j < static_cast<int>(photos.size()); ++j) {
        Photo *photo = VelCheck(photos[j]);
        if (photo->thumbnail != nullptr)
            continue;
        if (photo->decoded.IsOk())
            photo->thumbnail = new wxBitmap(photo->decoded);
        else if (IsVideo(photo->file_name))
            photo->thumbnail = ImageUtil::LoadBitmap("image/content/video.png", wxBITMAP_TYPE_PNG);
        else
            photo->thumbnail = ImageUtil::LoadBitmap("image/content/unload_picture.png", wxBITMAP_TYPE_PNG);
        photo->decoded = wxImage();
    }
}
