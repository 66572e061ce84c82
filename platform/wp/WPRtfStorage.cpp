#include "WPRtfStorage.h"

#include "WPRtfReader.h"
#include "WPRtfWriter.h"

void TWPRtfStorage::Clear()
{
    FDoc.Clear();
}

// A text of empty paragraphs only (a text control clicked into and left stores one) holds
// nothing to print: a report's condition on it is false, and it is stored as no text.
bool TWPRtfStorage::IsEmpty() const
{
    for (int32_t i = 0; i < FDoc.CountParagraphs(); ++i)
        if (!FDoc.Par(i)->Text.empty())
            return false;
    return true;
}

std::string TWPRtfStorage::GetRtf() const
{
    return IsEmpty() ? std::string() : WriteRtf(FDoc);
}

void TWPRtfStorage::SetRtf(const std::string &rtf)
{
    LoadDocument(rtf.data(), rtf.size(), FDoc);
}

void TWPRtfStorage::Assign(const TQXRichTextStore &other)
{
    if (const auto *wp = dynamic_cast<const TWPRtfStorage *>(&other))
        FDoc = wp->FDoc;
    else
        SetRtf(other.GetRtf());
}

namespace {

std::unique_ptr<TQXRichTextStore> MakeStorage()
{
    return std::make_unique<TWPRtfStorage>();
}

}  // namespace

void RegisterWPRichText()
{
    SetRichTextFactory(&MakeStorage);
}
