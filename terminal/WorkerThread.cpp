#include "WorkerThread.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

#include "TerminatingSignals.h"

namespace zub {

WorkerThread::WorkerThread() : job_(nullptr), quit_(false), running_(false) {
    // The new thread inherits the signal mask in force when it is created.
    // The signals of a fault stay open: they belong to the thread that
    // faulted, and blocked they would end the process unreported.
    sigset_t blocked = TerminatingSignalSet(), previous;
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
        sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    try {
        thread_ = std::thread(&WorkerThread::Loop, this);
        running_ = true;
    } catch (const std::system_error&) {
        running_ = false;  // jobs then run on the caller's thread
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

WorkerThread::~WorkerThread() {
    if (!running_)
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return job_ == nullptr; });
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WorkerThread::Start(WorkerJob& job) {
    if (!running_) {
        job.Run();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
    }
    changed_.notify_all();
}

void WorkerThread::Wait() {
    if (!running_)
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return job_ == nullptr; });
}

void WorkerThread::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ != nullptr || quit_; });
        if (job_ == nullptr)
            return;  // asked to quit with nothing in hand
        WorkerJob* job = job_;
        lock.unlock();
        job->Run();
        lock.lock();
        job_ = nullptr;
        changed_.notify_all();
    }
}

}  // namespace zub
