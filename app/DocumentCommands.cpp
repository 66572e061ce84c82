/*
 * Settles what the document commands must know before they act: whether a typed name is
 * acceptable, which extension and folder it gets, whether that folder may be created, and which
 * text, buttons and icon a closing window shows. The functions share no state and work from their
 * arguments. EnsureProposedFolder is the one that changes the disk; the close questions are only
 * built here, and showing them is left to the caller.
 */
#include "DocumentCommands.h"

#include "Cp1250.h"
#include "QXFiles.h"
#include "QXMessageSink.h"

#include <cstring>
#include <string>

bool HasForbiddenFileChars(const TQXString &name)
{
    return std::strpbrk(name.ToCharPtr(), "\\/|*?:<>\"") != nullptr;
}

TQXString WithPosExtension(const TQXString &name)
{
    const std::string text = name.ToCharPtr();
    const auto dot = text.rfind('.');
    // The extension must be exactly three characters: in "a.pos" the dot is at 1, and 1 + 4 is the
    // length 5. Only ASCII letters are raised, so accented bytes stay as they are.
    if (dot != std::string::npos && dot + 4 == text.size()) {
        std::string ext = text.substr(dot);
        for (char &c : ext)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (ext == ".POS")
            return name;
    }
    return name + ".pos";
}

TQXString FolderOfPath(const TQXString &path)
{
    const std::string text = path.ToCharPtr();
    const auto slash = text.find_last_of("/\\:");
    if (slash == std::string::npos)
        return TQXString();
    if (slash == 0)
        return TQXString("/");
    return TQXString(text.substr(0, slash).c_str());
}

bool EnsureProposedFolder(const TQXString &folder, const TQXString &proposed)
{
    if (folder.IsEmpty())
        return false;
    if (DirExist(folder))
        return true;
    // Trailing slashes are dropped from both paths, so "/docs/" matches "/docs"; the size test
    // keeps "/" itself.
    auto trimmed = [](const TQXString &path) {
        std::string text = path.ToCharPtr();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    if (proposed.IsEmpty() || trimmed(folder) != trimmed(proposed))
        return false;
    // The second DirExist decides the answer, not the outcome of MakeDir.
    MakeDir(folder);
    return DirExist(folder);
}

TCloseQuestion ReviewCloseQuestion(bool autoSave, const TQXString &fileName, const TQXString &caption)
{
    TCloseQuestion q;
    if (autoSave) {
        // A named document under autosave needs no question, so the default with Ask false goes
        // back.
        if (!fileName.IsEmpty())
            return q;
        q.Ask = true;
        q.Text = caption + " není uložen, protože doposud nebyl pojmenován!\r\n\r\n"_cz +
                 "Chcete jej uložit nyní?\r\n\r\n"_cz +
                 "POZOR, pokud stisknete tlačítko Ne budou všechna data tohoto odhadu nenávratně ztracena!\r\n"_cz;
        q.Caption = "Varování"_cz;
        q.Flags = MB_YESNOCANCEL | MB_ICONWARNING;
        return q;
    }
    q.Ask = true;
    q.Text = (fileName.IsEmpty() ? caption : TQXString("Odhad ") + GetName(fileName)) + "\r\n" +
             "není uložen, chcete jej uložit.\r\n"_cz;
    q.Caption = "Upozornění"_cz;
    q.Flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    return q;
}

TQXString MainCloseQuestion()
{
    return TQXString("Chcete opravdu zavřít aplikaci Valmero a s ní všechny rozpracované odhady?\r\n\r\n"_cz) +
           "Data všech odhadů budou automaticky uložena.\r\n"_cz;
}
