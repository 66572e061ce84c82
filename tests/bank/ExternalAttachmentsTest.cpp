// The second bank's external attachments: the names and contents each kind takes, and the
// copy opened or printed outside the program, which stays in this process's folder inside
// the private temp folder whatever the stored name says.
#include "ExternalAttachments.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "QXFile.h"
#include "Streams.h"
#include "System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The accepted PDF sample. It is longer than the bare "%PDF" that the contents test expects to be
// refused, so those four characters alone do not make a PDF.
const std::string kPdf = "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n";
// 32 bytes: eight signature bytes and 24 zeros. std::string keeps the zeros, so the size passed on
// with data() counts them.
const std::string kOle = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(24, '\0');
// The explicit length 8 matters: the literal holds zero bytes, and a constructor that stops at the
// first zero would keep only five. With the 19 characters of the entry name the sample has 27
// bytes.
const std::string kZip = std::string("PK\x03\x04\x14\0\0\0", 8) + "[Content_Types].xml";

// Builds an attachment as the bank would hold it. The name goes in as given, so a name with Czech
// letters has to be converted by the caller first, as CopiesStayInThePrivateFolder does.
TQXFile Stored(const std::string &name, const std::string &bytes)
{
    TQXFile file;
    file.ChangeName(AnsiString(name.c_str()));
    // A reference, not a copy: the bytes have to land in the stream the returned file carries.
    // Empty bytes leave an empty attachment.
    TMemoryStream &s = file.GetFile();
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return file;
}

// Points TMPDIR at a fresh folder for one test, so the copies and the folder made for them can be
// checked and removed without touching the real temp folder.
class ExternalAttachmentsTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so Dir must stay before Temp and Temp before
    // Tmp: each one is built from the one above it.
    ExternalAttachmentsTest() : Temp(Dir.Path() / "tmp"), Tmp("TMPDIR", Temp.c_str())
    {
        std::filesystem::create_directories(Temp);
    }
    // The destructor body runs before the members are destroyed, so the copies are removed while
    // TMPDIR still names Temp and the folder still exists.
    ~ExternalAttachmentsTest() override { RemoveYBAttachmentCopies(); }

    testsupport::TempDir Dir;
    std::filesystem::path Temp;
    testsupport::EnvGuard Tmp;
};

