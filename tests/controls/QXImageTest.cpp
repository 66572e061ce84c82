// The picture panel on a form: showing a stored picture, refusing what it must not read,
// loading with shrinking, framing and pasting, each stored back into the file item.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXFile.h"
#include "QXContainers.h"
#include "QXImage.h"
#include "QXMessageSink.h"
#include "QXPictureModel.h"
#include "RPForm.h"
#include "SaneTestBackend.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QMimeData>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <string>
#include <vector>

namespace
{

// The array is handed to the class below without a length, so the empty entry at its end has to
// stay last. "Foto" is the item that the panel, Put and File all address by name.
DataItem gPhotoItems[] = {{"Foto", QX_FILE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_PHOTO("DC_T_PHOTO", 1, gPhotoItems);

// A form with a single picture panel bound to the item "Foto". The panel gets the form as its
// parent, and the plain pointer is just a way for the tests to reach it.
class TPhotoForm : public TQXForm
{
  public:
    TPhotoForm()
    {
        resize(300, 220);
        Panel = new TQXImage(this, "Foto");
        Panel->setGeometry(10, 10, 250, 180);
    }
    TQXImage *Panel;
};

// Encodes in memory, so a test can cut or patch the bytes before they are stored. The result of
// save is not passed on: a format without a writer shows up as missing bytes, not as a failure
// here.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each test gets its own data object with one file item. The usual order is Put, then Open, then a
// command on the panel, then a look at the item through File and Stored.
class QXImageTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // SetUp runs before each test, so the same static class is registered again and again;
        // registering has to put up with that.
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_PHOTO);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO));
    }
    void Put(const QByteArray &bytes, const char *name)
    {
        // A reference to the object's own pointer, not a copy of it. Assigning the new file below
        // therefore stores it in the data object.
        TQXFile *&file = Data->GetFile("Foto");
        if (!file)
            file = new TQXFile();
        // Emptied first, because a test may call Put twice and the second picture can be shorter
        // than the first; no old bytes may remain behind it.
        file->Clear();
        file->GetFile().WriteBuffer(bytes.constData(), bytes.size());
        file->ChangeName(name);
    }
    // The data must be announced before CreateForm, since the form takes them up while it is being
    // created. A picture put into the item later needs SetDataObject to reach the panel.
    void Open()
    {
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TPhotoForm>());
    }
    // Dereferences the item's pointer without a check, so a file object must exist by then. Where
    // there may be none, take the pointer from GetFile and test it, as
    // ThePanelShowsWhatTheDataHold does.
    TQXFile &File() { return *Data->GetFile("Foto"); }
    // Decodes the bytes and name held by the item, not the picture held by the panel. A check on
    // Stored thus proves that a command wrote its result back.
    QImage Stored() { return DecodeStoredPicture(QByteArray(File().GetFile().Memory(), File().GetFile().Size()), TQXString(File().GetName())); }

    // Declared before Form because members are destroyed in reverse order: the form goes first,
    // while the data it was opened on still exist.
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TPhotoForm> Form;
};

TEST_F(QXImageTest, ShowsStoredPictureAndFramesIt)
{
    QImage picture(150, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Put(Encoded(picture, "PNG"), "C:\\fotky\\dum.PNG");
    Open();
    ASSERT_EQ(Form->Panel->Picture().size(), QSize(150, 40));
    // The frame is painted over the outermost pixels instead of being added around them, which is
    // why the size checked next is still 150 by 40.
    Form->Panel->ImageBorderClick();
    const QImage framed = Stored();
    ASSERT_EQ(framed.size(), QSize(150, 40));
    // Two black frames: pixels at insets 0 and 1 are black, 2 is white.
    EXPECT_EQ(framed.pixelColor(75, 0), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(75, 1), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(75, 2), QColor(Qt::white));
    // Put stored the name with a folder and framing wrote the file back; the capitals of the
    // extension survive, so the name is shortened but not otherwise rewritten.
    EXPECT_EQ(std::string(File().GetName().c_str()), "dum.PNG"); // the folder part is gone
}

TEST_F(QXImageTest, ContextMenuRunsTheCommands)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Put(Encoded(picture, "PNG"), "dum.png");
    Open();
    const QList<QAction *> entries = Form->Panel->ContextMenu()->actions();
    QStringList captions;
    for (const QAction *entry : entries)
        captions << entry->text();
    // The order matters as well as the wording: the test triggers entries by position, counted
    // from zero, so 5 is "Orámovat" and 6 is "Odstranit". A new entry in between shifts both.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Otevřít ze souboru"), QStringLiteral("Uložit do souboru"),
                                     QStringLiteral("Upravit"), QStringLiteral("Naskenovat"),
                                     QStringLiteral("Vložit ze schránky"), QStringLiteral("Orámovat"),
                                     QStringLiteral("Odstranit")}));
    // "Orámovat" frames the picture as its button does: one frame on 40 by 30.
    entries[5]->trigger();
    const QImage framed = Stored();
    EXPECT_EQ(framed.pixelColor(20, 0), QColor(Qt::black));
    // The second row is still white, so a picture of 40 by 30 gets one frame where the one of 150
    // by 40 above gets two.
    EXPECT_EQ(framed.pixelColor(20, 1), QColor(Qt::white));
    entries[6]->trigger();
    EXPECT_TRUE(Form->Panel->Picture().isNull());
}

