// Our own PDF writer for laid-out pages.
//
// Qt's PDF engine writes each glyph with its own position in five device writes; a report of
// a hundred pages spent half of its conversion there. Here a run of glyphs is one TJ array.
//
// The file: objects in the order written, a classic cross-reference table at the end. The
// catalogue, the page tree and one resource dictionary shared by every page have their numbers
// from the start; a page's content stream is written when the next page begins, pictures when
// first drawn, fonts at the end (only then are their glyphs known). Page units are points;
// the layout's twips are turned into points with y upwards as each number is written.
#include "WPPdfWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QGlyphRun>
#include <QImage>
#include <QImageWriter>
#include <QTextLayout>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace {

// Every stream at the level the pages of a print job take: speed first.
constexpr int DeflateLevel = 3;
// Where a glyph stands off its advance by less than this (thousandths of an em), it is not
// moved: the difference is the rounding of the widths.
constexpr double MinShift = 0.5;
// Synthetic styles, as a font engine slants and emboldens a face that lacks them.
constexpr double ItalicSlant = 0.3;
// At 12 points the stroke is 12 * 0.03 = 0.36 points wide. It straddles the outline, so half of it
// falls outside the glyph.
constexpr double BoldStroke = 0.03; // of the size

// Font tables are big-endian: bytes 01 02 read as 258. A read that leaves the table gives 0, so
// callers may pass an absent or short table and test the value instead of the size.
uint16_t U16(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return static_cast<uint16_t>((uint8_t(t[at]) << 8) | uint8_t(t[at + 1]));
}

int16_t S16(const QByteArray &t, qsizetype at)
{
    // The same 16 bits taken as two's complement: FFFF becomes -1. Out of range is again 0.
    return static_cast<int16_t>(U16(t, at));
}

uint32_t U32(const QByteArray &t, qsizetype at)
{
    // Each half is checked on its own, so a read across the end of the table keeps its upper half
    // and has a zero lower half.
    return (uint32_t(U16(t, at)) << 16) | U16(t, at + 2);
}

// High byte first, as font files want it; bits above the lowest 16 are dropped.
void Put16(std::string &o, uint32_t v)
{
    o += static_cast<char>((v >> 8) & 0xFF);
    o += static_cast<char>(v & 0xFF);
}

void Put32(std::string &o, uint32_t v)
{
    Put16(o, v >> 16);
    Put16(o, v & 0xFFFF);
}

// A number with up to three decimals and a blank after it.
void Num(std::string &o, double v)
{
    // Rounding to whole thousandths first keeps sign, integer part and decimals consistent:
    // -12.3456 becomes -12346 and is written as -12.346, while -0.0004 becomes a plain 0 without a
    // sign.
    long long m = std::llround(v * 1000);
    if (m < 0) {
        o += '-';
        m = -m;
    }
    char buf[24];
    // to_chars ignores the locale, so no grouping marks can get into the file.
    auto r = std::to_chars(buf, buf + sizeof buf, m / 1000);
    o.append(buf, r.ptr);
    if (int f = static_cast<int>(m % 1000)) {
        o += '.';
        char d[3] = {char('0' + f / 100), char('0' + f / 10 % 10), char('0' + f % 10)};
        int n = 3;
        // The loop needs no lower bound, because f is not zero and so one digit differs from 0:
        // 250 is cut to 25.
        while (d[n - 1] == '0')
            --n;
        o.append(d, static_cast<size_t>(n));
    }
    o += ' ';
}

void Int(std::string &o, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    o.append(buf, r.ptr);
}

// A reference to an object: "n 0 R".
void Ref(std::string &o, int obj)
{
    Int(o, obj);
    o += " 0 R";
}

// Four digits, padded with zeros: 0x41 gives 0041. Higher bits are lost, so characters beyond the
// BMP must come in as two surrogates.
void Hex4(std::string &o, uint32_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int s = 12; s >= 0; s -= 4)
        o += digits[(v >> s) & 0xF];
}

std::string Deflate(const char *data, size_t size)
{
    // bound goes in as the room available and comes back as the compressed size, hence the resize
    // after the call. The zlib framing that compress2 adds is what FlateDecode expects.
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &bound, reinterpret_cast<const Bytef *>(data),
                  static_cast<uLong>(size), DeflateLevel) != Z_OK)
        return {};
    out.resize(bound);
    return out;
}

// A text string: UTF-16BE with its byte order mark, in hex.
std::string TextString(const QString &s)
{
    // Surrogate pairs need no care here, since a QChar is one UTF-16 unit already. The letter A
    // gives <FEFF0041>.
    std::string o = "<FEFF";
    for (const QChar c : s)
        Hex4(o, c.unicode());
    return o + '>';
}

// Sum of big-endian 32-bit words, wrapping at 2^32, with a short last word filled up with zeros:
// the bytes 00 00 00 01 02 give 1 + 0x02000000.
uint32_t TableChecksum(const std::string &t, size_t from, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < size ? uint8_t(t[from + i + k]) : 0u);
        sum += v;
    }
    return sum;
}

// The glyphs a composite glyph is made of.
void Components(const QByteArray &glyph, std::vector<uint32_t> &out)
{
    // A negative contour count marks a composite glyph. Simple glyphs, and data too short for the
    // ten-byte header, add nothing to out.
    if (glyph.size() < 10 || S16(glyph, 0) >= 0)
        return;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > glyph.size())
            return;
        // Each record is flags, a glyph number, two arguments and perhaps a scale. Bit 0x0001
        // makes the arguments two bytes each instead of one; 0x0008, 0x0040 and 0x0080 announce
        // one, two or four scale values of two bytes. Every size must be skipped exactly to land
        // on the next record.
        const uint16_t flags = U16(glyph, at);
        out.push_back(U16(glyph, at + 2));
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        // Bit 0x0020 says that another record follows.
        if (!(flags & 0x0020))
            return;
    }
}

}  // namespace

