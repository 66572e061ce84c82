// The photo sheets of an appraisal's attachment in the bank's report: each sheet on a page of
// its own, its pictures in the rows and columns of its layout in the attachment dialog, each
// picture whole and in its proportions, with the sheet's title and the captions; the pages
// the sheets take are the pages the attachment list counts.
#include "BankWindowFixture.h"
#include "SpzAppraisals.h"

#include "AttachmentSheets.h"
#include "Cp1250.h"
#include "MMainWindow.h"
#include "PhotoLayouts.h"
#include "Posudek.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXReporter.h"
#include "QXList.h"
#include "ReportCompose.h"
#include "PdfText.h"
#include "TestSupport.h"
#include "WPPageRenderer.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class PhotoSheetsReportTest : public banktest::MainWindowTest {
public:
    PhotoSheetsReportTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        OpenMainWindow();
    }
    ~PhotoSheetsReportTest() override
    {
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }
};

TQXDataObject *SheetRow(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// A photo of one colour, as a camera gives it (lying) or held upright.
void SolidPhoto(TQXDataObject &sheet, const char *item, QColor colour, bool upright)
{
    banktest::StorePicture(sheet, item, (std::string(item) + ".png").c_str(), colour,
                           upright ? QSize(300, 400) : QSize(400, 300));
}

// The text of each page of the PDF (index 0: page 1), blanks squeezed.
std::vector<std::string> PdfPageTexts(const std::string &pdf)
{
    const std::string text = testsupport::PdfText(pdf);
    std::vector<std::string> pages(1);
    for (char c : text)
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    return pages;
}

struct TPhotoPlace {
    int Page = 0;
    QRect Box;  // one pixel for ten twips
    int Pixels = 0;
};

// The editor rows of a layout: slots whose tops are equal, top to bottom.
std::vector<std::vector<size_t>> LayoutRows(const TPhotoLayout &layout)
{
    std::map<int, std::vector<size_t>> rows;
    for (size_t i = 0; i < layout.Slots.size(); ++i)
        rows[layout.Slots[i].Top].push_back(i);
    std::vector<std::vector<size_t>> out;
    for (auto &[top, row] : rows) {
        std::sort(row.begin(), row.end(), [&](size_t a, size_t b) { return layout.Slots[a].Left < layout.Slots[b].Left; });
        out.push_back(row);
    }
    return out;
}

TEST_F(PhotoSheetsReportTest, EachSheetPrintsOnItsOwnPageAsItsLayoutArrangesIt)
{
    auto review = spzappraisals::Appraisal(Docs(), 0, 0);
    TQXDataObject &d = review->Data;
    TQXDataObject *attachment = SheetRow(*d.GetDataObject("Podklady"), "Podklady");
    attachment->SetString("Text", "Fotodokumentace nemovitosti."_cz);
    attachment->SetBool("Příloha"_cz, true);
    // a sheet of every layout the dialog offers, every slot filled with a colour of its own,
    // upright and lying photos taking turns
    struct TSheet {
        const TPhotoLayout *Layout;
        std::string Title;
        std::vector<QColor> Colours;
    };
    std::vector<TSheet> sheets;
    int n = 0;
    for (int32_t kind : {1, 2, 3, 5, 6, 7, 8, 9}) {
        const TPhotoLayout *layout = PhotoLayoutOfKind(kind);
        TQXDataObject *sheet = SheetRow(*attachment, "Soubory");
        sheet->SetByte("Druh podkladu", static_cast<uint8_t>(kind));
        TSheet s{layout, "List " + std::to_string(kind) + " pohled", {}};
        sheet->SetString("Titulek", Utf8ToQX(s.Title));
        for (const TPhotoSlot &slot : layout->Slots) {
            const QColor colour = QColor::fromHsv((n * 11) % 360, 255, 120 + (n % 4) * 40);
            SolidPhoto(*sheet, slot.File, colour, n % 2 == 1);
            sheet->SetString(slot.Caption, Utf8ToQX("Popisek " + std::to_string(kind) + "-" + slot.Caption));
            s.Colours.push_back(colour);
            ++n;
        }
        sheets.push_back(s);
    }
    SumAttachmentSheets(*attachment);
    ASSERT_EQ(attachment->GetDword("Počet stran"_cz), sheets.size());

    TWPDocument doc;
    ASSERT_TRUE(ComposeReport(Window->QXReporter1(), *review, doc)) << QXToUtf8(Window->QXReporter1().LastError());
    testsupport::TempDir dir;
    const char *keep = std::getenv("VALMERO_REPORT_PDF_DIR");
    const std::string pdf = keep ? std::string(keep) + "/photo-sheets.pdf" : dir / "photo-sheets.pdf";
    if (keep)
        review->WriteToFile(Utf8ToQX(std::string(keep) + "/photo-sheets.pos"));
    const int pages = WPWritePdf(doc, pdf);
    ASSERT_GT(pages, 0);

    // the pages of the photographs and of the attachment list
    const std::vector<std::string> texts = PdfPageTexts(pdf);
    ASSERT_GE(static_cast<int>(texts.size()), pages);
    auto pageText = [&](int page) { return texts[static_cast<size_t>(page - 1)]; };
    // nothing valued: the chapters after the identification move up by one
    int first = 0, list = 0;
    for (int p = 1; p <= pages; ++p) {
        const std::string text = pageText(p);
        if (!first && text.find("4. Fotodokumentace") != std::string::npos)
            first = p;
        if (text.find("5. Seznam příloh") != std::string::npos)
            list = p;
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(list, first);
    // nothing is valued: no valuation heading standing on a page of its own
    for (const std::string &text : texts)
        EXPECT_EQ(text.find("2. Ocenění"), std::string::npos) << text;
    EXPECT_EQ(list - first, static_cast<int>(sheets.size())) << "one page a sheet, the attachment list after them";
    const std::string listPage = pageText(list);
    EXPECT_NE(listPage.find("počet stran " + std::to_string(sheets.size())), std::string::npos) << listPage;
    EXPECT_NE(listPage.find("Počet stran příloh: " + std::to_string(sheets.size())), std::string::npos) << listPage;

    // each sheet's title and captions on its page
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string text = pageText(first + static_cast<int>(i));
        EXPECT_NE(text.find(sheets[i].Title), std::string::npos) << text;
        for (const TPhotoSlot &slot : sheets[i].Layout->Slots) {
            const std::string caption = "Popisek " + std::to_string(sheets[i].Layout->Kind) + "-" + slot.Caption;
            EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
        }
    }

    // where each photo is painted: pages at one pixel per ten twips
    TWPPageLayout layout(doc);
    ASSERT_EQ(layout.PageCount(), pages);
    std::map<QRgb, TPhotoPlace> placed;
    for (const TSheet &s : sheets)
        for (const QColor &c : s.Colours)
            placed[c.rgb()] = TPhotoPlace();
    for (int p = first; p < list; ++p) {
        const TWPPageSetup setup = layout.PageSetup(p);
        QImage image(setup.Width / 10, setup.Height / 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(0.1, 0.1);
            layout.PaintPage(painter, p);
        }
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                auto it = placed.find(line[x] | 0xFF000000u);
                if (it == placed.end())
                    continue;
                TPhotoPlace &at = it->second;
                EXPECT_TRUE(at.Page == 0 || at.Page == p) << "a photo on two pages";
                at.Page = p;
                at.Box |= QRect(x, y, 1, 1);
                ++at.Pixels;
            }
        }
    }
    const TWPPageSetup setup = layout.PageSetup(first);
    const QRect body(setup.MarginLeft / 10, setup.MarginTop / 10, (setup.Width - setup.MarginLeft - setup.MarginRight) / 10,
                     (setup.Height - setup.MarginTop - setup.MarginBottom) / 10);
    for (size_t i = 0; i < sheets.size(); ++i) {
        const TSheet &s = sheets[i];
        SCOPED_TRACE(s.Title);
        std::vector<TPhotoPlace> at;
        for (size_t k = 0; k < s.Colours.size(); ++k) {
            const TPhotoPlace &p = placed[s.Colours[k].rgb()];
            ASSERT_EQ(p.Page, first + static_cast<int>(i)) << "photo " << k + 1 << " on the sheet's own page";
            // whole, one solid picture, in its proportions, within the page's text area
            EXPECT_GE(p.Pixels, p.Box.width() * p.Box.height() * 95 / 100) << k;
            EXPECT_TRUE(body.adjusted(-2, -2, 2, 2).contains(p.Box)) << k;
            at.push_back(p);
        }
        // upright and lying photos alternate over all sheets: the proportion follows the photo
        int index = 0;
        for (size_t j = 0; j < i; ++j)
            index += static_cast<int>(sheets[j].Colours.size());
        for (size_t k = 0; k < at.size(); ++k) {
            const bool upright = (index + static_cast<int>(k)) % 2 == 1;
            EXPECT_NEAR(double(at[k].Box.width()) / at[k].Box.height(), upright ? 0.75 : 4.0 / 3.0, 0.04) << k;
        }
        // the rows of the layout, top to bottom; in a row of two the first left, the second
        // right of the page's middle; a picture alone in its row stands in the middle
        const std::vector<std::vector<size_t>> rows = LayoutRows(*s.Layout);
        int above = 0;
        for (const std::vector<size_t> &row : rows) {
            for (size_t k : row) {
                EXPECT_GT(at[k].Box.top(), above) << "photo " << k + 1 << " below the row above";
                EXPECT_NEAR(at[k].Box.top(), at[row[0]].Box.top(), 2) << "photo " << k + 1 << " in its row";
            }
            if (row.size() == 1) {
                EXPECT_NEAR(at[row[0]].Box.center().x(), body.center().x(), 12) << "photo " << row[0] + 1;
            } else {
                EXPECT_LT(at[row[0]].Box.right(), body.center().x()) << "photo " << row[0] + 1;
                EXPECT_GT(at[row[1]].Box.left(), body.center().x()) << "photo " << row[1] + 1;
            }
            for (size_t k : row)
                above = std::max(above, at[k].Box.bottom());
        }
        // printed large: the photos reach down over two fifths of the text area
        EXPECT_GT(above - body.top(), body.height() * 2 / 5);
    }
}

}  // namespace
