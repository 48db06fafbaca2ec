// A small pool of worker threads for painting the bands of one picture at the same time. The
// caller's thread takes jobs too, `run` returns when every job is done, and the destructor stops
// and joins the workers.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BandPool {
public:
    // `threads` counts the caller's; 0 takes the machine's cores, at most MaxThreads.
    explicit BandPool(int threads = 0);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    static constexpr int MaxThreads = 8;
    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(0) .. job(jobs - 1), spread over the threads; returns when all have returned,
    // throwing the first exception a job threw (the other jobs still run).
    void run(int jobs, const std::function<void(int)>& job);
    // As run, but the caller's thread first runs `meanwhile` while the workers take jobs, and only
    // then takes the jobs left. Jobs may wait for what `meanwhile` makes, provided they stop
    // waiting once it has returned: a job no worker took starts only then. An exception from
    // `meanwhile` is thrown after every job has returned.
    void runAlongside(int jobs, const std::function<void(int)>& job, const std::function<void()>& meanwhile);

private:
    void work();
    // Takes jobs of the current round until none is left; the lock is held on entry and exit.
    void takeJobs(std::unique_lock<std::mutex>& lock);
    void runHere(int jobs, const std::function<void(int)>& job);
    // Waits for the round's jobs, taking those left, and ends the round.
    void finishRound(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int jobs_ = 0;
    int next_ = 0;
    int running_ = 0;
    std::uint64_t round_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
};