// Glyph numbers stay as they were: a glyph left out becomes an empty entry instead of closing the
// gap. The page contents, the width array and the identity mapping all name glyphs by their
// original number, so renumbering here would break them. Returns an empty array when a required
// table is absent or too short.
QByteArray WPTrueTypeSubset(const std::function<QByteArray(const char *tag)> &table, const std::vector<bool> &used)
{
    const QByteArray head = table("head"), maxp = table("maxp"), loca = table("loca"), glyf = table("glyf"),
                     hhea = table("hhea");
    QByteArray hmtx = table("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty() || loca.isEmpty() || hhea.size() < 36)
        return {};
    const uint32_t glyphs = U16(maxp, 4);
    // Short offsets are stored halved, so 50 in the table means byte 100 of glyf.
    const bool longLoca = S16(head, 50) != 0;
    auto offset = [&](uint32_t g) -> uint32_t {
        return longLoca ? U32(loca, qsizetype(g) * 4) : uint32_t(U16(loca, qsizetype(g) * 2)) * 2;
    };
    auto glyphBytes = [&](uint32_t g) {
        const uint32_t from = offset(g), to = offset(g + 1);
        // A glyph without an outline, such as a blank, has equal offsets and gives an empty array,
        // as do numbers past the last glyph and offsets past the end of glyf.
        if (g >= glyphs || to <= from || to > uint32_t(glyf.size()))
            return QByteArray();
        return glyf.mid(from, to - from);
    };
    // the used glyphs and, through any depth of composites, their parts; glyph 0 always
    std::vector<bool> keep(glyphs, false);
    // Glyph 0 is what a viewer draws for a missing character, so it is kept whether used or not.
    std::vector<uint32_t> todo{0};
    for (uint32_t g = 0; g < glyphs && g < used.size(); ++g)
        if (used[g])
            todo.push_back(g);
    while (!todo.empty()) {
        const uint32_t g = todo.back();
        todo.pop_back();
        // Skipping glyphs already kept handles parts shared by several composites and ends the
        // loop even if composites refer to each other in a circle.
        if (g >= glyphs || keep[g])
            continue;
        keep[g] = true;
        Components(glyphBytes(g), todo);
    }
    std::string newGlyf, newLoca;
    for (uint32_t g = 0; g < glyphs; ++g) {
        // The offset is written before the glyph is tested, so a glyph left out has the same start
        // as its successor, which is how the format says "no outline".
        Put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
        if (!keep[g])
            continue;
        const QByteArray b = glyphBytes(g);
        newGlyf.append(b.constData(), size_t(b.size()));
        // Pads to a multiple of four: after 13 bytes three zeros follow, after 16 none, thanks to
        // the outer remainder.
        newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
    }
    // One entry more than there are glyphs: the length of the last glyph is the difference to it.
    Put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    std::string newHead(head.constData(), size_t(head.size()));
    newHead.replace(8, 4, 4, '\0'); // checksum adjustment, set below
    newHead[50] = 0;
    newHead[51] = 1; // long offsets
    // advances of glyphs left out carry nothing
    const uint32_t metrics = U16(hhea, 34);
    // Each full entry is four bytes, advance and left bearing. Entries are blanked in place, not
    // removed, because a glyph finds its own by position. Writing through data() detaches hmtx
    // from any shared copy.
    for (uint32_t g = 0; g < metrics && g < glyphs && qsizetype(g) * 4 + 4 <= hmtx.size(); ++g)
        if (!keep[g])
            std::fill_n(hmtx.data() + qsizetype(g) * 4, 4, '\0');

    std::map<std::string, std::string> tables; // by tag, as the directory is sorted
    tables["head"] = std::move(newHead);
    tables["hhea"] = std::string(hhea.constData(), size_t(hhea.size()));
    tables["maxp"] = std::string(maxp.constData(), size_t(maxp.size()));
    tables["hmtx"] = std::string(hmtx.constData(), size_t(hmtx.size()));
    tables["loca"] = std::move(newLoca);
    tables["glyf"] = std::move(newGlyf);
    // the hinting programs, which some viewers run
    for (const char *tag : {"cvt ", "fpgm", "prep"})
        if (const QByteArray t = table(tag); !t.isEmpty())
            tables[tag] = std::string(t.constData(), size_t(t.size()));

    // The directory header holds search values derived from the table count. With nine tables the
    // largest power of two is 8, so 8 * 16 = 128, log2 is 3 and the rest is 144 - 128 = 16.
    const auto n = static_cast<uint32_t>(tables.size());
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    std::string out;
    Put32(out, 0x00010000);
    Put16(out, n);
    Put16(out, power * 16);
    Put16(out, log2);
    Put16(out, n * 16 - power * 16);
    // Table data begins after the 12-byte header and 16 bytes for each directory entry: at 156 for
    // nine tables.
    size_t at = 12 + 16 * size_t(n);
    size_t headAt = 0;
    std::string body;
    for (const auto &[tag, t] : tables) {
        out += tag;
        std::string padded = t;
        padded.append((4 - padded.size() % 4) % 4, '\0');
        // Checksum and position go by the padded data, while the length written is the real one.
        // Padding every table keeps the next one on a four-byte boundary.
        Put32(out, TableChecksum(padded, 0, padded.size()));
        Put32(out, static_cast<uint32_t>(at + body.size()));
        Put32(out, static_cast<uint32_t>(t.size()));
        if (tag == "head")
            headAt = at + body.size();
        body += padded;
    }
    out += body;
    // The sum of the whole file has to come out as 0xB1B0AFBA. It is taken while the field in head
    // is still zero, and the difference, wrapping as unsigned, is then put into that field. Any
    // change to out after this would invalidate it.
    const uint32_t adjust = 0xB1B0AFBA - TableChecksum(out, 0, out.size());
    std::string fix;
    Put32(fix, adjust);
    out.replace(headAt + 8, 4, fix);
    return QByteArray(out.data(), qsizetype(out.size()));
}

namespace {

// One embedded font: a font file (all its sizes), its glyphs used so far.
struct TFont {
    QRawFont Raw; // of any size: its tables
    int Object = 0;
    std::string Name; // resource name
    QByteArray Hmtx;
    // Metrics is the number of full entries in Hmtx and is held to at most Glyphs; later glyphs
    // share the last advance.
    uint32_t Glyphs = 0, Metrics = 0;
    double UnitsPerEm = 1000;
    // Marked as glyphs are painted and read when the font is written; it decides which outlines,
    // widths and characters go into the file.
    std::vector<bool> Used;
    std::vector<float> Widths; // thousandths of an em, as in /W

    // Glyph numbers the font does not have count as zero wide.
    float Width(uint32_t g) const { return g < Widths.size() ? Widths[g] : 0; }
};

// A QRawFont of one size seen on a page: its font and the styles to synthesise.
struct TFace {
    QRawFont Raw;
    // An index into Fonts and not a pointer, since that vector may move as it grows.
    size_t Font = 0;
    bool Bold = false, Italic = false;
};

// What the open page's content stream has set so far, so that an operator is written only on a
// change. The start values match no real setting and force a first write, except Render, whose 0
// is the PDF default. It must be reset for each page, because every content stream starts from the
// default graphics state.
struct TPageState {
    int64_t Fill = -1, Stroke = -1; // rgb
    double LineWidth = -1;
    int Cap = -1;
    std::string Dash;
    int Render = 0;
    int Font = -1;
    double Size = -1;
};

int64_t Rgb(const QColor &c)
{
    // Alpha is masked off, so the result lies in 0..0xFFFFFF and can't equal the -1 that stands
    // for "not set yet".
    return int64_t(c.rgb() & 0xFFFFFF);
}

void Colour(std::string &o, int64_t rgb)
{
    // Components go from 0..255 to 0..1: 0xFF8000 is written as 1 0.502 0.
    Num(o, double((rgb >> 16) & 0xFF) / 255.0);
    Num(o, double((rgb >> 8) & 0xFF) / 255.0);
    Num(o, double(rgb & 0xFF) / 255.0);
}

}  // namespace

struct TWPPdfWriter::TImpl {
    TWPPdfInfo Info;
    // Text is only ever appended while the file is built, because Offsets holds positions in it.
    std::string Out;
    std::vector<size_t> Offsets{0}; // by object number; 0 unused
    int Catalog = 0, Pages = 0, Resources = 0;
    std::vector<int> PageObjects;
    // Broken is set when a font cannot be embedded and is not cleared again; from then on Glyphs
    // paints nothing and Finish gives an empty array.
    bool PageOpen = false, Broken = false;
    // Number of the open page's content object, which the page object refers to before the content
    // is written.
    int PageContent = 0;
    double PageHeight = 0; // points
    // The open page's operators gather here and not in Out, so a picture object can be written to
    // Out in the middle of a page.
    std::string Content;
    TPageState State;
    std::vector<TFont> Fonts;
    std::vector<TFace> Faces;
    std::map<std::string, size_t> FontByKey;
    std::map<std::pair<qint64, bool>, std::string> ImageByKey; // resource names
    std::vector<std::pair<std::string, int>> ImageObjects;

    // Hands out the next object number so that others can refer to it before it is written. Each
    // number reserved must pass through Begin before Finish writes the cross-reference table, or
    // its entry would still hold offset 0.
    int Reserve()
    {
        Offsets.push_back(0);
        return static_cast<int>(Offsets.size() - 1);
    }

    void Begin(int obj)
    {
        // The offset is the position of the object's first digit, so it is noted before anything
        // is appended. Objects can't nest: End has to come before the next Begin.
        Offsets[size_t(obj)] = Out.size();
        Int(Out, obj);
        Out += " 0 obj\n";
    }

    void End() { Out += "\nendobj\n"; }

    // A stream object; dict: the entries beside /Length.
    void Stream(int obj, const std::string &dict, const std::string &data)
    {
        Begin(obj);
        Out += "<<";
        Out += dict;
        Out += "/Length ";
        // The length counts the data alone; the line break before endstream is not part of it.
        Int(Out, static_cast<long long>(data.size()));
        Out += ">>\nstream\n";
        Out += data;
        Out += "\nendstream";
        End();
    }

    void Flated(int obj, const std::string &dict, const char *data, size_t size)
    {
        Stream(obj, dict + "/Filter/FlateDecode", Deflate(data, size));
    }

    double X(double twips) const { return twips / 20.0; }
    // Twenty twips make a point, and the y axis is turned over: on a page 841.9 points high, 1440
    // twips from the top is 841.9 - 72 = 769.9. PageHeight must therefore be set before anything
    // is painted.
    double Y(double twips) const { return PageHeight - twips / 20.0; }

    void EndPage()
    {
        // With no page open this does nothing, so BeginPage can call it ahead of the first page
        // and Finish without asking.
        if (!PageOpen)
            return;
        PageOpen = false;
        Flated(PageContent, "", Content.data(), Content.size());
        Content.clear();
    }

    // the fill (rg) or stroke (RG) colour, written when it changes
    void SetColour(int64_t &current, int64_t rgb, const char *op)
    {
        // current is a reference to the fill or the stroke member of State, so the comparison and
        // the update act on the matching one.
        if (current == rgb)
            return;
        current = rgb;
        Colour(Content, rgb);
        Content += op;
        Content += '\n';
    }

    void SetFill(int64_t rgb) { SetColour(State.Fill, rgb, "rg"); }
    void SetStroke(int64_t rgb) { SetColour(State.Stroke, rgb, "RG"); }

    void SetLineWidth(double w)
    {
        // An exact comparison is enough: widths that differ by rounding cost one more operator and
        // nothing else.
        if (State.LineWidth == w)
            return;
        State.LineWidth = w;
        Num(Content, w);
        Content += "w\n";
    }

    // Returns the index of the face for this QRawFont, adding it on first sight. Two levels keep
    // the file small: each size is a face of its own, but the sizes of one font file share a
    // single TFont and are embedded once.
    size_t FaceOf(const QRawFont &raw)
    {
        for (size_t i = Faces.size(); i-- > 0;)
            if (Faces[i].Raw == raw)
                return i;
        const QByteArray head = raw.fontTable("head");
        const QByteArray os2 = raw.fontTable("OS/2");
        // The head table holds a checksum and dates of the font file, so it tells apart files that
        // carry the same family and style name. The separator keeps the two names from running
        // together.
        std::string key = raw.familyName().toStdString() + '\x1f' + raw.styleName().toStdString() + '\x1f' +
                          std::string(head.constData(), size_t(head.size()));
        auto it = FontByKey.find(key);
        if (it == FontByKey.end()) {
            TFont f;
            f.Raw = raw;
            // Without TrueType outlines in glyf the subset can't be built. The font is registered
            // all the same so that the returned index is valid; callers have to look at Broken
            // afterwards.
            if (raw.fontTable("glyf").isEmpty() || head.size() < 54)
                Broken = true;
            const QByteArray maxp = raw.fontTable("maxp"), hhea = raw.fontTable("hhea");
            f.Hmtx = raw.fontTable("hmtx");
            f.Glyphs = U16(maxp, 4);
            f.Metrics = std::min<uint32_t>(U16(hhea, 34), f.Glyphs);
            // A zero in the table leaves the default of 1000, which keeps the divisions below from
            // dividing by zero.
            if (const uint16_t upem = U16(head, 18))
                f.UnitsPerEm = upem;
            f.Used.assign(f.Glyphs, false);
            f.Widths.resize(f.Glyphs);
            for (uint32_t g = 0; g < f.Glyphs; ++g) {
                // With three full entries, glyph 7 takes the advance of entry 2.
                const uint32_t m = f.Metrics == 0 ? 0 : std::min(g, f.Metrics - 1);
                // Rounded just as it will stand in the width array, so that the pen in Glyphs
                // moves as a viewer's does: 1229 of 2048 units is 600.098 and becomes 600.
                f.Widths[g] = static_cast<float>(std::round(U16(f.Hmtx, qsizetype(m) * 4) * 1000.0 / f.UnitsPerEm));
            }
            // Only the number is taken now; WriteFont writes the object under it when all used
            // glyphs are known.
            f.Object = Reserve();
            f.Name = "F" + std::to_string(Fonts.size() + 1);
            Fonts.push_back(std::move(f));
            it = FontByKey.emplace(std::move(key), Fonts.size() - 1).first;
        }
        // styles the face lacks are synthesised, as the font engine laid them out
        const uint16_t macStyle = U16(head, 44), selection = U16(os2, 62);
        // Bits 0 and 1 of macStyle say that the face itself is bold or italic, and bits 5 and 0 of
        // selection say the same. A style asked for is synthesised when neither table claims it;
        // without an OS/2 table selection is 0 and macStyle decides alone.
        TFace face{raw, it->second, false, false};
        // the font engine emboldens only small sizes (under 64 pixels: a twip each here)
        face.Bold = raw.weight() >= QFont::Bold && !(macStyle & 1) && !(selection & 0x20) && raw.pixelSize() < 64;
        face.Italic = raw.style() != QFont::StyleNormal && !(macStyle & 2) && !(selection & 1);
        Faces.push_back(face);
        return Faces.size() - 1;
    }

    void WriteFont(TFont &f);
    std::string ImageObject(const QImage &image, bool lossless);
};

TWPPdfWriter::TWPPdfWriter(TWPPdfInfo info) : D(std::make_unique<TImpl>())
{
    D->Info = std::move(info);
    // The second line is a comment whose bytes above 127 tell transfer programs that the file is
    // binary.
    D->Out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // These become objects 1, 2 and 3. Pages refer to the last two from the start, though all
    // three are written in Finish.
    D->Catalog = D->Reserve();
    D->Pages = D->Reserve();
    D->Resources = D->Reserve();
}

TWPPdfWriter::~TWPPdfWriter() = default;

bool TWPPdfWriter::Failed() const
{
    return D->Broken;
}

void TWPPdfWriter::BeginPage(double width, double height)
{
    // The page before is closed first: its content is written under the PageContent number that is
    // replaced below.
    D->EndPage();
    D->PageOpen = true;
    D->State = {};
    D->PageHeight = height / 20.0;
    const int page = D->Reserve();
    D->PageContent = D->Reserve();
    D->PageObjects.push_back(page);
    // The page object goes out at once, pointing to a content object that follows when the page
    // ends. Forward references are allowed, as the table at the end finds every object by number.
    D->Begin(page);
    std::string &o = D->Out;
    o += "<</Type/Page/Parent ";
    Ref(o, D->Pages);
    o += "/Resources ";
    Ref(o, D->Resources);
    o += "/MediaBox[0 0 ";
    // An A4 page of 11906 by 16838 twips gives 595.3 by 841.9 points.
    Num(o, width / 20.0);
    Num(o, height / 20.0);
    o += "]/Contents ";
    Ref(o, D->PageContent);
    o += ">>";
    D->End();
}

void TWPPdfWriter::FillRect(const QRectF &r, const QColor &color)
{
    if (!D->PageOpen || color.alpha() == 0)
        return;
    D->SetFill(Rgb(color));
    std::string &c = D->Content;
    Num(c, D->X(r.left()));
    // The re operator takes the corner with the smallest y, which after turning the axis is the
    // bottom edge of the rectangle.
    Num(c, D->Y(r.bottom()));
    Num(c, r.width() / 20.0);
    Num(c, r.height() / 20.0);
    c += "re f\n";
}

void TWPPdfWriter::Lines(const QLineF *lines, int count, const QPen &pen)
{
    if (!D->PageOpen || count <= 0 || pen.style() == Qt::NoPen)
        return;
    TImpl &d = *D;
    d.SetStroke(Rgb(pen.color()));
    const double width = pen.widthF() / 20.0;
    d.SetLineWidth(width);
    // PDF's numbers for line ends: 0 flat, 1 round, 2 projecting square.
    const int cap = pen.capStyle() == Qt::RoundCap ? 1 : pen.capStyle() == Qt::SquareCap ? 2 : 0;
    std::string &c = d.Content;
    if (cap != d.State.Cap) {
        d.State.Cap = cap;
        Int(c, cap);
        c += " J\n";
    }
    // dashes are given in pen widths
    std::string dash = "[";
    // The floor of 0.05 points keeps a pen of width 0 from giving a pattern of zeros, which PDF
    // does not allow. A pen of 20 twips with the pattern 4 2 gives [4 2 ]; a solid line leaves the
    // brackets empty.
    if (pen.style() != Qt::SolidLine)
        for (const qreal v : pen.dashPattern())
            Num(dash, v * std::max(width, 0.05));
    dash += "]0 d\n";
    // The finished operator is compared as text. Even the solid pattern differs from the empty
    // start value, so the first lines of a page set it.
    if (dash != d.State.Dash) {
        d.State.Dash = dash;
        c += dash;
    }
    // Each line is a subpath of its own, and the single S at the end strokes them all.
    for (int i = 0; i < count; ++i) {
        Num(c, d.X(lines[i].x1()));
        Num(c, d.Y(lines[i].y1()));
        c += "m ";
        Num(c, d.X(lines[i].x2()));
        Num(c, d.Y(lines[i].y2()));
        c += "l\n";
    }
    c += "S\n";
}

void TWPPdfWriter::Glyphs(QPointF origin, const QRawFont &font, const quint32 *indexes, const QPointF *positions,
                          int count, const QBrush &brush)
{
    if (!D->PageOpen || count <= 0 || D->Broken)
        return;
    TImpl &d = *D;
    const TFace &face = d.Faces[d.FaceOf(font)];
    // Asked again because FaceOf may just have met a font that can't be embedded.
    if (d.Broken)
        return;
    TFont &f = d.Fonts[face.Font];
    const double px = font.pixelSize(); // twips
    if (px <= 0)
        return;
    // Without a brush the text is black, rgb 0.
    const int64_t rgb = brush.style() == Qt::NoBrush ? 0 : Rgb(brush.color());
    d.SetFill(rgb);
    std::string &c = d.Content;
    // Mode 2 fills the glyph and strokes its outline in the same colour, which thickens it; mode 0
    // only fills.
    const int render = face.Bold ? 2 : 0;
    if (face.Bold) {
        d.SetStroke(rgb);
        d.SetLineWidth(px / 20.0 * BoldStroke);
    }
    c += "BT\n";
    if (render != d.State.Render) {
        d.State.Render = render;
        Int(c, render);
        c += " Tr\n";
    }
    // Font, size and render mode outlast the end of a text object, so they are written on a
    // change. The text matrix does not, which is why every call sets a new one below.
    if (d.State.Font != int(face.Font) || d.State.Size != px) {
        d.State.Font = int(face.Font);
        d.State.Size = px;
        c += '/';
        c += f.Name;
        c += ' ';
        Num(c, px / 20.0);
        c += "Tf\n";
    }
    double penX = 0, lineY = 0; // twips; where the next glyph goes without a shift
    bool inArray = false, inString = false;
    for (int i = 0; i < count; ++i) {
        const uint32_t g = indexes[i];
        const double x = origin.x() + positions[i].x(), y = origin.y() + positions[i].y();
        // An array moves glyphs along the baseline only, so another height needs a new matrix. A
        // thousandth of a twip is allowed for rounding.
        if (!inArray || std::abs(y - lineY) > 1e-3) {
            if (inArray)
                c += inString ? ">]TJ\n" : "]TJ\n";
            c += "1 0 ";
            // The third matrix value shears the glyph to the right with its height, which slants
            // an upright face; 0 leaves it as it is.
            Num(c, face.Italic ? ItalicSlant : 0);
            c += "1 ";
            Num(c, d.X(x));
            Num(c, d.Y(y));
            c += "Tm[";
            inArray = true;
            inString = false;
            lineY = y;
            penX = x;
        }
        // In thousandths of the size, subtracted by the viewer: at size 240 with the pen at 1000
        // and the glyph wanted at 1012, the shift is -12 * 1000 / 240 = -50, a move to the right.
        const double shift = (penX - x) * 1000.0 / px; // positive: the glyph moves left
        if (std::abs(shift) >= MinShift) {
            // A number stands between the strings of the array, so an open string is closed first.
            if (inString)
                c += '>';
            Num(c, shift);
            inString = false;
            // The pen follows the value as written, rounded to three decimals, so that rounding
            // does not build up along the line. In the example it goes from 1000 to 1012.
            penX -= std::round(shift * 1000) / 1000 * px / 1000.0;
        }
        if (!inString) {
            c += '<';
            inString = true;
        }
        // The glyph number is itself the character code, two bytes wide, because the font is
        // written with Identity-H and an identity glyph map.
        Hex4(c, g);
        if (g < f.Glyphs)
            f.Used[g] = true;
        // A deviation too small to be written stays in penX and adds to the next one, so a series
        // of small errors is corrected once it reaches MinShift.
        penX += f.Width(g) * px / 1000.0;
    }
    c += inString ? ">]TJ\nET\n" : "]TJ\nET\n";
}

// Decorations as a painter draws them under a glyph run: the font's underline position and
// thickness, the strike a third of the ascent up, the overline at the ascent.
void TWPPdfWriter::TextLine(const QTextLayout &layout, int lineNr, QPointF pos)
{
    if (!D->PageOpen)
        return;
    const QTextLine line = layout.lineAt(lineNr);
    const int start = line.textStart(), end = start + line.textLength();
    QList<QTextLayout::FormatRange> formats = layout.formats();
    if (formats.isEmpty()) // text of the layout's own font only
        formats.append({start, end - start, QTextCharFormat()});
    // All backgrounds are filled in a pass of their own before any glyph, so that one range's
    // background can't cover a neighbour's text.
    for (const QTextLayout::FormatRange &r : formats) {
        // The part of the range that lies on this line; a range may begin on an earlier line or
        // run on to a later one.
        const int from = std::max(start, r.start), to = std::min(end, r.start + r.length);
        if (from >= to || r.format.background().style() == Qt::NoBrush)
            continue;
        // In right-to-left text the end may lie to the left of the start, hence the minimum and
        // the absolute width below.
        const double x1 = line.cursorToX(from), x2 = line.cursorToX(to);
        FillRect(QRectF(pos.x() + std::min(x1, x2), pos.y() + line.y(), std::abs(x2 - x1), line.height()),
                 r.format.background().color());
    }
    std::vector<quint32> indexes;
    std::vector<QPointF> positions;
    for (const QTextLayout::FormatRange &r : formats) {
        const int from = std::max(start, r.start), to = std::min(end, r.start + r.length);
        if (from >= to)
            continue;
        const QBrush brush = r.format.foreground();
        for (const QGlyphRun &run : line.glyphRuns(from, to - from)) {
            const QList<quint32> ix = run.glyphIndexes();
            const QList<QPointF> ps = run.positions();
            const auto n = std::min(ix.size(), ps.size());
            if (n == 0)
                continue;
            const QRawFont raw = run.rawFont();
            // the glyphs of raised or lowered text come on the line's baseline; drawing moves them
            double raise = 0;
            // The shift is a percentage of this height. Layout y grows downwards, so superscript
            // is negative: a height of 300 at a setting of 50 moves the glyphs by -150.
            const double height = raw.ascent() + raw.descent();
            if (r.format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                raise = -height * r.format.superScriptBaseline() / 100.0;
            else if (r.format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                raise = height * r.format.subScriptBaseline() / 100.0;
            indexes.assign(ix.begin(), ix.begin() + n);
            positions.assign(ps.begin(), ps.begin() + n);
            for (QPointF &p : positions)
                p.ry() += raise;
            Glyphs(pos, raw, indexes.data(), positions.data(), static_cast<int>(n), brush);
            if (!run.underline() && !run.strikeOut() && !run.overline())
                continue;
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(ix.mid(0, n));
            // The extent is searched over all glyphs, since the first and last in the list need
            // not be the leftmost and rightmost.
            double left = positions.front().x(), right = left;
            for (qsizetype k = 0; k < n; ++k) {
                left = std::min(left, positions[size_t(k)].x());
                right = std::max(right, positions[size_t(k)].x() + (k < advances.size() ? advances[k].x() : 0));
            }
            const double baseline = positions.front().y();
            const QByteArray post = raw.fontTable("post");
            const QByteArray head = raw.fontTable("head");
            // Turns font units into twips; the maximum avoids dividing by zero when the units
            // can't be read.
            const double scale = raw.pixelSize() / std::max<double>(1, U16(head, 18));
            // At least one twip, so an absent post table, which reads as 0, still gives a visible
            // line.
            const double thickness = std::max(1.0, S16(post, 10) * scale);
            const QPen pen(brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color(), thickness, Qt::SolidLine,
                           Qt::FlatCap);
            std::vector<QLineF> lines;
            // left, right and y are relative to the layout, as the glyph positions are; pos is
            // added here just as Glyphs adds its origin.
            auto at = [&](double y) { lines.emplace_back(pos.x() + left, pos.y() + y, pos.x() + right, pos.y() + y); };
            // The font gives positions below the baseline as negative, so the sign is turned: -150
            // units at 240 twips and 2048 units per em is 17.58, rounded up to 18, plus 0.5.
            if (run.underline())
                at(baseline + std::ceil(-S16(post, 8) * scale) + 0.5);
            if (run.strikeOut())
                at(baseline - raw.ascent() / 3.0);
            if (run.overline())
                at(baseline - raw.ascent());
            Lines(lines.data(), static_cast<int>(lines.size()), pen);
        }
    }
}

std::string TWPPdfWriter::TImpl::ImageObject(const QImage &image, bool lossless)
{
    // The same picture asked for both with and without loss is stored twice, as two objects. A
    // repeat of either kind returns the earlier name and writes nothing.
    const std::pair<qint64, bool> key{image.cacheKey(), lossless};
    if (auto it = ImageByKey.find(key); it != ImageByKey.end())
        return it->second;
    bool alpha = false;
    QImage rgba;
    // Having an alpha channel is not enough: the pixels are searched for one that isn't opaque. A
    // picture with none is treated as opaque, needs no mask and may become JPEG.
    if (image.hasAlphaChannel()) {
        rgba = image.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < rgba.height() && !alpha; ++y) {
            const uchar *line = rgba.constScanLine(y);
            for (int x = 0; x < rgba.width(); ++x)
                if (line[x * 4 + 3] != 0xFF) {
                    alpha = true;
                    break;
                }
        }
    }
    const int obj = Reserve();
    std::string dict = "/Type/XObject/Subtype/Image/Width ";
    Int(dict, image.width());
    dict += "/Height ";
    Int(dict, image.height());
    dict += "/BitsPerComponent 8";
    // Kept before the colour space is added, since the mask has the same size and depth but is
    // grey.
    const std::string size = dict;
    dict += "/ColorSpace/DeviceRGB";
    if (!alpha && !lossless) {
        // as Qt's PDF engine stores an opaque picture it is not told to keep lossless
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(94);
        // Nothing has been written under obj yet, so if the JPEG can't be made the code below uses
        // the same number for the lossless form.
        if (writer.write(image.convertToFormat(QImage::Format_RGB32))) {
            Stream(obj, dict + "/Filter/DCTDecode", std::string(jpeg.constData(), size_t(jpeg.size())));
            return ImageByKey[key] = "Im" + std::to_string(obj);
        }
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::string pixels, mask;
    pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    // Copied row by row because QImage pads its rows to four bytes: a row five pixels wide holds
    // 15 bytes of colour in 16.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
    if (alpha) {
        mask.reserve(size_t(rgba.width()) * size_t(rgba.height()));
        for (int y = 0; y < rgba.height(); ++y) {
            const uchar *line = rgba.constScanLine(y);
            for (int x = 0; x < rgba.width(); ++x)
                mask += static_cast<char>(line[x * 4 + 3]);
        }
        // The mask is a complete object written ahead of the picture, whose dictionary then refers
        // to it.
        const int smask = Reserve();
        Flated(smask, size + "/ColorSpace/DeviceGray", mask.data(), mask.size());
        dict += "/SMask ";
        Ref(dict, smask);
    }
    Flated(obj, dict, pixels.data(), pixels.size());
    return ImageByKey[key] = "Im" + std::to_string(obj);
}

void TWPPdfWriter::Image(const QRectF &r, const QImage &image, bool lossless)
{
    if (!D->PageOpen || image.isNull())
        return;
    const std::string name = D->ImageObject(image, lossless);
    // A picture drawn many times is listed once in the shared resources. Its object number is read
    // back from the name: Im12 gives 12.
    if (std::none_of(D->ImageObjects.begin(), D->ImageObjects.end(), [&](const auto &i) { return i.first == name; }))
        D->ImageObjects.emplace_back(name, std::stoi(name.substr(2)));
    std::string &c = D->Content;
    // The matrix stretches the unit square, in which PDF draws a picture, to the rectangle, with
    // its lower left corner as origin. Saving and restoring around it leaves the colours and
    // widths noted in State true.
    c += "q ";
    Num(c, r.width() / 20.0);
    c += "0 0 ";
    Num(c, r.height() / 20.0);
    Num(c, D->X(r.left()));
    Num(c, D->Y(r.bottom()));
    c += "cm/";
    c += name;
    c += " Do Q\n";
}

namespace {

// Each used glyph and the smallest character the font's cmap gives it: a text's glyphs have
// no ligatures, so the character it was shaped from.
std::map<uint32_t, uint32_t> CharactersOf(const QByteArray &cmap, const std::vector<bool> &used)
{
    std::map<uint32_t, uint32_t> chars;
    // The first character to reach a glyph keeps it. Segments and groups are sorted by character
    // in a cmap, so that is the smallest.
    auto take = [&](uint32_t c, uint32_t g) {
        if (g != 0 && g < used.size() && used[g] && !chars.count(g))
            chars[g] = c;
    };
    // a full-repertoire table (format 12) when there is one, else the BMP's (format 4)
    qsizetype format4 = -1, format12 = -1;
    const uint16_t tables = U16(cmap, 2);
    for (uint16_t i = 0; i < tables; ++i) {
        const uint16_t platform = U16(cmap, 4 + i * 8), encoding = U16(cmap, 6 + i * 8);
        const qsizetype at = U32(cmap, 8 + i * 8);
        // Takes Unicode tables only: platform 0, or platform 3 with encoding 1 (BMP) or 10 (full
        // range). Offsets count from the start of cmap.
        if (at <= 0 || at + 4 > cmap.size() || !(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))))
            continue;
        if (U16(cmap, at) == 12)
            format12 = at;
        else if (U16(cmap, at) == 4)
            format4 = at;
    }
    if (format12 >= 0) {
        const uint32_t groups = U32(cmap, format12 + 12);
        // The group count is not relied on alone; the loop also stops where a 12-byte group would
        // pass the end of the table.
        for (uint32_t k = 0; k < groups && format12 + 16 + qsizetype(k) * 12 + 12 <= cmap.size(); ++k) {
            const qsizetype at = format12 + 16 + qsizetype(k) * 12;
            // Cutting the end at 0x10FFFF also lets c pass last without overflowing.
            const uint32_t first = U32(cmap, at), last = std::min<uint32_t>(U32(cmap, at + 4), 0x10FFFF),
                           glyph = U32(cmap, at + 8);
            for (uint32_t c = first; c <= last && glyph + (c - first) < used.size(); ++c)
                take(c, glyph + (c - first));
        }
        return chars;
    }
    if (format4 < 0)
        return chars;
    // The table stores twice the number of segments.
    const uint16_t segments = U16(cmap, format4 + 6) / 2;
    // Four parallel arrays follow the header, with two unused bytes after the end codes, hence the
    // extra 2.
    const qsizetype ends = format4 + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                    ranges = deltas + segments * 2;
    for (uint16_t s = 0; s < segments; ++s) {
        const uint32_t last = U16(cmap, ends + s * 2), first = U16(cmap, starts + s * 2);
        const uint16_t delta = U16(cmap, deltas + s * 2), range = U16(cmap, ranges + s * 2);
        // 0xFFFF belongs to the segment that closes the table and is no character.
        for (uint32_t c = first; c <= last && c < 0xFFFF; ++c) {
            // With range 0 the glyph is the character plus delta modulo 65536: 0x41 with delta
            // 0xFFE3 is 65 - 29 = 36. Otherwise range is a byte distance from its own place in the
            // table to an array of glyph numbers. An entry of 0 means no glyph, gets no delta and
            // is ignored by take.
            uint32_t g = 0;
            if (range == 0)
                g = (c + delta) & 0xFFFF;
            else if (const uint16_t v = U16(cmap, ranges + s * 2 + range + (c - first) * 2))
                g = (v + delta) & 0xFFFF;
            take(c, g);
        }
    }
    return chars;
}

std::string ToUnicode(const std::map<uint32_t, uint32_t> &chars)
{
    std::string o = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    auto it = chars.begin();
    while (it != chars.end()) {
        // A block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
        const size_t n = std::min<size_t>(100, size_t(std::distance(it, chars.end())));
        Int(o, static_cast<long long>(n));
        o += " beginbfchar\n";
        for (size_t k = 0; k < n; ++k, ++it) {
            o += '<';
            Hex4(o, it->first);
            o += "><";
            uint32_t c = it->second;
            // Beyond the BMP the character becomes a surrogate pair: 0x1F600 less 0x10000 is
            // 0xF600, giving D83D and DE00.
            if (c > 0xFFFF) {
                c -= 0x10000;
                Hex4(o, 0xD800 + (c >> 10));
                Hex4(o, 0xDC00 + (c & 0x3FF));
            } else {
                Hex4(o, c);
            }
            o += ">\n";
        }
        o += "endbfchar\n";
    }
    return o + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

// The font's PostScript name (name 6 of its naming table), else its family and style.
std::string PostScriptName(const QRawFont &raw)
{
    const QByteArray names = raw.fontTable("name");
    const uint16_t count = U16(names, 2), strings = U16(names, 4);
    std::string name;
    for (uint16_t i = 0; i < count && name.empty(); ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        const uint16_t platform = U16(names, rec), id = U16(names, rec + 6), length = U16(names, rec + 8);
        const qsizetype at = qsizetype(strings) + U16(names, rec + 10);
        // Other names, and records whose text would leave the table, are passed over; the loop
        // ends at the first name found.
        if (id != 6 || at + length > names.size())
            continue;
        const bool wide = platform == 0 || platform == 3; // UTF-16BE, else one byte a character
        // Of two-byte characters just the low byte is taken, which is enough for the ASCII a
        // PostScript name consists of.
        for (qsizetype k = wide ? 1 : 0; k < length; k += wide ? 2 : 1)
            name += names[at + k];
    }
    if (name.empty())
        for (const QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName())
            name += static_cast<char>(c.unicode() < 0x80 ? c.unicode() : '_');
    // only what a PDF name holds without escapes
    std::string clean;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            clean += c;
    // Covers a name of which no permitted character is left, as a PDF name may not be missing
    // here.
    return clean.empty() ? std::string("Font") : clean;
}

// A name for a font's subset: six capitals, then the font's own name.
std::string SubsetName(size_t nr, const QRawFont &raw)
{
    // The font's number written in base 26 with A as zero, so that subsets in one file get
    // different tags: 27 gives AAAABB.
    std::string tag(6, 'A');
    for (size_t i = 0; i < 6; ++i, nr /= 26)
        tag[5 - i] = static_cast<char>('A' + nr % 26);
    return tag + '+' + PostScriptName(raw);
}

}  // namespace

void TWPPdfWriter::TImpl::WriteFont(TFont &f)
{
    const QRawFont &raw = f.Raw;
    const QByteArray file = WPTrueTypeSubset([&](const char *tag) { return raw.fontTable(tag); }, f.Used);
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), post = raw.fontTable("post");
    // The number is the font's place in Fonts, worked out from its address, so f must be an
    // element of that vector and not a copy.
    const std::string name = SubsetName(size_t(&f - Fonts.data()), raw);
    // All four numbers are taken before writing, because the objects refer to ones that come
    // later.
    const int cid = Reserve(), descriptor = Reserve(), fontFile = Reserve(), toUnicode = Reserve();
    auto scaled = [&](double v) { return v * 1000.0 / f.UnitsPerEm; };

    Begin(f.Object);
    Out += "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    Ref(Out, cid);
    Out += "]/ToUnicode ";
    Ref(Out, toUnicode);
    Out += ">>";
    End();

    Begin(cid);
    Out += "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
           "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    Ref(Out, descriptor);
    Out += "/CIDToGIDMap/Identity/W[";
    // Runs of neighbouring used glyphs share one entry: the first number, then their widths in
    // brackets. The values are the rounded ones Glyphs moved its pen by, so the shifts on the page
    // come out right.
    for (uint32_t g = 0; g < f.Glyphs;) {
        if (!f.Used[g]) {
            ++g;
            continue;
        }
        Int(Out, g);
        Out += '[';
        for (; g < f.Glyphs && f.Used[g]; ++g)
            Num(Out, f.Widths[g]);
        Out += "]\n";
    }
    Out += "]>>";
    End();

    Begin(descriptor);
    Out += "<</Type/FontDescriptor/FontName/" + name + "/Flags 4/FontBBox[";
    for (const qsizetype at : {36, 38, 40, 42})
        Num(Out, scaled(S16(head, at)));
    Out += "]/ItalicAngle ";
    // A 16.16 fixed-point number, signed above and unsigned below: -12.5 is stored as -13 and
    // 0x8000, and -13 + 0.5 gives it back.
    Num(Out, S16(post, 4) + U16(post, 6) / 65536.0);
    Out += "/Ascent ";
    Num(Out, scaled(S16(hhea, 4)));
    Out += "/Descent ";
    Num(Out, scaled(S16(hhea, 6)));
    Out += "/CapHeight ";
    Num(Out, scaled(S16(hhea, 4)));
    Out += "/StemV 80/FontFile2 ";
    Ref(Out, fontFile);
    Out += ">>";
    End();

    // The size of the font before compression, while the stream's own /Length counts the
    // compressed bytes.
    std::string length1 = "/Length1 ";
    Int(length1, file.size());
    Flated(fontFile, length1, file.constData(), size_t(file.size()));
    const std::string map = ToUnicode(CharactersOf(raw.fontTable("cmap"), f.Used));
    Flated(toUnicode, "", map.data(), map.size());
}

QByteArray TWPPdfWriter::Finish()
{
    TImpl &d = *D;
    // The last page has no successor to close it, so its content is written here.
    d.EndPage();
    if (d.Broken || d.PageObjects.empty())
        return {};
    // Fonts come after every page, since Used must be complete. They also reserve object numbers,
    // which has to happen before the table at the end is sized.
    for (TFont &f : d.Fonts)
        d.WriteFont(f);

    // By now no font or picture can be added, so the dictionary that all pages already point to
    // can be filled in.
    d.Begin(d.Resources);
    d.Out += "<</ProcSet[/PDF/Text/ImageB/ImageC]/Font<<";
    for (const TFont &f : d.Fonts) {
        d.Out += '/' + f.Name + ' ';
        Ref(d.Out, f.Object);
    }
    d.Out += ">>/XObject<<";
    for (const auto &[name, obj] : d.ImageObjects) {
        d.Out += '/' + name + ' ';
        Ref(d.Out, obj);
    }
    d.Out += ">>>>";
    d.End();

    d.Begin(d.Pages);
    d.Out += "<</Type/Pages/Count ";
    Int(d.Out, static_cast<long long>(d.PageObjects.size()));
    d.Out += "/Kids[";
    for (const int p : d.PageObjects) {
        Ref(d.Out, p);
        d.Out += ' ';
    }
    d.Out += "]>>";
    d.End();

    d.Begin(d.Catalog);
    d.Out += "<</Type/Catalog/Pages ";
    Ref(d.Out, d.Pages);
    d.Out += ">>";
    d.End();

    const int info = d.Reserve();
    d.Begin(info);
    d.Out += "<<";
    if (!d.Info.Title.isEmpty())
        d.Out += "/Title" + TextString(d.Info.Title);
    if (!d.Info.Creator.isEmpty())
        d.Out += "/Creator" + TextString(d.Info.Creator);
    d.Out += "/Producer" + TextString(QStringLiteral("Valmero"));
    d.Out += "/CreationDate(D:" +
             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + "Z)>>";
    d.End();

    // Noted before the table begins, as startxref must give the position of the word xref.
    const size_t xref = d.Out.size();
    d.Out += "xref\n0 ";
    Int(d.Out, static_cast<long long>(d.Offsets.size()));
    // Entry 0 heads the list of free objects. Each entry must be exactly 20 bytes with its line
    // end, so the blank before the line break counts.
    d.Out += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < d.Offsets.size(); ++i) {
        std::string offset;
        Int(offset, static_cast<long long>(d.Offsets[i]));
        // Offsets have ten digits: 1234 is written as 0000001234.
        d.Out.append(10 - std::min<size_t>(10, offset.size()), '0');
        d.Out += offset + " 00000 n \n";
    }
    d.Out += "trailer\n<</Size ";
    // Size is the highest object number plus one, which the unused element 0 makes equal to the
    // length of Offsets.
    Int(d.Out, static_cast<long long>(d.Offsets.size()));
    d.Out += "/Root ";
    Ref(d.Out, d.Catalog);
    d.Out += "/Info ";
    Ref(d.Out, info);
    d.Out += ">>\nstartxref\n";
    Int(d.Out, static_cast<long long>(xref));
    d.Out += "\n%%EOF\n";
    QByteArray bytes(d.Out.data(), qsizetype(d.Out.size()));
    // bytes holds its own copy, so the buffer can be given up; the file can be taken from a writer
    // once.
    d.Out.clear();
    return bytes;
}
