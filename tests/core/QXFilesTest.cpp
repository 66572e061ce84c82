/*
 * Checks the path and file functions of QXFiles in three stages. Tables of input and expected text
 * come first and touch no disk, with "/" and "\" paths side by side. The disk tests then work
 * inside a temporary folder made anew for each test, and DirIteratorTest adds a fixed tree whose
 * walk is recorded through callbacks and compared as a list, so order counts as well as content.
 * The last test sets environment variables and compares the folders derived from them. Names on
 * disk are UTF-8 while the functions work in Windows-1250, so the tests convert at that border
 * with Utf8ToQX and QXToUtf8.
 */
#include "QXFiles.h"

#include "QXException.h"
#include "TestSupport.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFileBytes;

struct PathCase {
    const char *input;
    const char *expected;
};

TQXString Q(const char *text)
{
    return TQXString(text);
}

TEST(QXFilesTest, GetDirKeepsTrailingSeparatorOfEitherKind)
{
    // The cut falls after the last separator of either kind, so "C:\A/b.txt" gives "C:\A/".
    // "C:b.txt" is relative to the current folder of drive C, hence the added dot in "C:.\"; a
    // plain "C:\" would name the drive's root instead.
    const PathCase cases[] = {
        {"C:\\A\\b.txt", "C:\\A\\"},
        {"/home/a/b.txt", "/home/a/"},
        {"C:\\A/b.txt", "C:\\A/"},
        {"C:b.txt", "C:.\\"},
        {"/b.txt", "/"},
        // a bare name is in the current folder, written the way the program writes paths
        {"b.txt", "./"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDir(Q(c.input)), c.expected) << c.input;
}

TEST(QXFilesTest, GetDirWithNullPathLeavesOutputUntouched)
{
    // The output starts filled so that a null path that cleared it would show. The second call
    // then proves that a real path replaces the old text and does not append to it.
    TQXString out("kept");
    GetDir(nullptr, out);
    EXPECT_EQ(out, "kept");
    GetDir("/a/b", out);
    EXPECT_EQ(out, "/a/");
}

TEST(QXFilesTest, GetNameTakesPartAfterSeparatorOrDrive)
{
    const PathCase cases[] = {
        {"C:\\A\\b.txt", "b.txt"}, {"/home/a/b.txt", "b.txt"}, {"C:b.txt", "b.txt"},
        {"b.txt", "b.txt"},        {"", ""},                   {"/home/a/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetName(Q(c.input)), c.expected) << c.input;

    // Null is handled differently from GetDir: here the output is cleared, so "old" must not
    // survive.
    TQXString out("old");
    GetName(nullptr, out);
    EXPECT_EQ(out, "");
}

TEST(QXFilesTest, ExtensionsWorkOnTheLastDotOfTheWholeText)
{
    struct Case {
        const char *input, *extension, *trimmed, *replaced;
    };
    // Without a dot the trimmed text is the whole input, and replacing simply appends: "report"
    // becomes "report.rtf". GetExtension returns the extension without its dot, but
    // ReplaceExtension expects the new one with it.
    const Case cases[] = {
        {"report.pos", "pos", "report", "report.rtf"},
        {"report", "", "report", "report.rtf"},
        {"a.b.c", "c", "a.b", "a.b.rtf"},
        // the dot of a folder counts too
        {"C:\\a.b\\file", "b\\file", "C:\\a", "C:\\a.rtf"},
        {"/a.b/file", "b/file", "/a", "/a.rtf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetExtension(Q(c.input)), c.extension) << c.input;
        EXPECT_EQ(TrimExtension(Q(c.input)), c.trimmed) << c.input;
        EXPECT_EQ(ReplaceExtension(Q(c.input), ".rtf"), c.replaced) << c.input;
    }
}

TEST(QXFilesTest, NameExtensionsLookAtTheNamePartOfEitherSeparator)
{
    struct Case {
        const char *input, *extension, *trimmed;
    };
    // A dot counts when it stands after the last separator or drive colon and is not the first
    // character of the name. Trimming keeps the folder part, and the letter case of the extension
    // stays: "/u/a.b.POS" gives "POS" and "/u/a.b".
    const Case cases[] = {
        {"report.pos", "pos", "report"},
        {"C:\\data.old\\report", "", "C:\\data.old\\report"},  // the dot is in a folder name
        {"/data.old/report", "", "/data.old/report"},
        {"/u/a.b.POS", "POS", "/u/a.b"},
        {"/x/.valmero", "", "/x/.valmero"},  // a hidden name has no extension
        {"C:odhad.pos", "pos", "C:odhad"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetNameExtension(Q(c.input)), c.extension) << c.input;
        EXPECT_EQ(TrimNameExtension(Q(c.input)), c.trimmed) << c.input;
    }
}

// A name taken from a document never reaches another folder, never hides, never names "." or
// "..", and never outgrows the file system's name limit.
TEST(QXFilesTest, SafeBaseNameReducesADocumentsNameToAPlainFileName)
{
    // Separators, the colon, the semicolon and the tab each become "-". A leading dot is dropped,
    // as are dots and blanks at the end, so "konec. . " ends as "konec". When nothing is left, as
    // with "..", "." or an empty name, the result is "-", so a caller never gets an empty file
    // name.
    const PathCase cases[] = {
        {"Pos_12/2009_2008", "Pos_12-2009_2008"},
        {"../../etc/passwd", "-.-etc-passwd"},
        {"..", "-"},
        {".", "-"},
        {".skrytý", "skrytý"},
        {"a\\b:c", "a-b-c"},
        {"tab\there", "tab-here"},
        {"x;.git-credentials", "x-.git-credentials"},
        {"konec. . ", "konec"},
        {"", "-"},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(QXToUtf8(SafeBaseName(Utf8ToQX(c.input))), c.expected) << c.input;
    // Without a second argument the length is held to MaxBaseNameLength, which 300 characters
    // exceed; a given limit is used instead, so 3 cuts "abcdef" to "abc".
    EXPECT_EQ(SafeBaseName(TQXString(std::string(300, 'x'))).Length(), MaxBaseNameLength);
    EXPECT_EQ(SafeBaseName(TQXString("abcdef"), 3), "abc");
}

TEST(QXFilesTest, CorrectFileNameReplacesTheNineForbiddenCharacters)
{
    // Replacement is one for one, so the length stays the same: nine forbidden characters give
    // nine dashes.
    EXPECT_EQ(CorrectFileName(Q("a/b:c?")), "a-b-c-");
    EXPECT_EQ(CorrectFileName(Q("\\/|*?:<>\"")), "---------");
    EXPECT_EQ(CorrectFileName(Q("Pos_12/2009_2008")), "Pos_12-2009_2008");
    // Accented letters lie outside ASCII in Windows-1250 and must pass unchanged.
    EXPECT_EQ(CorrectFileName(Q("Příliš žluťoučký.pos"_cz)), "Příliš žluťoučký.pos"_cz);
}

TEST(QXFilesTest, AddAndRemoveBackslashUseThePathsOwnSeparator)
{
    // The separator added is the one the path already uses; a drive such as "C:" counts as a
    // backslash path, and a text with neither, like "data", gets "/". One that is already there is
    // not doubled. An empty text becomes "/", which names the root and not the current folder.
    const PathCase adds[] = {
        {"C:\\", "C:\\"}, {"C:\\A", "C:\\A\\"}, {"/home/a", "/home/a/"}, {"/home/a/", "/home/a/"},
        {"C:", "C:\\"},   {"data", "data/"},    {"", "/"},
    };
    for (const auto &c : adds) {
        TQXString s(c.input);
        AddBackslash(s);
        EXPECT_EQ(s, c.expected) << c.input;
    }
    // One separator at most is removed, so "/home/a//" still ends with one.
    const PathCase removes[] = {
        {"C:\\A\\", "C:\\A"}, {"C:\\A", "C:\\A"}, {"/home/a/", "/home/a"}, {"/home/a//", "/home/a/"}, {"", ""},
    };
    for (const auto &c : removes) {
        TQXString s(c.input);
        RemoveBackslash(s);
        EXPECT_EQ(s, c.expected) << c.input;
    }
}

TEST(QXFilesTest, TrimDirGivesPathRelativeToSharedFolder)
{
    struct Case {
        const char *path, *base, *expected;
    };
    // The base may end with a separator or not, and the two kinds compare as equal. Where the
    // paths part, the result begins at the first folder that differs: "/srv/A/B/x.txt" against
    // "/srv/C/" shares "/srv/" and leaves "A/B/x.txt". With nothing in common the path comes back
    // whole.
    const Case cases[] = {
        {"C:\\A\\B\\x.txt", "C:\\A\\", "B\\x.txt"},
        {"C:\\A\\B\\x.txt", "C:\\A", "B\\x.txt"},
        {"/srv/A/B/x.txt", "/srv/A/", "B/x.txt"},
        {"/srv/A/B/x.txt", "/srv/A", "B/x.txt"},
        {"/srv/A/B/x.txt", "\\srv\\A\\", "B/x.txt"},
        {"/srv/A/B/x.txt", "/srv/C/", "A/B/x.txt"},
        {"/home/x.pos", "/", "home/x.pos"},
        {"x.pos", "/srv/", "x.pos"},
        // a folder whose name merely starts like the base's is not inside it
        {"/srv/A/x.txt", "/srv/AB", "A/x.txt"},
        {"/srv/AB/x.txt", "/srv/A", "AB/x.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrimDir(Q(c.path), Q(c.base)), c.expected) << c.path << " against " << c.base;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own tmp and
// none sees files left by another.
class QXFilesDiskTest : public ::testing::Test {
protected:
    // P("") yields the temporary folder itself with a trailing separator, which several tests rely
    // on to name the start of a walk.
    TQXString P(const std::string &name) const { return Utf8ToQX(tmp / name); }
    testsupport::TempDir tmp;
};

TEST_F(QXFilesDiskTest, RemoveFileReportsMissingDeletedAndFailed)
{
    testsupport::WriteFileBytes(tmp / "a.txt", "abc");
    // False means there was nothing to delete, be it a missing file or a null path; other failures
    // are raised as EQXException, as the folder case below shows.
    EXPECT_FALSE(RemoveFile(P("missing.txt")));
    EXPECT_FALSE(RemoveFile(static_cast<const char *>(nullptr)));
    EXPECT_TRUE(RemoveFile(P("a.txt")));
    EXPECT_FALSE(fs::exists(tmp / "a.txt"));

    // Linux reports unlinking a folder as EISDIR, where POSIX names EPERM, so the expected code
    // ties this test to Linux.
    fs::create_directory(tmp / "folder");
    try {
        RemoveFile(P("folder"));
        FAIL() << "deleting a folder as a file must fail";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), SystemErrorText(EISDIR));
        EXPECT_EQ(e.Message(), "Is a directory");
    }
}

TEST_F(QXFilesDiskTest, RemoveFileDeletesALinkNotItsTarget)
{
    // The content is read back afterwards because a delete that followed the link would remove the
    // target and leave the link dangling.
    testsupport::WriteFileBytes(tmp / "target.txt", "keep");
    fs::create_symlink(tmp / "target.txt", tmp / "link");
    EXPECT_TRUE(RemoveFile(P("link")));
    EXPECT_EQ(ReadFileBytes(tmp / "target.txt"), "keep");
}

TEST_F(QXFilesDiskTest, RenameRefusesAnExistingDestination)
{
    testsupport::WriteFileBytes(tmp / "a.txt", "A");
    testsupport::WriteFileBytes(tmp / "b.txt", "B");
    // The POSIX rename call silently replaces an existing file, so the refusal has to come from
    // RenameFile. Both files are checked by content to show that "b.txt" was not overwritten.
    EXPECT_FALSE(RenameFile(P("a.txt"), P("b.txt")));
    EXPECT_EQ(ReadFileBytes(tmp / "b.txt"), "B");
    EXPECT_TRUE(RenameFile(P("a.txt"), P("c.txt")));
    EXPECT_FALSE(fs::exists(tmp / "a.txt"));
    EXPECT_EQ(ReadFileBytes(tmp / "c.txt"), "A");
    EXPECT_FALSE(RenameFile(P("missing.txt"), P("d.txt")));
}

TEST_F(QXFilesDiskTest, CopyReplacesOnlyWhenAskedAndKeepsTheMode)
{
    // With 100003 bytes and a distinct tail, a copy that stops early or loses its last part
    // differs from the source.
    testsupport::WriteFileBytes(tmp / "src", std::string(100000, 'x') + "end");
    chmod((tmp / "src").c_str(), 0640);
    testsupport::WriteFileBytes(tmp / "dst", "old");

    EXPECT_FALSE(QXCopyFile(P("src"), P("dst"), false));
    EXPECT_EQ(ReadFileBytes(tmp / "dst"), "old");
    EXPECT_TRUE(QXCopyFile(P("src"), P("dst"), true));
    EXPECT_EQ(ReadFileBytes(tmp / "dst"), ReadFileBytes(tmp / "src"));
    EXPECT_TRUE(QXCopyFile(P("src"), P("new"), false));
    EXPECT_EQ(ReadFileBytes(tmp / "new"), ReadFileBytes(tmp / "src"));
    // The mode is checked on "new", which the copy had to create; "dst" existed before with a mode
    // of its own. The mask 0777 drops the file type bits that stat returns together with the
    // permissions.
    struct stat st {};
    ASSERT_EQ(stat((tmp / "new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A missing source returns false even when replacing is allowed, and must not leave an empty
    // destination. The entries counted below are therefore src, dst and new.
    EXPECT_FALSE(QXCopyFile(P("missing"), P("other"), true));
    EXPECT_FALSE(fs::exists(tmp / "other"));
    // no temporary file is left behind
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 3);
}

TEST_F(QXFilesDiskTest, ExistenceTestsAndMakeDir)
{
    testsupport::WriteFileBytes(tmp / "urs2009.dat", "");
    // MakeDir creates one level and stays silent when it cannot: the missing parent "no" is not
    // created, as DirExist confirms below, and a null path is ignored.
    MakeDir(P("sub"));
    MakeDir(P("no/such/parent"));
    MakeDir(static_cast<const char *>(nullptr));

    EXPECT_TRUE(DirExist(P("sub")));
    EXPECT_TRUE(DirExist(P("sub/")));
    EXPECT_FALSE(DirExist(P("urs2009.dat")));
    EXPECT_FALSE(DirExist(P("no")));

    EXPECT_TRUE(FileExist(P("urs2009.dat")));
    EXPECT_TRUE(FileExist(P("sub")));
    EXPECT_TRUE(FileExist(P("urs*.dat")));
    EXPECT_TRUE(FileExist(P("URS????.DAT")));
    EXPECT_FALSE(FileExist(P("urs*.pos")));
    EXPECT_FALSE(FileExist(P("nothing")));
    EXPECT_FALSE(FileExist(P("sub/*.*")));
    EXPECT_FALSE(FileExist(""));
}

TEST_F(QXFilesDiskTest, DiskFiguresOfThePathsFileSystem)
{
    EXPECT_TRUE(DiskExist(P("")));
    EXPECT_GT(GetDiskSize(P("")), 0u);
    // Absolute figures depend on the machine, so free space is only compared with the total.
    EXPECT_LE(GetDiskFree(P("")), GetDiskSize(P("")));
    EXPECT_FALSE(DiskExist(P("no/such")));
    EXPECT_EQ(GetDiskSize(P("no/such")), 0u);
    EXPECT_FALSE(DiskExist('C'));
}

// The tree every walk test uses:
//   .hidden  A.txt  b.txt  ro.txt (read-only)  link -> sub
//   sub/ deep/ y.txt   sub/ x.txt   zdir/ (empty)
class DirIteratorTest : public QXFilesDiskTest {
protected:
    void SetUp() override
    {
        // The folders must exist before the files are written into them, and ro.txt loses its
        // write permission after it has been filled, since an ordinary user could not open it for
        // writing afterwards.
        fs::create_directories(tmp / "sub/deep");
        fs::create_directory(tmp / "zdir");
        for (const char *name : {".hidden", "A.txt", "b.txt", "ro.txt", "sub/x.txt", "sub/deep/y.txt"})
            testsupport::WriteFileBytes(tmp / name, name);
        chmod((tmp / "ro.txt").c_str(), 0444);
        fs::create_directory_symlink(tmp / "sub", tmp / "link");
    }

    // "F:" or "D:" and the path below the temporary folder, in the order reported.
    std::vector<std::string> Walk(const char *mask, bool recursive, int32_t attributes)
    {
        std::vector<std::string> seen;
        const std::string root = tmp.Path().string() + "/";
        // Builds a callback for one kind of entry. The returned lambda copies kind, because that
        // parameter is gone once record returns, but refers to seen, which lives until Walk ends
        // and so outlasts Run.
        auto record = [&](char kind) {
            return [&seen, root, kind](const TQXString &path) {
                std::string p = QXToUtf8(path);
                // Every reported path must begin with the start folder, without a doubled
                // separator; the rest is kept, so "sub/x.txt" reported as a file is stored as
                // "F:sub/x.txt".
                EXPECT_EQ(p.compare(0, root.size(), root), 0) << p;
                seen.push_back(std::string(1, kind) + ":" + p.substr(root.size()));
            };
        };
        DirIterator(P(""), Q(mask), recursive, TDirEvent(record('F')), TDirEvent(record('D')), attributes).Run();
        return seen;
    }
};

TEST_F(DirIteratorTest, ReportsFolderAfterItsContentsInNameOrder)
{
    // Files and folders of one level are sorted together: in "sub", "deep" comes before "x.txt",
    // and "D:sub" follows once both are done. The link to a folder is reported as a file and not
    // entered, which keeps a walk from leaving the tree or going round in circles.
    const std::vector<std::string> expected = {
        "F:.hidden", "F:A.txt", "F:b.txt", "F:link", "F:ro.txt", "F:sub/deep/y.txt",
        "D:sub/deep", "F:sub/x.txt", "D:sub", "D:zdir",
    };
    EXPECT_EQ(Walk("*.*", true, faAnyFile), expected);
}

TEST_F(DirIteratorTest, NonRecursiveWalkReportsFoldersWithoutEntering)
{
    const std::vector<std::string> expected = {
        "F:.hidden", "F:A.txt", "F:b.txt", "F:link", "F:ro.txt", "D:sub", "D:zdir",
    };
    EXPECT_EQ(Walk("*", false, faAnyFile), expected);
}

TEST_F(DirIteratorTest, FilterSelectsFilesByAttribute)
{
    struct Case {
        int32_t filter;
        std::vector<std::string> files;
    };
    // A file is selected when it carries the asked attribute, and it may carry several: ro.txt
    // appears under both faReadOnly and faArchive. The leading dot makes a file hidden, the
    // missing write permission makes it read-only.
    const Case cases[] = {
        {faHidden, {"F:.hidden"}},
        {faReadOnly, {"F:ro.txt"}},
        {faSysFile, {}},
        {faArchive, {"F:.hidden", "F:A.txt", "F:b.txt", "F:link", "F:ro.txt"}},
    };
    for (const auto &c : cases) {
        // The table lists files alone, so folder reports are dropped before comparing.
        std::vector<std::string> files;
        for (const auto &e : Walk("*.*", false, c.filter))
            if (e[0] == 'F')
                files.push_back(e);
        EXPECT_EQ(files, c.files) << "filter " << c.filter;
    }
}

TEST_F(DirIteratorTest, MaskSelectsFilesAndFoldersAlikeIgnoringCase)
{
    // "sub" does not match, so sub/x.txt is not reached
    EXPECT_EQ(Walk("*.TXT", true, faAnyFile), (std::vector<std::string>{"F:A.txt", "F:b.txt", "F:ro.txt"}));
    EXPECT_EQ(Walk("s*", false, faAnyFile), (std::vector<std::string>{"D:sub"}));
    // entered, "sub" holds nothing matching "s*": that search fails like any other
    EXPECT_THROW(Walk("s*", true, faAnyFile), EQXException);
}

// Plain function pointers cannot capture anything, so these callbacks leave their results in
// globals, which a test must reset before its walk.
std::vector<std::string> gPlainFiles;
int gPlainFolders;

void PlainFile(const TQXString &path)
{
    gPlainFiles.push_back(QXToUtf8(GetName(path)));
}

void PlainFolder(const TQXString &)
{
    ++gPlainFolders;
}

TEST_F(DirIteratorTest, PlainCallbacksAreCalledToo)
{
    gPlainFiles.clear();
    gPlainFolders = 0;
    // The start folder itself is not reported: the single folder counted is "deep", whose y.txt
    // comes before x.txt.
    DirIterator walk(P("sub/"), Q("*.*"), true, PlainFile, PlainFolder, faAnyFile);
    walk.Run();
    EXPECT_EQ(gPlainFiles, (std::vector<std::string>{"y.txt", "x.txt"}));
    EXPECT_EQ(gPlainFolders, 1);
}

TEST_F(DirIteratorTest, SearchFailuresRaiseTheSystemsText)
{
    struct Case {
        const char *folder, *mask;
    };
    // a mask matching nothing, a folder that does not exist
    const Case cases[] = {{"", "*.pos"}, {"missing", "*.*"}};
    for (const auto &c : cases) {
        try {
            DirIterator(P(c.folder), Q(c.mask), false, TDirCallback(nullptr), TDirCallback(nullptr), faAnyFile).Run();
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.folder << " " << c.mask;
        } catch (const EQXException &e) {
            EXPECT_EQ(e.Message(), "No such file or directory");
        }
    }
    // an empty folder still holds "." and "..", which "*.*" matches
    EXPECT_NO_THROW(DirIterator(P("zdir"), Q("*.*"), true, TDirCallback(nullptr), TDirCallback(nullptr), faAnyFile)
                        .Run());
}

TEST_F(DirIteratorTest, CzechNamesReachCallbacksInWindows1250)
{
    testsupport::WriteFileBytes(tmp / "zdir/Příliš žluťoučký.txt", "");
    std::vector<TQXString> names;
    DirIterator(
        P("zdir"), Q("*.*"), false, TDirEvent([&](const TQXString &p) { names.push_back(GetName(p)); }), TDirEvent(),
        faAnyFile)
        .Run();
    // An assertion that stops the test, because names[0] below would be out of range on an empty
    // list.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Příliš žluťoučký.txt"_cz);
}

TEST_F(DirIteratorTest, RemoveFullDirEmptiesTreeKeepsFoldersAndLinkTargets)
{
    // Lies outside the walked tree and is reachable through the link "sub/out" alone, so its file
    // survives only if the link is deleted and not followed.
    testsupport::TempDir outside;
    testsupport::WriteFileBytes(outside / "precious.txt", "keep");
    fs::create_directory_symlink(outside.Path(), tmp / "sub/out");
    // a name outside Windows-1250 is still deleted
    testsupport::WriteFileBytes(tmp / "zdir/日本.txt", "");
    // a pipe carries no attribute the walk selects
    ASSERT_EQ(mkfifo((tmp / "zdir/pipe").c_str(), 0600), 0);

    RemoveFullDir(P(""));  // with a trailing separator
    // The second call, without the separator, meets a tree already emptied of files and must not
    // fail on it.
    RemoveFullDir(Utf8ToQX(tmp.Path().string()));

    std::vector<std::string> left;
    // This iterator does not follow links to folders by default and gives no fixed order, hence
    // the sort before comparing.
    for (const auto &e : fs::recursive_directory_iterator(tmp.Path()))
        left.push_back(fs::relative(e.path(), tmp.Path()).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"sub", "sub/deep", "zdir", "zdir/pipe"}));
    EXPECT_EQ(ReadFileBytes(outside / "precious.txt"), "keep");

    // A missing folder is no error here, although DirIterator raises one for it; null and empty
    // paths are quiet as well.
    EXPECT_NO_THROW(RemoveFullDir(P("missing")));
    EXPECT_NO_THROW(RemoveFullDir(static_cast<const char *>(nullptr)));
    EXPECT_NO_THROW(RemoveFullDir(""));
}

// Program data: $VALMERO_DATA_DIR, else the source tree's data folder; user data under
// $XDG_DATA_HOME; documents from $XDG_DOCUMENTS_DIR; temp a private folder under $TMPDIR.
// Folders of the program end with "/", the user's do not; names reach us in Windows-1250.
TEST(QXFilesFoldersTest, KnownFoldersFollowTheEnvironment)
{
    testsupport::TempDir base;
    const std::string data = base / "Data";
    const std::string userData = base / "Účetní";
    const std::string documents = base / "Dokumenty";
    fs::create_directories(data);
    {
        testsupport::EnvGuard dataEnv("VALMERO_DATA_DIR", data.c_str());
        testsupport::EnvGuard xdgData("XDG_DATA_HOME", userData.c_str());
        testsupport::EnvGuard xdgDocuments("XDG_DOCUMENTS_DIR", documents.c_str());
        testsupport::EnvGuard tmp("TMPDIR", base.Path().c_str());

        EXPECT_EQ(GetExeDir(), Utf8ToQX(data + "/"));
        EXPECT_EQ(GetDataApplicationDir(true), Utf8ToQX(base / "Účetní/Valmero"));
        // Compares the bytes themselves, so a name left in UTF-8 would show. Cutting by the UTF-8
        // length of the base works as long as that path is plain ASCII, with equal length in both
        // encodings.
        EXPECT_EQ(GetDataApplicationDir(true).ToAnsiString().substr(base.Path().string().size()),
                  std::string("/") + "Účetní"_cz + "/Valmero");
        EXPECT_EQ(GetDataApplicationDir(false), GetDataApplicationDir(true));
        EXPECT_EQ(GetDocumentsDir(true), Utf8ToQX(documents));
        EXPECT_EQ(GetDocumentsDir(false), Utf8ToQX(documents));

        const TQXString tmpDir = GetTmpDir();
        // The user id in the name keeps users who share one TMPDIR apart: id 1000 gets
        // "valmero-1000/". The mode 0700 below closes the folder to the others.
        EXPECT_EQ(tmpDir, Utf8ToQX(base / ("valmero-" + std::to_string(getuid()) + "/")));
        struct stat st {};
        ASSERT_EQ(stat(QXToUtf8(tmpDir).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A null value stands for the variable being absent, so GetExeDir falls back to the data
    // folder of the source tree, which must exist for this test to pass.
    testsupport::EnvGuard noData("VALMERO_DATA_DIR", nullptr);
    const TQXString built = GetExeDir();
    EXPECT_TRUE(built.ToAnsiString().ends_with("/data/")) << built.ToCharPtr();
    EXPECT_TRUE(DirExist(built));

    // Tied to the name of the test program; renaming that target means changing this text.
    EXPECT_EQ(GetName(GetExeName()), "core_tests");
    EXPECT_EQ(GetCommonApplicationDir(), "");
}

}  // namespace