TEST_F(QXImageTest, RefusesWhatItMustNotRead)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Bytes and name vary separately because both decide. The first case holds a perfectly good
    // PNG, so its name alone leads to the refusal; the others have a readable extension and fail
    // on their content.
    struct TCase {
        QByteArray Bytes;
        const char *Name;
    } cases[] = {
        {Encoded(picture, "PNG"), "foto.eps"},     // a format that is not read
        {QByteArray("\x89PNG\r\n\x1a\n", 8), "foto.png"}, // a header cut short
        {QByteArray(), "foto.png"},                  // empty content
        // a GIF whose first frame is 4 x 3 on a screen 64003 pixels high
        {QByteArray::fromBase64("R0lGODlhBAAD+vAAAP8AAAAAACH5BAAAAAAALAAAAAAEAAMAAAIDhI9WADs="), "foto.gif"},
    };
    // a chunk that claims more bytes than follow it (libpng would read on for seconds)
    QByteArray overlong = Encoded(picture, "PNG");
    // The offset just behind the first chunk: 8 bytes of signature, 12 for the chunk's length,
    // type and checksum, and 13 of header data, 33 in all. A chunk inserted here starts where a
    // reader expects the next one.
    const qsizetype ihdrEnd = 8 + 12 + 13;
    // Four bytes of length, big-endian, then the type and four bytes of text. 0x30AE7608 announces
    // about 816 million bytes, far more than the small picture behind it has.
    overlong.insert(ihdrEnd, QByteArray("\x30\xae\x76\x08tEXtdate", 12));
    EXPECT_TRUE(DecodeStoredPicture(overlong, "foto.png").isNull());
    for (const TCase &c : cases)
        EXPECT_TRUE(DecodeStoredPicture(c.Bytes, c.Name).isNull()) << c.Name;
    // A PNG header announcing 30000 x 30000 pixels is refused before decoding.
    QByteArray huge = Encoded(picture, "PNG");
    // 30000 is 0x7530, written big-endian as PNG wants it. The width lies at offset 16, behind the
    // 8 signature bytes and the 4 each of chunk length and type; the height follows at 20.
    const char side[4] = {0, 0, 0x75, 0x30};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    EXPECT_TRUE(DecodeStoredPicture(huge, "big.png").isNull());
    // from the clipboard under the same limits: another program's bytes and a picture of ours
    QMimeData clip;
    clip.setData(QStringLiteral("image/png"), huge);
    EXPECT_TRUE(DecodeClipboardPicture(clip).isNull());
    // Setting the same type again replaces the huge picture, so this decodes the small one. It
    // shows that the refusal before came from the size and not from the clipboard format.
    clip.setData(QStringLiteral("image/png"), Encoded(picture, "PNG"));
    EXPECT_EQ(DecodeClipboardPicture(clip).size(), QSize(10, 10));
    // Holds a QImage instead of encoded bytes, the other way a picture can arrive from the
    // clipboard.
    QMimeData own;
    own.setImageData(picture);
    EXPECT_EQ(DecodeClipboardPicture(own).size(), QSize(10, 10));
    // The refusal by name once more, this time through the whole panel: the form opens normally
    // and the panel simply has no picture.
    Put(Encoded(picture, "PNG"), "foto.eps");
    Open();
    EXPECT_TRUE(Form->Panel->Picture().isNull());
}

