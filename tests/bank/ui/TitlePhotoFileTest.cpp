// A photograph chosen from a file for the bank document's title page (offscreen), through the
// panel's "Otevřít ze souboru" button: a whole JPEG is stored, one cut short or with corrupt
// data is refused with the damaged-picture message and nothing is stored.
#include "BankWindowFixture.h"
#include "MBQTitulniStranaFrame.h"
#include "QXFile.h"
#include "QXImage.h"
#include "ScriptedDialogs.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include <string>

namespace {

class TitlePhotoFileTest : public banktest::BankWindowTest {};

// A photograph-like JPEG: a gradient with lines, so its scan data are long.
QByteArray Photograph()
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 320, 240);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < 320; x += 7)
        painter.drawLine(x, 0, 320 - x, 240);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

TEST_F(TitlePhotoFileTest, AJpegCutShortOrCorruptIsRefused)
{
    const QByteArray whole = Photograph();
    ASSERT_GT(whole.size(), 4000);
    QByteArray corrupt = whole;
    // a restart marker in the middle of the scan, where none belongs
    corrupt[corrupt.size() / 2] = char(0xFF);
    corrupt[corrupt.size() / 2 + 1] = char(0xD3);
    const struct {
        const char *Name;
        QByteArray Bytes;
        bool Taken;
    } cases[] = {
        {"cely.jpg", whole, true},
        {"useknuty.jpg", whole.left(whole.size() * 2 / 3), false},
        {"poskozeny.jpg", corrupt, false},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        delete Window;
        Window = nullptr;
        Boxes.clear();
        auto *page = dynamic_cast<TFBQTitulniStranaFrame *>(OpenWindow(0, 0));
        ASSERT_TRUE(page);
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        file.close();

        TQXImage *panel = page->QXImage1;
        testsupport::ScriptedDialogs script;
        script.ChooseFile(path);
        QAbstractButton *open = nullptr;
        for (QAbstractButton *button : panel->findChildren<QAbstractButton *>())
            if (button->toolTip() == QString::fromUtf8("Otevřít ze souboru"))
                open = button;
        ASSERT_TRUE(open);
        open->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(script.Unused(), 0u) << "the file was asked for";

        TQXFile *stored = Review->Data.GetFile("Titulní obrázek"_cz);
        if (c.Taken) {
            EXPECT_TRUE(Boxes.empty()) << Boxes.front();
            ASSERT_TRUE(stored && !stored->IsEmpty());
            EXPECT_FALSE(panel->Picture().isNull());
        } else {
            EXPECT_EQ(Boxes, std::vector<std::string>{"Upozornění: Obrázek je poškozený nebo jej nelze přečíst."});
            EXPECT_TRUE(!stored || stored->IsEmpty());
            EXPECT_TRUE(panel->Picture().isNull());
        }
    }
}

}  // namespace
