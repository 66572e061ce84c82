// The attachments page's logic: the lines of the list of source documents and attachments
// ("Podklady" of the document data or "Prilohy.Podklady" of an inspection protocol) and the
// size of the files they embed. The page is in bank/ui (MPrilohy.h).
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXList;

// The recommended most the embedded files of a document take: 4 MiB.
inline constexpr uint64_t kBQAttachmentSizeLimit = 4194304;

// Bytes of every file of every file set of the records (64-bit: no count of files wraps).
uint64_t SumBQAttachmentSizes(TQXList *records);
// The size bar's position, at most the limit.
int32_t BQAttachmentBarPosition(uint64_t size);
// The size bar's text: the share of the limit to a tenth of a percent, so that a bar with a
// sliver of fill never reads "0 %" (above the limit the share goes on past 100 %).
TQXString BQAttachmentBarText(uint64_t size);

// One line of the list: the title, the page count and whether files are embedded, with the
// icons of a source document (column 0) and an attachment (column 2).
struct TBQAttachmentLine {
    std::vector<TQXString> Columns;  // "Název", "Počet stran", "Elektronická příloha"
    bool SourceIcon = false;
    bool AttachmentIcon = false;
};
// The line as the list is filled: an attachment's page count, 0 included.
TBQAttachmentLine MakeBQAttachmentLine(TQXDataObject &record);
// The line as it is redrawn after an edit: a record that is no attachment keeps no page count
// (0 is written, and only when it was not 0 already); a count of 0 shows empty.
TBQAttachmentLine RedrawBQAttachmentLine(TQXDataObject &record);

// The flags the report templates test on an attachment sheet ("IsDruhFoto1" … "IsDruhFoto8"),
// from its layout kind "Druh podkladu"; each false unless its kind.
void SetBQSheetKindFlags(TQXDataObject &sheet);
// The same for every sheet ("Soubory") of every record of the list.
void SetBQSheetKindFlags(TQXList *records);
