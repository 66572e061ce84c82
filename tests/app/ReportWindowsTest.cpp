// The preview window of a composed report and the internal mail window, headless.
#include "MMail.h"
#include "MMainWindow.h"
#include "MTextEditor.h"
#include "MTisk.h"
#include "PrintOptions.h"
#include "QXAppStatus.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXStringEdit.h"
#include "QXRichText.h"
#include "QuickValuesBar.h"
#include "ReportCommands.h"
#include "FileLock.h"
#include "HookGuard.h"
#include "ReportFixture.h"
#include "ScriptedDialogs.h"
#include "SmtpFake.h"
#include "TestDocument.h"
#include "TestSupport.h"
#include "WPDocument.h"
#include "volby.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QAction>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Keeps a picture of a window when VALMERO_SHOT_DIR names a folder.
void Shot(QWidget &w, const char *name)
{
    if (const char *dir = std::getenv("VALMERO_SHOT_DIR"))
        w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromLatin1(name));
}

TEST(ReportWindowsTest, PreviewShowsTheComposedReportReadOnlyAsItsPages)
{
    testsupport::HookGuard hooks;  // the word processor's rich-text store goes with the test
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    reportfixture::SetOptionRtf(GetOptionsGroup(OG_PAGE), "HeaderAll",
                                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs18 Posudek "
                                "{\\field{\\*\\fldinst MERGEFIELD VYHOTOVENI}{\\fldrslt }} ma "
                                "{\\field{\\*\\fldinst NP}{\\fldrslt }}\\par}");
    testsupport::TempDir dir;
    TFMainWindow main;
    main.resize(1000, 1200);
    reportfixture::InstallCatalogue(main.QXReporter1(), dir);
    std::unique_ptr<TQXReview> review = reportfixture::NewReview();
    testsupport::TTestWindow reviewWindow(TQXString("Odhad"));
    main.ValApplication().InsertDocWnd(&reviewWindow, review.get());

    auto *preview = dynamic_cast<TFTextEditor *>(PreviewReport(main));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsReadOnly());
    EXPECT_EQ(preview->PageCount(), 3);
    auto *doc = dynamic_cast<TQXTextDocument *>(main.ValApplication().ActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->SourceReview, review.get());
    // the headers read as printed: the first copy of a report of three pages
    std::string headers;
    for (const auto &[kind, block] : doc->CurrentText().HeaderFooter)
        for (const auto &p : block) {
            for (size_t i = 0; i < p->Text.size(); ++i)
                if (i >= p->Attrs.size() || !(p->Attrs[i].Style & (afsFieldStart | afsFieldEnd)))
                    headers += p->Text[i];
            headers += "|";
        }
    EXPECT_NE(headers.find("Posudek 1 ma 3 strany"), std::string::npos) << headers;
    EXPECT_EQ(QXToUtf8(preview->GetCaption()).rfind("Textový dokument - Nepojmenovaný ", 0), 0u);
    main.show();
    QApplication::processEvents();
    Shot(main, "preview.png");
    // the status bar names the page in view of all the report's pages, as the view scrolls
    const auto panels = [&main] {
        std::string out;
        for (const TStatusPanel &p : main.QuickValuesBar()->Panels())
            out += QXToUtf8(p.Text) + "|";
        return out;
    };
    QScrollArea *pages = nullptr;
    for (QScrollArea *area : preview->findChildren<QScrollArea *>())
        if (area->isVisible())
            pages = area;
    ASSERT_TRUE(pages);
    ASSERT_GT(pages->verticalScrollBar()->maximum(), 0);
    pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
    EXPECT_NE(panels().find("Stránka 3/3|"), std::string::npos) << panels();
    pages->verticalScrollBar()->setValue(0);
    EXPECT_NE(panels().find("Stránka 1/3|"), std::string::npos) << panels();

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
    // the edited text was never saved: closing asks, and "Ne" lets it go
    std::vector<std::string> asked;
    {
        const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
            asked.push_back(QXToUtf8(text));
            return IDNO;
        });
        editor->close();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("není uložen"), std::string::npos) << asked[0];
    EXPECT_EQ(main.ValApplication().GetDocumentCount(), 1);

    // a preview left open when its appraisal closes no longer leads to it: the bank's package,
    // made from the preview's window, finds no appraisal instead of a freed one
    main.ValApplication().ChangeActiveWnd(&reviewWindow);
    auto *kept = dynamic_cast<TFTextEditor *>(PreviewReport(main));
    ASSERT_NE(kept, nullptr);
    auto *keptDoc = dynamic_cast<TQXTextDocument *>(main.ValApplication().ActiveDocument());
    ASSERT_NE(keptDoc, nullptr);
    ASSERT_EQ(ReviewBehind(keptDoc), review.get());
    review.release(); // the application status frees it with its window
    main.ValApplication().DeleteWnd(&reviewWindow);
    EXPECT_EQ(keptDoc->SourceReview, nullptr);
    EXPECT_EQ(ReviewBehind(keptDoc), nullptr);
    kept->close();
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
                                 {Utf8ToQX(a), Utf8ToQX(dir / "chybi.spz")}, TQXString("Text"));
    EXPECT_EQ(r, 11);
    ASSERT_NE(WMail, nullptr);
    TFMail &w = *WMail;
    EXPECT_EQ(w.QXStringEdit1->text(), QStringLiteral("Jan Znalec <jan@example.cz>"));
    EXPECT_FALSE(w.QXStringEdit1->isEnabled());
    ASSERT_EQ(w.QXListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.QXListView1->topLevelItem(0)->text(0), QStringLiteral("posudek.pdf"));
    EXPECT_EQ(w.QXListView1->topLevelItem(0)->text(1), QStringLiteral("2,0 kB"));
    // the same window is reused and adds what is new
    EXPECT_EQ(ShowMailWindow(TQXString("banka@example.cz"), TQXString(), TQXString("Posudek"), {Utf8ToQX(a)},
                             TQXString("Text")),
              0);
    EXPECT_EQ(WMail, &w);
    EXPECT_EQ(w.QXListView1->topLevelItemCount(), 1);
    Shot(w, "mail.png");

    QTest::mouseClick(w.QXButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.State() < 0; }, 60000));
    EXPECT_TRUE(w.QXLabel6->text().startsWith(QString::fromUtf8("Chyba při připojení k SMTP serveru (kód chyby: -")))
        << w.QXLabel6->text().toStdString();
    EXPECT_FALSE(w.QXPanel4->isVisibleTo(&w));
    EXPECT_TRUE(w.QXPanel5->isVisibleTo(&w));
    Shot(w, "mail-failed.png");
    delete WMail;
    EXPECT_EQ(WMail, nullptr);
    FreeOptions();
}

