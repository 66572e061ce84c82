// XSD::TessalLog: the messages of one output tree, keyed by the elements' message texts,
// and their layout as the error and warning reports of the exporter.
//
// Keys have the form "label|section" or "label". A report groups its lines by section
// ("***section***" headers, the empty section first) in byte order of the Windows-1250
// keys; equal keys keep the order in which they were added.
#pragma once

#include "QXString.h"

#include <map>
#include <memory>
#include <vector>

namespace XSD {

// Section -> line, ordered by section, equal sections in insertion order.
using HlaskyKontajner = std::multimap<AnsiString, AnsiString>;

class TessalLog {
public:
    struct TessalElement {
        AnsiString path;
        AnsiString text;
    };

    TessalLog() = default;
    TessalLog(const TessalLog &other);
    TessalLog &operator=(const TessalLog &) = delete;
    ~TessalLog() = default;

    void ClearLog();
    void Add(const AnsiString &key, const AnsiString &text);
    void Add(const AnsiString &key) { Add(key, AnsiString()); }
    // Files a copy of the other log's messages under the key.
    void Add(const AnsiString &key, const TessalLog &sub);

    std::size_t StorageSize() const { return m_messages.size(); }
    const std::vector<TessalElement> &Messages() const { return m_messages; }
    std::size_t SubLogCount() const { return m_subLogs.size(); }

    bool _HasWarningPath(const AnsiString &key) const;
    void CreateHlaskyKontajner(HlaskyKontajner &out) const;
    static void _ProceedHlaskyKontajner(const HlaskyKontajner &lines, AnsiString &out);
    static std::size_t _RecopyHlaskyKontajner(HlaskyKontajner &target, const HlaskyKontajner &source);

    // The error report (no sub-logs) or the warning report; replaces out.
    void GenerateOutput(AnsiString &out) const;
    AnsiString GenerateOutput() const
    {
        AnsiString out;
        GenerateOutput(out);
        return out;
    }
    void _GenerateWarningsOutput(AnsiString &out) const;

private:
    std::vector<TessalElement> m_messages;
    std::multimap<AnsiString, std::unique_ptr<TessalLog>> m_subLogs;
};

}  // namespace XSD
