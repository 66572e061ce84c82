/*
 * Builds the names of exported files from the estimate number, the expert's number, the date of
 * preparation and an optional prefix. The public functions differ only in how they prepare the
 * estimate part; Name then picks the scheme by date and assembles the result. Text from the
 * document is cleaned twice, each part by itself and then the joined name. A null review gives an
 * empty name.
 */
#include "ExportNames.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFiles.h"

#include <string>

namespace {

// Works on a copy and swaps characters one for one, so the length stays the same.
std::string Replaced(const TQXString &text, const char *chars)
{
    std::string s = text.ToCharPtr();
    for (char &c : s)
        if (std::char_traits<char>::find(chars, std::char_traits<char>::length(chars), c))
            c = '_';
    return s;
}

// A part of the name taken from data: reduced to a plain base name, so that no part can reach
// another folder or hold what a file name cannot; an empty part stays empty.
std::string Part(const std::string &text)
{
    return text.empty() ? text : std::string(SafeBaseName(TQXString(text.c_str())).ToCharPtr());
}

TQXString Name(TQXReview *review, const std::string &estimatePart, const TQXString &prefix,
               const TQXString &extension, bool inDocumentFolder)
{
    if (review == nullptr)
        return TQXString();
    TQXDataObject &data = review->Data;
    // The options procedure may be unset or find no expert; the number is then empty, but the "@"
    // stays in the name.
    const TExpertOptionsProc expertOf = GetBQExpertOptionsProc();
    TQXDataObject *expert = expertOf ? expertOf(&data) : nullptr;
    const std::string number = Part(expert ? expert->GetString("Os cislo").ToCharPtr() : "");
    const std::string estimate = Part(estimatePart);

    std::string folder;
    // A document not saved yet has no folder: the name then starts directly with "ZP_". The folder
    // is joined as it is, with no separator added.
    if (inDocumentFolder && !review->GetFileName().IsEmpty())
        folder = GetDir(review->GetFileName()).ToCharPtr();

    TQXDateTime date;
    // An unreadable date is replaced by today, which then decides both the scheme and the year.
    if (!date.DateFromString(data.GetString("Datum vyhotovení"_cz), dfGeneral))
        date = Today();
    const TQXDate day = date.DecodeDate();
    // The first of January 2008 itself already falls under the later scheme.
    const bool before2008 = date < TQXDateTime(2008, 1, 1);

    std::string name = inDocumentFolder ? "ZP_" : "";
    const std::string pre = Part(prefix.ToCharPtr());
    // For prefix "P", estimate "123_4" and number "77" the old scheme gives "P&123_4@77", the
    // later one, for 2012, "77@2012_123_4_P".
    if (before2008) {
        if (!pre.empty())
            name += pre + "&";
        name += estimate + "@" + number;
    } else {
        name += number + "@" + std::to_string(day.Year) + "_" + estimate;
        if (!pre.empty())
            name += "_" + pre;
    }
    // the whole name once more, for its length
    name = SafeBaseName(TQXString(name.c_str())).ToCharPtr();
    // The folder is added only after the cleaning, which reduces its input to a base name and
    // would not keep it.
    return TQXString((folder + name + extension.ToCharPtr()).c_str());
}

// Separators become "_" before the base-name reduction sees them, so "12/345-6" survives whole as
// "12_345_6".
std::string Estimate(TQXReview *review)
{
    return review ? Replaced(review->Data.GetString("Číslo odhadu"_cz), "@/-\\") : std::string();
}

}  // namespace

TQXString ToFileNamePart(const TQXString &text) { return TQXString(Replaced(text, "@/-\\").c_str()); }

// Unlike ToFileNamePart it leaves "@" and the backslash as they are.
void ReplaceSlashAndDash(TQXString &text) { text = TQXString(Replaced(text, "/-").c_str()); }

TQXString MakeExportFileName(TQXReview *review, const TQXString &prefix, const TQXString &extension,
                             bool inDocumentFolder)
{
    return Name(review, Estimate(review), prefix, extension, inDocumentFolder);
}

TQXString MakeReportFileName(TQXReview *review, const TQXString &prefix, const TQXString &extension,
                             bool inDocumentFolder)
{
    const std::string estimate = Estimate(review);
    return estimate.empty() ? TQXString() : Name(review, estimate, prefix, extension, inDocumentFolder);
}

TQXString MakeProtocolExportFileName(TQXReview *review, const TQXString &protocol, const TQXString &prefix,
                                     const TQXString &extension, bool inDocumentFolder)
{
    // Estimate "123_4" and protocol "5" give "123_4AKT5". Because of the "AKT" this part is not
    // empty even without an estimate number.
    return Name(review, Estimate(review) + "AKT" + Part(protocol.ToCharPtr()), prefix, extension, inDocumentFolder);
}
