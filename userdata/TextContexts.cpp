/*
 * Loads the suggestion texts and gives the editor a document to change. BuiltInContexts reads the
 * edition's table; LoadKontexty adds it to the texts of the user's file, and FillContextNames
 * takes just the names from it. TKontextyEditor goes its own way: its constructor parses the
 * user's file alone, StoreTexts changes that document in memory and Save writes it out whole, so
 * the built-in texts cannot reach the disk through it.
 */
#include "TextContexts.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "System.h"
#include "UserFolder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::vector<TBuiltInContext> BuiltInContexts(const std::string &programDir)
{
    std::vector<TBuiltInContext> table;
    const TQXTextContexts edition = TQXTextContexts::Load(InFolder(programDir, "kontexty-edice.ini"));
    for (const std::string &context : edition.Sections())
        for (const TQXString &text : edition.Texts(context.c_str()))
            table.push_back({context, text.ToCharPtr() ? text.ToCharPtr() : ""});
    return table;
}

std::string GetKontextyFileName(const std::string &userDir)
{
    return InFolder(userDir, "kontexty.ini");
}

TQXTextContexts LoadKontexty(const std::string &fileName, const std::vector<TBuiltInContext> &builtIn)
{
    TQXTextContexts contexts = TQXTextContexts::Load(fileName);
    // keys from the top of the signed 32-bit range, far from the numbers the file uses
    long long key = std::numeric_limits<int32_t>::max();
    for (const TBuiltInContext &entry : builtIn)
        contexts.Add(entry.Context.c_str(), std::to_string(key--), entry.Text);
    return contexts;
}

std::vector<std::string> FillContextNames(const std::vector<TBuiltInContext> &builtIn)
{
    std::vector<std::string> names;
    for (const TBuiltInContext &entry : builtIn)
        if (std::find(names.begin(), names.end(), entry.Context) == names.end())
            names.push_back(entry.Context);
    return names;
}

TKontextyEditor::TKontextyEditor(std::string fileName) : FFileName(std::move(fileName))
{
    std::string bytes;
    // A missing file leaves both FUnread and the document empty, so Save may create it; a file
    // that failed to read sets FUnread, which makes Save refuse.
    if (os::ReadStoreFile(FFileName, bytes, 64u << 20, &FUnread))
        FDocument = TQXTextContexts::Parse(bytes);
}

std::string TKontextyEditor::TextsOf(const std::string &context) const
{
    std::string out;
    for (const TQXString &text : FDocument.Texts(context.c_str()))
        out += (out.empty() ? "" : "\r\n") + std::string(text.ToCharPtr() ? text.ToCharPtr() : "");
    return out;
}

void TKontextyEditor::StoreTexts(const std::string &context, const std::string &lines)
{
    std::vector<std::string> texts;
    size_t start = 0;
    // "a", CR LF, CR LF, "b" gives three texts, the middle one empty. A line end that closes the
    // box adds no further text, because start then equals the size.
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        texts.push_back(line);
        start = end + 1;
    }
    FDocument.SetTexts(context.c_str(), texts);
}

bool TKontextyEditor::Save(std::string *error) const
{
    // the texts of a file that could not be read would be lost with it
    if (!FUnread.empty()) {
        if (error)
            *error = "Soubor "_cz + FFileName + " nelze přečíst ("_cz + FUnread + "), změny se do něj nezapíší."_cz;
        return false;
    }
    const std::string bytes = FDocument.Serialize();
    return os::WriteFileAtomic(FFileName, bytes.data(), bytes.size(), error);
}
