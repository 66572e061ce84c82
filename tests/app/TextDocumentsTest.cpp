// Text and photo documents: names, captions, filters, round trips, refused content.
#include "HookGuard.h"
#include "TextDocuments.h"

#include "Cp1250.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXFiles.h"
#include "ReportFixture.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A text-editor window as the documents see it, holding its own copy of the text; like the
// real one it unlinks itself from its document when it goes first.
class TFakeEditor : public TTextEditorWindow {
public:
    // Keeps a borrowed pointer: the editor does not delete the document, and the link back from
    // the document is not made here.
    explicit TFakeEditor(TQXTextDocument *doc) : Doc(doc) {}
    ~TFakeEditor() override
    {
        // Doc is null after DetachDocument, and the document may have dropped this window already,
        // as the round-trip test does. Comparing with this keeps the destructor from clearing a
        // link that is no longer its own.
        if (Doc && Doc->Window == this)
            Doc->Window = nullptr;
    }
    // Once cleared, the destructor no longer reaches into the document, which may be destroyed
    // before the editor.
    void DetachDocument() override { Doc = nullptr; }
    TQXString GetCaption() const override { return Caption; }
    void SetCaption(const TQXString &c) override { Caption = c; }
    void ShowWindow() override {}
    // The target is overwritten whole, not merged. Together with LoadText this is the way text
    // moves between document and window, so a test can change Text directly to play the user's
    // typing.
    void SaveText(TWPDocument &doc) const override { doc = Text; }
    void LoadText(const TWPDocument &doc) override { Text = doc; }
    void SetReadOnly(bool r) override { ReadOnly = r; }
    TQXTextDocument *Doc;
    TQXString Caption;
    TWPDocument Text;
    bool ReadOnly = false;
};

TFakeEditor *gLastEditor = nullptr;
// Installed in WindowFactory by SetUp, so the windows the tests get from CreateWindow are
// TFakeEditor objects and their static_cast holds. The tests delete the window themselves.
TTextEditorWindow *MakeFake(TQXTextDocument *doc)
{
    return gLastEditor = new TFakeEditor(doc);
}

TWPDocument FromRtf(const std::string &rtf)
{
    TWPDocument d;
    ReadRtf(rtf, d);
    return d;
}

class TextDocumentsTest : public testing::Test {
protected:
    // The registrations come before each test because some tests create documents by class name
    // through TQXClass; the factory has to be in place before the first CreateWindow.
    void SetUp() override
    {
        RegisterOptionsDataClasses();
        RegisterTextDocuments();
        TQXTextDocument::WindowFactory.Set(&MakeFake);
    }
    void TearDown() override { FreeOptions(); }
    // As a member it is built before SetUp sets the window factory and destroyed after TearDown,
    // so its lifetime spans the hooks a test replaces.
    testsupport::HookGuard FHooks;
};

