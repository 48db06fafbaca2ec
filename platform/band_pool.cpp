// The band painters' threads: one round of jobs at a time, handed out under one lock (a round has
// a few dozen jobs, each far longer than taking the lock).
#include "platform/band_pool.h"

#include <algorithm>
#include <utility>

// Runs numbered jobs on the caller's thread and a fixed set of workers. A round is published by
// setting the job pointer, the count and the round number under the mutex. Workers and caller then
// claim indices from one shared counter, run them unlocked and keep the first exception. The
// caller waits until no index is left and no job is running, clears the round and rethrows. With
// workers present there is one set of round fields, so calls must not overlap or come from inside
// a job.
BandPool::BandPool(int threads) {
    if (threads <= 0)
        threads = static_cast<int>(std::min<unsigned>(std::max(std::thread::hardware_concurrency(), 1u), MaxThreads));
    threads = std::clamp(threads, 1, MaxThreads);
    // Counting starts at 1 because the caller is one of the threads: 4 makes three workers, 1
    // makes none.
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
    {
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void BandPool::takeJobs(std::unique_lock<std::mutex>& lock) {
    while (next_ < jobs_) {
        const int index = next_++;
        const std::function<void(int)>& job = *job_;
        // Raised before unlocking, so that a claimed but unfinished job still holds the round
        // open.
        ++running_;
        lock.unlock();
        std::exception_ptr failed;
        try {
            job(index);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        if (failed && !failure_)
            failure_ = failed;
        --running_;
    }
}

void BandPool::runHere(int jobs, const std::function<void(int)>& job) {
    std::exception_ptr failed;
    for (int i = 0; i < jobs; ++i) {
        try {
            job(i);
        } catch (...) {
            if (!failed)
                failed = std::current_exception();
        }
    }
    if (failed)
        std::rethrow_exception(failed);
}

void BandPool::finishRound(std::unique_lock<std::mutex>& lock) {
    takeJobs(lock);
    // Workers may still be inside their last jobs, and those use the caller's function object
    // through job_.
    done_.wait(lock, [this] { return next_ >= jobs_ && running_ == 0; });
    job_ = nullptr;
    jobs_ = 0;
    next_ = 0;
}

void BandPool::run(int jobs, const std::function<void(int)>& job) {
    if (jobs <= 0)
        return;
    if (workers_.empty() || jobs == 1) {
        runHere(jobs, job);
        return;
    }
    runAlongside(jobs, job, [] {});
}

void BandPool::runAlongside(int jobs, const std::function<void(int)>& job, const std::function<void()>& meanwhile) {
    if (workers_.empty() || jobs <= 0) {
        meanwhile();
        runHere(jobs, job);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    jobs_ = jobs;
    next_ = 0;
    ++round_;
    wake_.notify_all();
    lock.unlock();
    std::exception_ptr failedMeanwhile;
    try {
        meanwhile();
    } catch (...) {
        failedMeanwhile = std::current_exception();
    }
    lock.lock();
    finishRound(lock);
    std::exception_ptr failed = std::exchange(failure_, nullptr);
    if (failedMeanwhile)
        std::rethrow_exception(failedMeanwhile);
    if (failed)
        std::rethrow_exception(failed);
}

void BandPool::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        // The index test keeps a worker that wakes late from entering a round already finished.
        wake_.wait(lock, [&] { return stopping_ || (round_ != seen && next_ < jobs_); });
        if (stopping_)
            return;
        seen = round_;
        takeJobs(lock);
        if (running_ == 0)
            done_.notify_all();
    }
}
