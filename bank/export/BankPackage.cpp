/*
 * Builds what a bank receives for an appraisal or a protocol: SPZ text files with the
 * identification XML appended, their signatures, a PDF, the document itself and a ZIP of them all.
 * WritePackage is the common core: it makes the SPZ files in memory, signs them if an archive is
 * wanted and then saves them beside the document. CreateBankPackage adds the signed PDF and, for
 * an appraisal, the document, and hands the list to WriteBankArchive, which builds the ZIP in
 * memory before writing it. Refusals go through the hooks and end in false; a document without a
 * file name raises an exception.
 */
#include "BankPackage.h"

#include "AtomicFile.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "IdentPack.h"
#include "IdentXml.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXFormat.h"
#include "QXList.h"
#include "SpzExport.h"
#include "SpzFormat.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"
#include "Streams.h"
#include "System.h"
#include "SystemError.h"
#include "LateLibrary.h"

#include <zip.h>

#include <cmath>

const char *const kSignatureFailed = "Výstup se nepodařilo dokončit, kvůli problémům s elektronickým podpisem."_cz;

namespace {

struct TSpzFile {
    TQXString Path;  // beside the document
    std::string Bytes;
};

std::string Bytes(TMemoryStream &stream)
{
    return std::string(static_cast<const char *>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// A hook may be unset; without Error the text is lost and the caller has just the false result.
void Show(const TBankPackageHooks &hooks, const TQXString &text)
{
    if (hooks.Error)
        hooks.Error(text);
}

// The identification XML of the package; empty when it is refused (the reason shown).
std::string IdentificationXml(TQXReview *review, bool protocol, const TBankPackageHooks &hooks)
{
    const std::unique_ptr<TQXDataObject> pack = BuildIdentificationPack(review, protocol);
    const TIdentXml xml = WriteIdentificationXml(*pack);
    if (!xml.Valid) {
        Show(hooks, xml.Errors);
        return std::string();
    }
    // An empty XML is refused here with a message, so the empty string returned can stand for
    // failure without doubt.
    if (!xml.Generated || xml.Xml.empty()) {
        Show(hooks, TQXString("Identifikaci nemovitosti (XML) se nepodařilo sestavit, balíček nebyl vytvořen."_cz));
        return std::string();
    }
    if (!xml.Dropped.empty()) {
        TQXString question("Do identifikace nemovitosti se nezapíší tyto položky, chybí jim povinné údaje:"_cz);
        for (const TQXString &line : xml.Dropped) {
            question += "\r\n";
            question += line;
        }
        question += "\r\n\r\nPokračovat bez nich?"_cz;
        // Without the hook nobody can agree to leave items out, so it counts as a no.
        if (!hooks.GoOnWithout || !hooks.GoOnWithout(question))
            return std::string();
    }
    return xml.Xml;
}

// "PARCELY" of agricultural land: every land object's parcels, "kmen" or "kmen/poddělení".
TQXString LandParcelList(TQXReview *review)
{
    TQXString text;
    ForEachAgriculturalParcel(review, [&](TQXDataObject &row) {
        // A row 123 without a subdivision and a row 45 with subdivision 2 give "123, 45/2".
        if (!text.IsEmpty())
            text += ", ";
        text += row.GetString("PCKmen");
        if (!row.GetString("PCPoddeleni").IsEmpty()) {
            text += "/";
            text += row.GetString("PCPoddeleni");
        }
    });
    return text;
}

double ResultOf(TQXMethod *method, const char *item)
{
    // The type is tested before reading, so a missing method, a missing or differently typed item
    // and NaN all come out as 0.
    if (method == nullptr || method->Result.TestData(item) != QX_DOUBLE)
        return 0;
    const double v = method->Result.GetDouble(item);
    return std::isnan(v) ? 0 : v;
}

// The protocol's figures in place of the appraisal's.
void ProtocolWorkData(TQXReview *review, TQXDataObject &protocol, TQXDataObject &work)
{
    // Overwrites items in the work data, so it has to run between MakeSPZWorkData and WriteSPZ.
    // The garage value loses its decimals for a flat, 1250.80 becoming 1250, but keeps them for a
    // non-residential unit.
    const uint32_t type = review->Data.GetWord("Typ nemovitosti");
    const double garage = ResultOf(GetFirstMethodOfSectionGroup(review, "SG_OBJEKTY"), "PPG");
    if (IsSPZFlat(type))
        work.SetDouble("SOUHRN_BYT_GARAZ", std::trunc(garage));
    if (IsSPZNonResidential(type))
        work.SetDouble("SOUHRN_NEBYT_GARAZ", garage);
    work.SetString("DATUM VYHOTOVENI", protocol.GetString("Datum vyhotovení P"_cz));
    work.SetDouble("OC SS", protocol.GetDouble("Obvyklá cena"_cz));
    work.SetDouble("VECNA POZ SS", protocol.GetDouble("Obvyklá cena pozemku"_cz));
    work.SetDouble("VECNA POZ BS", protocol.GetDouble("Obvyklá cena pozemku B"_cz));
    work.SetDouble("Rozpocet", protocol.GetDouble("Náklady"_cz));
}

// Agricultural land: its parcels are the land valuation's, and it has no buildings or units.
void LandWorkData(TQXReview *review, TQXDataObject &work)
{
    work.SetString("PARCELY", LandParcelList(review));
    work.SetString("STAVBY", "");
    work.SetString("ZASTAVENO", "");
    work.SetWord("POCET_PP", 0);
    work.SetWord("POCET_NP", 0);
    work.SetWord("POCET_BJ", 5);
    work.SetWord("POCET_NBJ", 5);
}

void AddUnitFiles(TQXReview *review, TQXDataObject &work, const TSPZUnitSelection &selection,
                  const std::string &xml, std::vector<TSpzFile> &files, const TBankPackageHooks &hooks)
{
    ForEachSPZUnitFile(
        review, work, selection, files.front().Path, true, "balíček nebyl vytvořen."_cz,
        [&](int n, int total) {
            if (hooks.Progress)
                hooks.Progress(TQXString("   vytváří se SPZ soubor jednotky "_cz) + FormatInt(n, false) + "/" +
                               FormatInt(total, false));
        },
        [&](const TQXString &name, TMemoryStream &text) {
            // Each unit's text gets the same line break and XML as the main file and joins the
            // list, so it is signed and saved along with it.
            TSpzFile file;
            file.Path = name;
            file.Bytes = Bytes(text) + "\r\n" + xml;
            files.push_back(std::move(file));
        });
}

// Every file or none beside the document.
void SaveBesideDocument(const std::vector<TSpzFile> &files)
{
    // The entries point into the strings of files, which must stay unchanged until WriteSPZFiles
    // returns.
    std::vector<TSPZFileBytes> bytes;
    for (const TSpzFile &file : files)
        bytes.push_back({file.Path, file.Bytes.data(), file.Bytes.size()});
    WriteSPZFiles(bytes);
}

// A null protocol means the appraisal itself; a null archive means files beside the document with
// no signing. The steps that can be refused, the XML and the signatures, come before the saving,
// so a refusal there leaves no new SPZ files beside the document.
bool WritePackage(TQXReview *review, TQXDataObject *protocol, TQXString &outName,
                  std::vector<TPackageEntry> *archive, const TBankPackageHooks &hooks)
{
    if (!review->IsFileName())
        throw EQXException(TQXString("Odhad dosud nebyl uložen. Balíček se sestavuje ve složce odhadu, "
                                     "uložte jej proto nejprve."_cz));
    TQXDataObject &d = review->Data;
    const uint32_t type = d.GetWord("Typ nemovitosti");
    const std::unique_ptr<TQXDataObject> prepared(review->PrepareData());
    const TQXString number = protocol ? protocol->GetString("Číslo protokolu"_cz) : TQXString();
    std::vector<TSpzFile> files(1);
    files[0].Path = protocol ? MakeProtocolExportFileName(review, number, TQXString(), TQXString(".spz"), true)
                             : MakeExportFileName(review, TQXString(), TQXString(".spz"), true);
    outName = files[0].Path;

    TSPZUnitSelection selection;
    const std::unique_ptr<TQXDataObject> work = MakeSPZWorkData(review, prepared.get(), selection);
    if (protocol) {
        work->SetString("CISLO_ODHADU", MakeProtocolExportFileName(review, number, TQXString(), TQXString(), false));
        ProtocolWorkData(review, *protocol, *work);
    } else if (GetPropertyTypeGroup(type) == GetPropertyTypeGroup(99)) {
        LandWorkData(review, *work);
    }
    TMemoryStream main;
    WriteSPZ(main, d, *work, selection);

    const std::string xml = IdentificationXml(review, protocol != nullptr, hooks);
    if (xml.empty())
        return false;
    files[0].Bytes = Bytes(main) + "\r\n" + xml;
    if (!protocol && IsSPZApartmentBuilding(type))
        AddUnitFiles(review, *work, selection, xml, files, hooks);

    // Entries are gathered locally and handed over after the saving: a refused signature or a save
    // that throws leaves the caller's archive as it was. The bytes are passed as a copy, because
    // SaveBesideDocument still needs them.
    std::vector<TPackageEntry> entries;
    for (TSpzFile &file : files)
        if (archive && !AddSignedEntry(entries, GetName(file.Path), file.Bytes, hooks))
            return false;
    SaveBesideDocument(files);
    if (archive)
        archive->insert(archive->end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    return true;
}

}  // namespace

// Signs bytes and adds two entries, the content and its ".p7s" signature. Both are added after the
// signing has succeeded, so a failed signature leaves the archive unchanged. A missing Sign hook
// ends like a failed signature.
bool AddSignedEntry(std::vector<TPackageEntry> &archive, const TQXString &name, std::string bytes,
                    const TBankPackageHooks &hooks)
{
    TMemoryStream content;
    content.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    TQXString reason;
    std::unique_ptr<TMemoryStream> signature = hooks.Sign ? hooks.Sign(content, reason) : nullptr;
    if (!signature) {
        const std::string file = hooks.CertificateFile ? hooks.CertificateFile() : std::string();
        TQXString text(kSignatureFailed);
        text += "\r\n";
        // No reason given is taken as the user having cancelled the choice. With a certificate
        // file c.pfx and reason R the second line reads "Certifikát c.pfx: R"; without a file it
        // starts "Certifikát nebyl vybrán: ".
        if (reason.IsEmpty())
            reason = "Výběr certifikátu byl zrušen."_cz;
        text += file.empty() ? TQXString("Certifikát nebyl vybrán: "_cz)
                             : TQXString("Certifikát "_cz) + Utf8ToQX(file) + ": ";
        text += reason;
        Show(hooks, text);
        return false;
    }
    archive.push_back({name, std::move(bytes)});
    archive.push_back({name + ".p7s", Bytes(*signature)});
    return true;
}

bool ExportSPZPackage(TQXReview *review, TQXString &outName, std::vector<TPackageEntry> *archive,
                      const TBankPackageHooks &hooks)
{
    return WritePackage(review, nullptr, outName, archive, hooks);
}

bool ExportSPZProtocolPackage(TQXReview *review, TQXDataObject &protocol, TQXString &outName,
                              std::vector<TPackageEntry> *archive, const TBankPackageHooks &hooks)
{
    return WritePackage(review, &protocol, outName, archive, hooks);
}

// The SPZ files are already saved beside the document when the later steps run, so a failing PDF,
// signature or archive returns false but leaves them there. No ZIP is written unless every entry
// was made.
bool CreateBankPackage(TQXReview *review, TQXDataObject *protocol, const std::string &zipPath,
                       const TBankPackageHooks &hooks, const std::function<bool(const TQXString &pdfName)> &makePdf)
{
    std::vector<TPackageEntry> entries;
    TQXString main;
    if (!WritePackage(review, protocol, main, &entries, hooks))
        return false;

    if (hooks.Progress)
        hooks.Progress(TQXString("   probíhá sestavení PDF dokumentu ..."_cz));
    const TQXString pdfName =
        protocol ? MakeProtocolExportFileName(review, protocol->GetString("Číslo protokolu"_cz), TQXString(),
                                              TQXString(".pdf"), true)
                 : MakeExportFileName(review, TQXString(), TQXString(".pdf"), true);
    TMemoryStream pdf;
    // makePdf has to leave its result under pdfName, from where it is read back. A file that
    // cannot be loaded is treated like a PDF that was not made; exceptions from makePdf itself are
    // outside the try and reach the caller.
    bool made = makePdf && makePdf(pdfName);
    if (made) {
        try {
            pdf.LoadFromFile(QXToUtf8(pdfName));
        } catch (const Exception &) {
            made = false;
        }
    }
    if (!made) {
        if (hooks.Notice)
            hooks.Notice(TQXString("Nelze vytvořit výstup do PDF souboru"_cz));
        return false;
    }
    if (!AddSignedEntry(entries, GetName(pdfName), Bytes(pdf), hooks))
        return false;

    // The document goes in without a signature, and not at all for a protocol.
    if (protocol == nullptr) {
        // the document as it stands, so that it agrees with the PDF and SPZ files made from it
        TMemoryStream document;
        review->Write(document);
        entries.push_back({GetName(MakeExportFileName(review, TQXString(), TQXString(".pos"), true)), Bytes(document)});
    }
    TQXString error;
    if (!WriteBankArchive(zipPath, entries, error)) {
        Show(hooks, error);
        return false;
    }
    return true;
}

// ---- the archive ----

namespace {

// libzip is opened when the first package is built, not at start
#define VALMERO_ZIP_FUNCTIONS(X)                                                                   \
    X(zip_error_init) X(zip_error_fini) X(zip_error_strerror) X(zip_strerror) X(zip_source_buffer_create) \
    X(zip_source_keep) X(zip_source_free) X(zip_open_from_source) X(zip_source_buffer) X(zip_file_add) \
    X(zip_set_file_compression) X(zip_discard) X(zip_close) X(zip_source_open) X(zip_source_stat) \
    X(zip_source_error) X(zip_source_read) X(zip_source_close) X(zip_file_set_external_attributes)
// Functions are called through this table, so another libzip call needs its name added to the list
// above.
VALMERO_LATE_TABLE(TZipLibrary, VALMERO_ZIP_FUNCTIONS, "libzip.so.4", "libzip.so")

// Its functions may be called once Open() succeeded.
TZipLibrary &Zip()
{
    static TZipLibrary library;
    return library;
}

// Holds one reference to the source and drops it on every way out of the function.
struct TZipSource {
    zip_source_t *Source = nullptr;
    ~TZipSource()
    {
        if (Source)
            Zip().zip_source_free(Source);
    }
};

bool IsAscii(const std::string &text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// The archive's bytes, built in memory; false with libzip's reason.
bool ZipBytes(const std::vector<TPackageEntry> &entries, std::string &bytes, std::string &error)
{
    if (!Zip().Open()) {
        error = Zip().Error();
        return false;
    }
    // ze needs zip_error_fini on each way out up to the successful open; after that, errors are
    // read from the archive or the source.
    zip_error_t ze;
    Zip().zip_error_init(&ze);
    TZipSource buffer;
    buffer.Source = Zip().zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (buffer.Source == nullptr) {
        error = Zip().zip_error_strerror(&ze);
        Zip().zip_error_fini(&ze);
        return false;
    }
    // An opened archive takes over a reference and gives it up in zip_close. This second one keeps
    // the buffer alive for reading the result afterwards.
    Zip().zip_source_keep(buffer.Source);
    zip_t *zip = Zip().zip_open_from_source(buffer.Source, ZIP_TRUNCATE, &ze);
    if (zip == nullptr) {
        error = Zip().zip_error_strerror(&ze);
        Zip().zip_error_fini(&ze);
        return false;
    }
    Zip().zip_error_fini(&ze);
    for (const TPackageEntry &entry : entries) {
        const std::string name = QXToUtf8(entry.Name);
        // With a last argument of 0 libzip neither copies nor frees the bytes. They are read as
        // late as zip_close, so entries must not change before then.
        zip_source_t *data = Zip().zip_source_buffer(zip, entry.Bytes.data(), entry.Bytes.size(), 0);
        const zip_int64_t index =
            data ? Zip().zip_file_add(zip, name.c_str(), data, IsAscii(name) ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_UTF_8) : -1;
        // a Unix file mode of its own: without one, unzip makes the files writable by everyone (0666)
        constexpr zip_uint32_t kRegularFile0644 = 0100644u << 16;
        if (index < 0 ||
            Zip().zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) < 0 ||
            Zip().zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                   kRegularFile0644) < 0) {
            // After a successful add the archive owns the source and zip_discard frees it; a
            // source that was not taken has to be freed here.
            if (data && index < 0)
                Zip().zip_source_free(data);
            // The text belongs to the archive, so it is copied before zip_discard destroys it.
            error = Zip().zip_strerror(zip);
            Zip().zip_discard(zip);
            return false;
        }
    }
    if (Zip().zip_close(zip) < 0) {
        error = Zip().zip_strerror(zip);
        Zip().zip_discard(zip);
        return false;
    }
    zip_stat_t st;
    if (Zip().zip_source_open(buffer.Source) < 0 || Zip().zip_source_stat(buffer.Source, &st) < 0) {
        error = Zip().zip_error_strerror(Zip().zip_source_error(buffer.Source));
        return false;
    }
    bytes.resize(static_cast<size_t>(st.size));
    const zip_int64_t read = Zip().zip_source_read(buffer.Source, bytes.data(), st.size);
    Zip().zip_source_close(buffer.Source);
    // bytes already has the full size, so a short read would leave zeros at the end: 998 of 1000
    // bytes is an error, not a shorter archive.
    if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) {
        error = "read back";
        return false;
    }
    return true;
}

}  // namespace

bool WriteBankArchive(const std::string &path, const std::vector<TPackageEntry> &entries, TQXString &error)
{
    std::string bytes, reason;
    if (!ZipBytes(entries, bytes, reason)) {
        error = TQXString("Archiv ZIP se nepodařilo sestavit: "_cz) + Utf8ToQX(reason);
        return false;
    }
    os::AtomicFile out(path);
    // Commit is reached when the whole archive has been written; the first step that fails stops
    // the chain, and the error number goes into the message.
    if (out.Ok() && out.Write(bytes.data(), bytes.size()) && out.Commit())
        return true;
    error = TQXString("Soubor "_cz) + Utf8ToQX(path) + " nelze zapsat: " + Utf8ToQX(os::ErrorText(out.ErrorNumber())) +
            ".";
    return false;
}