TEST_F(QXImageTest, AnOversizedPictureIsRefusedWithAMessage)
{
    Open();
    QTemporaryDir dir;
    // Each case breaks a different limit. The first has few pixels but a side one too long; the
    // second has 72 million pixels, which at four bytes each would take 288 million bytes in
    // memory.
    const struct {
        int W, H;
    } cases[] = {
        {MaxPictureSide + 1, 8}, // one side too long
        {9000, 8000},            // 72 million pixels beyond the reader's allocation limit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.W);
        // one bit a pixel: a small file, a large picture
        QImage picture(c.W, c.H, QImage::Format_Mono);
        picture.fill(0);
        const QString path = dir.filePath(QStringLiteral("velky.png"));
        ASSERT_TRUE(picture.save(path, "PNG"));
        std::vector<std::string> shown;
        // While the guard is in scope, messages go to this function instead of a window that would
        // wait for a click, and IDOK is the answer given back. It ends with each pass of the loop,
        // before the next guard is made.
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            shown.push_back(QXToUtf8(text));
            return IDOK;
        });
        EXPECT_FALSE(Form->Panel->LoadFromFile(path));
        ASSERT_EQ(shown.size(), 1u);
        // Searching backwards from position 0 can match at the very start alone, so this is a test
        // for a prefix; the message may go on with further text.
        EXPECT_EQ(shown[0].rfind("Obrázek je příliš velký a nelze jej načíst.", 0), 0u) << shown[0];
        EXPECT_TRUE(Form->Panel->Picture().isNull());
        // The refusal must come before anything is stored: neither the panel nor the item may hold
        // a part of the picture.
        EXPECT_TRUE(File().IsEmpty());
    }
    // damaged bytes get their own message
    const QString damaged = dir.filePath(QStringLiteral("rozbity.jpg"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The opening bytes of a JPEG followed by plain text, so the content looks like the right
    // format but cannot be decoded. The size written leaves out the terminating zero.
    static const char cut[] = "\xFF\xD8\xFF\xE0 nothing more";
    out.write(cut, sizeof cut - 1);
    // Closed before loading, because QFile buffers what is written and the panel opens the file by
    // its path.
    out.close();
    std::vector<std::string> shown;
    const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(QXToUtf8(text));
        return IDOK;
    });
    EXPECT_FALSE(Form->Panel->LoadFromFile(damaged));
    EXPECT_EQ(shown, std::vector<std::string>{"Obrázek je poškozený nebo jej nelze přečíst."});
}

// The next picture dialog opens in the folder the last picture came from, also for the
// several pictures chosen at once; a cancelled dialog changes nothing.
TEST_F(QXImageTest, ThePictureDialogOpensWhereTheLastPictureWas)
{
    Open();
    QTemporaryDir first, second;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (const QTemporaryDir *dir : {&first, &second})
        ASSERT_TRUE(picture.save(dir->filePath(QStringLiteral("a.png"))));
    testsupport::ScriptedDialogs script;
    // The answers are used up in this order, one for each dialog: a file from the first folder, a
    // cancel, a multiple choice from the second folder, and a last file that lets the fourth
    // dialog open.
    script.ChooseFile(first.filePath(QStringLiteral("a.png")))
        .Cancel()
        .ChooseFiles({second.filePath(QStringLiteral("a.png"))})
        .ChooseFile(second.filePath(QStringLiteral("a.png")));
    Form->Panel->ImageAddClick();
    Form->Panel->ImageAddClick();
    EXPECT_EQ(AskPictureFiles(Form.get(), QString(), true), QStringList{second.filePath(QStringLiteral("a.png"))});
    Form->Panel->ImageAddClick();
    const std::vector<TFileRequest> asked = script.FileRequests();
    ASSERT_EQ(asked.size(), 4u);
    // Each request shows the folder left by the dialog before it: the first folder after the first
    // choice, the same one after the cancel, the second after the multiple choice. The folder of
    // asked[0] is not checked, as it depends on what ran earlier.
    EXPECT_EQ(QDir(asked[1].Folder), QDir(first.path()));
    EXPECT_EQ(QDir(asked[2].Folder), QDir(first.path()));
    EXPECT_EQ(QDir(asked[3].Folder), QDir(second.path()));
}

