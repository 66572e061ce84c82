// The decisions of the document commands that need no window: the name the new-document
// dialog accepts, the folder a path must have, and the question closing an appraisal asks.
#pragma once

#include "QXString.h"

// True when the name holds one of \ / | * ? : < > " (a name the dialog offers to correct).
bool HasForbiddenFileChars(const TQXString &name);
// The name with ".pos" appended unless its extension is ".pos" in any case ("odhad.txt"
// becomes "odhad.txt.pos").
TQXString WithPosExtension(const TQXString &name);
// The folder a chosen path must lie in: the path up to its last separator, without it ("/"
// for a file in the root).
TQXString FolderOfPath(const TQXString &path);
// Creates the folder when it is missing and is the documents folder the options propose
// (a first start has none yet); any other missing folder stays missing. True when the folder
// exists afterwards.
bool EnsureProposedFolder(const TQXString &folder, const TQXString &proposed);

// What closing a changed appraisal window asks. Ask false: no question, the answer is Yes.
struct TCloseQuestion {
    bool Ask = false;
    TQXString Text;
    TQXString Caption;
    unsigned Flags = 0;
};
// autoSave: the option "Auto save"; fileName: the document's file name ("" unnamed);
// caption: the window caption.
TCloseQuestion ReviewCloseQuestion(bool autoSave, const TQXString &fileName, const TQXString &caption);

// The one question closing the main window asks when autosave is on and appraisals are open.
TQXString MainCloseQuestion();
