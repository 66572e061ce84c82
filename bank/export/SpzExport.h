// The SPZ export of one appraisal: the main file beside the document and, for an apartment
// building, one file per flat, non-residential unit and garage of its unit overview.
#pragma once

#include "QXString.h"

#include <functional>

class TQXReview;

// What the export asks its user; the command hands in its dialogs, tests their answers.
struct TSPZExportDialogs {
    // The question whether an existing main file is replaced (the text names it); true: yes.
    std::function<bool(const TQXString &question)> Overwrite;
    // The save dialog opened on the proposed name: the chosen name, empty when cancelled.
    std::function<TQXString(const TQXString &proposed)> ChooseFile;
};

// Writes the files and appends each full name and ";" to names. silent: an existing main file
// is replaced without asking. False only when the user cancels the save dialog (nothing is
// written). Two units whose files would have one name are refused before anything is written;
// a file that cannot be written removes the files this export wrote, leaves names as they were
// and raises EQXException with the system's reason.
bool ExportSPZ(TQXReview *review, TQXString &names, bool silent, const TSPZExportDialogs &dialogs);
