// The item editors' rules on the data: close refusals, the owner's composed name and address,
// the name checks and what un-validating clears.
#include "SheetItems.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SheetEditing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts to UTF-8 so that results compare directly with the plain literals in the case tables
// and failures print readable text.
std::string U(const TQXString &text) { return QXToUtf8(text); }

// Registers the data classes before looking one up, so each test can run alone or in any order. It
// runs again for every object made here, so registration has to tolerate repetition.
TQXDataClass *Class(const char *name)
{
    RegisterKatastrData();
    return TQXDataClass::FindDataClass(name);
}

// Each row fills the raw items of a new owner, runs ComposeOwner and reads back the two composed
// texts, Nazev and Adresa.
TEST(SheetItemsTest, OwnerNameAndAddressAsTheEditorComposesThem)
{
    struct Case {
        // Goes into TypVlastnictviCode: 0 composes the name from titles and names, 1 takes the
        // company's name, and 2 is the spouses' joint property handled after the loop.
        uint32_t type;
        const char *before, *first, *last, *after, *company, *street, *cp, *co, *psc, *town;
        const char *name, *address;
    };
    // The separators depend on which parts are filled. A title before is joined by a space and a
    // title after by a comma. House numbers "12" and "3a" give "12/3a", "7" in CO alone gives "7",
    // and with neither the comma follows the street directly.
    const Case cases[] = {
        {0, "Ing.", "Jan", "Novák", "CSc.", "", "Dlouhá", "12", "", "11000", "Praha", "Ing. Jan Novák, CSc.",
         "Dlouhá 12, 11000 Praha"},
        // no street: the town twice
        {0, "", "Jan", "Novák", "", "", "", "12", "", "53701", "Chrudim", "Jan Novák", "Chrudim 12, 53701 Chrudim"},
        {0, "", "Eva", "Malá", "", "", "Krátká", "12", "3a", "11000", "Praha", "Eva Malá", "Krátká 12/3a, 11000 Praha"},
        {0, "", "Eva", "Malá", "", "", "Krátká", "", "", "11000", "Praha", "Eva Malá", "Krátká, 11000 Praha"},
        {1, "", "", "", "", "Stavby s.r.o.", "Nová", "", "7", "60200", "Brno", "Stavby s.r.o.", "Nová 7, 60200 Brno"},
    };
    for (const Case &c : cases) {
        TQXDataClassObject owner(Class("DC_LV_VLASTNIK"));
        owner.SetDword("TypVlastnictviCode", c.type);
        const std::pair<const char *, const char *> items[] = {
            {"Vlastnik.Titul pred", c.before}, {"Vlastnik.Jmeno", c.first},        {"Vlastnik.Prijmeni", c.last},
            {"Vlastnik.Titul za", c.after},    {"Vlastnik.Spolecnost", c.company}, {"Vlastnik.Ulice", c.street},
            {"Vlastnik.CP", c.cp},             {"Vlastnik.CO", c.co},              {"Vlastnik.PSC", c.psc},
            {"Vlastnik.Mesto", c.town}};
        // The dotted names reach into the nested Vlastnik object. Empty values are written too, so
        // every row states all ten items.
        for (const auto &[item, value] : items)
            owner.SetString(item, Utf8ToQX(value));
        ComposeOwner(owner);
        EXPECT_EQ(U(owner.GetString("Nazev")), c.name);
        EXPECT_EQ(U(owner.GetString("Adresa")), c.address);
    }
    // joint property: the name of the pair, no address
    TQXDataClassObject sjm(Class("DC_LV_VLASTNIK"));
    // Adresa is filled with "x" first, so the empty address afterwards shows that ComposeOwner
    // clears an old one and does not merely skip it.
    sjm.SetDword("TypVlastnictviCode", 2);
    sjm.SetString("NazevSJM", "SJM Novák"_cz);
    sjm.SetString("Adresa", "x");
    ComposeOwner(sjm);
    EXPECT_EQ(U(sjm.GetString("Nazev")), "SJM Novák");
    EXPECT_EQ(U(sjm.GetString("Adresa")), "");
    // while typing: the first person's names without the title after
    sjm.SetString("Vlastnik.Jmeno", "Jan");
    // The type is still 2 and Nazev still holds the pair's name, so "Jan Novák" shows that
    // OwnerNameFromEdits overwrites it from the first person's items whatever NazevSJM says.
    sjm.SetString("Vlastnik.Prijmeni", "Novák"_cz);
    OwnerNameFromEdits(sjm);
    EXPECT_EQ(U(sjm.GetString("Nazev")), "Jan Novák");
}

