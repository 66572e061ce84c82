// Names of the files handed to the bank (the report PDF, the SPZ file, the package, a copy of
// the document): the estimate number, the expert's number and the year of preparation, by
// the scheme before 2008 or the later one.
#pragma once

#include "QXString.h"

class TQXReview;

// inDocumentFolder: in the document's folder and with "ZP_" in front. The extension has its dot.
TQXString MakeExportFileName(TQXReview *review, const TQXString &prefix, const TQXString &extension,
                             bool inDocumentFolder);
// The bank's name of an appraisal's report; empty when the document has no estimate number,
// since the name would then be the same for every such appraisal.
TQXString MakeReportFileName(TQXReview *review, const TQXString &prefix, const TQXString &extension,
                             bool inDocumentFolder);
// The same for a protocol's outputs: "AKT" and the protocol number follow the estimate number.
TQXString MakeProtocolExportFileName(TQXReview *review, const TQXString &protocol, const TQXString &prefix,
                                     const TQXString &extension, bool inDocumentFolder);
// Every "@", "/", "-" and "\" made "_".
TQXString ToFileNamePart(const TQXString &text);
// Every "/" and "-" made "_", in place.
void ReplaceSlashAndDash(TQXString &text);
