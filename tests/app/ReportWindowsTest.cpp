// The preview window of a composed report and the internal mail window, headless.
#include "MMail.h"
#include "MMainWindow.h"
#include "MTextEditor.h"
#include "QXAppStatus.h"
#include "QXRichText.h"
#include "ReportCommands.h"
#include "ReportFixture.h"
#include "TestSupport.h"
#include "volby.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTextEdit>
#include <QAction>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Keeps a picture of a window when VALMERO_SHOT_DIR names a folder.
void Shot(QWidget &w, const char *name)
{
    if (const char *dir = std::getenv("VALMERO_SHOT_DIR"))
        w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromLatin1(name));
}

class TFakeReviewWindow : public TQXAppWindow {
public:
    TQXString GetCaption() const override { return TQXString("Odhad"); }
    void SetCaption(const TQXString &) override {}
    void ShowWindow() override {}
};

TEST(ReportWindowsTest, PreviewShowsTheComposedReportReadOnlyAsItsPages)
{
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    testsupport::TempDir dir;
    TFMainWindow main;
    main.resize(1000, 1200);
    reportfixture::InstallCatalogue(main.QXReporter1(), dir);
    std::unique_ptr<TQXReview> review = reportfixture::NewReview();
    TFakeReviewWindow reviewWindow;
    main.ValApplication().InsertDocWnd(&reviewWindow, review.get());

    TFTextEditor *preview = PreviewReport(main);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsReadOnly());
    EXPECT_EQ(preview->PageCount(), 3);
    auto *doc = dynamic_cast<TQXTextDocument *>(main.ValApplication().ActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->SourceReview, review.get());
    EXPECT_EQ(QXToUtf8(preview->GetCaption()).rfind("Textový dokument - Nepojmenovaný ", 0), 0u);
    main.show();
    QApplication::processEvents();
    Shot(main, "preview.png");

    // closing the preview ends its document; the appraisal stays
    preview->close();
    EXPECT_EQ(main.ValApplication().GetDocumentCount(), 1);

    // editing an appraisal without a file name asks nothing and gives an editable text
    main.ValApplication().ChangeActiveWnd(&reviewWindow);
    main.Action(QStringLiteral("BEdit"))->trigger();
    auto *edited = dynamic_cast<TQXTextDocument *>(main.ValApplication().ActiveDocument());
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->FileName.IsEmpty());
    auto *editor = dynamic_cast<TFTextEditor *>(edited->Window);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsReadOnly());
    EXPECT_NE(editor->Editor()->toPlainText().indexOf(QString::fromUtf8("Znalecký posudek č. 12/2026")), -1);
    // the unnamed text proposes its first two words as file name
    EXPECT_EQ(QXToUtf8(edited->GetFileName()), "Znalecký posudek");
    editor->close();
    EXPECT_EQ(main.ValApplication().GetDocumentCount(), 1);
    review.release(); // the application status frees it with its window
    main.ValApplication().DeleteWnd(&reviewWindow);
    FreeOptions();
}

TEST(ReportWindowsTest, MailWindowListsAttachmentsAndReportsAFailedSendInCzech)
{
    RegisterOptionsDataClasses();
    TQXDataObject *k = GetOptionsGroup(OG_KOMUNIKACE);
    k->SetString("Odesilatel jmeno", "Jan Znalec");
    k->SetString("Odesilatel email", "jan@example.cz");
    // nothing listens on port 1: the connection is refused at once
    k->SetString("SMTP server", "127.0.0.1");
    k->SetWord("SMTP port", 1);
    testsupport::TempDir dir;
    const std::string a = dir / "posudek.pdf";
    std::ofstream(a) << std::string(2048, 'x');
    const int r = ShowMailWindow(TQXString("banka@example.cz"), TQXString(), TQXString("Posudek"),
                                 Utf8ToQX(a + ";" + (dir / "chybi.spz")), TQXString("Text"));
    EXPECT_EQ(r, 11);
    ASSERT_NE(WMail, nullptr);
    TFMail &w = *WMail;
    EXPECT_EQ(w.QXStringEdit1->text(), QStringLiteral("Jan Znalec <jan@example.cz>"));
    EXPECT_FALSE(w.QXStringEdit1->isEnabled());
    ASSERT_EQ(w.QXListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.QXListView1->topLevelItem(0)->text(0), QStringLiteral("posudek.pdf"));
    EXPECT_EQ(w.QXListView1->topLevelItem(0)->text(1), QStringLiteral("2,0 kB"));
    // the same window is reused and adds what is new
    EXPECT_EQ(ShowMailWindow(TQXString("banka@example.cz"), TQXString(), TQXString("Posudek"), Utf8ToQX(a),
                             TQXString("Text")),
              0);
    EXPECT_EQ(WMail, &w);
    EXPECT_EQ(w.QXListView1->topLevelItemCount(), 1);
    Shot(w, "mail.png");

    QTest::mouseClick(w.QXButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.State() < 0; }, 20000));
    EXPECT_TRUE(w.QXLabel6->text().startsWith(QString::fromUtf8("Chyba při připojení k SMTP serveru (kód chyby: -")))
        << w.QXLabel6->text().toStdString();
    EXPECT_FALSE(w.QXPanel4->isVisibleTo(&w));
    EXPECT_TRUE(w.QXPanel5->isVisibleTo(&w));
    Shot(w, "mail-failed.png");
    delete WMail;
    EXPECT_EQ(WMail, nullptr);
    FreeOptions();
}

} // namespace
