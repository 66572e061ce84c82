// The folders of the price catalogues come from the options.
#include "volby.h"

#include "QXCore.h"
#include "QXDataObject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using testsupport::EnvGuard;
using testsupport::TempDir;

namespace {

TEST(CatalogueFoldersTest, LookupsFollowTheFolderOptions)
{
    TempDir dir;
    // Points the user's data folder into the temporary one for the length of the test.
    EnvGuard data("XDG_DATA_HOME", (dir / "data").c_str());
    RegisterQXCore();
    RegisterOptionsDataClasses();
    // Drops options an earlier test may have loaded, so both lookups start from the program's
    // folder.
    FreeOptions();
    // The shape of the catalogues' folder hook.
    TQXString (*const urs)() = &GetUrsCatalogueFolder;
    TQXString (*const rts)() = &GetRtsCatalogueFolder;
    EXPECT_EQ(QXToUtf8(urs()), QXToUtf8(GetProgramDir()));
    EXPECT_EQ(QXToUtf8(rts()), QXToUtf8(GetProgramDir()));
    // Set after the first lookups: the same pointers must now return the new folders, so neither
    // function may keep its first answer.
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar URS", Utf8ToQX(dir / "urs/"));
    GetOptionsGroup(OG_ADRESAR)->SetString("Adresar RTS", Utf8ToQX(dir / "rts/"));
    EXPECT_EQ(QXToUtf8(urs()), dir / "urs/");
    EXPECT_EQ(QXToUtf8(rts()), dir / "rts/");
    FreeOptions();
}

}  // namespace