TEST_F(QXImageTest, LoadShrinksAndPasteStoresJpeg)
{
    Open();
    Form->Panel->ResolutionDPI = 100;
    Form->Panel->PictureWidth = 1; // 1 cm at 100 dpi: 39 pixels
    Form->Panel->PictureHeight = 1;
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("velky.png"));
    ASSERT_TRUE(picture.save(path));
    ASSERT_TRUE(Form->Panel->LoadFromFile(path));
    // 100 dots per inch divided by 2.54 gives 39.37, cut to 39 pixels for each side. Fitting 200
    // by 100 into that square keeps the proportions: the width becomes 39 and the height 19.5, cut
    // to 19.
    EXPECT_EQ(Stored().size(), QSize(39, 19));
    EXPECT_EQ(std::string(File().GetName().c_str()), "velky.png");

    // The pixels are left unset because just the size and the name are checked afterwards.
    QApplication::clipboard()->setImage(QImage(20, 10, QImage::Format_RGB32));
    // Zero takes the width limit away. The height limit of 1 cm, 39 pixels, is still set, but a
    // picture 10 pixels high stays below it and is stored at its own size.
    Form->Panel->PictureWidth = 0;
    Form->Panel->ImagePasteClick();
    // A pasted picture has no file name of its own, so it gets this fixed one, and its extension
    // matches the JPEG it is stored as. The name "velky.png" from the load is replaced.
    EXPECT_EQ(std::string(File().GetName().c_str()), "cb_img.jpg");
    EXPECT_EQ(Stored().size(), QSize(20, 10));
    Form->Panel->ImageDelClick();
    EXPECT_TRUE(File().IsEmpty());
    EXPECT_TRUE(Form->Panel->Picture().isNull());
}

// Other data without a picture leave no picture of the earlier data behind, so framing has
// nothing to write back; a stored picture that cannot be decoded keeps a placeholder and its
// bytes, whatever command is tried on it.
TEST_F(QXImageTest, ThePanelShowsWhatTheDataHold)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    Put(Encoded(picture, "PNG"), "dum.png");
    Open();
    ASSERT_FALSE(Form->Panel->Picture().isNull());
    // This object ends with the test body, but the form lives on in the fixture. The later
    // SetDataObject back to Data is therefore needed, so that the form does not outlive the object
    // it shows.
    std::unique_ptr<TQXDataClassObject> other(TQXDataClassObject::CreateDCO(&DC_T_PHOTO));
    Form->SetDataObject(other.get(), nullptr);
    EXPECT_TRUE(Form->Panel->Picture().isNull());
    EXPECT_FALSE(Form->Panel->ShowsPlaceholder());
    Form->Panel->ImageBorderClick();
    // No file object at all and an empty one both count as nothing written.
    const TQXFile *written = other->GetFile("Foto");
    EXPECT_TRUE(!written || written->IsEmpty());

    // the header of a PNG and nothing more
    const QByteArray undecodable = Encoded(picture, "PNG").left(40);
    Put(undecodable, "sken.png");
    Form->SetDataObject(Data.get(), nullptr);
    EXPECT_TRUE(Form->Panel->ShowsPlaceholder());
    // No answers are scripted. The script records what is asked, so the empty list below proves
    // that neither editing nor saving got as far as a dialog.
    testsupport::ScriptedDialogs script;
    for (const auto click : {&TQXImage::ImageBorderClick, &TQXImage::ImageEditClick, &TQXImage::ImageSaveClick})
        (Form->Panel->*click)();
    EXPECT_TRUE(script.Asked().empty());
    // Framing would have to encode a new picture to store one, so identical bytes and an unchanged
    // name show that none of the three commands wrote the item.
    EXPECT_EQ(QByteArray(File().GetFile().Memory(), File().GetFile().Size()), undecodable);
    EXPECT_EQ(std::string(File().GetName().c_str()), "sken.png");
}

