/*
 * Takes a rich-text item's plain text from the document a TWPRtfStorage already holds, or else
 * from one parsed out of the store's RTF.
 */
#include "XsdRichText.h"

#include "QXRichTextStore.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"

namespace XSD {

AnsiString PlainTextOf(const TQXRichTextStore *store)
{
    if (store == nullptr || store->IsEmpty())
        return AnsiString();
    const TWPDocument *doc = nullptr;
    // Declared outside the branch because doc may point to it until GetText runs.
    TWPDocument parsed;
    if (const auto *wp = dynamic_cast<const TWPRtfStorage *>(store)) {
        doc = &wp->Document();
    } else {
        std::string rtf = store->GetRtf();
        LoadDocument(rtf.data(), rtf.size(), parsed);
        doc = &parsed;
    }
    int32_t count = doc->GetCharCount(true);
    return count > 0 ? doc->GetText(0, count - 1) : AnsiString();
}

}  // namespace XSD
