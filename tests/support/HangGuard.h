// Ends the test program when a scope on the main thread does not finish in time: a call that
// blocks the thread (a layout running for minutes) can be caught by nothing else within it.
// A guard only, never a measure of speed: give it ten times what the work needs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class THangGuard
{
  public:
    THangGuard(std::chrono::seconds limit, std::string what)
        : FWatcher([this, limit, what = std::move(what)] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (FCondition.wait_for(lock, limit, [this] { return FDone; }))
                  return;
              std::fprintf(stderr, "hang: %s did not finish within %lld s\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(1);
          })
    {
    }
    ~THangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FCondition.notify_one();
        FWatcher.join();
    }
    THangGuard(const THangGuard &) = delete;
    THangGuard &operator=(const THangGuard &) = delete;

  private:
    std::mutex FMutex;
    std::condition_variable FCondition;
    bool FDone = false;
    std::thread FWatcher;
};
