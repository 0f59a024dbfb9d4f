/*
** Everything slow runs as a task: one detached worker thread that runs one
** plain function over one heap record and reports to a window only by
** queueing thread events to it.
**
** Tasks are counted, so that closing the program can ask them to stop and
** wait until none runs: a task must never queue events to a destroyed window
** or call into a freed backup service.
*/
#ifndef TASK_THREAD_H
#define TASK_THREAD_H

#include <chrono>
#include <memory>
#include <vector>
#include <wx/string.h>
#include <wx/thread.h>

#include "domain/kind_table.h"

class Device;
class ExportProgress;
class ThumbnailQueue;
class VelBase;
class wxEvtHandler;
class wxGrid;

// The ids of task events; those below kKindCount are the category codes of a scan.
enum TaskEventId {
    ThumbnailsReady = kKindCount,
    ThumbnailsDone,
    ExportDone,
    ExportMoved // how far an export got: its share in the int, its caption in the string
};

// What a recover writes of a text category: bits of TaskRecord::formats.
enum ExportFormat { FormatPage = 1, FormatCsv = 2, FormatVCard = 4, FormatICalendar = 8, FormatPdf = 16 };

// What one task works on; the task body owns it and deletes it as its last step.
struct TaskRecord {
    Device *device = nullptr;
    wxEvtHandler *target = nullptr; // the window's event handler when the task started
    wxGrid *grid = nullptr;
    std::vector<VelBase *> *records = nullptr;
    std::shared_ptr<ThumbnailQueue> thumbnails; // which of the records' pictures to decode next
    wxString folder;
    int kind = 0;
    std::vector<int> rows;
    unsigned formats = FormatPage; // an export's files, ExportFormat bits
    std::shared_ptr<ExportProgress> progress; // an export's, told as it goes; may be null
};

using TaskFunction = void (*)(TaskRecord *);

class TaskThread : public wxThread {
public:
    TaskThread(TaskRecord *record, TaskFunction onRun, TaskFunction onStart, TaskFunction onFinish);
    ~TaskThread() override;

    // True once closing asked the tasks to stop: a task checks it between
    // steps and ends without queueing more events.
    static bool Stopping();
    // Asks every task to stop and waits until none runs, or at most limit:
    // false when a task still runs then (stuck in a read).  GUI thread only.
    static bool StopAll(std::chrono::milliseconds limit);
    // Lets tasks run again after StopAll (a test starts several frames).
    static void Resume();

protected:
    ExitCode Entry() override;

private:
    TaskRecord *record;
    TaskFunction onRun;
    TaskFunction onFinish;
};

// Creates and runs the thread; the thread deletes itself when it ends.
wxThreadError StartTaskThread(TaskThread *thread);

#endif
