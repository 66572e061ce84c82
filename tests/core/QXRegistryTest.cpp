/*
 * Checks registry access over a store kept in files, and the saving of objects to it and back. The
 * fixture points the store at a temporary directory through an environment variable, so each case
 * begins with no keys. An accessor is first given its access flags and then a key, and the value
 * calls work on that open key. Failures come back as false, null or the caller's default, with an
 * errno number in GetLastError, except for a short object record, which raises.
 */
#include "QXRegistry.h"

#include "QXDefs.h"
#include "QXException.h"
#include "Streams.h"
#include "TestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RegistryFixture : public ::testing::Test {
protected:
    // Has to be set before a case touches the registry. FDir is a member and so already exists,
    // and every case gets a fixture and a directory of its own.
    void SetUp() override { setenv("VALMERO_REGISTRY_DIR", FDir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("VALMERO_REGISTRY_DIR"); }
    // An accessor with key "Software\Test" open for writing.
    std::unique_ptr<TQXRegistry> Writer()
    {
        auto r = std::make_unique<TQXRegistry>();
        // 0x100 gives the write access that creating the key needs; the reading cases use 0x200.
        r->SetAccess(0x100);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(r->OpenKey(HKEY_CURRENT_USER, "Software\\Test", true));
        return r;
    }
    testsupport::TempDir FDir;
};

using TQXRegistryTest = RegistryFixture;

TEST_F(TQXRegistryTest, OpenKeyCreatesOnlyWhenAsked)
{
    TQXRegistry r;
    r.SetAccess(0x200);
    EXPECT_FALSE(r.OpenKey(HKEY_CURRENT_USER, "Software\\Missing", false));
    EXPECT_FALSE(r.IsKeyOpen());
    EXPECT_EQ(r.GetLastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(r.KeyExists(HKEY_CURRENT_USER, "Software\\Missing"));
    // No key is open after the failed call, and the value methods must bear that: all bits set
    // means no type, and the others say false.
    EXPECT_EQ(r.GetValueType("x"), 0xFFFFFFFFu);
    EXPECT_FALSE(r.ValueExists("x"));
    EXPECT_FALSE(r.DeleteValue("x"));

    r.SetAccess(0x100);
    ASSERT_TRUE(r.OpenKey(HKEY_CURRENT_USER, "Software\\Missing", true));
    EXPECT_TRUE(r.IsKeyOpen());
    // A successful open clears the ENOENT left by the failed one.
    EXPECT_EQ(r.GetLastError(), 0u);
    EXPECT_FALSE(r.HasSubkeys());
    EXPECT_TRUE(r.KeyExists(HKEY_CURRENT_USER, "Software\\Missing"));

    // The open key serves as a root.
    TQXRegistry sub;
    sub.SetAccess(0x100);
    // The root here is an open key instead of a predefined one, so the new key lands under
    // Software\Missing, as the full path below confirms.
    ASSERT_TRUE(sub.CreateKey(r.GetKey(), "Child"));
    EXPECT_TRUE(r.HasSubkeys());
    EXPECT_TRUE(sub.KeyExists(HKEY_CURRENT_USER, "Software\\Missing\\Child"));
    EXPECT_TRUE(r.CloseKey());
    EXPECT_FALSE(r.IsKeyOpen());
    EXPECT_FALSE(r.CloseKey());
    EXPECT_TRUE(r.DeleteKey(HKEY_CURRENT_USER, "Software\\Missing"));
    // Deleting a key takes its subkeys with it; asking for the child shows that.
    EXPECT_FALSE(r.KeyExists(HKEY_CURRENT_USER, "Software\\Missing\\Child"));
}

TEST_F(TQXRegistryTest, TypedValuesRoundTrip)
{
    auto w = Writer();
    const TQXString czech("Cesta k datům: C:\\Ocenění"_cz);
    ASSERT_TRUE(w->WriteString("text", czech));
    ASSERT_TRUE(w->WriteString("empty", ""));
    ASSERT_TRUE(w->WriteDword("dword", 0xDEADBEEF));
    ASSERT_TRUE(w->WriteBool("yes", true));
    ASSERT_TRUE(w->WriteBool("no", false));
    ASSERT_TRUE(w->WriteQword("x", 0x0000000500000007ull));
    const uint8_t bytes[] = {0, 1, 2, 0xFF};
    ASSERT_TRUE(w->WriteBinary("bin", bytes, sizeof bytes));

    TQXRegistry r;
    r.SetAccess(0x200);
    // Opened in lower case although it was created as Software\Test: key names ignore case.
    ASSERT_TRUE(r.OpenKey(HKEY_CURRENT_USER, "software\\test", false));
    TQXString s;
    EXPECT_TRUE(r.ReadString("text", s, nullptr));
    EXPECT_EQ(s, czech);
    // An empty text that exists counts as found, so the default abc must not replace it.
    EXPECT_TRUE(r.ReadString("empty", s, "abc"));
    EXPECT_EQ(s, "");
    EXPECT_EQ(r.ReadDword("dword", 0), 0xDEADBEEFu);
    EXPECT_TRUE(r.ReadBool("yes", false));
    EXPECT_FALSE(r.ReadBool("no", true));
    // A 64-bit value is kept as two dwords under suffixed names: 0x0000000500000007 becomes 5 in
    // x_hi and 7 in x_lo.
    EXPECT_EQ(r.ReadDword("x_hi", 0), 5u);
    EXPECT_EQ(r.ReadDword("x_lo", 0), 7u);
    EXPECT_EQ(r.ReadQword("x", 1), 0x0000000500000007ull);
    EXPECT_EQ(r.GetValueType("text"), REG_SZ);
    EXPECT_EQ(r.GetValueType("dword"), REG_DWORD);
    EXPECT_EQ(r.GetValueType("bin"), REG_BINARY);
    EXPECT_EQ(r.GetValueType("nothing"), 0xFFFFFFFFu);

    uint8_t *buffer = nullptr;
    uint32_t size = 0;
    // Given a null buffer, the call allocates one and sets the size; the caller must free it with
    // delete[], hence the unique_ptr to an array.
    ASSERT_NE(r.ReadBinary("bin", buffer, size), nullptr);
    std::unique_ptr<uint8_t[]> owned(buffer);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(buffer, bytes, 4), 0);
    uint8_t small[2];
    uint8_t *smallPtr = small;
    uint32_t capacity = 2;
    // With a buffer supplied, the size is its capacity: four bytes do not fit into two, so the
    // result is null.
    EXPECT_EQ(r.ReadBinary("bin", smallPtr, capacity), nullptr);

    // A read-only accessor cannot write.
    EXPECT_FALSE(r.WriteDword("dword", 1));
    EXPECT_EQ(r.GetLastError(), static_cast<uint32_t>(EACCES));

    registry_info info;
    ASSERT_TRUE(r.GetKeyInfo(info));
    // Seven writes of single values and one qword that counts twice would make nine, but only six
    // are single: text, empty, dword, yes, no and bin, plus x_hi and x_lo.
    EXPECT_EQ(info.Values, 8u);
    EXPECT_EQ(info.SubKeys, 0u);
}

