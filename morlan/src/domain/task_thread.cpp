/*
 * Runs tasks on detached threads and lets the program wait for them all to end. A shared count
 * rises in the constructor and falls in the destructor; StopAll raises a flag that tasks must ask
 * for through Stopping, then waits for the count to reach zero.
 */
#include "domain/task_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int kTaskNice = 5;

struct Running {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
    std::atomic<bool> stopping{false};
};

Running &TheRunning()
{
    static Running running;
    return running;
}

} // namespace

TaskThread::TaskThread(TaskRecord *record, TaskFunction onRun, TaskFunction onStart,
                       TaskFunction onFinish)
    : wxThread(wxTHREAD_DETACHED), record(record), onRun(onRun), onFinish(onFinish)
{
    Running &running = TheRunning();
    {
        std::lock_guard<std::mutex> lock(running.mutex);
        ++running.count;
    }
    if (onStart != nullptr)
        onStart(record);
}

TaskThread::~TaskThread()
{
    // Called before the count falls, so that StopAll does not report the end while a finish
    // function is still running.
    if (onFinish != nullptr)
        onFinish(record);
    Running &running = TheRunning();
    std::lock_guard<std::mutex> lock(running.mutex);
    if (--running.count == 0)
        running.idle.notify_all();
}

wxThread::ExitCode TaskThread::Entry()
{
    // Tasks yield the processor to the GUI thread, which then answers at once
    // however busy they keep both cores; threads they start inherit this.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kTaskNice);
    if (onRun != nullptr)
        onRun(record);
    return 0;
}

bool TaskThread::Stopping()
{
    return TheRunning().stopping;
}

bool TaskThread::StopAll(std::chrono::milliseconds limit)
{
    Running &running = TheRunning();
    running.stopping = true;
    std::unique_lock<std::mutex> lock(running.mutex);
    // False when the limit passes with tasks still running. The flag stays up either way until
    // Resume.
    return running.idle.wait_for(lock, limit, [&running] { return running.count == 0; });
}

void TaskThread::Resume()
{
    TheRunning().stopping = false;
}

wxThreadError StartTaskThread(TaskThread *thread)
{
    thread->Create();
    wxThreadError error = thread->Run();
    // Deleting it also calls onFinish and lowers the count, which balances the constructor.
    if (error != wxTHREAD_NO_ERROR)
        delete thread; // never started, so it cannot delete itself
    return error;
}
