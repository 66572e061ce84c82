// Report composition: symbols, data stack, page and page fields of a whole report.
#include "ReportCompose.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXReporter.h"
#include "QXRichTextStore.h"
#include "Streams.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"
#include "volby.h"

#include <cmath>
#include <memory>

namespace {

DataItem kPosudekItems[] = {
    {"Posudek", QX_POINTER, 0, 0, 0, false, nullptr},
    {"Tisk popis", QX_BOOL, 0, 0, 0, false, nullptr},
    {nullptr, QX_NONE, 0, 0, 0, false, nullptr},
};

// Initialiser of DC_POSUDEK. The pointer field is not set here; each composing function fills it
// with its own review before the object goes to the reporter.
void InitPosudek(TQXDataObject *o)
{
    o->SetBool("Tisk popis", true);
}

// Switches a report template may keep for itself; nothing in the shell creates one.
DataItem kTemporaryItems[] = {
    Stored("idx", QX_BYTE),           Stored("index1", QX_BYTE),        Stored("FIRST_NUM", QX_BOOL),
    Stored("TISK_POPIS", QX_BOOL),    Stored("IS_VYPOCET_K4", QX_BOOL), Stored("IS_NOT_VYNOS338", QX_BOOL),
    {},
};

void InitTemporary(TQXDataObject *o)
{
    o->SetByte("idx", 1);
    o->SetByte("index1", 1);
    o->SetBool("FIRST_NUM", false);
    // The names must match entries of kTemporaryItems, because the fields are addressed by text.
    for (const char *on : {"TISK_POPIS", "IS_VYPOCET_K4", "IS_NOT_VYNOS338"})
        o->SetBool(on, true);
}

// Symbol tables of the options group "Print", index = the option's value.
constexpr char kDiv[] = {'/', ':', '\xF7'};
constexpr char kMul[] = {'*', '\x95', '\xD7', '\xB7'};
constexpr char kDec[] = {',', '.'};
constexpr char kTis[] = {' ', '\0', '.', ','};
// "-", "–", "––", "–" and two blanks, "00"
const char *const kCur[] = {"-", "\x96", "\x96\x96", "\x96  ", "00"};

// N comes from the table passed in, so each table carries its own limit: index 3 picks '\xB7' from
// kMul, but lies past the three entries of kDiv and leaves the symbol as it was.
template <size_t N> void Pick(char &symbol, const char (&table)[N], uint8_t index)
{
    if (index < N)
        symbol = table[index];
}

// A rich-text option as a word-processor document (empty when the option has no text).
bool OptionText(TQXDataObject *group, const char *name, TWPDocument &doc)
{
    TQXRichTextStore *store = group ? group->GetRichText(name) : nullptr;
    if (store == nullptr || store->IsEmpty())
        return false;
    // A store that already holds a word-processor document hands it over directly; another kind
    // has to go through its RTF text.
    if (auto *wp = dynamic_cast<TWPRtfStorage *>(store))
        doc = wp->Document();
    else
        ReadRtf(store->GetRtf(), doc);
    return true;
}

// The block of a header or footer text; its fonts, colours and numbered things (fields,
// pictures) join doc's tables under numbers doc does not use yet.
TWPParagraphs TakeBlock(TWPDocument &doc, const TWPDocument &text)
{
    // The scratch document starts with doc's own tables, so that AppendDocument numbers the new
    // entries after those doc already has. Appending to an empty document could give the block
    // numbers that mean something else in doc.
    TWPDocument merged;
    merged.Fonts = doc.Fonts;
    merged.Colors = doc.Colors;
    merged.Styles = doc.Styles;
    merged.Tables = doc.Tables;
    merged.Markers = doc.Markers;
    merged.Objects = doc.Objects;
    merged.Fields = doc.Fields;
    merged.AppendDocument(text);
    // The extended tables go back to doc, because the returned paragraphs refer to entries that
    // exist only there. Without this a field in a header would not be found by FillBlock.
    doc.Fonts = merged.Fonts;
    doc.Colors = merged.Colors;
    doc.Tables = merged.Tables;
    doc.Markers = merged.Markers;
    doc.Objects = merged.Objects;
    doc.Fields = merged.Fields;
    // AppendDocument keeps the target's first (empty) paragraph: drop it.
    TWPParagraphs &body = merged.Paragraphs();
    // The size check keeps a sole paragraph even when it is empty.
    if (body.size() > 1 && body.front()->Text.empty())
        body.erase(body.begin());
    return std::move(body);
}

// The first word of a field instruction ("NP \* MERGEFORMAT" -> "NP").
std::string FieldName(const TWPField &field)
{
    // Leading blanks are skipped; a name of blanks only gives an empty string, which PageFieldText
    // does not recognise.
    size_t from = field.Name.find_first_not_of(' ');
    if (from == std::string::npos)
        return {};
    size_t to = field.Name.find(' ', from);
    return field.Name.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Text and Attrs run in parallel, one attribute per character. A field is a start mark, its shown
// result and an end mark with the same Ref; only the result between the marks is exchanged. Since
// the marks and the entry in doc.Fields stay, a later call with other values can replace the text
// again.
void FillBlock(TWPDocument &doc, TWPParagraphs &block, const TPageFieldValues &values)
{
    for (auto &p : block) {
        for (size_t i = 0; i < p->Text.size() && i < p->Attrs.size(); ++i) {
            const TWPCharAttr start = p->Attrs[i];
            if (!(start.Style & afsFieldStart))
                continue;
            auto f = doc.Fields.find(start.Ref);
            if (f == doc.Fields.end() ||
                (f->second.Kind != TWPFieldKind::Merge && f->second.Kind != TWPFieldKind::Other))
                continue;
            TQXString text;
            if (!PageFieldText(FieldName(f->second), values, text))
                continue;
            size_t end = i + 1;
            // The end mark must carry the same Ref, so the end of a field nested inside this one
            // is passed over.
            while (end < p->Text.size() && !((p->Attrs[end].Style & afsFieldEnd) && p->Attrs[end].Ref == start.Ref))
                ++end;
            if (end >= p->Text.size())
                continue; // the field goes on in another paragraph: not one of ours
            // The new text takes the look of the old result's first character, or of the start
            // mark when the result was empty. The mark flags and Ref are cleared, otherwise every
            // inserted character would count as a field mark.
            TWPCharAttr attr = end > i + 1 ? p->Attrs[i + 1] : start;
            attr.Style &= ~(afsFieldStart | afsFieldEnd);
            attr.Ref = 0;
            const std::string shown(text.ToCharPtr(), text.Length());
            p->Text.replace(i + 1, end - i - 1, shown);
            // Attributes are erased and inserted over the same span as the text, which keeps both
            // sequences equally long.
            p->Attrs.erase(p->Attrs.begin() + static_cast<long>(i + 1), p->Attrs.begin() + static_cast<long>(end));
            p->Attrs.insert(p->Attrs.begin() + static_cast<long>(i + 1), shown.size(), attr);
            // Moves to the end mark, and the loop's ++i then steps past it. With the start mark at
            // 4 and "5 stran" (7 characters) inserted at 5 to 11, i becomes 12, the end mark, and
            // the scan goes on at 13.
            i += shown.size() + 1;
        }
    }
}

}  // namespace

TQXDataClass DC_POSUDEK("DC_POSUDEK", 0, kPosudekItems, 0, &InitPosudek);
TQXDataClass DC_TEMPORARY("DC_TEMPORARY", 0, kTemporaryItems, 0, &InitTemporary);

void RegisterReportComposeDataClasses()
{
    for (TQXDataClass *cls : {&DC_POSUDEK, &DC_TEMPORARY})
        if (TQXDataClass::FindDataClass(cls->GetDataClassId()) == nullptr)
            TQXDataClass::RegisterDataClass(cls);
}

TReportSymbols ReportSymbolsFromOptions(TQXDataObject *print)
{
    TReportSymbols s;
    if (print == nullptr)
        return s;
    Pick(s.Div, kDiv, print->GetByte("Symbol div"));
    Pick(s.Mul, kMul, print->GetByte("Symbol mul"));
    Pick(s.Dec, kDec, print->GetByte("Symbol dec"));
    Pick(s.Tis, kTis, print->GetByte("Symbol tis"));
    const uint8_t cur = print->GetByte("Symbol cur");
    // The currency ending begins with the decimal symbol, so this must come after Dec has been
    // picked: Dec ',' with option 0 gives ",-", with option 4 ",00". An index past the table
    // leaves the default ending, whatever Dec is.
    if (cur < std::size(kCur)) {
        s.Cur = TQXString();
        s.Cur += s.Dec;
        s.Cur += kCur[cur];
    }
    return s;
}

void SetReporterSymbols(TQXReporter &reporter, TQXDataObject *print)
{
    reporter.Symbols = ReportSymbolsFromOptions(print);
}

// The size is A4 in twips: 21.0 cm / 2.54 * 1440 rounds to 11906 and 29.7 cm to 16838. It is set
// even without a page group; only the margins then stay as they were in doc.
void ApplyReportPage(TWPDocument &doc, TQXDataObject *page)
{
    doc.Page.Width = 11906;
    doc.Page.Height = 16838;
    doc.Page.Landscape = false;
    if (page == nullptr)
        return;
    doc.Page.MarginLeft = CmToTwips(page->GetDouble("Stranka LO"));
    doc.Page.MarginRight = CmToTwips(page->GetDouble("Stranka PO"));
    doc.Page.MarginTop = CmToTwips(page->GetDouble("Stranka HO"));
    doc.Page.MarginBottom = CmToTwips(page->GetDouble("Stranka DO"));
}

void ApplyReportHeaders(TWPDocument &doc, TQXDataObject *page)
{
    using K = TWPHeaderKind;
    doc.HeaderFooter.clear();
    doc.Page.TitlePage = false;
    struct TPair {
        const char *First, *All;
        K FirstKind, AllKind;
    };
    const TPair pairs[] = {{"HeaderFirst", "HeaderAll", K::HeaderFirst, K::HeaderAll},
                           {"FooterFirst", "FooterAll", K::FooterFirst, K::FooterAll}};
    bool anyFirst = false;
    TWPDocument texts[2][2];
    bool has[2][2] = {};
    // All four texts are read before any block is built, because a first-page footer alone already
    // decides that the first page needs a header of its own.
    for (int i = 0; i < 2; ++i) {
        has[i][0] = OptionText(page, pairs[i].First, texts[i][0]);
        has[i][1] = OptionText(page, pairs[i].All, texts[i][1]);
        anyFirst = anyFirst || has[i][0];
    }
    for (int i = 0; i < 2; ++i) {
        if (has[i][1])
            doc.HeaderFooter[pairs[i].AllKind] = TakeBlock(doc, texts[i][1]);
        // The first page has its own header and footer as soon as one of them is set; the
        // other one then repeats the text of all pages, so the first page is not left bare.
        if (anyFirst) {
            if (has[i][0])
                doc.HeaderFooter[pairs[i].FirstKind] = TakeBlock(doc, texts[i][0]);
            else if (has[i][1])
                doc.HeaderFooter[pairs[i].FirstKind] = TakeBlock(doc, texts[i][1]);
        }
    }
    doc.Page.TitlePage = anyFirst;
}

// The vector only borrows the pointers. With staticData and prepared null it holds four entries
// and the document data comes last, where the engine looks first.
std::vector<TQXDataObject *> ReportDataStack(TQXDataObject *options, TQXDataObject *expert, TQXDataObject *posudek,
                                             TQXDataObject *data, TQXDataObject *staticData,
                                             TQXDataObject *prepared)
{
    std::vector<TQXDataObject *> stack;
    for (TQXDataObject *o : {options, expert, posudek, data, staticData, prepared})
        if (o != nullptr)
            stack.push_back(o);
    return stack;
}

// Collects the data objects, runs the methodology's template and reads the resulting RTF into out,
// then adds the page settings. The reporter receives plain pointers, so posudek and prepared have
// to live until ProcessTemplates has returned.
bool ComposeReport(TQXReporter &reporter, TQXReview &review, TWPDocument &out)
{
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    // ours to free, like the document object below once the templates are merged
    const std::unique_ptr<TQXDataObject> prepared(review.PrepareData());
    TQXDataObject *print = GetOptionsGroupOf(options, OG_PRINT);
    TQXDataObject *page = GetOptionsGroupOf(options, OG_PAGE);
    if (print)
        reporter.SetIdProfilu(print->GetInt32("Profil"));
    // every output composes here, so each takes the symbols of "Volby"
    SetReporterSymbols(reporter, print);
    TQXDataClassObject posudek(&DC_POSUDEK);
    posudek.SetPointer("Posudek", &review);
    posudek.SetBool("Tisk popis", true);
    // Static data without a data class counts as absent; the null is then dropped by
    // ReportDataStack.
    TQXDataObject *staticData = review.StaticData.GetDataClass() ? &review.StaticData : nullptr;
    for (TQXDataObject *o : ReportDataStack(options, GetExpertOptions(&review.Data), &posudek, &review.Data,
                                            staticData, prepared.get()))
        reporter.InsertDataObj(o);
    const TQXString name = review.Methodology ? review.Methodology->TemplateName : TQXString();
    std::unique_ptr<TMemoryStream> stream = reporter.ProcessTemplates(name.ToCharPtr());
    // Cleared before the result is tested, so a false return leaves out empty. An exception from
    // the engine leaves earlier and out keeps its previous content.
    out.Clear();
    if (!stream)
        return false;
    ReadRtf(stream->Memory(), static_cast<size_t>(stream->Size()), out);
    // The template's own header and footer stand; the options' serve a template without them.
    if (out.HeaderFooter.empty())
        ApplyReportHeaders(out, page);
    ApplyReportPage(out, page);
    return true;
}

// Lighter than ComposeReport: the data are the "Print" group, the work object, the document data
// and the prepared data, without the expert and static data. The page and headers of the options
// are not applied, so out keeps what the template's RTF gives.
bool ComposeTemplate(TQXReporter &reporter, TQXDocument *active, const char *name, TWPDocument &out)
{
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    out.Clear();
    auto *review = dynamic_cast<TQXReview *>(active);
    // The cast gives null both for no active document and for one that is not an appraisal.
    if (review == nullptr)
        return false;
    TQXDataObject *print = GetOptionsGroupOf(options, OG_PRINT);
    if (print)
        reporter.SetIdProfilu(print->GetInt32("Profil"));
    SetReporterSymbols(reporter, print);
    TQXDataClassObject posudek(&DC_POSUDEK);
    posudek.SetPointer("Posudek", review);
    posudek.SetBool("Tisk popis", true);
    // the report's own data too: a block of the report (its contents) reads what the whole
    // report reads, its chapter numbers among them
    const std::unique_ptr<TQXDataObject> prepared(review->PrepareData());
    // The casts give the braced list a single element type, without which the loop does not
    // compile.
    for (TQXDataObject *o : {print, static_cast<TQXDataObject *>(&posudek), static_cast<TQXDataObject *>(&review->Data),
                             prepared.get()})
        if (o)
            reporter.InsertDataObj(o);
    std::unique_ptr<TMemoryStream> stream = reporter.ProcessTemplates(name);
    if (!stream)
        return false;
    ReadRtf(stream->Memory(), static_cast<size_t>(stream->Size()), out);
    return true;
}

bool ComposeObjectReport(TQXReporter &reporter, TQXMethod &method, TQXDataObject &result, TWPDocument &out)
{
    out.Clear();
    // Both pointers are dereferenced further down, for the template name and for the object's
    // data.
    if (method.Variant == nullptr || method.Object == nullptr)
        return false;
    TQXDataObject *options = GetOptionsGroup(OG_ALL);
    TQXDataObject *print = GetOptionsGroupOf(options, OG_PRINT);
    if (print)
        reporter.SetIdProfilu(print->GetInt32("Profil"));
    SetReporterSymbols(reporter, print);
    // The class is found by name, so DC_OBJ_TMP has to be registered before the first object
    // report.
    TQXDataClassObject work(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
    work.SetBasic("Object", method.Object);
    work.SetBasic("Method", &method);
    work.SetString("StavSB", "Ocenění"_cz);
    // The result is inserted last and is therefore searched before the method's input, the
    // object's data and the print options.
    for (TQXDataObject *o : {print, static_cast<TQXDataObject *>(&work), static_cast<TQXDataObject *>(&method.Object->Data),
                             static_cast<TQXDataObject *>(&method.Data), &result})
        if (o)
            reporter.InsertDataObj(o);
    std::unique_ptr<TMemoryStream> stream = reporter.ProcessTemplates(method.Variant->Template.ToCharPtr());
    if (!stream)
        return false;
    ReadRtf(stream->Memory(), static_cast<size_t>(stream->Size()), out);
    // Only the page size and margins come from the options here; their headers and footers are not
    // added.
    ApplyReportPage(out, GetOptionsGroupOf(options, OG_PAGE));
    return true;
}

// The form depends on the whole number, not on its last digit: 3 gives "3 strany", but 22 and 23
// give "stran".
TQXString PageCountText(int pages)
{
    TQXString text = FormatInt(pages, false);
    text += pages == 1 ? " stranu" : pages >= 2 && pages <= 4 ? " strany" : " stran";
    return text;
}

// The text is assigned only for a known name. "POSUDEK" counts as known with an empty text, so
// FillBlock removes the result shown in such a field instead of leaving it.
bool PageFieldText(const std::string &name, const TPageFieldValues &values, TQXString &text)
{
    if (name == "VYHOTOVENI")
        text = values.Vyhotoveni;
    else if (name == "POSUDEK")
        text = TQXString();
    else if (name == "DATUM")
        text = values.Date;
    else if (name == "NP" || name == "NPM2")
        text = PageCountText(values.Pages);
    else
        return false;
    return true;
}

void FillPageFields(TWPDocument &doc, const TPageFieldValues &values)
{
    FillBlock(doc, doc.Paragraphs(), values);
    for (auto &[kind, block] : doc.HeaderFooter)
        FillBlock(doc, block, values);
}

// Index 2 gives 50; index 5 is past the table and returns current.
int PdfJpegQuality(uint8_t index, int current)
{
    constexpr int kQuality[] = {100, 75, 50, 25, 10};
    return index < std::size(kQuality) ? kQuality[index] : current;
}
