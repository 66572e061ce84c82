// The output commands of the main window: print, preview, RTF and PDF output of the active
// appraisal (composed with the report engine) or text document.
#pragma once

#include "QXString.h"

#include <QString>

#include <memory>

class TFMainWindow;
class TQXReview;
class TQXDocument;
class TWPDocument;

// Installs the handlers "Print", "BPreviewClick", "BEditClick", "BWordClick", "MRTFClick",
// "MPDFClick" and "Mail1Click".
void InstallReportCommands(TFMainWindow &window);

// The report of the active document: the composed report of an appraisal (symbols as set
// last), the text of a text document; null when there is nothing (no such document, or the
// engine produced nothing).
std::unique_ptr<TWPDocument> ActiveDocumentText(TFMainWindow &window, TQXDocument *document);

// Writes the active document as PDF. name empty: derived from the document or asked for;
// silent: an existing file is replaced without a question; ask: name is only proposed in the
// save dialog; busy: the notice shown while the report is composed and written (never over a
// question or an error). True when the file was written; written then holds its path.
bool PDFCreate(TFMainWindow &window, bool silent, const TQXString &name, QString *written = nullptr,
               bool ask = false, const char *busy = nullptr);


class TQXDocument;
// The appraisal a document is: itself, or the one a text document's report was made from;
// null for any other.
TQXReview *ReviewBehind(TQXDocument *doc);

// Opens a preview window of the active appraisal's report (null when there is none).
class TTextEditorWindow;
TTextEditorWindow *PreviewReport(TFMainWindow &window);
