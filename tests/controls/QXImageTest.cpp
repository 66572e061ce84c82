// The picture panel on a form: showing a stored picture, refusing what it must not read,
// loading with shrinking, framing and pasting, each stored back into the file item.
#include "ControlsTestSupport.h"

#include "QXDataClass.h"
#include "QXFile.h"
#include "QXContainers.h"
#include "QXImage.h"
#include "RPForm.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

DataItem gPhotoItems[] = {{"Foto", QX_FILE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_PHOTO("DC_T_PHOTO", 1, gPhotoItems);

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

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class QXImageTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_PHOTO);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_PHOTO));
    }
    void Put(const QByteArray &bytes, const char *name)
    {
        TQXFile *&file = Data->GetFile("Foto");
        if (!file)
            file = new TQXFile();
        file->Clear();
        file->GetFile().WriteBuffer(bytes.constData(), bytes.size());
        file->ChangeName(name);
    }
    void Open()
    {
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TPhotoForm>());
    }
    TQXFile &File() { return *Data->GetFile("Foto"); }
    QImage Stored() { return DecodeStoredPicture(QByteArray(File().GetFile().Memory(), File().GetFile().Size()), TQXString(File().GetName())); }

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
    Form->Panel->ImageBorderClick();
    const QImage framed = Stored();
    ASSERT_EQ(framed.size(), QSize(150, 40));
    // Two black frames: pixels at insets 0 and 1 are black, 2 is white.
    EXPECT_EQ(framed.pixelColor(75, 0), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(75, 1), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(75, 2), QColor(Qt::white));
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
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Otevřít ze souboru"), QStringLiteral("Uložit do souboru"),
                                     QStringLiteral("Upravit"), QStringLiteral("Naskenovat"),
                                     QStringLiteral("Vložit ze schránky"), QStringLiteral("Orámovat"),
                                     QStringLiteral("Odstranit")}));
    // "Orámovat" frames the picture as its button does: one frame on 40 by 30.
    entries[5]->trigger();
    const QImage framed = Stored();
    EXPECT_EQ(framed.pixelColor(20, 0), QColor(Qt::black));
    EXPECT_EQ(framed.pixelColor(20, 1), QColor(Qt::white));
    entries[6]->trigger();
    EXPECT_TRUE(Form->Panel->Picture().isNull());
}

TEST_F(QXImageTest, RefusesWhatItMustNotRead)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct TCase {
        QByteArray Bytes;
        const char *Name;
    } cases[] = {
        {Encoded(picture, "PNG"), "foto.eps"},     // a format that is not read
        {QByteArray("\x89PNG\r\n\x1a\n", 8), "foto.png"}, // a header cut short
        {QByteArray(), "foto.png"},                  // empty content
    };
    for (const TCase &c : cases)
        EXPECT_TRUE(DecodeStoredPicture(c.Bytes, c.Name).isNull()) << c.Name;
    // A PNG header announcing 30000 x 30000 pixels is refused before decoding.
    QByteArray huge = Encoded(picture, "PNG");
    const char side[4] = {0, 0, 0x75, 0x30};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    EXPECT_TRUE(DecodeStoredPicture(huge, "big.png").isNull());
    Put(Encoded(picture, "PNG"), "foto.eps");
    Open();
    EXPECT_TRUE(Form->Panel->Picture().isNull());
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
    EXPECT_EQ(Stored().size(), QSize(39, 19));
    EXPECT_EQ(std::string(File().GetName().c_str()), "velky.png");

    QApplication::clipboard()->setImage(QImage(20, 10, QImage::Format_RGB32));
    Form->Panel->PictureWidth = 0;
    Form->Panel->ImagePasteClick();
    EXPECT_EQ(std::string(File().GetName().c_str()), "cb_img.jpg");
    EXPECT_EQ(Stored().size(), QSize(20, 10));
    Form->Panel->ImageDelClick();
    EXPECT_TRUE(File().IsEmpty());
    EXPECT_TRUE(Form->Panel->Picture().isNull());
}

} // namespace
