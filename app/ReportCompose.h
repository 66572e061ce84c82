// Composition of the valuation report: the engine's number symbols from the options, the
// data stack of a whole report, the report's page (A4, margins, headers and footers from the
// options) and the texts of the page fields of headers and footers.
//
// The composed report is a headless word-processor document; printing, preview and file
// output take it from here (ReportOutput.h and the windows in ui/).
#pragma once

#include "QXFormatUnits.h"

#include "QXReportValues.h"
#include "QXString.h"

#include <cstdint>
#include <string>
#include <vector>

class TQXDataClass;
class TQXDataObject;
class TQXDocument;
class TQXMethod;
class TQXReporter;
class TQXReview;
class TWPDocument;

// "Posudek": the document being reported; "Tisk popis": true. One per composition.
extern TQXDataClass DC_POSUDEK;
// The report templates' own switches, with their initial values.
extern TQXDataClass DC_TEMPORARY;
void RegisterReportComposeDataClasses();

// Centimetres of the options to twips, rounded (2.5 cm -> 1417): CmToTwips of the report
// library (one definition for the whole program).

// The number symbols chosen in the options group "Print". An index past its table keeps
// the engine's default for that symbol (the options dialog offers only the table's entries).
TReportSymbols ReportSymbolsFromOptions(TQXDataObject *print);
void SetReporterSymbols(TQXReporter &reporter, TQXDataObject *print);

// A4, the four margins of the group "Page" and its headers and footers: "HeaderFirst" and
// "FooterFirst" on the first page, "HeaderAll" and "FooterAll" on every page; an empty text
// gives no header (a first page without its own text takes the text of all pages).
void ApplyReportPage(TWPDocument &doc, TQXDataObject *page);
void ApplyReportHeaders(TWPDocument &doc, TQXDataObject *page);

// The data objects of a whole report in the order they are pushed (the engine searches
// from the last one): options, expert identity, DC_POSUDEK, document data, the bank's static
// data and, when there is one, the methodology's prepared data. Null entries are left out.
std::vector<TQXDataObject *> ReportDataStack(TQXDataObject *options, TQXDataObject *expert, TQXDataObject *posudek,
                                             TQXDataObject *data, TQXDataObject *staticData,
                                             TQXDataObject *prepared);

// The whole report of an appraisal into out, with the page of the process-wide options. False (out
// emptied) when the engine produced nothing; reporter.LastError() says why. The number symbols
// are not set here. Exceptions of the engine pass through.
bool ComposeReport(TQXReporter &reporter, TQXReview &review, TWPDocument &out);
// One template over the active document, which must be an appraisal; false otherwise or when
// nothing was produced. Sets the number symbols first.
bool ComposeTemplate(TQXReporter &reporter, TQXDocument *active, const char *name, TWPDocument &out);

// The report of one valued object: its variant's template over the options group "Print", a
// work object (DC_OBJ_TMP: "Object", "Method", "StavSB" "Ocenění"), the object's data, the
// method's input and the result of its computation. False (out emptied) when the engine
// produced nothing. Exceptions of the engine pass through.
bool ComposeObjectReport(TQXReporter &reporter, TQXMethod &method, TQXDataObject &result, TWPDocument &out);

// "1 stranu", "3 strany", "5 stran", "0 stran".
TQXString PageCountText(int pages);

// Values of the named page fields of headers and footers.
struct TPageFieldValues {
    TQXString Vyhotoveni; // number of the copy being produced ("VYHOTOVENI")
    TQXString Date;       // today as d.m.yyyy ("DATUM")
    int Pages = 0;        // page count ("NP", "NPM2")
};
// The text a named field shows; false for names that are not page fields of ours (page
// number and page count are filled by the page layout itself).
bool PageFieldText(const std::string &name, const TPageFieldValues &values, TQXString &text);
// Puts those texts into the fields of the document's headers, footers and body, as the
// field's result, so the printed page and a written file show them.
void FillPageFields(TWPDocument &doc, const TPageFieldValues &values);

// JPEG quality of pictures in a PDF from the option "Kvalita PDF"; another index keeps current.
int PdfJpegQuality(uint8_t index, int current);
