// A shape valued in a process of its own: this test program started again for one case, which
// builds the shape named in its environment, values it and writes every figure to a file. Nothing
// the first process did before (other documents, pages, outputs, the registers they moved) can
// reach those figures, so every other valuation of the shape is held against them.
#pragma once

#include "LiveAgainstFresh.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace freshprocess {

// The child case and what it reads: the shape's name or the appraisal's file, and the file its
// figures go to.
inline constexpr const char *kChildCase = "WhateverRanBeforeTest.DISABLED_ValuesTheNamedShapeInAProcessOfItsOwn";
inline constexpr const char *kShapeVariable = "VALMERO_FRESH_SHAPE";
inline constexpr const char *kFileVariable = "VALMERO_FRESH_FILE";
inline constexpr const char *kFiguresVariable = "VALMERO_FRESH_FIGURES";

// What one child values: a shape by its name, or an appraisal's file.
struct TJob {
    std::string Key;       // names the figures in the answer and in failures; a plain file name
    const char *Variable;  // kShapeVariable or kFileVariable
    std::string Value;
};

// Figures as length-prefixed names and values: an SPZ file is bytes of any kind.
inline std::string Serialise(const livefresh::TFigures &figures)
{
    std::string out;
    for (const auto &[name, value] : figures)
        out += std::to_string(name.size()) + ":" + name + std::to_string(value.size()) + ":" + value;
    return out;
}

// False for text Serialise did not write (a child that stopped half way).
inline bool Parse(const std::string &text, livefresh::TFigures &figures)
{
    size_t at = 0;
    const auto field = [&](std::string &out) {
        const size_t colon = text.find(':', at);
        if (colon == std::string::npos || colon == at)
            return false;
        const std::string digits = text.substr(at, colon - at);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const size_t length = std::stoul(digits);
        if (length > text.size() - colon - 1)
            return false;
        out = text.substr(colon + 1, length);
        at = colon + 1 + length;
        return true;
    };
    while (at < text.size()) {
        std::string name, value;
        if (!field(name) || !field(value))
            return false;
        figures[name] = value;
    }
    return true;
}

inline std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each job valued by a child run of this program, a few at a time; a child that fails, hangs past
// the guard or writes no figures gives a line in failures instead. guardMs: a hang guard per
// child, not a measure.
inline std::map<std::string, livefresh::TFigures> ValueInFreshProcesses(const std::vector<TJob> &jobs,
                                                                        const std::string &folder, int guardMs,
                                                                        std::vector<std::string> &failures)
{
    constexpr size_t kAtOnce = 3;  // the machine's cores are shared with the other suites
    std::map<std::string, livefresh::TFigures> figures;
    struct TChild {
        std::string Shape, File;
        std::unique_ptr<QProcess> Process;
    };
    std::deque<TJob> waiting(jobs.begin(), jobs.end());
    std::vector<TChild> running;
    const auto finish = [&](TChild &child) {
        QProcess &p = *child.Process;
        if (!p.waitForFinished(guardMs)) {
            p.kill();
            p.waitForFinished(-1);
            failures.push_back(child.Shape + ": the fresh process did not end within the guard");
            return;
        }
        livefresh::TFigures read;
        const std::string text = ReadAll(child.File);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || text.empty() || !Parse(text, read))
            failures.push_back(child.Shape + ": the fresh process failed (exit " + std::to_string(p.exitCode()) +
                               "):\n" + ReadAll(child.File + ".log").substr(0, 4000));
        else
            figures[child.Shape] = std::move(read);
    };
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && running.size() < kAtOnce) {
            TChild child;
            const TJob job = waiting.front();
            waiting.pop_front();
            child.Shape = job.Key;
            child.File = folder + "/" + child.Shape + ".figures";
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // the child runs its one case whole, whatever share of the suite this run is
            for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER"})
                env.remove(QString::fromLatin1(name));
            env.remove(QString::fromLatin1(kShapeVariable));
            env.remove(QString::fromLatin1(kFileVariable));
            env.insert(QString::fromLatin1(job.Variable), QString::fromStdString(job.Value));
            env.insert(QString::fromLatin1(kFiguresVariable), QString::fromStdString(child.File));
            child.Process = std::make_unique<QProcess>();
            child.Process->setProcessEnvironment(env);
            // to a file: a pipe nobody reads while another child is awaited would stop a talkative one
            child.Process->setProcessChannelMode(QProcess::MergedChannels);
            child.Process->setStandardOutputFile(QString::fromStdString(child.File + ".log"));
            child.Process->start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                                  QStringLiteral("--gtest_filter=") + QString::fromLatin1(kChildCase)});
            running.push_back(std::move(child));
        }
        finish(running.front());
        running.erase(running.begin());
    }
    return figures;
}

}  // namespace freshprocess