// Runs act on the print dialog once it runs modally (composing the report runs the event loop
// before the dialog is there).
void WhenPrintDialogShows(std::function<void(TFTisk &)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *tisk = qobject_cast<TFTisk *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*tisk);
        }
    });
    timer->start();
}

// "Tisk ..." shows the print dialog first: a typed page list chooses "Vybrané listy" at once
// and only those pages are printed; the next print offers the same choices, and "Storno"
// (result 3) prints nothing.
TEST(ReportWindowsTest, PrintDialogChoosesThePagesAndKeepsItsChoices)
{
    testsupport::HookGuard hooks;  // the word processor's rich-text store goes with the test
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    testsupport::TempDir dir;
    TFMainWindow main;
    reportfixture::InstallCatalogue(main.QXReporter1(), dir);
    std::unique_ptr<TQXReview> review = reportfixture::NewReview();
    testsupport::TTestWindow reviewWindow(TQXString("Odhad"));
    main.ValApplication().InsertDocWnd(&reviewWindow, review.get());
    PrintOptions().SetByte("ROZSAH", 0);
    PrintOptions().SetString("VYBER", "");
    PrintOptions().SetByte("STRANKY", 0);
    PrintOptions().SetByte("POCET_KOPII", 1);
    const std::string pdf = dir / "tisk.pdf";

    bool wholeAtFirst = false, listChosen = false;
    WhenPrintDialogShows([&](TFTisk &shown) {
        TFTisk *tisk = &shown;
        EXPECT_EQ(tisk->windowTitle(), QStringLiteral("Tisk"));
        wholeAtFirst = tisk->RozsahVse->isChecked() && tisk->StrankyVse->isChecked();
        tisk->Printer().setOutputFormat(QPrinter::PdfFormat);
        tisk->Printer().setOutputFileName(QString::fromStdString(pdf));
        tisk->Vyber->setFocus();
        QTest::keyClicks(tisk->Vyber, QStringLiteral("2"));
        listChosen = tisk->RozsahVyber->isChecked() && !tisk->RozsahVse->isChecked();
        Shot(*tisk, "print-dialog.png");
        QTest::mouseClick(tisk->Tisk, Qt::LeftButton);
    });
    main.Action(QStringLiteral("BPrint"))->trigger();
    EXPECT_TRUE(wholeAtFirst);
    EXPECT_TRUE(listChosen) << "typing a page list chooses it";
    EXPECT_EQ(reportfixture::PdfPages(pdf), 1);
    EXPECT_EQ(PrintOptions().GetByte("ROZSAH"), 1);
    EXPECT_EQ(QXToUtf8(PrintOptions().GetString("VYBER")), "2");

    std::filesystem::remove(pdf);
    bool kept = false;
    WhenPrintDialogShows([&](TFTisk &shown) {
        TFTisk *tisk = &shown;
        kept = tisk->Vyber->text() == QStringLiteral("2") && tisk->RozsahVyber->isChecked();
        tisk->Printer().setOutputFormat(QPrinter::PdfFormat);
        tisk->Printer().setOutputFileName(QString::fromStdString(pdf));
        QTest::mouseClick(tisk->Storno, Qt::LeftButton);
    });
    main.Action(QStringLiteral("BPrint"))->trigger();
    EXPECT_TRUE(kept) << "the choices of the last print are offered again";
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // the dialog's own results, and a page list it cannot print keeps it open
    QPrinter printer;
    SetNextFormData(&PrintOptions(), nullptr);
    std::unique_ptr<TFTisk> tisk(CreateForm<TFTisk>(nullptr, printer));
    // a range and copies chosen in the printer's own dialog come back into this one
    const TWPDocument text;
    tisk->PrintText = &text;
    const auto printerDialog = TFTisk::RunPrinterDialog;
    TFTisk::RunPrinterDialog = [](QWidget *, QPrinter &p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
        p.setCopyCount(2);
        return true;
    };
    QTest::mouseClick(tisk->Moznosti, Qt::LeftButton);
    TFTisk::RunPrinterDialog = printerDialog;
    EXPECT_EQ(tisk->Vyber->text(), QStringLiteral("2-3"));
    EXPECT_TRUE(tisk->RozsahVyber->isChecked());
    EXPECT_EQ(tisk->Kopie->text(), QStringLiteral("2"));
    EXPECT_EQ(printer.copyCount(), 1) << "each copy is printed on its own";
    QTimer::singleShot(0, [&] { QTest::mouseClick(tisk->Storno, Qt::LeftButton); });
    EXPECT_EQ(tisk->exec(), 3);
    std::vector<std::string> boxes;
    const TQXMessageSinkGuard sink([&](const TQXString &message, const TQXString &, unsigned) {
        boxes.push_back(QXToUtf8(message));
        return IDOK;
    });
    QTimer::singleShot(0, [&] {
        tisk->Vyber->setFocus();
        tisk->Vyber->selectAll();
        QTest::keyClicks(tisk->Vyber, QStringLiteral("3-1"));
        QTest::mouseClick(tisk->Tisk, Qt::LeftButton);
        EXPECT_TRUE(tisk->isVisible()) << "a page list it cannot print keeps the dialog open";
        tisk->Stranky->SelectChange(1);  // "Sudé"
        tisk->Vyber->selectAll();
        QTest::keyClicks(tisk->Vyber, QStringLiteral("1-3"));
        QTest::mouseClick(tisk->Tisk, Qt::LeftButton);
    });
    EXPECT_EQ(tisk->exec(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Rozsah stránek není platný.", 0), 0u) << boxes[0];
    EXPECT_EQ(PrintOptions().GetByte("STRANKY"), 1);
    EXPECT_EQ(QXToUtf8(PrintOptions().GetString("VYBER")), "1-3");

    review.release(); // the application status frees it with its window
    main.ValApplication().DeleteWnd(&reviewWindow);
    FreeOptions();
}

// "Elektronická pošta" sends the active appraisal's file to the maker's support; the document
// lets its file go for the mail and holds it again.
TEST(ReportWindowsTest, SupportMailSendsTheDocumentToSupport)
{
    testsupport::HookGuard hooks;  // the word processor's rich-text store goes with the test
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::MakeCertificate(dir.Path(), "server"));
    testsupport::SmtpFake server(dir.Path(), "server");
    ASSERT_NE(server.Port, 0);
    TQXDataObject *k = GetOptionsGroup(OG_KOMUNIKACE);
    k->SetBool("Pouzit interni e-mail", true);
    k->SetString("Odesilatel jmeno", "Jan Znalec");
    k->SetString("Odesilatel email", "jan@example.cz");
    k->SetString("SMTP server", "127.0.0.1");
    k->SetWord("SMTP port", server.Port);
    const std::string trusted = MailTrustedCertificates;
    MailTrustedCertificates = (dir.Path() / "server.pem").string();

    TFMainWindow main;
    std::unique_ptr<TQXReview> review = reportfixture::NewReview();
    const std::string path = dir / "posudek.pos";
    std::ofstream(path) << "obsah posudku";
    review->FileName = Utf8ToQX(path);
    review->OpenStream();
    ASSERT_TRUE(os::IsFileLocked(path));
    testsupport::TTestWindow reviewWindow(TQXString("Odhad"));
    main.ValApplication().InsertDocWnd(&reviewWindow, review.get());

    main.Action(QStringLiteral("Elektronickpota1"))->trigger();
    ASSERT_NE(WMail, nullptr);
    TFMail &w = *WMail;
    EXPECT_EQ(w.QXStringEdit2->text(), QStringLiteral(VALMERO_SUPPORT_MAIL));
    EXPECT_EQ(w.QXStringEdit4->text(), QStringLiteral("Program Valmero"));
    ASSERT_EQ(w.Attachments().Lines().size(), 1u);
    EXPECT_EQ(QXToUtf8(w.Attachments().Lines()[0].Path), path);
    EXPECT_TRUE(os::IsFileLocked(path)) << "the document holds its file again";
    Shot(w, "support-mail.png");

    QTest::mouseClick(w.QXButton1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.State() != 1; }, 60000));
    EXPECT_EQ(w.State(), 3) << w.QXLabel6->text().toStdString();
    EXPECT_EQ(testsupport::ReadWholeFile(server.Out / "1.json"),
              R"({"from": "jan@example.cz", "rcpt": [")" VALMERO_SUPPORT_MAIL R"("]})");
    const std::string d = testsupport::DescribeMail(server.Out / "1.eml");
    EXPECT_NE(d.find("subject: Program Valmero\n"), std::string::npos) << d;
    EXPECT_NE(d.find("attachment: posudek.pos 13 " + testsupport::Sha1OfFile(path)), std::string::npos) << d;

    delete WMail;
    MailTrustedCertificates = trusted;
    review.release(); // the application status frees it with its window
    main.ValApplication().DeleteWnd(&reviewWindow);
    FreeOptions();
}


