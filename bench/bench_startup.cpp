// Start-up of Valmero up to the main window shown.
// BM_StartToMainWindowShown (offscreen, in process): the window with its menus and tool bars,
// the start-up steps with options, version file and placement, then show(); the target is
// under 0.5 s. Process creation and library loading come on top of it.
// BM_ProcessToMainWindowShown: the whole process, from its start to the message a waiting
// launcher gets once the window is shown and painted (both programs send it in a zero-timer
// after their window's first paint, so the paint is counted whole on both sides and the
// bench's own delay adds nothing of it), the program against a bare Qt program with menus,
// a tool bar, an MDI area and a status bar (bench/startup/BareWindow.cpp), started in pairs in
// turns so that both see the same load (goal: the program within 1.2 times the bare one).
// Counters: the medians of both, their ratio, and the shared libraries each had mapped; the same
// for the processor time each had used up to the message (all its threads), which a loaded
// machine changes less than the wall time.
#include "MMainWindow.h"
#include "ProgressChannel.h"
#include "QXCore.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

void BM_StartToMainWindowShown(benchmark::State &state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toUtf8());
    static int argc = 1;
    static char name[] = "bench_startup";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RegisterQXCore();
    RegisterOptionsDataClasses();
    for (auto _ : state) {
        TFMainWindow window;
        InitApplication(window);
        window.show();
        app->processEvents();
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        DoneApplication(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond);

// Shared objects mapped into the process.
size_t MappedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash));
    }
    return libraries.size();
}

// Processor time the process has used so far, all its threads, in milliseconds.
double ProcessorMs(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double ns = 0;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "schedstat");
        double running = 0;
        if (stat >> running)
            ns += running;
    }
    return ns / 1e6;
}

struct TStart {
    double Ms = 0;
    double CpuMs = 0;
    size_t Libraries = 0;
};

// Starts the program and waits for its message that the window is shown; the program is
// then stopped. Ms is negative when it ended without showing its window.
TStart StartAndWaitForWindow(const std::string &program, os::TProgressReceiver &channel)
{
    while (channel.Read()) {
    }
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return {-1, 0};
    TStart start;
    for (;;) {
        if (const auto text = channel.Read(); text && *text == os::kProgressEnd) {
            start.Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // held where it is: what it does after the message is not start-up
            kill(pid, SIGSTOP);
            start.CpuMs = ProcessorMs(pid);
            start.Libraries = MappedLibraries(pid);
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {-1, 0};
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return start;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ProcessToMainWindowShown(benchmark::State &state)
{
    // a home, a data folder and a private runtime folder of the run: the program finds the
    // channel where the bench listens and no settings of the user
    static QTemporaryDir home;
    const std::string dir = home.path().toStdString();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    os::TProgressReceiver channel;
    if (!channel.Ok()) {
        state.SkipWithError(channel.Error().c_str());
        return;
    }
    const std::string programs[2] = {VALMERO_BENCH_BARE_PROGRAM, VALMERO_BENCH_PROGRAM};
    // the first start of each fills the page cache and writes the program's first settings
    for (const std::string &p : programs)
        StartAndWaitForWindow(p, channel);
    std::vector<double> ms[2], cpu[2];
    size_t libraries[2] = {0, 0};
    bool programFirst = false;
    for (auto _ : state) {
        programFirst = !programFirst;
        for (int k = 0; k < 2; ++k) {
            const int which = programFirst ? 1 - k : k;
            const TStart start = StartAndWaitForWindow(programs[which], channel);
            if (start.Ms < 0) {
                state.SkipWithError(("no window shown by " + programs[which]).c_str());
                return;
            }
            ms[which].push_back(start.Ms);
            cpu[which].push_back(start.CpuMs);
            libraries[which] = start.Libraries;
        }
        state.SetIterationTime(ms[1].back() / 1000);
    }
    const double bare = Median(ms[0]), program = Median(ms[1]);
    state.counters["bare_ms"] = bare;
    state.counters["bare_min_ms"] = *std::min_element(ms[0].begin(), ms[0].end());
    state.counters["bare_max_ms"] = *std::max_element(ms[0].begin(), ms[0].end());
    state.counters["program_ms"] = program;
    state.counters["program_min_ms"] = *std::min_element(ms[1].begin(), ms[1].end());
    state.counters["program_max_ms"] = *std::max_element(ms[1].begin(), ms[1].end());
    state.counters["ratio"] = bare > 0 ? program / bare : 0;
    const double bareCpu = Median(cpu[0]), programCpu = Median(cpu[1]);
    state.counters["bare_cpu_ms"] = bareCpu;
    state.counters["program_cpu_ms"] = programCpu;
    state.counters["cpu_ratio"] = bareCpu > 0 ? programCpu / bareCpu : 0;
    state.counters["bare_libs"] = static_cast<double>(libraries[0]);
    state.counters["program_libs"] = static_cast<double>(libraries[1]);
}
BENCHMARK(BM_ProcessToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