// The three close checks return the text of the refusal, and an empty text means that the editor
// may close. Each table pairs refused rows with near neighbours that pass, to pin down which
// condition decides.
TEST(SheetItemsTest, CloseRefusals)
{
    struct Owner {
        uint32_t type;
        bool manual;
        const char *rc1, *rc2;
        uint32_t share1, share2;
        const char *message;
    };
    // The second birth number is demanded only when the type is 2 and the owner is manual; the
    // same data with manual false passes. The share is judged as a fraction: 2/1 is refused and
    // exactly 1/1 is accepted.
    const Owner owners[] = {
        {2, true, "1", "", 1, 1, "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."},
        {2, false, "1", "", 1, 1, ""},
        {2, true, "1", "2", 1, 1, ""},
        {0, false, "", "", 2, 1, "Hodnota vlastnického podílu musí být nejvýše 1/1"},
        {0, false, "", "", 1, 1, ""},
    };
    for (const Owner &c : owners) {
        TQXDataClassObject owner(Class("DC_LV_VLASTNIK"));
        owner.SetDword("TypVlastnictviCode", c.type);
        owner.SetBool("IsManual", c.manual);
        owner.SetString("Vlastnik.ICO", c.rc1);
        owner.SetString("Vlastnik 2.ICO", c.rc2);
        owner.SetDword("Podil 1", c.share1);
        owner.SetDword("Podil 2", c.share2);
        // The type and the manual flag are printed on failure because the message alone does not
        // identify the row.
        EXPECT_EQ(U(OwnerCloseMessage(owner)), c.message) << c.type << c.manual;
    }
    struct Building {
        // Types 0 and 1 keep their number in the same item, CP, so the type decides only which
        // number the message asks for. Type 2 needs neither a number nor a part of the
        // municipality.
        uint32_t type;
        bool manual;
        uint8_t registered;
        const char *cp;
        uint32_t part;
        const char *message;
    };
    // The checks apply only when the building is manual and IsPomocnaIdent is not 0; clearing
    // either one lets a type 0 building close with everything missing. The number is filled in the
    // row that reaches the missing part, which is marked by kSheetNoValue and not by 0.
    const Building buildings[] = {
        {1, true, 1, "", 5, "Číslo evidenční musí být zadáno."},
        {0, true, 1, "", 5, "Číslo popisné musí být zadáno."},
        {0, true, 1, "12", kSheetNoValue, "Část obce musí být zadána."},
        {0, true, 0, "", kSheetNoValue, ""},
        {0, false, 1, "", kSheetNoValue, ""},
        {2, true, 1, "", kSheetNoValue, ""},
    };
    for (const Building &c : buildings) {
        TQXDataClassObject building(Class("DC_LV_STAVBA"));
        building.SetDword("TypStavbyCode", c.type);
        building.SetBool("IsManual", c.manual);
        building.SetByte("IsPomocnaIdent", c.registered);
        building.SetString("CP", c.cp);
        building.SetDword("CastObceCode", c.part);
        EXPECT_EQ(U(BuildingCloseMessage(building)), c.message) << c.type << c.cp;
    }
    struct Unit {
        uint8_t registered;
        uint32_t s1, s2, p1, p2;
        const char *message;
    };
    // The first pair is the share in the common parts of the house and the second the share in the
    // land, each with its own message. 2/1 fails the first and 3/2 the second, while 1/1 passes
    // both. With IsPomocnaIdent 0 even 5/1 passes.
    const Unit units[] = {
        {1, 1, 1, 1, 1, ""},
        {1, 2, 1, 1, 1, "Hodnota spoluvlastnického podílu na společných částech domu musí být menší než 1/1"},
        {1, 1, 1, 3, 2, "Hodnota spoluvlastnického podílu na pozemku musí být menší než 1/1"},
        {0, 5, 1, 3, 2, ""},
    };
    for (const Unit &c : units) {
        TQXDataClassObject unit(Class("DC_LV_JEDNOTKA"));
        unit.SetByte("IsPomocnaIdent", c.registered);
        unit.SetDword("SPodil 1", c.s1);
        unit.SetDword("SPodil 2", c.s2);
        unit.SetDword("SPodil P1", c.p1);
        unit.SetDword("SPodil P2", c.p2);
        EXPECT_EQ(U(UnitCloseMessage(unit)), c.message);
    }
}

