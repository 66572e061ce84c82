// The SPZ export of one appraisal: the main file beside the document and, for an apartment
// building, one file per flat, non-residential unit and garage of its unit overview.
#pragma once

#include "QXString.h"

#include <cstddef>
#include <functional>
#include <vector>

class TMemoryStream;
class TQXDataObject;
class TQXReview;
struct TSPZUnitSelection;

// What the export asks its user; the command hands in its dialogs, tests their answers.
struct TSPZExportDialogs {
    // The question whether an existing main file is replaced (the text names it); true: yes.
    std::function<bool(const TQXString &question)> Overwrite;
    // The save dialog opened on the proposed name: the chosen name, empty when cancelled.
    std::function<TQXString(const TQXString &proposed)> ChooseFile;
};

// Writes the files and appends each full name to names. silent: an existing main file
// is replaced without asking. False only when the user cancels the save dialog (nothing is
// written). Two units whose files would have one name are refused before anything is written;
// a file that cannot be written removes the files this export wrote, leaves names as they were
// and raises EQXException with the system's reason.
bool ExportSPZ(TQXReview *review, std::vector<TQXString> &names, bool silent, const TSPZExportDialogs &dialogs);

// The SPZ file of each flat, non-residential unit and garage of the unit overview the selection
// names, in that order, on one copy of the document: its name beside the document and its bytes
// go to take. upper: the unit's object and number in capitals (the bank package's names).
// progress(n, total) comes before the n-th file. A unit whose name another file has (the main
// file mainName included) is refused with EQXException before take sees it; notWritten ends
// that message.
void ForEachSPZUnitFile(TQXReview *review, TQXDataObject &work, const TSPZUnitSelection &selection,
                        const TQXString &mainName, bool upper, const char *notWritten,
                        const std::function<void(int n, int total)> &progress,
                        const std::function<void(const TQXString &name, TMemoryStream &text)> &take);

// Files of one export written beside the document together: all are written and flushed before
// the first takes its name, so a failure leaves the folder as it was (a failed rename takes the
// files renamed before it away). A failure raises EQXException naming the file and the reason.
struct TSPZFileBytes {
    TQXString Name;
    const void *Data = nullptr;
    size_t Size = 0;
};
void WriteSPZFiles(const std::vector<TSPZFileBytes> &files);
