/*
 * Gathers messages under their keys and lays them out as a text report. Without sub-logs,
 * GenerateOutput sorts the direct messages by section and prints them under section headers; as
 * soon as there is one sub-log, it reports the sub-logs instead and leaves the direct messages
 * out. Sub-logs are filed as deep copies, so the caller may reuse or drop its own log afterwards.
 */
#include "Xsdtessallog.h"

#include "Xsdlog.h"

namespace XSD {

TessalLog::TessalLog(const TessalLog &other) : m_messages(other.m_messages)
{
    // The sub-logs are held by unique_ptr, so each is cloned, and the clone repeats this for its
    // own sub-logs.
    for (const auto &[key, sub] : other.m_subLogs)
        m_subLogs.emplace(key, std::make_unique<TessalLog>(*sub));
}

void TessalLog::ClearLog()
{
    m_messages.clear();
    m_subLogs.clear();
}

void TessalLog::Add(const AnsiString &key, const AnsiString &text)
{
    m_messages.push_back({key, text});
}

void TessalLog::Add(const AnsiString &key, const TessalLog &sub)
{
    m_subLogs.emplace(key, std::make_unique<TessalLog>(sub));
}

bool TessalLog::_HasWarningPath(const AnsiString &key) const
{
    return m_messages.size() == 1 && m_messages.front().path == key;
}

void TessalLog::CreateHlaskyKontajner(HlaskyKontajner &out) const
{
    out.clear();
    for (const TessalElement &m : m_messages) {
        AnsiString label, section;
        ExtractHlaska(m.path.c_str(), label, section);
        if (!m.text.empty())
            label += " - " + m.text;
        out.emplace(section, label);
    }
}

void TessalLog::_ProceedHlaskyKontajner(const HlaskyKontajner &lines, AnsiString &out)
{
    // Starts empty, so lines without a section, which sort first, get no header.
    AnsiString previous;
    for (const auto &[section, line] : lines) {
        if (section != previous) {
            out += "***" + section + "***\n";
            previous = section;
        }
        out += "  #" + line + "\n";
    }
}

std::size_t TessalLog::_RecopyHlaskyKontajner(HlaskyKontajner &target, const HlaskyKontajner &source)
{
    for (const auto &entry : source)
        target.insert(entry);
    return source.size();
}

void TessalLog::GenerateOutput(AnsiString &out) const
{
    out.clear();
    if (m_subLogs.empty()) {
        HlaskyKontajner lines;
        CreateHlaskyKontajner(lines);
        _ProceedHlaskyKontajner(lines, out);
    } else {
        _GenerateWarningsOutput(out);
    }
}

void TessalLog::_GenerateWarningsOutput(AnsiString &out) const
{
    HlaskyKontajner collected;
    for (const auto &[key, sub] : m_subLogs) {
        // A sub-log whose single message has the sub-log's own key describes one leaf. It gets no
        // block of its own; such lines are collected and printed by section after the blocks.
        if (sub->_HasWarningPath(key)) {
            HlaskyKontajner lines;
            sub->CreateHlaskyKontajner(lines);
            _RecopyHlaskyKontajner(collected, lines);
            continue;
        }
        AnsiString label, section;
        ExtractHlaska(key.c_str(), label, section);
        if (sub->StorageSize() == 0) {
            if (section.empty())
                out += "#Element " + label + "\n";
            else
                out += "***" + section + "***\n  #Element " + label + "\n";
        } else {
            out += " \n----Element " + label + " ------\n";
            HlaskyKontajner lines;
            sub->CreateHlaskyKontajner(lines);
            _ProceedHlaskyKontajner(lines, out);
            out += "----------------\n \n";
        }
    }
    _ProceedHlaskyKontajner(collected, out);
}

}  // namespace XSD
