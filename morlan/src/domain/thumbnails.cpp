/*
** Photo thumbnails, decoded on a task thread in runs of 20.
*/
#include <memory>
#include <wx/event.h>
#include <wx/log.h>

#include "app/image_util.h"
#include "domain/domain_ib.h"

namespace {

wxImage DecodeThumbnail(const wxString &path)
{
    wxLogNull quiet; // an unreadable picture gets the placeholder, not a log window
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return wxImage();
    wxSize size = DomainIB::ThumbnailSize(image.GetWidth(), image.GetHeight());
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
}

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
    int run = 0;
    for (int j = 0; j < count; ++j) {
        if (TaskThread::Stopping())
            return;
        photos[j]->decoded = DecodeThumbnail(photos[j]->path);
        if (++run == 20) {
            QueueReady(*record, j - 19, j);
            run = 0;
        }
    }
    if (run > 0)
        QueueReady(*record, count - run, count - 1);
    wxQueueEvent(record->target, new wxThreadEvent(wxEVT_THREAD, ThumbnailsDone));
}

void DomainIB::TakeThumbnails(std::vector<Photo *> &photos, int first, int last)
{
    for (int j = first; j <= last && j < static_cast<int>(photos.size()); ++j) {
        Photo *photo = VelCheck(photos[j]);
        if (photo->thumbnail != nullptr)
            continue;
        if (photo->decoded.IsOk())
            photo->thumbnail = new wxBitmap(photo->decoded);
        else
            photo->thumbnail = ImageUtil::LoadBitmap("image/content/unload_picture.png", wxBITMAP_TYPE_PNG);
        photo->decoded = wxImage();
    }
}