// A picture stored as JPEG shows white where it was transparent, also from a panel without a
// conversion of its own; a clipboard picture that cannot be read says why.
TEST_F(QXImageTest, PastedTransparencyIsWhiteAndARefusalGivesItsReason)
{
    Open();
    // Qt::transparent is black with alpha zero. Merely dropping the alpha channel would give a
    // black picture, which the check for lightness would catch.
    QImage clear(20, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QApplication::clipboard()->setImage(clear);
    Form->Panel->ImagePasteClick();
    ASSERT_EQ(std::string(File().GetName().c_str()), "cb_img.jpg");
    // Not compared with 255, because JPEG is lossy and pure white may come back slightly off.
    EXPECT_GT(Stored().pixelColor(10, 5).lightness(), 240);

    // Offers two forms of the same picture: a good QImage and PNG bytes cut short. The encoded
    // bytes take precedence, and their failure is reported instead of falling back to the QImage.
    // The clipboard takes ownership, so the object is not deleted here.
    auto *damaged = new QMimeData;
    damaged->setImageData(clear);
    damaged->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QApplication::clipboard()->setMimeData(damaged);
    testsupport::ScriptedDialogs script;
    Form->Panel->ImagePasteClick();
    ASSERT_EQ(script.Messages().size(), 1);
    // Just the end of the message is fixed: the reason comes last, on a line of its own.
    EXPECT_TRUE(script.Messages()[0].endsWith(QStringLiteral("\r\nNastala chyba: Obrázek je poškozený nebo jej nelze přečíst.")))
        << script.Messages()[0].toStdString();
    EXPECT_EQ(std::string(File().GetName().c_str()), "cb_img.jpg") << "the stored picture stays";
}

// "Uložit do souboru" proposes the stored name with its format's extension and filter, gives a
// typed name without an extension the format's, writes the stored bytes as they are, and says
// when it cannot write.
TEST_F(QXImageTest, SaveOffersTheStoredNameAndWritesItsFormat)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QByteArray png = Encoded(picture, "PNG");
    Put(png, "C:\\fotky\\dum.png");
    Open();
    QTemporaryDir dir;
    testsupport::ScriptedDialogs script;
    script.TakeLibraryMessages();
    // The first name has no extension, so the format's is added and the file becomes "kopie.png".
    // The second lies in a folder that was not created, which makes the write fail.
    script.ChooseFile(dir.filePath(QStringLiteral("kopie"))).ChooseFile(dir.filePath(QStringLiteral("chybi/kopie.png")));
    Form->Panel->ImageSaveClick();
    const std::vector<TFileRequest> asked = script.FileRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Save);
    // The stored name still has its folder at this point, since nothing has rewritten the item;
    // the dialog gets the bare file name.
    EXPECT_EQ(asked[0].FileName, QStringLiteral("dum.png"));
    EXPECT_EQ(asked[0].DefaultSuffix, QStringLiteral("png"));
    EXPECT_TRUE(asked[0].Filter.contains(QStringLiteral("*.png"))) << asked[0].Filter.toStdString();
    QFile saved(dir.filePath(QStringLiteral("kopie.png")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Comparing byte for byte rules out that the picture was decoded and encoded again on the way.
    EXPECT_EQ(saved.readAll(), png);
    EXPECT_TRUE(script.Messages().isEmpty());

    // Uses the second scripted answer. The first save gave no message, so the single one found now
    // belongs to this failure.
    Form->Panel->ImageSaveClick();
    ASSERT_EQ(script.Messages().size(), 1);
    EXPECT_TRUE(script.Messages()[0].contains(QStringLiteral("Obrázek nelze uložit do souboru ")))
        << script.Messages()[0].toStdString();
}

// A picture becomes JPEG without losing what it shows: transparency turns into the paper's white
// (it came out black), one-bit and grey pictures stay grey, colour stays colour.
TEST(ConvertToJpegPictureTest, WhatThePictureShowsSurvivesTheJpeg)
{
    QImage clear(8, 8, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QImage halfRed(8, 8, QImage::Format_ARGB32);
    // Red at alpha 128 laid on white: red stays 255, while green and blue let through 255 - 128 =
    // 127 of the paper. That is the colour expected in the table below.
    halfRed.fill(QColor(255, 0, 0, 128));
    QImage indexed(8, 8, QImage::Format_Indexed8);
    // Every pixel uses entry 0, the transparent one, so the picture shows white. It is still
    // expected in colour, not grey; the palette also holds a blue that no pixel uses.
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(0);
    QImage mono(8, 8, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const struct {
        const char *Name;
        QImage Picture;
        QColor Shown;
        bool Grey;
    } cases[] = {
        {"transparent", clear, Qt::white, true},
        {"half transparent red", halfRed, QColor(255, 127, 127), false},
        {"indexed with a transparent entry", indexed, Qt::white, false},
        {"one bit", mono, Qt::white, true},
        {"opaque colour", blue, Qt::blue, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // ConvertToJpegPicture changes both the picture and the name it is given, so it works on a
        // copy and the table entry stays const.
        QImage picture = c.Picture;
        TQXString name("obrazek.png");
        ConvertToJpegPicture(picture, name);
        EXPECT_EQ(name.ToAnsiString(), "obrazek.jpg");
        EXPECT_FALSE(picture.hasAlphaChannel());
        EXPECT_EQ(picture.format() == QImage::Format_Grayscale8, c.Grey);
        const QImage read = QImage::fromData(Encoded(picture, "JPEG"), "JPEG");
        // Read back from real JPEG bytes and taken from the middle. The checks allow 6 steps in
        // each channel for the loss of the encoding.
        const QColor pixel = read.pixelColor(4, 4);
        EXPECT_NEAR(pixel.red(), c.Shown.red(), 6);
        EXPECT_NEAR(pixel.green(), c.Shown.green(), 6);
        EXPECT_NEAR(pixel.blue(), c.Shown.blue(), 6);
    }
}

// A scanner that hands out a plain picture from whichever devices it is given.
class TFakeScanner : public scan::IScanner
{
  public:
    // Kept outside the scanner, because the panel receives the scanner as a unique_ptr and may
    // destroy it before the test looks. The reference in FLog writes to the test's own object,
    // which has to outlive the scan.
    struct TLog {
        std::vector<std::string> Acquired;
        std::vector<int32_t> Dpi;
    };
    TFakeScanner(bool opens, std::vector<scan::DeviceInfo> devices, scan::Status state, TLog &log)
        : FOpens(opens), FDevices(std::move(devices)), FState(state), FLog(log)
    {
    }
    bool Open() override { return FOpens; }
    std::vector<scan::DeviceInfo> Devices() override { return FDevices; }
    // Logs the device and resolution before looking at the state, so a scan that fails still shows
    // what it was asked for. Pixels are filled in for the Ok state alone; otherwise the result
    // carries just the state.
    scan::Result Acquire(const std::string &device, const scan::Request &request) override
    {
        FLog.Acquired.push_back(device);
        FLog.Dpi.push_back(request.Dpi);
        scan::Result result;
        result.State = FState;
        if (FState == scan::Status::Ok) {
            result.Image.Width = 30;
            result.Image.Height = 20;
            result.Image.DpiX = result.Image.DpiY = request.Dpi;
            // 30 by 20 pixels of three bytes, 1800 in all, starting as black. Setting each third
            // byte turns them blue, which would come out red if the channels were swapped.
            result.Image.Rgb.assign(30 * 20 * 3, 0);
            for (std::size_t i = 0; i < result.Image.Rgb.size(); i += 3)
                result.Image.Rgb[i + 2] = 255; // blue
        }
        return result;
    }

  private:
    bool FOpens;
    std::vector<scan::DeviceInfo> FDevices;
    scan::Status FState;
    TLog &FLog;
};

TEST_F(QXImageTest, ScanAsksForTheDeviceAndStoresThePicture)
{
    const std::vector<scan::DeviceInfo> two = {{"a:0", "Acme", "Plochý", "flatbed"}, {"b:1", "Acme", "Podavač", "sheetfed"}};
    struct TCase {
        const char *Name;
        bool Opens;
        std::vector<scan::DeviceInfo> Devices;
        scan::Status State;
        // A row of the list, or -1 to cancel. It is ignored where no question is expected: the
        // case with one device and -1 still scans.
        int Choice;            // answer to the device question
        // Zero means that the panel has no resolution set, and the scan is then requested at 150
        // dpi. Another value is passed on as it is, such as 200.
        int32_t Dpi;           // ResolutionDPI
        const char *Message;   // shown, or null
        const char *Acquired;  // device scanned, or null
        int32_t RequestedDpi;
    } cases[] = {
        {"no scanner interface: silent", false, two, scan::Status::Ok, 0, 0, nullptr, nullptr, 0},
        {"no device", true, {}, scan::Status::Ok, 0, 0, "Není nainstalovaný žádný skener."_cz, nullptr, 0},
        {"choice cancelled", true, two, scan::Status::Ok, -1, 0, nullptr, nullptr, 0},
        {"second device, 150 dpi without a resolution", true, two, scan::Status::Ok, 1, 0, nullptr, "b:1", 150},
        {"one device needs no question", true, {two[0]}, scan::Status::Ok, -1, 200, nullptr, "a:0", 200},
        {"device cannot be opened", true, {two[0]}, scan::Status::DeviceFailed, 0, 0,
         "Došlo k neidentifikovatelnému problému při inicializaci skeneru."_cz, "a:0", 150},
        {"scan broken off: nothing changes", true, {two[0]}, scan::Status::Failed, 0, 0, nullptr, "a:0", 150},
    };
    for (const TCase &c : cases) {
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO));
        Open();
        TFakeScanner::TLog log;
        std::vector<std::string> shown;
        TQXImage *panel = Form->Panel;
        panel->ResolutionDPI = c.Dpi;
        // The panel calls this to get a scanner for the scan. The lambda refers to c and log of
        // this pass of the loop, so it must not be called after the pass ends.
        panel->ScannerSource = [&] { return std::make_unique<TFakeScanner>(c.Opens, c.Devices, c.State, log); };
        // A question makes sense with an open interface and at least two devices. The script is
        // prepared from this value, and the number of dialogs is checked against it.
        const bool asks = c.Opens && c.Devices.size() > 1;
        testsupport::ScriptedDialogs script;
        if (asks && c.Choice < 0)
            script.Cancel();
        else if (asks)
            script.Form<QDialog>([&](QDialog &dialog) {
                EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Výběr skeneru")) << c.Name;
                auto *list = dialog.findChild<QListWidget *>();
                EXPECT_TRUE(list && list->count() == 2) << c.Name;
                if (list)
                    list->setCurrentRow(c.Choice);
                return QDialog::Accepted;
            });
        {
            // The guard covers the click alone; its block ends before the checks. The caption is
            // checked inside, as the list keeps nothing but the texts.
            TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &caption, unsigned) {
                EXPECT_STREQ(caption.ToCharPtr(), "Upozornění"_cz);
                shown.emplace_back(text.ToCharPtr());
                return IDOK;
            });
            panel->ImageScanClick();
        }
        EXPECT_EQ(script.Asked(testsupport::DialogKind::Form).size(), asks ? 1u : 0u) << c.Name;
        // A scripted answer left over would mean that an expected dialog did not appear.
        EXPECT_EQ(script.Unused(), 0u) << c.Name;
        ASSERT_EQ(shown.size(), c.Message ? 1u : 0u) << c.Name;
        if (c.Message) {
            EXPECT_EQ(shown[0], c.Message) << c.Name;
        }
        ASSERT_EQ(log.Acquired.size(), c.Acquired ? 1u : 0u) << c.Name;
        // Reaching a device is not enough: after a failed scan the log has an entry, but the panel
        // must still be empty.
        const bool stored = c.Acquired && c.State == scan::Status::Ok;
        if (c.Acquired) {
            EXPECT_EQ(log.Acquired[0], c.Acquired) << c.Name;
            EXPECT_EQ(log.Dpi[0], c.RequestedDpi) << c.Name;
        }
        ASSERT_EQ(!panel->Picture().isNull(), stored) << c.Name;
        if (stored) {
            EXPECT_EQ(std::string(File().GetName().c_str()), "ScanImg.jpg") << c.Name;
            const QImage picture = Stored();
            ASSERT_EQ(picture.size(), QSize(30, 20)) << c.Name;
            EXPECT_GT(picture.pixelColor(15, 10).blue(), 200) << c.Name;
            // Qt keeps the resolution as whole dots per metre. 150 dpi is about 5905.5, and
            // rounding it to a whole number gives back not quite 150, hence the tolerance of 1.
            EXPECT_NEAR(panel->Picture().dotsPerMeterX() * 0.0254, c.RequestedDpi, 1) << c.Name;
        }
    }
}