// Without the internal client the support mail goes to the desktop's mail program through
// xdg-email: when that program is missing, or finds no mail program, the message says which
// program was asked and that the internal client can be chosen instead.
TEST(ReportWindowsTest, SupportMailThroughTheDesktopNamesWhatIsMissing)
{
    testsupport::HookGuard hooks;
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    GetOptionsGroup(OG_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    testsupport::TempDir dir;
    // a desktop without a mail program: xdg-email's own status for a missing tool
    std::filesystem::create_directories(dir.Path() / "bez-posty");
    const std::string script = (dir.Path() / "bez-posty" / "xdg-email").string();
    std::ofstream(script) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(dir.Path() / "prazdna");
    const struct {
        const char *Folder, *Text;
    } cases[] = {
        {"prazdna",
         "Odeslání e-mailu se nezdařilo. Program xdg-email, který předává zprávy poštovnímu programu, není "
         "nainstalován (balíček xdg-utils). Ve Volbách na záložce Komunikace lze místo něj zvolit vnitřního klienta "
         "elektronické pošty."},
        {"bez-posty",
         "Odeslání e-mailu se nezdařilo. Program xdg-email nenašel žádný poštovní program, který by zprávu převzal. "
         "Nastavte poštovní program v systému, nebo ve Volbách na záložce Komunikace zvolte vnitřního klienta "
         "elektronické pošty."},
    };
    TFMainWindow main;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Folder);
        const testsupport::EnvGuard path("PATH", (dir.Path() / c.Folder).c_str());
        std::string shown;
        QTimer::singleShot(0, [&shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text().toStdString();
                box->accept();
            }
        });
        main.Action(QStringLiteral("Elektronickpota1"))->trigger();
        EXPECT_EQ(shown, c.Text);
    }
    FreeOptions();
}

