// The second bank's attachment frames (offscreen) on an attachment sheet: the files each kind
// takes when chosen, and the copy handed to the desktop or the printer, which never leaves the
// private temp folder and is never made of a name or content of another kind.
#include "BankDesktop.h"
#include "BankWindowFixture.h"
#include "BankData.h"
#include "Cp1250.h"
#include "ExternalAttachments.h"
#include "HookGuard.h"
#include "MYBFrames.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "ScriptedDialogs.h"
#include "Streams.h"
#include "System.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// These samples hold little more than the leading bytes of each format, enough for a check of
// content but not real documents.
const std::string kPdf = "%PDF-1.7\n%\xE2\xE3\n";
const std::string kOle = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(56, '\0');
// The explicit length of 8 keeps the three zero bytes; built from the bare literal, the string
// would stop at the first of them, after five bytes.
const std::string kZip = std::string("PK\x03\x04\x14\0\0\0", 8) + "word/document.xml";

class AttachmentFramesTest : public ::testing::Test {
protected:
    // TMPDIR is redirected in the initializer list, before any test body runs. Each message is
    // recorded as "caption: text" and answered with 1, which is why the expected texts below start
    // with "Upozornění: ".
    AttachmentFramesTest()
        : Temp(Dir.Path() / "tmp"), Tmp("TMPDIR", Temp.c_str()), FSink([this](const TQXString &text, const TQXString &caption, unsigned) {
              Boxes.push_back(QXToUtf8(caption) + ": " + QXToUtf8(text));
              return 1;
          })
    {
        RegisterBankDataClasses();
        std::filesystem::create_directories(Temp);
        // Returning true reports that the desktop took the file; MissingPrinterAndViewerAreTold
        // puts in hooks that return false to get the error messages.
        BankOpenFile().Set([this](const std::string &path) {
            Opened.push_back(path);
            return true;
        });
        BankPrintPdf().Set([this](const std::string &path) {
            Printed.push_back(path);
            return true;
        });
    }
    ~AttachmentFramesTest() override
    {
        // The body runs before the members are destroyed, so the form goes while its sheet still
        // exists, and the copies are removed while TMPDIR and the folder behind it are still in
        // place.
        Form.reset();
        RemoveYBAttachmentCopies();
    }