// A scanner that delivers nothing until it is cancelled, on the thread it is run on.
class TWaitingScanner : public scan::IScanner
{
  public:
    explicit TWaitingScanner(std::thread::id &ranOn) : FRanOn(ranOn) {}
    bool Open() override { return true; }
    std::vector<scan::DeviceInfo> Devices() override { return {{"w:0", "Acme", "Pomalý", "flatbed"}}; }
    // Looks at the cancel flag every 2 ms. The limit of 60 seconds keeps a broken cancel from
    // hanging the test run: the scan then ends as Failed. The flag pointer may be null, so it is
    // tested before each read.
    scan::Result Acquire(const std::string &, const scan::Request &request) override
    {
        // Written on the thread that scans. The test reads it after ImageScanClick has returned,
        // when the scan is over.
        FRanOn = std::this_thread::get_id();
        scan::Result result;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(request.Cancel && request.Cancel->load()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        result.State = request.Cancel && request.Cancel->load() ? scan::Status::Cancelled : scan::Status::Failed;
        return result;
    }

  private:
    std::thread::id &FRanOn;
};

// The scan runs beside the window, which stays alive; "Storno" of the waiting window ends it and
// the panel keeps what it had.
TEST_F(QXImageTest, ScanCancelledWhileWaitingChangesNothing)
{
    Open();
    TQXImage *panel = Form->Panel;
    TFakeScanner::TLog log;
    panel->ScannerSource = [&] {
        return std::make_unique<TFakeScanner>(true, std::vector<scan::DeviceInfo>{{"a:0", "", "", ""}}, scan::Status::Ok, log);
    };
    // A first scan that succeeds gives the panel something to keep; with an empty panel the
    // comparison at the end would prove nothing.
    panel->ImageScanClick();
    ASSERT_FALSE(panel->Picture().isNull());
    const QImage before = Stored();
    std::thread::id ranOn;
    panel->ScannerSource = [&] { return std::make_unique<TWaitingScanner>(ranOn); };
    bool waited = false;
    panel->OnScanning = [&](TQXImage *, QProgressDialog &progress) {
        EXPECT_EQ(progress.labelText(), QString::fromUtf8("Skenování ..."));
        // pressed once the window's own events run again
        QTimer::singleShot(20, &progress, [&] {
            // This runs from the event loop, so reaching it during the scan shows that the window
            // still handles its events. The dialog is the timer's context object, and without it
            // the call is dropped.
            waited = progress.isVisible();
            progress.cancel();
        });
    };
    std::vector<std::string> shown;
    {
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            shown.emplace_back(text.ToCharPtr());
            return IDOK;
        });
        panel->ImageScanClick();
    }
    EXPECT_TRUE(waited);
    // A default id belongs to no thread; if it were still there, Acquire would not have run and
    // the next check would pass without meaning.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id()) << "the scan ran on a thread of its own";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(std::string(File().GetName().c_str()), "ScanImg.jpg");
}