TEST_F(TQXRegistryTest, MissingValuesGiveTheDefault)
{
    auto w = Writer();
    ASSERT_TRUE(w->WriteQword("x", 0x0000000500000007ull));
    // With one half gone, the 5 still stored in x_hi must not leak into the result; the whole
    // default 99 is returned.
    ASSERT_TRUE(w->DeleteValue("x_lo"));
    ASSERT_TRUE(w->WriteString("notnumber", "abcdefgh"));
    // Five bytes with a NUL in the middle; read as text they end at the NUL, so only ab comes
    // back.
    ASSERT_TRUE(w->WriteBinary("stopped", "ab\0cd", 5));

    TQXString s("old");
    EXPECT_FALSE(w->ReadString("missing", s, nullptr));
    // A null default empties the string, so the old content does not linger after a failed read.
    EXPECT_EQ(s, "");
    EXPECT_FALSE(w->ReadString("missing", s, "abc"));
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(w->ReadString("stopped", s, nullptr));
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(w->ReadQword("x", 99), 99u);
    EXPECT_EQ(w->ReadDword("missing", 42), 42u);
    EXPECT_EQ(w->ReadDword("notnumber", 42), 42u);
    EXPECT_TRUE(w->ReadBool("missing", true));
    uint8_t *buffer = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(w->ReadBinary("missing", buffer, size), nullptr);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(TQXRegistryTest, MachineKeysAreReadOnlyAndHiveOperationsUnavailable)
{
    // The machine root is read from this file. The temporary stream closes at the end of the
    // statement, so the text is on disk before the first open.
    std::ofstream(FDir / "machine.reg") << "VALMERO-REGISTRY 1\n[Software\\KORVEL\\Filtry\\A]\nName=sz:Import\n";
    TQXRegistry r;
    r.SetAccess(0x200);
    ASSERT_TRUE(r.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Korvel\\Filtry", false));
    EXPECT_TRUE(r.HasSubkeys());
    ASSERT_TRUE(r.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Korvel\\Filtry\\A", false));
    TQXString name;
    EXPECT_TRUE(r.ReadString("Name", name, nullptr));
    EXPECT_EQ(name, "Import");

    TQXRegistry w;
    w.SetAccess(0x100);
    // Opening an existing machine key for writing succeeds; only the write itself is refused, with
    // EROFS, and so is creating a new key.
    ASSERT_TRUE(w.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Korvel\\Filtry\\A", false));
    EXPECT_FALSE(w.WriteString("Name", "x"));
    EXPECT_EQ(w.GetLastError(), static_cast<uint32_t>(EROFS));
    EXPECT_FALSE(w.OpenKey(HKEY_LOCAL_MACHINE, "Software\\New", true));

    EXPECT_FALSE(w.SaveKey("file"));
    EXPECT_EQ(w.GetLastError(), static_cast<uint32_t>(ENOTSUP));
    EXPECT_FALSE(w.RegistryConnect("\\\\server", HKEY_LOCAL_MACHINE));
    // Unlike the hive operations above, these two security calls report success.
    EXPECT_TRUE(w.CreateSecurityAttributes());
    EXPECT_TRUE(w.SetKeySecurity(HKEY_CURRENT_USER, "Software"));
}

// The way back is not exact: rights implied by the mask are reported too, so 0x040 returns as
// 0x140, and 0x100 appears in every row except the empty one.
TEST(TQXRegistryAccessTest, FlagsMapToRightsAndBack)
{
    struct Case {
        uint32_t flags, mask, reported;
    };
    const Case cases[] = {
        {0x200, 0x20019, 0x004 | 0x008 | 0x010 | 0x020 | 0x100 | 0x200},
        {0x100, 0xF003F, 0x001 | 0x002 | 0x004 | 0x008 | 0x010 | 0x020 | 0x040 | 0x100 | 0x200},
        {0x040, 0x02, 0x040 | 0x100},
        {0x001 | 0x002, 0x24, 0x001 | 0x002 | 0x100},
        {0, 0, 0},
    };
    for (const Case &c : cases) {
        TQXRegistry r;
        r.SetAccess(c.flags);
        EXPECT_EQ(r.GetAccessMask(), c.mask) << std::hex << c.flags;
        EXPECT_EQ(r.GetAccess(), c.reported) << std::hex << c.flags;
    }
}

// Mirrors its one number as a 4-byte record.
class TMirrored : public TQXBasic {
public:
    // Stores the number's raw memory, so the record is exactly four bytes in the machine's byte
    // order.
    void Write(TStream &stream) const override { stream.WriteBuffer(&Value, sizeof Value); }
    void Read(TStream &stream) override { stream.ReadBuffer(&Value, sizeof Value); }
    int32_t Value = 0;
};

using TQXBasicRegistryTest = RegistryFixture;

TEST_F(TQXBasicRegistryTest, MirrorWritesDataAndSizeAndReadsThemBack)
{
    TMirrored out;
    out.Value = 0x01020304;
    out.WriteToRegistry(HKEY_CURRENT_USER, "Software\\Mirror");

    TQXRegistry r;
    r.SetAccess(0x200);
    ASSERT_TRUE(r.OpenKey(HKEY_CURRENT_USER, "Software\\Mirror", false));
    // The object's stream output is stored as one binary value, with its length beside it as a
    // dword, here the four bytes of Value.
    EXPECT_EQ(r.ReadDword("data_size", 0), 4u);
    EXPECT_EQ(r.GetValueType("data"), REG_BINARY);

    TMirrored in;
    in.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\Mirror");
    EXPECT_EQ(in.Value, 0x01020304);
}

TEST_F(TQXBasicRegistryTest, MirrorLeavesTheObjectAloneWhenValuesAreMissing)
{
    TMirrored in;
    in.Value = 9;
    in.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\Nothing");
    EXPECT_EQ(in.Value, 9);
    // Reading from a key that does not exist must not create it.
    EXPECT_FALSE(TQXRegistry().KeyExists(HKEY_CURRENT_USER, "Software\\Nothing"));

    auto w = std::make_unique<TQXRegistry>();
    w->SetAccess(0x100);
    ASSERT_TRUE(w->OpenKey(HKEY_CURRENT_USER, "Software\\Half", true));
    // A size without data is still an incomplete mirror, so the object keeps its 9.
    ASSERT_TRUE(w->WriteDword("data_size", 4));
    in.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\Half");
    EXPECT_EQ(in.Value, 9);

    // A size larger than the data reads only what is there, and the short record fails loudly.
    ASSERT_TRUE(w->WriteBinary("data", "ab", 2));
    ASSERT_TRUE(w->WriteDword("data_size", 1000000));
    EXPECT_THROW(in.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\Half"), EReadError);
}

}  // namespace
