#include "WPRtfStorage.h"

#include "WPRtfReader.h"
#include "WPRtfWriter.h"

void TWPRtfStorage::Clear()
{
    FDoc.Clear();
}

bool TWPRtfStorage::IsEmpty() const
{
    return FDoc.CountParagraphs() == 1 && FDoc.Par(0)->Text.empty();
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