TEST_F(TextDocumentsTest, UnnamedTextProposesTheFirstTwoWordsOfItsFirstLine)
{
    // A blank or tab at the start gives no name at all. Characters that do not suit a file name
    // become "-": "C:ceny a:b c" is cut after two words and turns into "C-ceny a-b". A single tab
    // parts words like a blank and comes out as one, while the second of two tabs leaves the
    // second word empty, so "A\t\tB" gives just "A".
    const struct {
        const char *Line, *Name;
    } cases[] = {
        {"Znalecký posudek o ceně", "Znalecký posudek"},
        {"Posudek", "Posudek"},
        {" Posudek o ceně", ""},
        {"\tPosudek", ""},
        {"", ""},
        {"Byt 12/3 v Brně", "Byt 12-3"},
        {"C:ceny a:b c", "C-ceny a-b"},
        {"Cena\tpozemku v Brně", "Cena pozemku"},  // the tab of a table's cells
        {"A\t\tB", "A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXToUtf8(ProposedTextFileName(Utf8ToQX(c.Line))), c.Name) << c.Line;

    TQXTextDocument doc;
    EXPECT_EQ(QXToUtf8(doc.GetFileName()), ""); // no window, no name
    auto *w = static_cast<TFakeEditor *>(doc.CreateWindow());
    ASSERT_NE(w, nullptr);
    // The escape e8 is "č" in code page 1250, so the first line reads "Posudek č. 5 z roku" and
    // its first two words are "Posudek č.".
    w->Text = FromRtf("{\\rtf1\\ansi\\ansicpg1250 Posudek \\'e8. 5 z roku\\line dal\\par druhy\\par}");
    EXPECT_EQ(QXToUtf8(doc.GetFileName()), "Posudek č.");
    // A stored name wins over the proposal even while the window with its text is still open.
    doc.FileName = "/data/muj.rtf";
    EXPECT_EQ(QXToUtf8(doc.GetFileName()), "/data/muj.rtf");
    // Deleted while doc is alive: the fake's destructor clears doc.Window, so doc is not left with
    // a dangling pointer when it is destroyed after this.
    delete w;
}

TEST_F(TextDocumentsTest, CaptionsNamesAndFilters)
{
    // Unnamed documents draw on one running number, and each request for a caption takes the next
    // one: two calls on a and one on b give n, n + 1 and n + 2.
    TQXTextDocument a, b;
    const std::string first = QXToUtf8(a.GetWindowCaption());
    const std::string second = QXToUtf8(a.GetWindowCaption());
    const std::string third = QXToUtf8(b.GetWindowCaption());
    ASSERT_EQ(first.rfind("Textový dokument - Nepojmenovaný ", 0), 0u) << first;
    // The first number is read back from the caption instead of being expected as 1, since earlier
    // tests in the same process may have moved the counter.
    const int n = std::stoi(first.substr(first.rfind(' ') + 1));
    EXPECT_EQ(second, "Textový dokument - Nepojmenovaný " + std::to_string(n + 1));
    EXPECT_EQ(third, "Textový dokument - Nepojmenovaný " + std::to_string(n + 2));
    // The default documents directory is left out of the caption; a subdirectory below it stays,
    // as "foto/DUM.JPG" shows further down.
    a.FileName = GetDefaultDocumentsDir() + "zprava.rtf";
    EXPECT_EQ(QXToUtf8(a.GetWindowCaption()), "Textový dokument - zprava.rtf");
    EXPECT_EQ(QXToUtf8(a.GetExtension()), "*.rtf");
    EXPECT_EQ(QXToUtf8(a.GetTitle()), "textový dokument");
    EXPECT_EQ(QXToUtf8(a.GetFilter()), "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*");
    EXPECT_FALSE(a.MakeBackup);

    TQXFotoDocument f;
    EXPECT_EQ(QXToUtf8(f.GetWindowCaption()), "Obrázek, fotografie");
    EXPECT_EQ(QXToUtf8(f.GetExtension()), "");
    f.FileName = GetDefaultDocumentsDir() + "foto/DUM.JPG";
    EXPECT_EQ(QXToUtf8(f.GetWindowCaption()), "Obrázek, fotografie - foto/DUM.JPG");
    // A photo reports the bare extension of its own file in the case it was written, where a text
    // document reports the mask "*.rtf".
    EXPECT_EQ(QXToUtf8(f.GetExtension()), "JPG");
    EXPECT_EQ(QXToUtf8(f.GetTitle()), "obrázek, fotografie");
    EXPECT_FALSE(f.MakeBackup);
    // only formats read without an interpreter are offered
    EXPECT_EQ(QXToUtf8(f.GetFilter()),
              "All (*.png;*.jpeg;*.jpg;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp)|"
              "*.png;*.jpeg;*.jpg;*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp|"
              "Portable Network Graphic (*.png)|*.png|JPEG (*.jpeg)|*.jpeg|JPEG (*.jpg)|*.jpg|"
              "TIFF file (*.tiff)|*.tiff|TIFF file (*.tif)|*.tif|GIF Image (*.gif)|*.gif|"
              "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
}

TEST_F(TextDocumentsTest, PhotoWithoutFileAsksWithThePictureDialog)
{
    // Static, so that the lambda can write to it without a capture.
    static std::string asked;
    TQXFotoDocument::PictureDialog.Set([](const TQXString &, const TQXString &title, const TQXString &) {
        asked = QXToUtf8(title);
        return TQXString("/tmp/vybrany.png");
    });
    TQXFotoDocument f;
    // With no name stored, GetFileName opens the dialog and keeps the answer in FileName.
    EXPECT_EQ(QXToUtf8(f.GetFileName()), "/tmp/vybrany.png");
    EXPECT_EQ(asked, "Vložit obrázek");
    EXPECT_EQ(QXToUtf8(f.FileName), "/tmp/vybrany.png");
    TQXFotoDocument::PictureDialog.Set(
        [](const TQXString &, const TQXString &, const TQXString &) { return TQXString(); });
    // A new document is needed here, because f already has a name. An empty answer from the dialog
    // leaves the name empty.
    TQXFotoDocument g;
    EXPECT_EQ(QXToUtf8(g.GetFileName()), "");
}

TEST_F(TextDocumentsTest, TextRoundTripsThroughItsFileAndSavesWhatTheEditorShows)
{
    testsupport::TempDir dir;
    const TQXString path = Utf8ToQX(dir / "zpráva.rtf");
    TQXTextDocument doc;
    // The text is loaded before any window exists, so it waits in Buffer; CreateWindow then has to
    // hand it to the editor, which the comparison of the two texts checks.
    doc.LoadFromRichText(FromRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\pard\\plain\\b "
                                 "\\'d8\\'e1dek\\b0  jedna\\par\\pard\\qc druh\\'fd\\par}"));
    auto *w = static_cast<TFakeEditor *>(doc.CreateWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DocumentToText(w->Text), DocumentToText(doc.Buffer));
    // the user edits; saving writes the editor's text
    w->Text = FromRtf("{\\rtf1\\ansi\\ansicpg1250 upraveno\\par}");
    doc.WriteToFile(path);
    // Unlinking by hand first means the editor's destructor finds another value in Window and
    // leaves the document alone.
    doc.Window = nullptr;
    delete w;

    // Made by its registered name, with no window, so the text read from the file has to arrive in
    // Buffer.
    auto *opened = dynamic_cast<TQXTextDocument *>(TQXClass("TQXTextDocument").CreateInstance());
    ASSERT_NE(opened, nullptr);
    TFileStream in(QXToUtf8(path), fmOpenRead);
    opened->Read(in);
    EXPECT_EQ(DocumentToText(opened->Buffer), "upraveno");
    delete opened;
}

// Sizes the string from the stream and fills it in one read. A relative path is resolved against
// the working directory, so the tests must run where "data" can be found.
std::string ReadAll(const char *path)
{
    std::string bytes;
    TFileStream in(path, fmOpenRead);
    bytes.resize(static_cast<size_t>(in.Size()));
    in.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

std::string Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a string.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes.toStdString();
}

TEST_F(TextDocumentsTest, PhotosOfTheOfferedFormatsRoundTripAndOthersAreRefused)
{
    // The sample GIF must also be 40 by 30, since its decoded size is compared with this image
    // too.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    image.setPixel(3, 4, qRgb(0, 0, 255));
    testsupport::TempDir dir;
    for (const char *format : {"JPEG", "PNG", "TIFF", "BMP", "GIF"}) {
        // Qt writes no GIF: that one is a small file made with ImageMagick
        const std::string bytes = std::string(format) == "GIF" ? ReadAll("data/foto.gif") : Encode(image, format);
        EXPECT_NE(DetectPictureFormat(bytes), TPictureFormat::None) << format;
        TQXFotoDocument doc;
        TMemoryStream in;
        in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        // Writing left the position at the end; without going back, Read would find no bytes.
        in.SetPosition(0);
        doc.Read(in);
        const TQXString path = Utf8ToQX(dir / (std::string("foto.") + format));
        doc.WriteToFile(path);
        TQXFotoDocument back;
        TFileStream file(QXToUtf8(path), fmOpenRead);
        back.Read(file);
        // Comparing bytes, not pixels, shows that the picture is stored as it came and not encoded
        // again, which for JPEG would change it.
        EXPECT_EQ(back.Picture, bytes) << format;
        const QImage decoded = QImage::fromData(reinterpret_cast<const uchar *>(back.Picture.data()),
                                                static_cast<int>(back.Picture.size()));
        EXPECT_EQ(decoded.size(), image.size()) << format;
    }
    // The cut-off entries begin like an accepted format but stop short: "GIF8" has four of the six
    // signature bytes, the PNG entry six of eight. A check of the first few bytes alone would let
    // them through.
    const struct {
        std::string Bytes;
        const char *Why;
    } refused[] = {
        {"%!PS-Adobe-3.0 EPSF-3.0\n", "EPS needs an interpreter"},
        {"", "empty"},
        {"BM", "bitmap header cut off"},
        {"GIF8", "GIF signature cut off"},
        {std::string("\x89PNG\r\n", 6), "PNG signature cut off"},
    };
    for (const auto &r : refused) {
        TQXFotoDocument doc;
        // A marker that shows whether a refused Read has already overwritten the picture.
        doc.Picture = "unchanged";
        TMemoryStream in;
        in.WriteBuffer(r.Bytes.data(), static_cast<int64_t>(r.Bytes.size()));
        in.SetPosition(0);
        // ADD_FAILURE is reached when Read accepts the bytes; an exception of an unrelated type
        // passes this handler and fails the test in gtest.
        try {
            doc.Read(in);
            ADD_FAILURE() << r.Why;
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), "Soubor není obrázek ve formátu JPEG, PNG, TIFF, BMP nebo GIF.") << r.Why;
        }
        EXPECT_EQ(doc.Picture, "unchanged") << r.Why;
    }
}

TEST_F(TextDocumentsTest, ClassRegistryMakesEachKindByName)
{
    std::unique_ptr<TQXBasic> foto(TQXClass("TQXFotoDocument").CreateInstance());
    EXPECT_NE(dynamic_cast<TQXFotoDocument *>(foto.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TQXTextDocument *>(foto.get()), nullptr);
    auto *f = static_cast<TQXFotoDocument *>(foto.get());
    // Not a complete picture: Copy is expected to carry the bytes over without checking them.
    f->Picture = "GIF89a...";
    f->FileName = "/x/a.gif";
    // The copy is a separate object with an owner of its own, so original and copy are both
    // deleted at the end.
    std::unique_ptr<TQXBasic> copy(TQXClass("TQXFotoDocument").Desc()->Copy(foto.get()));
    auto *c = dynamic_cast<TQXFotoDocument *>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Picture, "GIF89a...");
    EXPECT_EQ(QXToUtf8(c->FileName), "/x/a.gif");
}

} // namespace
