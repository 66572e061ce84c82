#include "SpzExport.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "SpzFormat.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"
#include "Streams.h"
#include "System.h"
#include "SystemError.h"

#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct TSPZFile {
    TQXString Name;
    TMemoryStream Text;
};

bool Exists(const TQXString &name)
{
    struct stat st {};
    return os::System().Stat(QXToUtf8(name), st, true) == 0;
}

TQXString Replaced(const char *text, const TQXString &name)
{
    std::string s = text;
    s.replace(s.find("%s"), 2, name.ToCharPtr());
    return TQXString(s.c_str());
}

// The main file's name: the proposed one, or what the user chose instead; empty when cancelled.
TQXString MainFileName(TQXReview *review, bool silent, const TSPZExportDialogs &dialogs)
{
    const TQXString proposed = MakeExportFileName(review, TQXString(), TQXString(".spz"), true);
    if (silent || !Exists(proposed))
        return proposed;
    if (dialogs.Overwrite && dialogs.Overwrite(Replaced("Soubor %s již existuje, chcete jej opravdu přepsat?"_cz, proposed)))
        return proposed;
    return dialogs.ChooseFile ? dialogs.ChooseFile(proposed) : TQXString();
}

void AddUnitFiles(TQXReview *review, TQXDataObject &work, const TSPZUnitSelection &selection,
                  std::vector<std::unique_ptr<TSPZFile>> &files)
{
    TQXDataObject &d = review->Data;
    TQXDataObject *overview = d.TestData(selection.Overview.c_str()) == QX_DATAOBJECT
                                  ? d.GetDataObject(selection.Overview.c_str())
                                  : nullptr;
    if (overview == nullptr)
        return;
    const std::unique_ptr<TQXDataObject> copy = MakeSPZUnitCopy(d);
    std::set<std::string> taken = {files.front()->Name.ToCharPtr()};
    const struct {
        const char *List, *Prefix;
        TSPZUnitKind Kind;
    } lists[] = {{"Byty", "BJ&", TSPZUnitKind::Flat},
                 {"Nebyty", "NBJ&", TSPZUnitKind::NonResidential},
                 {"Garaze", "GAR&", TSPZUnitKind::Garage}};
    for (const auto &l : lists) {
        TQXList *units = overview->GetList(l.List);
        for (uint16_t i = 0; units && i < units->GetSize(); ++i) {
            auto *unit = dynamic_cast<TQXDataObject *>(units->GetItem(i));
            if (unit == nullptr)
                continue;
            TQXString prefix(l.Prefix);
            prefix += unit->GetString("Objekt");
            prefix += "_";
            prefix += unit->GetString("Cislo");
            ReplaceSlashAndDash(prefix);
            auto file = std::make_unique<TSPZFile>();
            file->Name = MakeExportFileName(review, prefix, TQXString(".spz"), true);
            // the second unit of one name would replace the first's file
            if (!taken.insert(file->Name.ToCharPtr()).second)
                throw EQXException(Replaced("Dvě jednotky přehledu jednotek by se zapsaly do téhož souboru %s. "
                                            "Rozlište je objektem nebo číslem jednotky; SPZ soubory nebyly zapsány."_cz,
                                            file->Name));
            work.SetString("CISLO_ODHADU", MakeExportFileName(review, prefix, TQXString(), false));
            work.SetDouble("OC SS", unit->GetDouble("OCS"));
            WriteSPZUnitOnCopy(file->Text, *unit, *copy, work, l.Kind);
            files.push_back(std::move(file));
        }
    }
}

// Every file or none: all are written and flushed before the first takes its name, so a
// failure leaves the folder as it was, and the disk is waited for once, not once per file.
void WriteAll(const std::vector<std::unique_ptr<TSPZFile>> &files)
{
    std::vector<os::FileContent> contents;
    contents.reserve(files.size());
    for (const auto &file : files)
        contents.push_back({QXToUtf8(file->Name), file->Text.Memory(), static_cast<size_t>(file->Text.Size())});
    os::BatchFailure failure;
    if (os::WriteFilesAtomic(contents, &failure))
        return;
    const TQXString &name = files[std::min(failure.Index, files.size() - 1)]->Name;
    TQXString message = Replaced("Soubor %s nelze zapsat: "_cz, name);
    message += Utf8ToQX(os::ErrorText(failure.ErrorNumber));
    message += ".";
    if (failure.RemovedWritten)
        message += " Již zapsané SPZ soubory tohoto exportu byly odstraněny."_cz;
    throw EQXException(message);
}

}  // namespace

bool ExportSPZ(TQXReview *review, TQXString &names, bool silent, const TSPZExportDialogs &dialogs)
{
    // the files go beside the document: without one they would land wherever the program runs
    if (!review->IsFileName())
        throw EQXException(TQXString("Odhad dosud nebyl uložen. SPZ soubory se zapisují do složky odhadu, "
                                     "uložte jej proto nejprve."_cz));
    TQXDataObject &d = review->Data;
    const TQXString main = MainFileName(review, silent, dialogs);
    if (main.IsEmpty())
        return false;

    const std::unique_ptr<TQXDataObject> prepared(review->PrepareData());
    TSPZUnitSelection selection;
    const std::unique_ptr<TQXDataObject> work = MakeSPZWorkData(review, prepared.get(), selection);
    std::vector<std::unique_ptr<TSPZFile>> files;
    files.push_back(std::make_unique<TSPZFile>());
    files.back()->Name = main;
    WriteSPZ(files.back()->Text, d, *work, selection);
    const uint32_t t = d.GetWord("Typ nemovitosti");
    if (IsSPZApartmentBuilding(t))
        AddUnitFiles(review, *work, selection, files);

    WriteAll(files);
    for (const auto &file : files) {
        names += file->Name;
        names += ";";
    }
    return true;
}