TEST(SheetItemsTest, FieldChecks)
{
    // Three words are the limit and the fourth is refused. The flag does not change the limit,
    // only whether the message speaks of the first name or the surname.
    EXPECT_EQ(U(ValidateOwnerWords("Jan Pavel Maria", true)), "");
    EXPECT_EQ(U(ValidateOwnerWords("Jan Pavel Maria Josef", true)),
              "Jméno mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka.");
    EXPECT_EQ(U(ValidateOwnerWords("a b c d", false)),
              "Příjmení mohou tvořit maximálně 3 slova. Pokud je typ vlastnictví SJM nastavte položku typ vlastníka.");
    EXPECT_EQ(U(ValidateShare(1)), "");
    EXPECT_EQ(U(ValidateShare(0)), "Zadaná hodnota musí být větší než 1.");
}

TEST(SheetItemsTest, UnvalidatingClearsWhatValidationFilledUnlessManual)
{
    TQXDataClassObject parcel(Class("DC_LV_POZEMEK"));
    parcel.SetBool("IsValidated", true);
    parcel.SetDword("Vymera", 120);
    parcel.SetDword("DruhPozemkuCode", 2);
    parcel.SetString("DruhPozemku", "zahrada");
    parcel.SetString("PCDil", "1");
    // A manual parcel is refused as a whole: the call returns false and the validated flag stays.
    // The same object is then tried with the flag off, so only IsManual explains the difference.
    parcel.SetBool("IsManual", true);
    EXPECT_FALSE(UnValidateParcel(parcel));
    EXPECT_TRUE(parcel.GetBool("IsValidated"));
    parcel.SetBool("IsManual", false);
    EXPECT_TRUE(UnValidateParcel(parcel));
    EXPECT_FALSE(parcel.GetBool("IsValidated"));
    // Cleared numbers become kSheetNoValue and not 0, because 0 is a real code in some of these
    // lists.
    EXPECT_EQ(parcel.GetDword("Vymera"), kSheetNoValue);
    EXPECT_EQ(parcel.GetDword("DruhPozemkuCode"), kSheetNoValue);
    EXPECT_EQ(U(parcel.GetString("DruhPozemku")), "zahrada");  // the texts stay
    EXPECT_EQ(U(parcel.GetString("PCDil")), "");

    TQXDataClassObject unit(Class("DC_LV_JEDNOTKA"));
    unit.SetBool("IsValidated", true);
    // The link to the building is dropped as well, so 4 becomes kSheetNoValue. IsManual is left at
    // its default here and for the building and owner below.
    unit.SetDword("StavbaIdx", 4);
    EXPECT_TRUE(UnValidateUnit(unit));
    EXPECT_EQ(unit.GetDword("StavbaIdx"), kSheetNoValue);
    EXPECT_EQ(unit.GetDword("TypJednotkyCode"), kSheetNoValue);

    TQXDataClassObject building(Class("DC_LV_STAVBA"));
    building.SetBool("IsValidated", true);
    // Unlike the parcel's DruhPozemku, the building's text of use is cleared.
    building.SetString("ZpusobVyuziti", "bydlení"_cz);
    EXPECT_TRUE(UnValidateBuilding(building));
    EXPECT_EQ(U(building.GetString("ZpusobVyuziti")), "");

    TQXDataClassObject owner(Class("DC_LV_VLASTNIK"));
    owner.SetBool("IsValidated", true);
    // The second spouse and the pair's name are emptied together, while the number typed for the
    // first person has to survive for another search.
    owner.SetString("Vlastnik 2.Jmeno", "Eva");
    owner.SetString("NazevSJM", "SJM");
    owner.SetString("Vlastnik.ICO", "123");
    EXPECT_TRUE(ClearOwnerCadastreData(owner));
    EXPECT_EQ(U(owner.GetString("Vlastnik 2.Jmeno")), "");
    EXPECT_EQ(U(owner.GetString("NazevSJM")), "");
    EXPECT_EQ(U(owner.GetString("Vlastnik.ICO")), "123");  // the number is the user's
    // A change of type goes further and drops the number too, since the one item Vlastnik.ICO
    // holds a birth number or a company number depending on the type.
    OwnerTypeChanged(owner);
    EXPECT_EQ(U(owner.GetString("Vlastnik.ICO")), "");
    owner.SetString("Id", "x");
    owner.SetDword("Idx", 3);
    // Both identifiers go at once: the text becomes empty and the index takes the no-value mark,
    // so 3 cannot go on pointing at a record.
    ClearOwnerIdentifiers(owner);
    EXPECT_EQ(U(owner.GetString("Id")), "");
    EXPECT_EQ(owner.GetDword("Idx"), kSheetNoValue);
}

}  // namespace