TEST_F(QXImageTest, ScannerDialogChoosesADevice)
{
    Open();
    const std::vector<scan::DeviceInfo> devices = {{"a:0", "Acme", "Plochý", "flatbed"}, {"b:1", "", "", ""}};
    // Neither a row number nor the -1 that stands for a cancelled dialog.
    int choice = -2;
    // ChooseScanner blocks until its dialog closes, so the keys must be queued beforehand. A timer
    // of 0 ms fires as soon as the dialog's own event loop runs, and the dialog is then the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *list = dialog->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Acme Plochý"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("b:1")); // a device without names shows its own
        if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/scanner-dialog.png"));
        // The expected answer is row 1, so Down has to move the selection there from the first row
        // before Return confirms it.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        // Closes the dialog if Return did not, since ChooseScanner would otherwise keep waiting.
        if (dialog->isVisible())
            dialog->accept();
    });
    choice = ChooseScanner(Form->Panel, devices);
    EXPECT_EQ(choice, 1);
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ChooseScanner(Form->Panel, devices), -1);
}

// The panel on SANE's "test" backend, no hardware: a private configuration with one device.
TEST_F(QXImageTest, ScansFromSaneTestBackend)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    for (const auto &[name, text] : {std::pair{"dll.conf", "test\n"},
                                     std::pair{"test.conf", "number_of_devices 1\ntest-picture \"Color pattern\"\n"
                                                            "br_x 25.4\nbr_y 12.7\n"}}) {
        QFile file(config.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // SANE reads this variable to find its configuration, so it must be set before the scan
    // starts. With "test" as the one entry in dll.conf, scanners attached to the machine play no
    // part.
    qputenv("SANE_CONFIG_DIR", config.path().toLocal8Bit());
    testsupport::KeepSaneTestBackendLoaded();
    Open();
    Form->Panel->ResolutionDPI = 100;
    std::vector<std::string> shown;
    {
        TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            shown.emplace_back(text.ToCharPtr());
            return IDOK;
        });
        Form->Panel->ImageScanClick();
    }
    // Taken back right after the scan, so that later tests in the same process do not see a folder
    // that is deleted with this test.
    qunsetenv("SANE_CONFIG_DIR");
    EXPECT_TRUE(shown.empty());
    // One inch by half an inch at 100 dpi (the backend rounds the area down).
    const QSize size = Form->Panel->Picture().size();
    EXPECT_NEAR(size.width(), 100, 1);
    EXPECT_NEAR(size.height(), 50, 1);
    EXPECT_EQ(std::string(File().GetName().c_str()), "ScanImg.jpg");
    EXPECT_EQ(Stored().size(), size);
    // Saves a picture of the form for people to look at, and just when the variable names a
    // folder; the test's result does not depend on it.
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        Form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/scanned-panel.png"));
}

} // namespace
