// A small report catalogue and appraisal methodology for the composition and output tests:
// one profile (id 1) with one template "VM Odhad", and a methodology whose document data,
// static data and prepared data share item names with the options, so the stack order shows.
#pragma once

#include "Posudek.h"
#include "QXDataObject.h"
#include "QXReporter.h"
#include "QXRichTextStore.h"
#include "TestSupport.h"

#include <memory>
#include <string>

namespace reportfixture {

// The template: three pages, fields from every level of the data stack.
std::string TemplateRtf();
// Writes "sysprof.dat" and "sysvar.rtf" with that template (or another one of the given name)
// into dir and points the engine there.
void InstallCatalogue(TQXReporter &reporter, const testsupport::TempDir &dir, const std::string &name = "VM Odhad",
                      const std::string &body = TemplateRtf());
// The methodology "VM_SESTAVA" (registered once) and a new document of it.
TQXMReview *Methodology();
std::unique_ptr<TQXReview> NewReview();
// The data object the methodology's prepare-data callback hands out.
TQXDataObject &Prepared();
// A rich-text option from RTF.
void SetOptionRtf(TQXDataObject *group, const char *name, const std::string &rtf);
// Resets every option group.
void ResetOptions();
// The pages of a PDF file as pdfinfo counts them; -1 when it cannot tell.
int PdfPages(const std::string &pdf);

} // namespace reportfixture
