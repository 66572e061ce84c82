// The control and the windows drawn offscreen: each shows something. With VALMERO_UI_SHOT_DIR
// set the pictures are kept there as PNG files to look at.
#include "QXFormatDlg.h"
#include "QXParTagName.h"
#include "QXRichText.h"
#include "QXStylesDlg.h"

#include "WPRtfReader.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Dark pixels drawn: text, lines and frames.
int DarkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++n;
    return n;
}

// The widget is shown before it is grabbed, so that its layout is settled when grab() renders it.
// More than 200 dark pixels must come out, which a blank window fails. The check does not end the
// test, so a picture that fails it is still saved for inspection. The name serves both the failure
// message and the file name.
void Shot(QWidget &w, const char *name)
{
    w.show();
    const QImage image = w.grab().toImage();
    EXPECT_GT(DarkPixels(image), 200) << name << " shows nothing";
    if (const char *dir = std::getenv("VALMERO_UI_SHOT_DIR"))
        image.save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Font sizes are in half-points and distances in twips: \fs28 is 14 pt and \fi567 is about 1 cm.
// Letters written as \'xx are bytes of code page 1250, named by \ansicpg1250.
const char *kText = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                    "{\\colortbl;\\red200\\green0\\blue0;}"
                    "\\pard\\qc\\sa120\\b\\fs28 Popis nemovitosti\\b0\\par"
                    "\\pard\\qj\\fi567\\fs20 Rodinn\\'fd d\\'f9m \\'e8p. 125 stoj\\'ed na pozemku parc. \\'e8. 341/2 "
                    "o v\\'fdm\\'ed\\'f8e 812 m{\\super 2}. {\\v skryt\\'fd povel}Stavba je \\i podsklepen\\'e1\\i0 , "
                    "m\\'e1 dv\\'ec nadzemn\\'ed podla\\'9e\\'ed a \\cf1 podkrov\\'ed\\cf0 .\\par"
                    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Podlahov\\'e1 plocha\\cell\\pard\\intbl 142,5 m{\\super 2}\\cell\\row"
                    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Obestav\\'ecn\\'fd prostor\\cell\\pard\\intbl 612 m{\\super 3}\\cell\\row"
                    "\\pard\\li567\\tx2835 Cena:\\tab 2 450 000 K\\'e8\\par}";

TEST(ScreenshotTest, ControlAndWindowsDrawTheirContents)
{
    TQXRichText rich;
    rich.resize(520, 320);
    // Reading fills the control's own document model; RefreshView must follow before the Qt
    // document, used below for the cursor, has the paragraphs.
    ReadRtf(std::string(kText), rich.Text().Doc());
    rich.RefreshView();
    Shot(rich, "richtext");

    // Block 1 is the justified paragraph with the first-line indent. The cursor is put inside it
    // before the dialogs are built on the control, so they open on a paragraph with formatting.
    QTextCursor c(rich.document()->findBlockByNumber(1));
    c.setPosition(c.block().position() + 3);
    rich.setTextCursor(c);
    TFPagePropDlg page(&rich);
    Shot(page, "page");
    TFParPropDlg par(&rich);
    Shot(par, "paragraph");
    TFTableDlg table(&rich);
    Shot(table, "table");
    TFTabsDlg tabs(&rich);
    Shot(tabs, "tabs");
    TFBorderDlg border(&rich);
    Shot(border, "border");
    TFParTagProp tag;
    tag.setWindowTitle(QStringLiteral("Nová značka odstavce"));
    tag.NameEdit->setText(QStringLiteral("Závěr"));
    Shot(tag, "tagname");

    TQXStyleCollection styles;
    TWPParStyle *normal = styles.Add(Utf8ToQX("Normální"), TQXStyleCollection::stSystem);
    for (const char *line : {"Font=Arial", "Size=10", "Align=3", "IndentFirst=567"})
        normal->Lines.push_back(TQXString(line));
    TWPParStyle *heading = styles.Add(TQXString("Nadpis"), TQXStyleCollection::stSystem);
    for (const char *line : {"Font=Times New Roman", "Size=14", "Bold=1", "Align=1",
                             "SpaceAfter=240", "Color=1F3C88"})
        heading->Lines.push_back(TQXString(line));
    // The base is stored as a name, so it must match the name of the first style exactly as it was
    // added.
    heading->SetValue("StyleBaseOn", Utf8ToQX("Normální"));
    styles.Add(Utf8ToQX("Poznámka pod čarou"), TQXStyleCollection::stUser)->Lines.push_back(TQXString("Size=8"));
    TFStylesDlg stylesWindow(&styles, &rich, false);
    // Row 1 is the heading, the second style added.
    stylesWindow.StyleList->setCurrentRow(1);
    Shot(stylesWindow, "styles");
    // The window gets an existing style to edit and is never accepted, so nothing is written back
    // to the collection.
    TFStylePropDlg prop(&styles, styles.Find(TQXString("Nadpis")), false);
    prop.setWindowTitle(QStringLiteral("Úprava stylu"));
    Shot(prop, "styleprops");
}

} // namespace