    // Builds a new sheet and a form with one frame of kind F on it. The frame belongs to that
    // form, so the returned pointer is good only until the next call or the end of the test.
    template <class F> F *Host()
    {
        Sheet.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_SOUBOR")));
        // The sheet must be handed over before CreateForm, which makes the form that takes it.
        SetNextFormData(Sheet.get(), nullptr);
        Form.reset(CreateForm<TQXForm>());
        auto *frame = new F(Form.get());
        QXLoadComponents(Form.get());
        return frame;
    }
    // Writes into Dir itself, not into Temp, so these originals never count among the files
    // CopiesOpenedAndPrintedStayPrivate finds there.
    std::string File(const char *name, const std::string &bytes)
    {
        const std::filesystem::path p = Dir.Path() / name;
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before its path is used.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    void Choose(TFYBAttachmentFrame *frame, const std::string &path)
    {
        // The answer is queued before the click, because the dialog is asked and answered within
        // it; the next lines already read what was asked.
        Script.ChooseFile(QString::fromStdString(path));
        frame->QXButton3->click();
        Filters.push_back(Script.Asked().back().File.Filter.toStdString());
    }
    // Puts name and content straight into the sheet, past the checks made when a file is chosen.
    // That lets a test start from an attachment the frame would refuse, such as "a.desktop".
    void Store(const char *name, const std::string &bytes)
    {
        TQXFile *file = Sheet->GetFile("Soubor1");
        file->Clear();
        file->ChangeName(Utf8ToQX(name).ToAnsiString());
        file->GetFile().WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    std::string Stored() { return QXToUtf8(TQXString(Sheet->GetFile("Soubor1")->GetName().c_str())); }

    // Members are built in this order: Temp needs Dir, and Tmp needs Temp, so these three must not
    // be rearranged.
    testsupport::TempDir Dir;
    std::filesystem::path Temp;
    testsupport::EnvGuard Tmp;
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
    TQXMessageSinkGuard FSink;
    // The tests clear the first three for each case, but Filters keeps growing, so its front is
    // the filter of the first file chosen.
    std::vector<std::string> Boxes, Opened, Printed, Filters;
    std::unique_ptr<TQXDataObject> Sheet;
    std::unique_ptr<TQXForm> Form;
};

TEST_F(AttachmentFramesTest, ChosenFilesByKind)
{
    const std::string pdfRefusal = "Upozornění: Vkládaná příloha musí být typu PDF.";
    const std::string wordRefusal = "Upozornění: Vkládaná příloha musí být typu DOC nebo DOCX.";
    const std::string excelRefusal = "Upozornění: Vkládaná příloha musí být typu XLS nebo XLSX.";
    struct Case {
        int Kind;  // 0 PDF, 1 Word, 2 Excel
        const char *Name;
        std::string Bytes;
        // "*" stands for the refusal of content that does not match the extension; other text must
        // match exactly. "rozpočet.xls" with kOle is accepted, while the same bytes as
        // "rozpočet.xlsx" give "*".
        std::string Box;  // "" accepted
    } cases[] = {
        {0, "report.Pdf", kPdf, ""},
        {0, "report.pdf.txt", kPdf, pdfRefusal},
        {0, "bezpripony", kPdf, pdfRefusal},
        {0, "podvrh.pdf", "#!/bin/sh\n", "*"},
        {1, "smlouva.docx", kZip, ""},
        {1, "smlouva.doc", kOle, ""},
        {1, "smlouva", kOle, wordRefusal},
        {1, "smlouva.pdf", kPdf, wordRefusal},
        {2, "rozpočet.xls", kOle, ""},
        {2, "rozpočet.xlsx", kOle, "*"},
        {2, "rozpočet", kOle, excelRefusal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        TFYBAttachmentFrame *frame = c.Kind == 0   ? static_cast<TFYBAttachmentFrame *>(Host<TFYBPDFFrame>())
                                     : c.Kind == 1 ? static_cast<TFYBAttachmentFrame *>(Host<TFYBWordFrame>())
                                                   : static_cast<TFYBAttachmentFrame *>(Host<TFYBExcelFrame>());
        const std::string path = File(c.Name, c.Bytes);
        Choose(frame, path);
        if (c.Box.empty()) {
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(Boxes.empty()) << Boxes.front();
            EXPECT_EQ(Stored(), c.Name);
            EXPECT_EQ(Sheet->GetFile("Soubor1")->GetSize(), c.Bytes.size());
            // The description takes the full path, while the stored file keeps only its name.
            EXPECT_EQ(QXToUtf8(Sheet->GetString("Popis1")), path);
            EXPECT_EQ(FromQString(frame->QXStringEdit1->text()).ToCharPtr(), Utf8ToQX(path).ToAnsiString());
            continue;
        }
        ASSERT_EQ(Boxes.size(), 1u);
        if (c.Box == "*")
            EXPECT_NE(Boxes[0].find("neodpovídá jeho typu"), std::string::npos) << Boxes[0];
        else
            EXPECT_EQ(Boxes[0], c.Box);
        // Host gave this case a new sheet, so a refused file must have left neither content nor
        // description behind.
        EXPECT_TRUE(Sheet->GetFile("Soubor1")->IsEmpty());
        EXPECT_EQ(QXToUtf8(Sheet->GetString("Popis1")), "");
    }
    EXPECT_EQ(Filters.front(), "Dokument ve formátu PDF (*.pdf *.PDF)");
}

TEST_F(AttachmentFramesTest, CopiesOpenedAndPrintedStayPrivate)
{
    struct Case {
        int Kind;
        const char *Stored;
        std::string Bytes;
        bool Print;
        const char *Copy;  // "" nothing handed on
        // Also picks the list to check: for 0 the copy is looked for in Opened. Printing
        // "smlouva.docx" thus expects 0 here and still a copy, as Word and Excel files are opened
        // instead.
        int Printed;       // PDF jobs sent
    } cases[] = {
        {0, "posudek.pdf", kPdf, false, "posudek.pdf", 0},
        {0, "posudek.pdf", kPdf, true, "posudek.pdf", 1},
        {0, "../../x.pdf", kPdf, false, "-.-x.pdf", 0},
        {0, "a.desktop", kPdf, false, "", 0},
        {0, "a.desktop", kPdf, true, "", 0},
        {0, "x.pdf", "[Desktop Entry]\nExec=sh\n", true, "", 0},
        {1, "smlouva.docx", kZip, true, "smlouva.docx", 0},
        {2, "tabulka.xls", kOle, false, "tabulka.xls", 0},
        {0, "prazdna.pdf", "", false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + (c.Print ? " print" : " open"));
        Opened.clear();
        Printed.clear();
        Boxes.clear();
        TFYBAttachmentFrame *frame = c.Kind == 0   ? static_cast<TFYBAttachmentFrame *>(Host<TFYBPDFFrame>())
                                     : c.Kind == 1 ? static_cast<TFYBAttachmentFrame *>(Host<TFYBWordFrame>())
                                                   : static_cast<TFYBAttachmentFrame *>(Host<TFYBExcelFrame>());
        Store(c.Stored, c.Bytes);
        (c.Print ? frame->QXButton2 : frame->QXButton1)->click();
        std::vector<std::string> handed = c.Printed ? Printed : Opened;
        // Neither a wrong extension, nor content of another kind, nor an empty file may reach the
        // desktop or the printer, whichever button was clicked.
        if (*c.Copy == '\0') {
            EXPECT_TRUE(Opened.empty());
            EXPECT_TRUE(Printed.empty());
            continue;
        }
        ASSERT_EQ(handed.size(), 1u);
        const std::string folder = YBAttachmentCopyFolder();
        // rfind with position 0 can match only at the start, so this tests that the folder's path
        // begins with Temp.
        EXPECT_EQ(folder.rfind(Temp.string(), 0), 0u) << folder;
        // The copy lies directly in the folder: "../../x.pdf" becomes "-.-x.pdf", with no
        // separator left to lead out of it.
        EXPECT_EQ(handed[0], folder + "/" + c.Copy);
        std::string bytes;
        ASSERT_TRUE(os::ReadWholeFile(handed[0], bytes));
        EXPECT_EQ(bytes, c.Bytes);
        if (c.Print && c.Kind != 0) {
            // opened in its program to be printed there
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_NE(Boxes[0].find("Vytiskněte ji prosím z něj."), std::string::npos) << Boxes[0];
        } else {
            EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        }
    }
    // nothing was written beside the copies' folder
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Temp))
        if (entry.is_regular_file()) {
            // The walk covers all depths, so a file in a subfolder of the copies' folder fails as
            // well.
            EXPECT_EQ(entry.path().parent_path().string(), YBAttachmentCopyFolder()) << entry.path();
        }
}

TEST_F(AttachmentFramesTest, MissingPrinterAndViewerAreTold)
{
    TFYBAttachmentFrame *frame = Host<TFYBPDFFrame>();
    Store("a.pdf", kPdf);
    Sheet->SetString("Popis1", TQXString("/home/odhadce/Dokumenty/a.pdf"));
    // The description was set in the data behind the edit's back; the edit has to read it again to
    // show it in the picture.
    frame->QXStringEdit1->ReloadValue();
    Form->resize(frame->size());
    banktest::Shot(Form.get(), "attachment_pdf_frame");
    BankPrintPdf().Set([](const std::string &) { return false; });
    BankOpenFile().Set([](const std::string &) { return false; });
    // Printing comes first, so Boxes[0] is the printer's message and Boxes[1] the viewer's.
    frame->QXButton2->click();
    frame->QXButton1->click();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], "Upozornění: Přílohu nelze vytisknout, tiskový systém není k dispozici (příkaz lp).");
    EXPECT_EQ(Boxes[1],
              "Upozornění: Přílohu nelze otevřít, pro tento typ souboru není v systému nastaven žádný program.");
    EXPECT_EQ(QXToUtf8(FromQString(frame->QXButton1->text())), "Otevřít externě (Adobe)");
}

}  // namespace