// A number still being typed when an output command runs is what the command outputs: a
// menu item or a key leaves the edit focused and its text not yet stored.
TEST(ReportWindowsTest, OutputCommandsTakeTheValueBeingTyped)
{
    testsupport::HookGuard hooks;
    reportfixture::Methodology();
    reportfixture::ResetOptions();
    testsupport::TempDir dir;
    TFMainWindow main;
    reportfixture::InstallCatalogue(main.QXReporter1(), dir);
    std::unique_ptr<TQXReview> review = reportfixture::NewReview();
    SetNextFormData(&review->Data, nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *edit = new TQXStringEdit(form.get(), "Cislo");
    edit->setGeometry(10, 10, 200, 22);
    form->show();
    main.ValApplication().InsertDocWnd(form.get(), review.get());
    testsupport::ScriptedDialogs dialogs;
    // the command, and whether it asks for a file or shows the print dialog first
    const struct {
        const char *Action;
        bool Asks;
    } cases[] = {{"BPreview", false}, {"BEdit", false}, {"MPrint", true}, {"MRTF", true}, {"MWord", true}, {"MPDF", true}};
    int typed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Action);
        main.ValApplication().ChangeActiveWnd(form.get());
        const std::string number = std::to_string(++typed) + "/2027";
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(number));
        EXPECT_EQ(QXToUtf8(review->Data.GetString("Cislo")), typed == 1 ? "12/2026" : std::to_string(typed - 1) + "/2027");
        if (c.Asks)
            dialogs.Cancel();
        main.Action(QString::fromLatin1(c.Action))->trigger();
        EXPECT_EQ(QXToUtf8(review->Data.GetString("Cislo")), number);
        EXPECT_EQ(dialogs.Unused(), 0u);
    }
    // what the preview and the edit opened goes, unasked, before the appraisal
    for (int i = main.ValApplication().GetDocumentCount() - 1; i >= 0; --i)
        if (TQXDocument *opened = main.ValApplication().Document(i); opened != review.get()) {
            opened->Saved = true;
            if (auto *window = dynamic_cast<QWidget *>(opened->Window))
                window->close();
        }
    delete edit;
    review.release();  // the application status frees it with its window
    form.reset();
    EXPECT_EQ(main.ValApplication().GetDocumentCount(), 0);
    FreeOptions();
}

} // namespace
