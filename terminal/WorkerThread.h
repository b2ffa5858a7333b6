// A second thread for the native programs, which runs one job at a time: the
// chunk transform of one batch while the main thread reads the next batch and
// writes the last one. Every read, write and message stays on the main
// thread, in the order a single thread would have them.
//
// Signals that end the process from outside are blocked in the worker, so
// they reach the main thread and its handlers. When no thread can be started, Start runs the job
// at once: slower, never different.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zub {

class WorkerJob {
public:
    // Must not throw: it runs on the worker, where nothing catches.
    virtual void Run() = 0;

protected:
    ~WorkerJob() {}
};

class WorkerThread {
public:
    WorkerThread();
    // Waits for the job in hand, then ends the thread.
    ~WorkerThread();

    // Hands the job over; the previous one must have been waited for. The
    // job's data belongs to the worker until Wait returns.
    void Start(WorkerJob& job);
    // Returns when the job handed over last has finished; at once when none
    // is running.
    void Wait();

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    WorkerJob* job_;  // handed over, not yet finished
    bool quit_;
    bool running_;  // a thread exists
    std::thread thread_;
};

}  // namespace zub
