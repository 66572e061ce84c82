// The signed package the bank's target system takes: every SPZ file of an appraisal (or of
// one protocol) with the property-identification XML appended after CR LF, each with its
// detached signature, then the report PDF with its signature and the appraisal document; a
// ZIP archive without folders that replaces an older one only when it is whole.
#pragma once

#include "QXString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;
class TQXDataObject;
class TQXReview;

// One archive entry: the file's name without folders (Windows-1250) and its bytes.
struct TPackageEntry {
    TQXString Name;
    std::string Bytes;
};

// What the package asks of its surroundings: the command hands in its windows and the
// certificate's signer, tests their answers.
struct TBankPackageHooks {
    // A detached signature (DER) of the whole content; null with the reason when none was made
    // (an empty reason: the user cancelled the choice of the certificate).
    std::function<std::unique_ptr<TMemoryStream>(TMemoryStream &content, TQXString &reason)> Sign;
    // The certificate file the signatures are made with, for the message of a failed one.
    std::function<std::string()> CertificateFile;
    // A box captioned "Chyba".
    std::function<void(const TQXString &text)> Error;
    // A box captioned "Upozornění".
    std::function<void(const TQXString &text)> Notice;
    // Entries the identification XML leaves out for a value they lack: true goes on without them.
    std::function<bool(const TQXString &question)> GoOnWithout;
    // The second line of the wait window.
    std::function<void(const TQXString &line)> Progress;
};

// The first line of the box shown when a file got no signature.
extern const char *const kSignatureFailed;

// Every SPZ file of the appraisal: the main file and, for an apartment building, one file per
// flat, non-residential unit and garage of its unit overview (prefix folded to upper-case
// ASCII). outName receives the main file's name. Each file is saved beside the document under
// its export name and, with an archive, appended to it with its ".p7s". Returns false, with
// its message shown and neither the archive nor the folder changed, when the identification
// XML is refused, cannot be written or leaves entries out and the user stops, or a file got
// no signature.
bool ExportSPZPackage(TQXReview *review, TQXString &outName, std::vector<TPackageEntry> *archive,
                      const TBankPackageHooks &hooks);
// The main SPZ file of one protocol (an element of the document's "Protokoly"): its number in
// the names, its date and values instead of the appraisal's; no unit files.
bool ExportSPZProtocolPackage(TQXReview *review, TQXDataObject &protocol, TQXString &outName,
                              std::vector<TPackageEntry> *archive, const TBankPackageHooks &hooks);

// The file's bytes and, after them, its ".p7s"; false with the signature message shown.
bool AddSignedEntry(std::vector<TPackageEntry> &archive, const TQXString &name, std::string bytes,
                    const TBankPackageHooks &hooks);

// The whole package at zipPath: the SPZ files with their signatures, the report PDF (written
// beside the document by makePdf under the bank's name) with its signature and the document
// as it stands in memory; of a protocol (not null): its SPZ file and its PDF, no document.
// False after the reason was shown: no archive was written and an older one is untouched.
bool CreateBankPackage(TQXReview *review, TQXDataObject *protocol, const std::string &zipPath,
                       const TBankPackageHooks &hooks, const std::function<bool(const TQXString &pdfName)> &makePdf);

// The ZIP of the entries (deflated; the UTF-8 flag only for a name that is not ASCII),
// written to a new file beside path that replaces path once complete. False with the reason:
// path then is as it was.
bool WriteBankArchive(const std::string &path, const std::vector<TPackageEntry> &entries, TQXString &error);