// Every name is asked about for all three kinds, so a row also proves that a .docx is no PDF.
// Letter case does not matter and only the last extension counts: report.pdf.txt belongs to no
// kind. A name that is only an extension, or an extension on a folder, is refused.
TEST(ExternalAttachmentNamesTest, ExtensionsOfEachKind)
{
    struct Case {
        const char *Name;
        bool Pdf, Word, Excel;
    } cases[] = {
        {"report.pdf", true, false, false},     {"C:\\Dokumenty\\report.Pdf", true, false, false},
        {"report.pdf.txt", false, false, false}, {"zpráva.docx", false, true, false},
        {"zpráva.DOC", false, true, false},     {"tabulka.xlsx", false, false, true},
        {"tabulka.xls", false, false, true},    {"bezpripony", false, false, false},
        {"a.desktop", false, false, false},     {".pdf", false, false, false},
        {"/home/x.pdf/soubor", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TQXString name = Utf8ToQX(c.Name);
        EXPECT_EQ(IsYBAttachmentName(TYBAttachmentKind::Pdf, name), c.Pdf);
        EXPECT_EQ(IsYBAttachmentName(TYBAttachmentKind::Word, name), c.Word);
        EXPECT_EQ(IsYBAttachmentName(TYBAttachmentKind::Excel, name), c.Excel);
    }
}

// The extension picks the expected signature: doc and xls need the kOle bytes, docx and xlsx the
// kZip ones. An extension outside the kinds fails even with good PDF contents, and so do empty
// contents.
TEST(ExternalAttachmentNamesTest, ContentsMatchTheirExtension)
{
    struct Case {
        const char *Extension;
        std::string Bytes;
        bool Ok;
    } cases[] = {
        {"pdf", kPdf, true},   {"PDF", kOle, false},  {"pdf", "%PDF", false}, {"doc", kOle, true},
        {"doc", kZip, false},  {"docx", kZip, true},  {"docx", kOle, false},  {"xls", kOle, true},
        {"xlsx", kZip, true},  {"xlsx", kPdf, false}, {"exe", kPdf, false},   {"pdf", "", false},
    };
    for (const Case &c : cases) {
        // The size tells apart rows that share an extension: doc with 32 bytes is the kOle row,
        // doc with 27 the kZip one.
        SCOPED_TRACE(std::string(c.Extension) + " " + std::to_string(c.Bytes.size()));
        EXPECT_EQ(HasYBAttachmentSignature(TQXString(c.Extension), c.Bytes.data(), c.Bytes.size()), c.Ok);
    }
}

// A copy needs both a name of the asked kind and matching contents. Folder separators in a stored
// name become dashes, so "/etc/cron.d/x.pdf" gives one file named "-etc-cron.d-x.pdf".
// "x.pdf/../a.desktop" is refused because its last part decides.
TEST_F(ExternalAttachmentsTest, CopiesStayInThePrivateFolder)
{
    struct Case {
        TYBAttachmentKind Kind;
        const char *Name;
        std::string Bytes;
        const char *Copy;  // name of the copy; "" none
    } cases[] = {
        {TYBAttachmentKind::Pdf, "posudek.pdf", kPdf, "posudek.pdf"},
        {TYBAttachmentKind::Pdf, "../../x.pdf", kPdf, "-.-x.pdf"},
        {TYBAttachmentKind::Pdf, "/etc/cron.d/x.pdf", kPdf, "-etc-cron.d-x.pdf"},
        {TYBAttachmentKind::Pdf, "a.desktop", kPdf, ""},
        {TYBAttachmentKind::Pdf, "x.pdf/../a.desktop", kPdf, ""},
        {TYBAttachmentKind::Pdf, "script.pdf", "#!/bin/sh\nrm -rf ~\n", ""},
        {TYBAttachmentKind::Word, "smlouva.docx", kZip, "smlouva.docx"},
        {TYBAttachmentKind::Word, "smlouva.doc", kZip, ""},
        {TYBAttachmentKind::Excel, "rozpočet.xls", kOle, "rozpočet.xls"},
        {TYBAttachmentKind::Excel, "rozpočet.pdf", kPdf, ""},
        {TYBAttachmentKind::Pdf, "prazdny.pdf", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TQXFile file = Stored(Utf8ToQX(c.Name).ToCharPtr(), c.Bytes);
        std::string error;
        const std::string path = WriteYBAttachmentCopy(c.Kind, file, &error);
        // A refusal is an empty path; there is no folder or content to compare then.
        if (*c.Copy == '\0') {
            EXPECT_EQ(path, "");
            continue;
        }
        const std::string folder = YBAttachmentCopyFolder();
        ASSERT_FALSE(folder.empty());
        // rfind with position 0 can match only at the start, so 0 means the folder lies under
        // Temp.
        EXPECT_EQ(folder.rfind(Temp.string(), 0), 0u) << folder;
        // The expected name takes the same trip through the program's string type as the stored
        // one, so both sides are compared in the same spelling.
        EXPECT_EQ(path, folder + "/" + QXToUtf8(Utf8ToQX(c.Copy))) << error;
        EXPECT_TRUE(os::IsPrivateFolder(folder));
        std::string bytes;
        ASSERT_TRUE(os::ReadWholeFile(path, bytes));
        EXPECT_EQ(bytes, c.Bytes);
    }
    // nothing was written outside the copies' folder
    size_t outside = 0;
    // Walks Temp after all rows, refused ones included, and counts each regular file whose direct
    // parent is not the copies' folder.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(Temp))
        if (entry.is_regular_file() && entry.path().parent_path().string() != YBAttachmentCopyFolder())
            ++outside;
    EXPECT_EQ(outside, 0u);
}

TEST_F(ExternalAttachmentsTest, MismatchIsToldAndCopiesGoAtTheEnd)
{
    std::string error;
    EXPECT_EQ(WriteYBAttachmentCopy(TYBAttachmentKind::Pdf, Stored("x.pdf", "MZ\x90"), &error), "");
    // The message carries the stored file name and is compared as UTF-8.
    EXPECT_EQ(error, "Obsah přílohy neodpovídá typu souboru x.pdf, příloha se neotevře.");

    const std::string first = WriteYBAttachmentCopy(TYBAttachmentKind::Pdf, Stored("a.pdf", kPdf));
    // the same name again replaces the copy
    const std::string again = WriteYBAttachmentCopy(TYBAttachmentKind::Pdf, Stored("a.pdf", kPdf + "2"));
    ASSERT_FALSE(first.empty());
    // One name gives one path. The second contents are a byte longer, so a kept old copy would
    // show in the comparison below.
    EXPECT_EQ(first, again);
    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile(again, bytes));
    EXPECT_EQ(bytes, kPdf + "2");
    RemoveYBAttachmentCopies();
    EXPECT_FALSE(std::filesystem::exists(first));
    // The folder must go together with the copies, not just be emptied.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(first).parent_path()));
}

}  // namespace
