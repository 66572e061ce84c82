// Writing a composed report or a text document: PDF through the word-processor layer's page
// layout, RTF through its writer. Page fields ("VYHOTOVENI", "DATUM", "NP", page numbers)
// get their values first; both files replace the target only when complete.
#pragma once

#include "QXString.h"

#include <string>

class QPagedPaintDevice;
class TQXDataObject;
class TWPDocument;

// The text of the copy being produced, shown by the "VYHOTOVENI" field.
extern TQXString VyhotoveniText;

// The document with the page fields filled for output: the copy text, today's date and the
// page count of its layout (page-number and page-count fields are filled per page by it).
TWPDocument PrepareForOutput(const TWPDocument &doc);

// False with the Czech message in error when the file could not be written.
bool WriteReportPdf(const TWPDocument &doc, const std::string &path, int jpegQuality, TQXString &error);
bool WriteReportRtf(const TWPDocument &doc, const std::string &path, TQXString &error);

// Prints the pages the print options (PrintOptions.h) ask for as one job, "POCET_KOPII" times,
// each copy with its number in "VYHOTOVENI"; returns the pages painted (0 for no copies or a
// page list that is not valid).
int PrintReport(const TWPDocument &doc, QPagedPaintDevice &device, TQXDataObject &options, int jpegQuality);

// "Do souboru <path> nelze zapsat. Pravděpodobně je soubor používán jiným programem."
TQXString CannotWriteMessage(const std::string &path);
