// The report engine: callback tables, template loading and compilation, the merge.
#include "QXReporter.h"

#include "QXComDef.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXFiles.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "QXRichTextStore.h"
#include "Streams.h"
#include "WPPicture.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Marker kind and character of compiled commands in the template store.
constexpr uint8_t CommandMarkerKind = 5;
constexpr char CommandMarkerChar = '@';
// One centimetre in twips (566.929, rounded).
constexpr int32_t OneCm = 567;
// These are glyph codes of Wingdings and show as boxes only in that font, which InsertCheckBox
// sets for them.
constexpr unsigned char CheckedBox = 0xFD;
constexpr unsigned char EmptyBox = 0xA8;
constexpr uint8_t SymbolCharset = 2;

// The page is upright A4 in twips, 210 by 297 mm, with margins of one centimetre on each side.
void SetA4Page(TWPDocument &doc)
{
    doc.Page.Width = 11906;
    doc.Page.Height = 16838;
    doc.Page.MarginLeft = doc.Page.MarginTop = doc.Page.MarginRight = doc.Page.MarginBottom = OneCm;
    doc.Page.Landscape = false;
}

// A template name, not a path: "/" belongs to the name; a backslash or drive prefix that
// older catalogues carry is cut off.
std::string TemplateName(const char *name)
{
    const char *base = name;
    // Template names may contain "/": only a backslash or a drive prefix makes a path.
    for (const char *p = name; *p; ++p)
        if (*p == '\\')
            base = p + 1;
    // Applies only when no backslash was found, since the last backslash already cuts the drive
    // off as well: both C:list and C:\forms\list give list.
    if (base == name && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        base = name + 2;
    return base;
}

TQXString Quoted(const char *text)
{
    TQXString s("„"_cz);
    s += text ? text : "";
    s += "“"_cz;
    return s;
}

// True when the rest of text from i starts with word.
// prefix „name“ suffix
TQXString Msg(const char *prefix, const char *name, const char *suffix)
{
    TQXString s(prefix);
    s += Quoted(name);
    s += suffix;
    return s;
}

// The index may equal the length of the text, which simply gives false, but a greater one makes
// compare throw.
bool At(const std::string &text, size_t i, const char *word)
{
    return text.compare(i, std::strlen(word), word) == 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// RTF ignores line ends between its tokens, so they may stand between a control word and what
// follows it. The index may end up at the end of the text.
void SkipCrLf(const std::string &text, size_t &i)
{
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
        ++i;
}

void ReplaceAll(std::string &text, const std::string &from, const std::string &to, bool wholeNumber)
{
    size_t i = 0;
    while ((i = text.find(from, i)) != std::string::npos) {
        // "\s0" must not catch "\s01" nor "\s0" inside "\sbasedon0".
        if (wholeNumber && i + from.size() < text.size() && IsDigit(text[i + from.size()])) {
            i += from.size();
            continue;
        }
        text.replace(i, from.size(), to);
        // Going on behind the inserted text keeps a replacement that itself contains the searched
        // word from being found again, which would never end.
        i += to.size();
    }
}

} // namespace

// ---- style-sheet rewrite

std::string RewriteStyleSheet(const std::string &rtf, const char *name)
{
    // Gives the style without a usable number, either 0 or none, the lowest free positive number,
    // and then names that style in each paragraph reset that names none. A text without a style
    // sheet comes back unchanged.
    std::string text = rtf;
    const size_t sheet = text.find("\\stylesheet");
    if (sheet == std::string::npos)
        return text;
    // Style numbers longer than this are not style numbers any program writes.
    constexpr size_t MaxStyleDigits = 7;
    std::vector<long> styles;
    size_t i = sheet + std::strlen("\\stylesheet");
    SkipCrLf(text, i);
    // The brace that opens the style sheet stands before the keyword, so the scan starts one level
    // deep and ends at the brace closing that level. Running out of text first means damaged data
    // and throws.
    int depth = 1;
    for (;; ++i) {
        if (i >= text.size()) {
            TQXString message("Soubor "_cz);
            message += name ? name : "";
            message += " obsahuje chybná data."_cz;
            throw EQXException(message);
        }
        const char c = text[i];
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            break;
        else if (c == '\\' && i + 2 < text.size() && text[i + 1] == 's' && IsDigit(text[i + 2])) {
            // The digit right after \s tells a style number from words such as \sbasedon. At most
            // seven digits are taken, which keeps the number within a long.
            size_t k = i + 2;
            long n = 0;
            while (k < text.size() && IsDigit(text[k]) && k - (i + 2) < MaxStyleDigits)
                n = n * 10 + (text[k++] - '0');
            styles.push_back(n);
        }
    }
    // The search starts at 1, as 0 is the number being replaced: with styles 0, 1, 2 and 4 the
    // result is 3.
    long d = 1;
    while (std::find(styles.begin(), styles.end(), d) != styles.end())
        ++d;
    const std::string D = std::to_string(d);
    if (std::find(styles.begin(), styles.end(), 0L) != styles.end()) {
        ReplaceAll(text, "\\s0", "\\s" + D, true);
    } else {
        // No style is numbered 0, so the first one is taken as the default that RTF lets go
        // unnumbered. {\stylesheet{\ql Normal;} becomes {\stylesheet{\s1\ql Normal;} when 1 is
        // free.
        size_t k = sheet + std::strlen("\\stylesheet");
        SkipCrLf(text, k);
        ++k; // the "{" of the first style
        SkipCrLf(text, k);
        ++k; // the backslash of its first control word
        SkipCrLf(text, k);
        if (k <= text.size() && !(k + 1 < text.size() && text[k] == 's' && IsDigit(text[k + 1])))
            text.insert(k, "s" + D + "\\");
    }
    // References from other styles must follow the new number, or they would point to a style that
    // no longer exists.
    ReplaceAll(text, "\\sbasedon0", "\\sbasedon" + D, true);
    ReplaceAll(text, "\\snext0", "\\snext" + D, true);
    size_t p = 0;
    while ((p = text.find("\\pard", p)) != std::string::npos) {
        // "\pardeftab" and the like are other control words.
        if (p + 5 < text.size() && std::isalpha(static_cast<unsigned char>(text[p + 5]))) {
            p += 5;
            continue;
        }
        // Works on the stretch from one \pard to the next. The number goes behind \plain and one
        // space if they follow: \pard\plain Text becomes \pard\plain \s1 Text, and \pard\ql Text
        // becomes \pard\s1\ql Text.
        size_t q = p + 5;
        if (At(text, q, "\\plain") && !(q + 6 < text.size() && std::isalpha(static_cast<unsigned char>(text[q + 6]))))
            q += 6;
        if (q < text.size() && text[q] == ' ')
            ++q;
        size_t next = text.find("\\pard", q);
        if (next == std::string::npos)
            next = text.size();
        bool styled = false;
        for (size_t k = q; k + 2 < next + 1 && k + 2 < text.size(); ++k)
            if (text[k] == '\\' && text[k + 1] == 's' && IsDigit(text[k + 2])) {
                styled = true;
                break;
            }
        if (!styled) {
            std::string ins = "\\s" + D;
            // A space ends the control word when plain text follows; otherwise a paragraph
            // beginning with 5 would turn \s1 into \s15. Before a backslash none is needed.
            if (q >= text.size() || text[q] != '\\')
                ins += ' ';
            text.insert(q, ins);
            q += ins.size();
        }
        p = q;
    }
    return text;
}

// ---- construction and tables

TQXReporter::TQXReporter() : Catalogue(nullptr)
{
    Output.BindCopyState(InTable, TableColumn, TableRow, SkipLeadingBreak, MarkParagraphs);
    // A template's picture named after a file item is a frame for that item's picture, so a
    // template fixes where and how large the pictures of the data are printed.
    Output.FindImageFile = [this](const TQXString &name, TQXString &fileName, std::string &data) {
        // The name is looked up in the data stack as it stands at the moment of the call, so
        // inside a loop it finds the file of the current item. The callback holds this object,
        // which therefore must stay at its address.
        unsigned char type = 0;
        const void *value = DataStack.FindData(name.ToCharPtr(), type);
        if (!value || type != QX_FILE)
            return false;
        TQXFile *file = *static_cast<TQXFile *const *>(value);
        if (!file || file->IsEmpty())
            return false;
        fileName = TQXString(file->GetName());
        TMemoryStream &bytes = file->GetFile();
        data.assign(bytes.Memory(), static_cast<size_t>(bytes.Size()));
        return true;
    };
    // Reads Globals, which must be set before a reporter is constructed. Document is not among
    // these stores; ProcessTemplates copies the properties of Output into it.
    for (TQXRichTextDoc *d : {&TemplateStore, &Output, &ValueText}) {
        SetA4Page(d->Doc());
        d->SetDefaultFont(Globals->DefaultFontName, static_cast<int32_t>(Globals->DefaultFontSize));
    }
}

TQXReporter::~TQXReporter() = default;

// A null name is ignored. Registering a name again does not replace the earlier function, because
// FindIn returns the first match.
void TQXReporter::InsertFuncFce(TFuncFce f, const char *name)
{
    if (name)
        FFuncFces.emplace_back(name, f);
}

void TQXReporter::InsertIfFce(TIfFce f, const char *name)
{
    if (name)
        FIfFces.emplace_back(name, f);
}

void TQXReporter::InsertForFce(TForFce f, const char *name)
{
    if (name)
        FForFces.emplace_back(name, f);
}

void TQXReporter::InsertResetFce(TResetFce f)
{
    // Null functions are dropped here because ProcessTemplates calls every entry of the list
    // without testing it.
    if (f)
        FResetFces.push_back(f);
}

namespace {
template <class F> F FindIn(const std::vector<std::pair<std::string, F>> &table, const char *name)
{
    if (!name)
        return nullptr;
    for (const auto &[n, f] : table)
        if (n == name)
            return f;
    return nullptr;
}
} // namespace

TFuncFce TQXReporter::FindFuncFce(const char *name) const
{
    return FindIn(FFuncFces, name);
}

TIfFce TQXReporter::FindIfFce(const char *name) const
{
    return FindIn(FIfFces, name);
}

TForFce TQXReporter::FindForFce(const char *name) const
{
    return FindIn(FForFces, name);
}

// A command's Number is also its index in FBookmarks, which holds because LoadOneTemplate raises
// BookmarkCount and the list together. Any number outside the list gives null.
TBookMarkItem *TQXReporter::FindBMItem(unsigned long number) const
{
    return number < FBookmarks.size() ? FBookmarks[number].get() : nullptr;
}

// Goes from the marker number to the command number and then to the command. Null means a footnote
// that no command stands behind, and Merge leaves such a one in the text.
TBookMarkItem *TQXReporter::CommandOfMarker(uint32_t marker) const
{
    auto it = FCommandMarkers.find(marker);
    return it == FCommandMarkers.end() ? nullptr : FindBMItem(static_cast<unsigned long>(it->second));
}

TTemplateItem *TQXReporter::GetTemplateDesc(const char *name) const
{
    if (!name)
        return nullptr;
    for (const auto &t : FTemplates)
        if (t->Name == name)
            return t.get();
    return nullptr;
}

void TQXReporter::Fail(const TQXString &reason)
{
    // The first reason stays, as it is the most specific: a missing endtemplate noted during
    // loading is not covered by the general message ProcessTemplates adds afterwards.
    if (FLastError.IsEmpty())
        FLastError = reason;
}

// ---- loading

TTemplateItem *TQXReporter::InsertTemplate(const char *name)
{
    if (!name)
        return nullptr;
    // The shortened name is the key of the cache, so the same template asked for with and without
    // a path is loaded once. The returned pointer stays valid as more templates are added, until
    // Clear.
    const std::string base = TemplateName(name);
    if (TTemplateItem *t = GetTemplateDesc(base.c_str()))
        return t;
    // The store is writable only while a template is being loaded, and is locked again on the
    // normal way out as well as on an exception.
    TemplateStore.ReadOnly = false;
    std::unique_ptr<TTemplateItem> item;
    try {
        item = LoadOneTemplate(base.c_str());
    } catch (...) {
        TemplateStore.ReadOnly = true;
        throw;
    }
    TemplateStore.ReadOnly = true;
    if (!item)
        return nullptr;
    item->Name = base;
    FTemplates.push_back(std::move(item));
    return FTemplates.back().get();
}

std::unique_ptr<TMemoryStream> TQXReporter::PreLoadTemplate(const char *name)
{
    if (!Catalogue) {
        Fail("Katalog výstupních šablon není načten."_cz);
        return nullptr;
    }
    if (!name)
        return nullptr;
    // Each refusal here returns null with its reason noted through Fail, so the caller can report
    // it or turn it into a warning.
    if (!Catalogue->SablonaExistuje(name)) {
        Fail(Msg("Šablona "_cz, name, " není v katalogu výstupních šablon."_cz));
        return nullptr;
    }
    std::unique_ptr<TMemoryStream> variant = dejRtfVarianty(name);
    if (!variant)
        return nullptr;
    const std::string rtf(variant->Memory(), static_cast<size_t>(variant->Size()));
    variant.reset();
    const std::string rewritten = RewriteStyleSheet(rtf, name);
    auto result = std::make_unique<TMemoryStream>();
    result->WriteBuffer(rewritten.data(), static_cast<int64_t>(rewritten.size()));
    // Writing leaves the position at the end; without going back the loader would find nothing to
    // read.
    result->SetPosition(0);
    return result;
}

std::unique_ptr<TTemplateItem> TQXReporter::LoadOneTemplate(const char *name)
{
    std::unique_ptr<TMemoryStream> stream = PreLoadTemplate(name);
    if (!stream)
        return nullptr;
    const int32_t oldCursor = TemplateStore.GetCPPosition();
    // Links are made only among this template's commands: an if left open by a template
    // loaded before must not be closed by this one's endif.
    const size_t firstOwn = FBookmarks.size();
    auto item = std::make_unique<TTemplateItem>();
    // The template goes to the end of the store, behind those loaded before, so their start
    // positions and linked marker positions stay valid.
    item->Start = TemplateStore.GetCharCount(true) - 1;
    TemplateStore.SetCPPosition(item->Start);
    TemplateStore.LoadFromStream(*stream);
    stream.reset();
    auto properties = std::make_shared<TWPDocument>();
    // The store is shared by all templates, so this one's page properties are copied now, before
    // another load can change them. ProcessTemplates applies those of the main template to the
    // report.
    properties->CopyProperties(TemplateStore.Doc());
    item->Properties = std::move(properties);

    // The scan keeps two places in step: paragraph index with offset, and the absolute position in
    // the store, where a paragraph end counts as one. It looks for runs of hidden characters,
    // which hold the commands.
    TWPDocument &doc = TemplateStore.Doc();
    TLocationInRichText loc = doc.GetLocation(item->Start);
    int32_t pi = loc.IsEmpty() ? doc.CountParagraphs() : doc.IndexOf(loc.Paragraph);
    int32_t off = loc.Position;
    int32_t pos = item->Start;
    while (pi < doc.CountParagraphs()) {
        TWPParagraph *par = doc.Par(pi);
        if (off >= par->Length()) {
            ++pi;
            off = 0;
            ++pos;
            continue;
        }
        if (!(par->Attrs[static_cast<size_t>(off)].Style & afsHidden)) {
            ++off;
            ++pos;
            continue;
        }
        int32_t end = off;
        while (end < par->Length() && (par->Attrs[static_cast<size_t>(end)].Style & afsHidden))
            ++end;
        TQXString text(par->Text.substr(static_cast<size_t>(off), static_cast<size_t>(end - off)).c_str());
        // Store position of the first character not yet decoded. Both ends advance together:
        // DecodeCommand shortens the text copy, and the same number of characters is deleted in
        // the store.
        int32_t cursor = pos;
        bool undecoded = false;
        bool progressed = false;
        while (!text.IsEmpty()) {
            unsigned long consumed = 0;
            std::unique_ptr<TBookMarkItem> cmd = DecodeCommand(text, consumed);
            if (!cmd) {
                undecoded = true;
                break;
            }
            TemplateStore.SetCPPosition(cursor);
            // A comment leaves no marker and takes no number. Its characters vanish from the
            // store, so the cursor already stands on the next command.
            if (cmd->Kind == TPC_COMMENT) {
                TemplateStore.DeleteChars(static_cast<int32_t>(consumed));
                progressed = true;
                continue;
            }
            cmd->Number = static_cast<int32_t>(BookmarkCount++);
            // The placeholder takes the formatting of the command's first character, made visible.
            // PlaceAttr later reads it there, so a value prints in the style the command was
            // written in.
            TWPCharAttr attr = TemplateStore.CPAttr();
            attr.Style &= ~afsHidden;
            const uint32_t marker = TemplateStore.FootNoteInsert(CommandMarkerChar, CommandMarkerKind,
                                                                 TQXString(EncodeMarkerCode(cmd->Number).c_str()));
            FCommandMarkers[marker] = cmd->Number;
            progressed = true;
            TemplateStore.InsertText("X", attr);
            // The two insertions leave the cursor behind the placeholder, on the old command text,
            // which is removed now. Each command ends up as exactly two characters, marker and
            // placeholder; the merge relies on this with its W + 1 and W + 2.
            TemplateStore.DeleteChars(static_cast<int32_t>(consumed));
            const int32_t markerPos = cursor;
            cursor += 2;
            // The reference is to the object, not to the pointer, so it stays valid when ownership
            // moves into FBookmarks.
            TBookMarkItem &c = *cmd;
            const uint8_t kind = c.Kind;
            FBookmarks.push_back(std::move(cmd));
            if (kind == TPC_ELSE || kind == TPC_ENDIF || kind == TPC_ENDFOR) {
                // Searches backwards from the command before this one, so the innermost open block
                // is closed first. In if, else, endif the else links to the if; the endif then
                // passes the linked if and links to the else.
                for (auto it = FBookmarks.rbegin() + 1; it != FBookmarks.rend() - static_cast<std::ptrdiff_t>(firstOwn); ++it) {
                    TBookMarkItem &open = **it;
                    if (open.LinkMarker != 0)
                        continue;
                    const bool match = kind == TPC_ENDFOR ? open.Kind == TPC_FOR
                                                          : open.Kind == TPC_IF || (kind == TPC_ENDIF && open.Kind == TPC_ELSE);
                    if (!match)
                        continue;
                    // A link other than 0 also marks the block as closed. The position stored in
                    // Param stays right because scanning edits only text behind it and later
                    // templates are added at the end.
                    open.LinkMarker = static_cast<int32_t>(marker);
                    open.Param = markerPos;
                    // The endfor takes over the loop function's name, as it must call the same
                    // function for the next item without looking up its for.
                    if (kind == TPC_ENDFOR)
                        c.Arg2 = open.Arg2;
                    break;
                }
            }
            if (kind == TPC_ENDTEMPLATE) {
                TemplateStore.SetCPPosition(cursor);
                // A paragraph end closes the template's text, so the next one loaded begins in a
                // paragraph of its own. This is also the only successful way out of the scan.
                TemplateStore.FastInputParagraph();
                item->Length = TemplateStore.GetCPPosition() - item->Start;
                TemplateStore.SetCPPosition(oldCursor);
                return item;
            }
        }
        // The paragraph was edited in place: go on right after what was handled.
        par = doc.Par(pi);
        // Replacing commands changed the paragraph's length, so the offset is worked out again
        // from the store position instead of being carried on.
        off = cursor - doc.GetParStart(par);
        pos = cursor;
        // A run that gave no command (one starting with a NUL byte reads as empty) stays
        // as text: the scan moves on past its first character rather than stand still.
        if (undecoded || !progressed) {
            ++off;
            ++pos;
        }
    }
    // Not loaded: its text and commands go again, so that asking for it again and again
    // does not grow the store.
    TemplateStore.SetCPPosition(item->Start);
    TemplateStore.DeleteChars(TemplateStore.GetCharCount(true) - 1 - item->Start);
    FBookmarks.resize(firstOwn);
    // The counter goes back together with the list; otherwise the next command's Number would no
    // longer be its index there.
    BookmarkCount = static_cast<uint32_t>(firstOwn);
    std::erase_if(FCommandMarkers, [&](const auto &entry) { return entry.second >= static_cast<int32_t>(firstOwn); });
    TemplateStore.SetCPPosition(std::min(oldCursor, TemplateStore.GetCharCount(true) - 1));
    Fail(Msg("Šablona "_cz, name, " nemá příkaz endtemplate."_cz));
    return nullptr;
}

void TQXReporter::Clear()
{
    TemplateStore.Clear();
    Output.Clear();
    ValueText.Clear();
    // Forgets the templates together with the store their positions refer to. Commands and their
    // counter both stay, so new commands still get a Number equal to their index.
    FTemplates.clear();
    FCommandMarkers.clear();
}

// ---- merge

struct TQXReporter::TMergeState {
    // W is the marker being handled, and X the first template character not yet copied to the
    // output. Each command has to set X behind itself, or its marker and placeholder would be
    // copied as text.
    int32_t W = 0;
    int32_t X = 0;
    int32_t Next = 0; // where the next marker is searched from
    bool Done = false;
    // Includes entered and not yet left. Counted here, not from the stack: an endif, else
    // or endfor of an unbalanced template may pop an include frame.
    int IncludeDepth = 0;
};

namespace {
// Clears Busy however the merge ends.
struct TBusyGuard {
    bool &Flag;
    explicit TBusyGuard(bool &flag) : Flag(flag) { Flag = true; }
    ~TBusyGuard() { Flag = false; }
};

// However a merge ends, the frames it pushed go, and with them the caller's data objects
// (as the end of the main template removes them). An unbalanced template (an if without
// endif, a for without endfor) would otherwise leave frames with the caller's objects
// underneath, read by the next report after the caller has freed them.
struct TStackGuard {
    TDataStack &Stack;
    int32_t Depth;
    explicit TStackGuard(TDataStack &stack) : Stack(stack), Depth(stack.Count()) {}
    ~TStackGuard()
    {
        // With fewer frames than at the start, the caller's own have already been removed, as the
        // endtemplate of the main template does; there is nothing left to unwind.
        if (Stack.Count() < Depth)
            return;
        Stack.PopTo(Depth);
        Stack.PurgeDataStack(255);
    }
};
} // namespace

// Returns the finished document as a stream, or null with the reason in FLastError. Exceptions
// pass through after the working stores are emptied. A skipped include is only a warning, and the
// report is still produced.
std::unique_ptr<TMemoryStream> TQXReporter::ProcessTemplates(const char *name)
{
    // A report asked for while one runs leaves the running one's warnings alone.
    if (Busy) {
        FLastError = "Sestava se právě vytváří."_cz;
        return nullptr;
    }
    FLastError.Clear();
    FWarnings.clear();
    // The guards are undone in reverse order: the reset functions run first, then the stack is
    // unwound, and Busy falls last. Until then a second report is refused.
    TBusyGuard busy(Busy);
    TStackGuard stack(DataStack);
    for (TResetFce f : FResetFces)
        f();
    // Again when the merge ends, however it ends: what the report functions made for this
    // merge lives as long as the merge.
    struct TResetAtEnd {
        const std::vector<TResetFce> &Fces;
        ~TResetAtEnd()
        {
            for (TResetFce f : Fces)
                f();
        }
    } resetAtEnd{FResetFces};
    try {
        Document.FastCopyProperties(Output);
        Output.Clear();
        TTemplateItem *main = InsertTemplate(name);
        // These flags are kept in the reporter and may be left set by an earlier merge, for
        // instance one that ended inside a table.
        SkipLeadingBreak = InTable = MarkParagraphs = false;
        TWPDocument &out = Output.Doc();
        out.HeaderFooter.clear();
        // A4 applies only when the template brought no properties of its own; otherwise they
        // overwrite it just below.
        SetA4Page(out);
        main = main ? GetTemplateDesc(main->Name.c_str()) : nullptr;
        if (!main) {
            Fail(Msg("Šablonu "_cz, name, " nelze načíst."_cz));
            return nullptr;
        }
        if (main->Properties)
            out.CopyProperties(*main->Properties);
        TMergeState m;
        Merge(m, *main);
    } catch (...) {
        // Whatever was half built is dropped, so the next report does not start with pieces of
        // this one.
        DataStack.ClearDataStack();
        ValueText.Clear();
        Output.Clear();
        Document.Clear();
        throw;
    }
    Document.PostProcess();
    auto stream = std::make_unique<TMemoryStream>();
    Document.SaveToStream(*stream);
    ValueText.Clear();
    Output.Clear();
    Document.Clear();
    return stream;
}

int32_t TQXReporter::FindNextMarker(int32_t from, uint32_t &marker) const
{
    // The variable goes in as the place to search from and comes back as the place found. Callers
    // pass W + 1 to step past the current marker, or W itself when a marker may stand right there.
    int32_t pos = from;
    if (!TemplateStore.FootnoteFindNext(marker, pos))
        return -1;
    return pos;
}

void TQXReporter::Merge(TMergeState &m, const TTemplateItem &main)
{
    // Alternates between copying the template text up to a marker and carrying out its command,
    // which may move W, X and Next anywhere in the store. Text behind the last command is never
    // copied; loading has made sure that an endtemplate exists.
    m.W = m.X = main.Start;
    TemplateStore.SetCPPosition(m.W);
    CurrentAttr = TemplateStore.CPAttr();
    uint32_t marker = 0;
    m.W = FindNextMarker(m.W, marker);
    while (m.W >= 0 && !m.Done) {
        TemplateStore.SetCPPosition(m.W);
        m.Next = m.W + 1;
        // A footnote the template's author inserted by hand is template text.
        TBookMarkItem *cmd = CommandOfMarker(marker);
        if (cmd) {
            // The text before the command must go out first, as the command appends its value to
            // the end of the output. For a foreign footnote X stays put, so it is copied along
            // with the text before the next command.
            CopyText(m.W, m.X);
            HandleCommand(m, *cmd);
        }
        if (m.Done)
            break;
        m.W = FindNextMarker(m.Next, marker);
    }
}

void TQXReporter::HandleCommand(TMergeState &m, TBookMarkItem &cmd)
{
    const int32_t P = m.W + 1; // the placeholder
    // Skips a block without copying it: with an if at 100 and its endif at 140, W and X become
    // 142.
    auto jumpPast = [&](int32_t markerPos) {
        // Links made at loading point forward; anything else would merge for ever.
        if (markerPos <= m.W)
            throw EQXException("Šablona obsahuje chybně propojené příkazy."_cz);
        m.W = m.X = markerPos + 2;
        TemplateStore.SetCPPosition(m.W);
        // Searching starts at W itself, not one further, because another command may follow the
        // skipped block directly.
        m.Next = m.W;
    };
    switch (cmd.Kind) {
    case TPC_FIELD:
        m.X = m.W + 2;
        InsertField(P, cmd);
        break;
    case TPC_SUFFIX: {
        m.X = m.W + 2;
        unsigned char type = 0;
        const void *v = DataStack.FindData(cmd.NameStr(), type);
        if (const char *word = SuffixWord(v, type, cmd))
            PlaceText(P, TQXString(word));
        break;
    }
    case TPC_CHECK: {
        m.X = m.W + 2;
        unsigned char type = 0;
        const void *v = DataStack.FindData(cmd.NameStr(), type);
        // InsertCheckBox takes its formatting from the store's cursor instead of a parameter, so
        // the cursor must be on the placeholder first.
        TemplateStore.SetCPPosition(P);
        InsertCheckBox(CheckBoxState(v, type, cmd));
        break;
    }
    case TPC_IF:
        if (EvaluateCondition(cmd) || cmd.LinkMarker == 0) {
            // An if without its end merges on as if true, rather than jump to nowhere.
            if (cmd.LinkMarker != 0) {
                auto frame = std::make_unique<TDataStackItem>();
                // This frame is what the matching endif or else removes. An if without a link
                // pushes none, because nothing would be certain to take it off.
                frame->Kind = dsiIf;
                DataStack.Insert(std::move(frame));
            }
            m.X = m.W + 2;
        } else {
            const TBookMarkItem *linked = CommandOfMarker(static_cast<uint32_t>(cmd.LinkMarker));
            jumpPast(cmd.Param);
            // Having jumped into the else branch, the merge will still meet its endif, which
            // removes a frame, so one is pushed. After a jump past the endif itself none is
            // needed.
            if (linked && linked->Kind == TPC_ELSE) {
                auto frame = std::make_unique<TDataStackItem>();
                frame->Kind = dsiIf;
                DataStack.Insert(std::move(frame));
            }
        }
        break;
    case TPC_ELSE:
        // An else is reached by running through the true branch, so the merge goes to the endif.
        // That marker is stepped over by Next = W + 1, which is why the if frame is removed here
        // and not there.
        if (cmd.LinkMarker != 0) {
            if (cmd.Param <= m.W)
                throw EQXException("Šablona obsahuje chybně propojené příkazy."_cz);
            m.W = cmd.Param;
            m.X = m.W + 2;
            TemplateStore.SetCPPosition(m.W);
            m.Next = m.W + 1;
            DataStack.PurgeDataStack(4);
        } else {
            m.X = m.W + 2;
        }
        break;
    case TPC_ENDIF:
        m.X = m.W + 2;
        DataStack.PurgeDataStack(4);
        break;
    case TPC_FOR: {
        m.X = m.W + 2;
        // A for without a named function uses the default one; an unknown name gives null, and the
        // body is then merged once as plain text.
        TForFce fce = cmd.Arg2 ? FindForFce(cmd.Arg2Str()) : &DefaultForFce;
        // A for without its endfor opens no loop: nothing would ever close the frame.
        if (!fce || cmd.LinkMarker == 0)
            break;
        auto loop = std::make_unique<TForItem>();
        loop->ArgName = cmd.NameStr();
        loop->LoopName = cmd.Arg1Str();
        // Remembers the marker of the for, to which the endfor returns for each further item.
        loop->StartPos = m.W;
        unsigned char type = 0;
        auto *first = static_cast<TQXDataObject *>(fce(ffmStart, loop.get(), nullptr, type, &DataStack));
        // The start call fills in Count. With no items the whole body is jumped over; otherwise
        // the frame makes the first item's data visible to the commands in the body.
        if (loop->Count != 0) {
            auto frame = std::make_unique<TDataStackItem>();
            frame->Kind = dsiFor;
            frame->Data = first;
            frame->ForFce = fce;
            frame->ForItem = std::move(loop);
            DataStack.Insert(std::move(frame));
        } else if (cmd.LinkMarker != 0) {
            jumpPast(cmd.Param);
        }
        break;
    }
    case TPC_ENDFOR: {
        m.X = m.W + 2;
        TForFce fce = cmd.Arg2 ? FindForFce(cmd.Arg2Str()) : &DefaultForFce;
        TDataStackItem *frame = DataStack.FindLast(dsiFor);
        if (!fce || !frame)
            break;
        unsigned char type = QX_BOOL;
        const void *last = DataStack.FindData("IS_LAST", type);
        // A missing IS_LAST ends the loop just as a true one does, so a stack that cannot answer
        // does not repeat the body for ever.
        if (!last || *static_cast<const bool *>(last)) {
            MarkParagraphs = false;
            DataStack.PurgeDataStack(7);
            break;
        }
        TForItem *loop = frame->ForItem.get();
        unsigned char t = 0;
        // The frame stays and only its data changes, so the body's fields find the next item under
        // the same names.
        frame->Data = static_cast<TQXDataObject *>(fce(ffmNext, loop, nullptr, t, &DataStack));
        DataStack.PurgeDataStack(0);
        // With variant 2 the marking starts when one item is left, for instance with Count 3 and
        // Index 2, and the end of the loop switches it off again.
        if (cmd.Flags == 2 && loop->Count - loop->Index == 1)
            MarkParagraphs = true;
        // Back to the for marker: copying resumes behind its placeholder, and the search begins
        // past the marker, so the for itself is not carried out a second time.
        m.W = loop->StartPos;
        TemplateStore.SetCPPosition(m.W);
        m.X = m.W + 2;
        m.Next = m.W + 1;
        break;
    }
    case TPC_FUNC:
        m.X = m.W + 2;
        if (TFuncFce f = FindFuncFce(cmd.NameStr()))
            if (TQXDataObject *d = f(&DataStack)) {
                // A frame is pushed only when the function returned an object. It is flagged as
                // holding program texts; InsertField receives that answer with each value and
                // passes it on as permission for the superscript notation.
                auto frame = std::make_unique<TDataStackItem>();
                frame->Data = d;
                frame->ProgramTexts = true;
                DataStack.Insert(std::move(frame));
            }
        break;
    case TPC_INCLUDE: {
        // Lets the application handle its messages between parts. A report asked for at that
        // moment is refused through Busy, and its message is what the clearing of FLastError below
        // removes.
        if (ProcessMessages)
            ProcessMessages();
        m.X = m.W + 2;
        std::string name;
        // In variant 2 the command names a String item that holds the template's name; otherwise
        // its text is the name itself.
        if (cmd.Flags == 2) {
            unsigned char type = 0;
            const void *v = DataStack.FindData(cmd.NameStr(), type);
            if (v && type == QX_STRING && *static_cast<TQXString *const *>(v))
                name = (*static_cast<TQXString *const *>(v))->ToAnsiString();
        } else if (cmd.Name) {
            name = *cmd.Name;
        }
        if (name.empty()) {
            FWarnings.push_back(Msg("Vkládaná šablona "_cz, cmd.NameStr(), " nemá jméno."_cz));
            break;
        }
        // The limit also stops a template that includes itself, directly or through others, which
        // would otherwise never finish.
        if (m.IncludeDepth >= MaxIncludeDepth)
            throw EQXException(Msg("Šablony jsou do sebe vloženy příliš hluboko (více než 32 úrovní): "_cz, name.c_str(), "."));
        FLastError.Clear(); // what a refused report left there is not this include's reason
        TTemplateItem *t = InsertTemplate(name.c_str());
        if (!t) {
            FWarnings.push_back(FLastError.IsEmpty() ? Msg("Šablonu "_cz, name.c_str(), " nelze vložit."_cz)
                                                     : FLastError);
            FLastError.Clear();
            break;
        }
        auto frame = std::make_unique<TDataStackItem>();
        frame->Kind = dsiInclude;
        // The place behind the include command. Loading the included template adds only at the end
        // of the store, so this position still holds on return.
        frame->ReturnPos = m.X;
        DataStack.Insert(std::move(frame));
        ++m.IncludeDepth;
        m.W = m.X = t->Start;
        TemplateStore.SetCPPosition(m.W);
        CurrentAttr = TemplateStore.CPAttr();
        CurrentAttr.FontNr = static_cast<uint8_t>(Output.GetFontNr(TemplateStore.GetFontName(CurrentAttr.FontNr)));
        // The included template may begin with a command, so the search starts at its very first
        // character.
        m.Next = m.W;
        break;
    }
    case TPC_MARK:
        m.X = m.W + 2;
        if (cmd.Flags == 1)
            SkipLeadingBreak = true;
        break;
    case TPC_SYMBOL:
        m.X = m.W + 2;
        TemplateStore.SetCPPosition(P);
        InsertChar(cmd.Flags == 1 ? Symbols.Mul : cmd.Flags == 2 ? Symbols.Div : Symbols.Dec);
        break;
    case TPC_ENDTEMPLATE: {
        m.X = m.W + 2;
        TDataStackItem *inc = m.IncludeDepth > 0 ? DataStack.FindLast(dsiInclude) : nullptr;
        if (inc) {
            // The character after the include (normally its paragraph break) is not copied:
            // the included text brings its own. An included text that ends without one, on a
            // line of its own, would otherwise join the line after the include.
            const TLocationInRichText after = TemplateStore.GetLocation(inc->ReturnPos);
            const bool breakAfter = !after.IsEmpty() && after.Position == after.Paragraph->Length() &&
                                    !after.Paragraph->HasCell;
            // For an include at 50, ReturnPos is 52, X becomes 53 and Next 52. A command right
            // behind the include is thus still found, and CopyText then has nothing to copy.
            m.X = inc->ReturnPos + 1;
            m.W = m.X - 2;
            TemplateStore.SetCPPosition(m.W);
            m.Next = m.W + 1;
            if (breakAfter && !MergedTextEndsWithBreak())
                m.X = inc->ReturnPos;
            // Whatever the included template left open goes with its frame.
            while (DataStack.Item(0) != inc)
                DataStack.PopTo(DataStack.Count() - 1);
            DataStack.PurgeDataStack(10);
            --m.IncludeDepth;
        } else {
            // Without an open include this is the end of the main template: the merge stops and
            // the stack is emptied of the caller's data.
            m.Done = true;
            DataStack.PurgeDataStack(255);
        }
        EndOfTemplatePart();
        break;
    }
    case TPC_INDEX: {
        m.X = m.W + 2;
        TQXString text;
        GetIndexResult(text, cmd.NameStr());
        PlaceText(P, text);
        break;
    }
    default:
        m.X = m.W + 2;
        break;
    }
}

bool TQXReporter::MergedTextEndsWithBreak() const
{
    // Output holds what was merged since the last part went into Document; its first
    // paragraph goes on in Document's last one.
    const TWPDocument &out = Output.Doc();
    // Output counts as holding text once it has a second paragraph or any character. An empty last
    // paragraph then means that the text ended with a break.
    if (out.CountParagraphs() > 1 || (out.CountParagraphs() == 1 && out.Par(0)->Length() > 0))
        return out.Paragraphs().back()->Length() == 0;
    const TWPDocument &doc = Document.Doc();
    return doc.CountParagraphs() == 0 || doc.Paragraphs().back()->Length() == 0;
}

void TQXReporter::EndOfTemplatePart()
{
    // Moves the part finished so far from Output to Document and empties Output for the next one.
    // It runs at the end of an included template as well as of the main one, so the report grows
    // in order.
    Output.PostProcess();
    Document.FastCopyProperties(Output);
    // The report's last paragraph is still open: the next part goes on in it, so an
    // include inside a line leaves no paragraph of its own behind. Table rows are
    // never joined to text.
    TWPDocument &doc = Document.Doc();
    const TWPDocument &part = Output.Doc();
    if (!doc.LastPar()->HasCell && part.CountParagraphs() > 0 && !part.Paragraphs().front()->HasCell)
        doc.JoinDocument(part);
    else
        Document.FastAppendText(Output);
    Output.Clear();
}

void TQXReporter::CopyText(int32_t to, int32_t from)
{
    // The range runs from the second parameter up to, but not including, the first. It is often
    // empty, as with two commands side by side.
    if (from >= to)
        return;
    Output.CopyFrom(TemplateStore, from, to, InTable, TableColumn, TableRow, SkipLeadingBreak, MarkParagraphs);
    Output.MoveToEnd();
}

void TQXReporter::check_table_entrance()
{
    // Values are appended by the reporter itself, not by CopyFrom, so the output paragraph must be
    // put into the matching table cell here. The source cell is that of the template's cursor,
    // which PlaceAttr has to set beforehand.
    const TWPParagraph *sp = TemplateStore.GetActivePar();
    TWPParagraph *tp = Output.Doc().LastPar();
    if (sp && sp->HasCell) {
        const bool moved = sp->Cell.Column != TableColumn || sp->Cell.Row != TableRow;
        if (!InTable) {
            const auto &tables = TemplateStore.Doc().Tables;
            const int32_t nr = sp->Cell.TableNr;
            // Table numbers count from 1, so 1 is index 0. A number outside the list gives a table
            // with default settings.
            const TWPTable t = nr >= 1 && static_cast<size_t>(nr) <= tables.size() ? tables[static_cast<size_t>(nr) - 1]
                                                                                    : TWPTable();
            Output.CurrentTableId = Output.NewTable(TQXString(t.Name.c_str()), t.Gap, t.Left, t.Align);
        }
        if (!InTable || moved) {
            // The row is kept from the output, not taken from the template, since a loop can print
            // one template row many times. TableRow still records the template's row, to notice
            // the next move.
            const int32_t row = tp->HasCell ? tp->Cell.Row : 0;
            tp->HasCell = true;
            tp->Cell = sp->Cell;
            tp->Cell.TableNr = Output.CurrentTableId;
            tp->Cell.Row = row;
            tp->Props.Flags |= paprIsTable;
            TableColumn = sp->Cell.Column;
            TableRow = sp->Cell.Row;
        }
        InTable = true;
    } else {
        InTable = false;
    }
    Output.MoveToEnd();
}

// ---- values

void TQXReporter::PlaceAttr(int32_t placeholder)
{
    // Takes the placeholder's formatting as that of the value. The flags for footnotes, objects
    // and fields, and the reference, are cleared, or plain text would be taken for one of these.
    TemplateStore.SetCPPosition(placeholder);
    CurrentAttr = TemplateStore.CPAttr();
    CurrentAttr.Style &= ~(afsHidden | afsIsFootnote | afsIsObject | afsFieldStart | afsFieldEnd);
    CurrentAttr.Ref = 0;
    // Font numbers are indexes into each store's own table, so the font is looked up by name in
    // Output.
    CurrentAttr.FontNr = static_cast<uint8_t>(Output.GetFontNr(TemplateStore.GetFontName(CurrentAttr.FontNr)));
    // Colour numbers, like font numbers, belong to the store's table: a value takes the
    // report's number of the same colour (automatic stays automatic).
    if (CurrentAttr.Color != 0)
        CurrentAttr.Color = Output.Doc().ColorNr(TemplateStore.Doc().ColorOf(CurrentAttr.Color));
}

void TQXReporter::PlaceText(int32_t placeholder, const TQXString &text, bool notation)
{
    // The order matters: PlaceAttr moves the template's cursor, and check_table_entrance reads the
    // cell from it.
    PlaceAttr(placeholder);
    check_table_entrance();
    Output.InsertTextAtCP(text, CurrentAttr, &TemplateStore, notation);
}

void TQXReporter::InsertCharEx(char c, bool superscript)
{
    // Uses the cursor where the preceding insertion left it, on the placeholder. The raised style
    // is set on a copy, so CurrentAttr keeps the normal one.
    PlaceAttr(TemplateStore.GetCPPosition());
    check_table_entrance();
    TWPCharAttr attr = CurrentAttr;
    if (superscript)
        attr.Style = (attr.Style & ~afsSub) | afsSuper;
    Output.InsertTextAtCP(TQXString(std::string(1, c)), attr, &TemplateStore);
}

void TQXReporter::InsertCheckBox(bool on)
{
    PlaceAttr(TemplateStore.GetCPPosition());
    // The font must be replaced after PlaceAttr, which would set the placeholder's own font again.
    // Size and colour still come from the template.
    const int32_t font = Output.GetFontNr("Wingdings");
    CurrentAttr.FontNr = static_cast<uint8_t>(font);
    // Wingdings is a symbol font: its bytes are glyph codes, not Windows-1250 letters.
    if (static_cast<size_t>(font) < Output.Doc().Fonts.size())
        Output.Doc().Fonts[static_cast<size_t>(font)].Charset = SymbolCharset;
    check_table_entrance();
    const char box = static_cast<char>(on ? CheckedBox : EmptyBox);
    Output.InsertTextAtCP(TQXString(std::string(1, box)), CurrentAttr, &TemplateStore);
}

void TQXReporter::InsertJoinText(const TBookMarkItem &cmd)
{
    if (!(cmd.Flags & FF_JOIN) || !cmd.Arg1)
        return;
    // Writes a space and then the join text, with digits and signs raised: m2 prints as m and a
    // superscript 2. It relies on PlaceText having just left the cursor on this field's
    // placeholder.
    InsertCharEx(' ', false);
    for (char c : *cmd.Arg1)
        InsertCharEx(c, IsDigit(c) || c == '+' || c == '-');
}

void TQXReporter::InsertField(int32_t placeholder, const TBookMarkItem &cmd)
{
    unsigned char type = 0;
    // The superscript notation is for the program's own code-list texts; what a user typed
    // ("Stav {viz přílohu} dobrý") prints as typed.
    bool programText = false;
    const void *value = DataStack.FindData(cmd.NameStr(), type, programText);
    // A field without a value leaves only its command out; neither the join text nor a warning is
    // written.
    if (!value)
        return;
    if (type == QX_RICHSTRING || type == QX_RICHTEXT) {
        InsertRichValue(placeholder, value);
        return;
    }
    if (type == QX_FILE) {
        InsertFileValue(placeholder, value);
        return;
    }
    TQXString text;
    if (!FieldText(value, type, cmd, Symbols, text))
        return;
    PlaceText(placeholder, text, programText);
    InsertJoinText(cmd);
}

void TQXReporter::InsertRichValue(int32_t placeholder, const void *value)
{
    const TQXRichTextStore *store = *static_cast<TQXRichTextStore *const *>(value);
    ValueText.Clear();
    if (store) {
        // A store of the engine's own kind is copied as a document; any other is read through its
        // RTF. A null pointer leaves ValueText empty.
        if (const auto *wp = dynamic_cast<const TWPRtfStorage *>(store))
            ValueText.Doc() = wp->Document();
        else
            ReadRtf(store->GetRtf(), ValueText.Doc());
    }
    // Moves the visible characters forward over the hidden ones, in the text and its attributes
    // alike, and then shortens both. The two must stay equally long, as an attribute belongs to
    // the character at the same index.
    for (auto &p : ValueText.Doc().Paragraphs()) {
        size_t o = 0;
        for (size_t i = 0; i < p->Text.size(); ++i)
            if (!(p->Attrs[i].Style & afsHidden)) {
                p->Text[o] = p->Text[i];
                p->Attrs[o++] = p->Attrs[i];
            }
        p->Text.resize(o);
        p->Attrs.resize(o);
    }
    PlaceAttr(placeholder);
    check_table_entrance();
    // check_table_entrance has just decided whether the value lands in a cell. There a table
    // within the value cannot be nested, so only its text is added.
    if (Output.Doc().LastPar()->HasCell) {
        Output.AppendTextIgnoreTables(ValueText);
    } else {
        // The value's page settings are those of an editor, not of this report: only
        // the text (with its fonts, colours and styles) is taken over.
        Output.FastAppendText(ValueText);
    }
    Output.MoveToEnd();
}

void TQXReporter::InsertFileValue(int32_t placeholder, const void *value)
{
    TQXFile *file = *static_cast<TQXFile *const *>(value);
    if (!file || file->IsEmpty())
        return;
    const std::string &fileName = file->GetName();
    // The extension alone decides the picture type; a file of an unknown type, like an empty one,
    // prints nothing.
    const std::string type = WPObjectTypeForExtension(GetExtension(TQXString(fileName)).ToAnsiString());
    if (type.empty())
        return;
    TMemoryStream &data = file->GetFile();
    auto object = std::make_unique<TWPObject>();
    object->Type = type;
    object->Name = fileName;
    object->Data.assign(data.Memory(), static_cast<size_t>(data.Size()));
    // Size comes from the picture data itself. The test precedes any change to the output, so
    // unreadable data leaves no trace there.
    if (!WPPictureSize(type, object->Data, object->ContentsWidth, object->ContentsHeight))
        return;
    object->Width = object->ContentsWidth;
    object->Height = object->ContentsHeight;
    PlaceAttr(placeholder);
    check_table_entrance();
    TWPCharAttr attr = CurrentAttr;
    attr.Style |= afsIsObject;
    // The picture is represented by one special character with a pending reference. Its object is
    // queued before the character is inserted, so it is already there when the character arrives.
    attr.Ref = WPPendingObjectRef;
    Output.PendingObjects.push_back(std::move(object));
    Output.InsertText(TQXString(std::string(1, WPObjectChar)), attr);
}

bool TQXReporter::EvaluateCondition(const TBookMarkItem &cmd)
{
    if (cmd.Arg1) {
        TIfFce f = FindIfFce(cmd.Arg1Str());
        // A function named in the template but not registered makes the condition false. Its
        // second argument may be null when the command gives none.
        return f ? f(cmd.NameStr(), &DataStack, cmd.Arg2Str()) : false;
    }
    unsigned char type = 0;
    const void *v = DataStack.FindData(cmd.NameStr(), type);
    return ConditionValue(v, type);
}

void TQXReporter::GetIndexResult(TQXString &out, const char *list)
{
    FormatIndex(out, list, IndexMask, DataStack);
}
