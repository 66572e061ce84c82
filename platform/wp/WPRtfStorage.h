// TWPRtfStorage: the rich-text value of data objects as a word-processor document.
//
// RegisterWPRichText() installs it as core's rich-text store, so rich-text items,
// rich strings and templates hold parsed documents; the stream form stays core's
// (u32 length, then the RTF bytes).
#pragma once

#include "QXRichTextStore.h"
#include "WPDocument.h"

class TWPRtfStorage : public TQXRichTextStore {
public:
    void Clear() override;
    bool IsEmpty() const override;
    std::string GetRtf() const override;
    void SetRtf(const std::string &rtf) override;
    void Assign(const TQXRichTextStore &other) override;

    TWPDocument &Document() { return FDoc; }
    const TWPDocument &Document() const { return FDoc; }

private:
    TWPDocument FDoc;
};

// Idempotent.
void RegisterWPRichText();
