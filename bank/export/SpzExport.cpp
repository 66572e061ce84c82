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
    ForEachSPZUnitFile(review, work, selection, files.front()->Name, false, "SPZ soubory nebyly zapsány."_cz, nullptr,
                       [&](const TQXString &name, TMemoryStream &text) {
                           auto file = std::make_unique<TSPZFile>();
                           file->Name = name;
                           text.SaveToStream(file->Text);
                           files.push_back(std::move(file));
                       });
}

}  // namespace

void ForEachSPZUnitFile(TQXReview *review, TQXDataObject &work, const TSPZUnitSelection &selection,
                        const TQXString &mainName, bool upper, const char *notWritten,
                        const std::function<void(int n, int total)> &progress,
                        const std::function<void(const TQXString &name, TMemoryStream &text)> &take)
{
    TQXDataObject &d = review->Data;
    TQXDataObject *overview = d.TestData(selection.Overview.c_str()) == QX_DATAOBJECT
                                  ? d.GetDataObject(selection.Overview.c_str())
                                  : nullptr;
    if (overview == nullptr)
        return;
    const struct {
        const char *List, *Prefix;
        TSPZUnitKind Kind;
    } lists[] = {{"Byty", "BJ&", TSPZUnitKind::Flat},
                 {"Nebyty", "NBJ&", TSPZUnitKind::NonResidential},
                 {"Garaze", "GAR&", TSPZUnitKind::Garage}};
    int total = 0;
    for (const auto &l : lists)
        total += overview->GetList(l.List) ? overview->GetList(l.List)->GetSize() : 0;
    const std::unique_ptr<TQXDataObject> copy = MakeSPZUnitCopy(d);
    std::set<std::string> taken = {mainName.ToCharPtr()};
    int n = 0;
    for (const auto &l : lists) {
        TQXList *units = overview->GetList(l.List);
        for (uint16_t i = 0; units && i < units->GetSize(); ++i) {
            auto *unit = dynamic_cast<TQXDataObject *>(units->GetItem(i));
            if (unit == nullptr)
                continue;
            if (progress)
                progress(++n, total);
            const auto part = [&](const char *item) {
                return upper ? ToUpperAscii(unit->GetString(item)) : unit->GetString(item);
            };
            TQXString prefix(l.Prefix);
            prefix += part("Objekt");
            prefix += "_";
            prefix += part("Cislo");
            ReplaceSlashAndDash(prefix);
            const TQXString name = MakeExportFileName(review, prefix, TQXString(".spz"), true);
            // the second unit of one name would replace the first's file
            if (!taken.insert(name.ToCharPtr()).second) {
                TQXString message = Replaced("Dvě jednotky přehledu jednotek by se zapsaly do téhož souboru %s. "
                                             "Rozlište je objektem nebo číslem jednotky; "_cz,
                                             name);
                message += notWritten;
                throw EQXException(message);
            }
            work.SetString("CISLO_ODHADU", MakeExportFileName(review, prefix, TQXString(), false));
            work.SetDouble("OC SS", unit->GetDouble("OCS"));
            TMemoryStream text;
            WriteSPZUnitOnCopy(text, *unit, *copy, work, l.Kind);
            take(name, text);
        }
    }
}

void WriteSPZFiles(const std::vector<TSPZFileBytes> &files)
{
    std::vector<os::FileContent> contents;
    contents.reserve(files.size());
    for (const TSPZFileBytes &file : files)
        contents.push_back({QXToUtf8(file.Name), file.Data, file.Size});
    os::BatchFailure failure;
    if (files.empty() || os::WriteFilesAtomic(contents, &failure))
        return;
    const TQXString &name = files[std::min(failure.Index, files.size() - 1)].Name;
    TQXString message = Replaced("Soubor %s nelze zapsat: "_cz, name);
    message += Utf8ToQX(os::ErrorText(failure.ErrorNumber));
    message += ".";
    if (failure.RemovedWritten)
        message += " Již zapsané SPZ soubory tohoto exportu byly odstraněny."_cz;
    throw EQXException(message);
}

bool ExportSPZ(TQXReview *review, std::vector<TQXString> &names, bool silent, const TSPZExportDialogs &dialogs)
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

    std::vector<TSPZFileBytes> bytes;
    for (const auto &file : files)
        bytes.push_back({file->Name, file->Text.Memory(), static_cast<size_t>(file->Text.Size())});
    WriteSPZFiles(bytes);
    for (const auto &file : files)
        names.push_back(file->Name);
    return true;
}
