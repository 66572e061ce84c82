/*
 * Describes the identification XML as linked tables of elements and has TQXXSDExporter fill them
 * from the pack that BuildIdentificationPack makes. Each table row ties an element name to a data
 * item, and nextElement leads down from the root to sheets, their entry lists and the entries'
 * values. After the export the result tree is walked for entries marked invalid, which become
 * readable lines for the user. The bytes are generated last, and only for a valid export.
 */
#include "IdentXml.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXXSDExporter.h"
#include "Streams.h"
#include "Xsdlog.h"
#include "Xsdtree.h"

using namespace XSD;

namespace {

// Joins the label and the section name with "|" at compile time; the _cz suffix then applies to
// the whole joined text, so the argument must be a string literal. MissingValues takes the two
// parts apart again.
#define LV_LABEL(text) text "|List Vlastnictví - LV"_cz

// One person per element: "Vlastnik 2" has no row here, so a second owner appears because Owners
// made a separate entry of it. "Vlastnik.ICO" reaches into the nested person, while name and
// address come from the entry itself, where Owners has put them. The empty element ends this
// table, as it does the others.
Element kOwner[] = {
    {.name = "IdKN", .kind = Text, .dataPath = "Id", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id KN osoby"},
    {.name = "Validated", .kind = Integer, .dataPath = "IsValidated", .itemType = QX_BOOL},
    {.name = "TypVlastnictviCode", .kind = Integer, .dataPath = "TypVlastnictviCode", .itemType = QX_DWORD,
     .hlaska = LV_LABEL("Typ vlastnictvi")},
    {.name = "RCICO", .kind = Integer, .dataPath = "Vlastnik.ICO", .itemType = QX_STRING, .hlaska = "RČ/IČO"_cz},
    {.name = "Nazev", .kind = Text, .dataPath = "Nazev", .itemType = QX_STRING,
     .hlaska = "Jméno a přímení / SJM / Společnost"_cz},
    {.name = "Adresa", .kind = Text, .dataPath = "Adresa", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Adresa Vlastníka")},
    {.name = "Podil1", .kind = Integer, .dataPath = "Podil 1", .itemType = QX_DWORD,
     .hlaska = LV_LABEL("VP čitatel")},
    {.name = "Podil2", .kind = Integer, .dataPath = "Podil 2", .itemType = QX_DWORD,
     .hlaska = LV_LABEL("VP jmenovatel")},
    {},
};

// Each row is Optional, so a building has no required value that MissingValues could list. The
// house number is a text item written as an Integer, and the pack replaces an empty one by "0".
Element kBuilding[] = {
    {.name = "IdKN", .kind = Text, .dataPath = "Id", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id KN stavby"},
    {.name = "IdLV", .kind = Text, .dataPath = "IdLV", .itemType = QX_STRING, .occur = Optional, .hlaska = "Id LV"},
    {.name = "IdParcela", .kind = Text, .dataPath = "IdParcela", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id Parcela"},
    {.name = "Validated", .kind = Integer, .dataPath = "IsValidated", .itemType = QX_BOOL, .occur = Optional},
    {.name = "CP", .kind = Integer, .dataPath = "CP", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Číslo popisné stavby")},
    {.name = "CastObce", .kind = Text, .dataPath = "CastObce", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Část obce")},
    {.name = "CastObceCode", .kind = Integer, .dataPath = "CastObceCode", .itemType = QX_DWORD, .occur = Optional,
     .hlaska = "Část obce code"_cz},
    {.name = "TypStavby", .kind = Text, .dataPath = "TypStavby", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Typ stavby")},
    {.name = "TypStavbyCode", .kind = Integer, .dataPath = "TypStavbyCode", .itemType = QX_DWORD, .occur = Optional,
     .hlaska = "Typ stavby code"},
    {.name = "ZpusobVyuziti", .kind = Text, .dataPath = "ZpusobVyuziti", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Způsob využití stavby")},
    {.name = "ZpusobVyuzitiCode", .kind = Integer, .dataPath = "ZpusobVyuzitiCode", .itemType = QX_DWORD,
     .occur = Optional, .hlaska = "Způsob využití code"_cz},
    {},
};

// Carries two separate shares, each as numerator and denominator: "SPodil 1" and "SPodil 2" for
// the common parts of the house, "SPodil P1" and "SPodil P2" for the land. The pack gives no
// filler for these four, in contrast to the building and unit numbers, which become "0" when
// empty.
Element kUnit[] = {
    {.name = "IdKN", .kind = Text, .dataPath = "Id", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "IdKN jednotky"},
    {.name = "IdLV", .kind = Text, .dataPath = "IdLV", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id LV jednotky"},
    {.name = "IdParcela", .kind = Text, .dataPath = "IdParcela", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id parcely jednotky"},
    {.name = "IdStavba", .kind = Text, .dataPath = "IdStavba", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id stavba jednotky"},
    {.name = "Validated", .kind = Integer, .dataPath = "IsValidated", .itemType = QX_BOOL},
    {.name = "CisloStavby", .kind = Integer, .dataPath = "CisloStavby", .itemType = QX_STRING,
     .hlaska = LV_LABEL("Číslo stavby u jednotky")},
    {.name = "CisloJednotky", .kind = Integer, .dataPath = "CisloJednotky", .itemType = QX_STRING,
     .hlaska = LV_LABEL("Ćíslo jednotky")},
    {.name = "TypJednotky", .kind = Integer, .dataPath = "TypJednotky", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Typ jednotky")},
    {.name = "TypJednotkyCode", .kind = Integer, .dataPath = "TypJednotkyCode", .itemType = QX_DWORD,
     .occur = Optional, .hlaska = "Typ jednotky code"},
    {.name = "ZpusobVyuziti", .kind = Text, .dataPath = "ZpusobVyuziti", .itemType = QX_STRING, .occur = Optional,
     .hlaska = LV_LABEL("Způsob využití jednotky")},
    {.name = "ZpusobVyuzitiCode", .kind = Integer, .dataPath = "ZpusobVyuzitiCode", .itemType = QX_DWORD,
     .occur = Optional, .hlaska = "Způsob využití code"_cz},
    {.name = "Podil1", .kind = Integer, .dataPath = "SPodil 1", .itemType = QX_DWORD,
     .hlaska = LV_LABEL("Spoluvlastnický podíl na společných částech domu - čitatel")},
    {.name = "Podil2", .kind = Integer, .dataPath = "SPodil 2", .itemType = QX_DWORD,
     .hlaska = LV_LABEL("Spoluvlastnický podíl na společných částech domu - jmenovatel")},
    {.name = "PodilP1", .kind = Integer, .dataPath = "SPodil P1", .itemType = QX_DWORD,
     .hlaska = "Spoluvlastnický podíl na pozemku - čitatel"_cz},
    {.name = "PodilP2", .kind = Integer, .dataPath = "SPodil P2", .itemType = QX_DWORD,
     .hlaska = "Spoluvlastnický podíl na pozemku - jmenovatel"_cz},
    {},
};

// Element and item names part ways for the area method: "ZpusobUrceniVymery" is read from
// "UrceniVymery", and its code likewise. PCKmen and Vymera are filled with 0 by the pack when they
// have no value. Rows without a hlaska would appear in a message under their element name.
Element kParcel[] = {
    {.name = "IdKN", .kind = Text, .dataPath = "Id", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id KN pozemku"},
    {.name = "IdLV", .kind = Text, .dataPath = "IdLV", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id LV pozemku"},
    {.name = "IdStavba", .kind = Text, .dataPath = "IdStavba", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "Id stavba pozemku"},
    {.name = "Validated", .kind = Integer, .dataPath = "IsValidated", .itemType = QX_BOOL},
    {.name = "PCKmen", .kind = Integer, .dataPath = "PCKmen", .itemType = QX_STRING, .hlaska = "PČ kmen"_cz},
    {.name = "PCPoddeleni", .kind = Integer, .dataPath = "PCPoddeleni", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "PČ poddělení"_cz},
    {.name = "PCDil", .kind = Integer, .dataPath = "PCDil", .itemType = QX_STRING, .occur = Optional,
     .hlaska = "PČ díl"_cz},
    {.name = "Vymera", .kind = Integer, .dataPath = "Vymera", .itemType = QX_DWORD, .hlaska = "Výměra pozemku"_cz},
    {.name = "Cislovani", .kind = Text, .dataPath = "Cislovani", .itemType = QX_STRING, .occur = Optional},
    {.name = "CislovaniCode", .kind = Integer, .dataPath = "CislovaniCode", .itemType = QX_DWORD, .occur = Optional},
    {.name = "TypParcely", .kind = Text, .dataPath = "TypParcely", .itemType = QX_STRING, .occur = Optional},
    {.name = "TypParcelyCode", .kind = Integer, .dataPath = "TypParcelyCode", .itemType = QX_DWORD, .occur = Optional},
    {.name = "PuvodParcely", .kind = Text, .dataPath = "PuvodParcely", .itemType = QX_STRING, .occur = Optional},
    {.name = "PuvodParcelyCode", .kind = Integer, .dataPath = "PuvodParcelyCode", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "DruhPozemku", .kind = Text, .dataPath = "DruhPozemku", .itemType = QX_STRING, .occur = Optional},
    {.name = "DruhPozemkuCode", .kind = Integer, .dataPath = "DruhPozemkuCode", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "ZpusobVyuziti", .kind = Text, .dataPath = "ZpusobVyuziti", .itemType = QX_STRING, .occur = Optional},
    {.name = "ZpusobVyuzitiCode", .kind = Integer, .dataPath = "ZpusobVyuzitiCode", .itemType = QX_DWORD,
     .occur = Optional},
    {.name = "ZpusobUrceniVymery", .kind = Text, .dataPath = "UrceniVymery", .itemType = QX_STRING,
     .occur = Optional},
    {.name = "ZpusobUrceniVymeryCode", .kind = Integer, .dataPath = "UrceniVymeryCode", .itemType = QX_DWORD,
     .occur = Optional},
    {},
};

// These four wrappers name the repeated element inside each list. CollectDropped recognises
// entries by exactly these names, and EntryText picks its wording by them, so renaming one here
// means changing it there.
Element kOwnerList[] = {{.name = "Osoba", .kind = Complex, .nextElement = kOwner, .occur = Optional}, {}};
Element kBuildingList[] = {{.name = "Stavba", .kind = Complex, .nextElement = kBuilding, .occur = Optional}, {}};
Element kUnitList[] = {{.name = "Jednotka", .kind = Complex, .nextElement = kUnit, .occur = Optional}, {}};
Element kParcelList[] = {{.name = "Pozemek", .kind = Complex, .nextElement = kParcel, .occur = Optional}, {}};

// The sheet number comes from the item "Název", and CollectDropped reads it back from the finished
// element "CisloLV" for its messages. The four region names are those RegionTexts refreshed; the
// codes beside them are the sheet's own.
Element kSheet[] = {
    {.name = "CisloLV", .kind = Integer, .dataPath = "Název"_cz, .itemType = QX_STRING,
     .hlaska = LV_LABEL("Číslo LV")},
    {.name = "KodKraje", .kind = Text, .dataPath = "Kód region"_cz, .itemType = QX_STRING, .hlaska = LV_LABEL("Kraj")},
    {.name = "NazevKraje", .kind = Text, .dataPath = "Kraj TXT", .itemType = QX_STRING,
     .hlaska = LV_LABEL("Nazev kraje")},
    {.name = "KodOkresu", .kind = Text, .dataPath = "Kód okres"_cz, .itemType = QX_STRING,
     .hlaska = LV_LABEL("Kód Okresu")},
    {.name = "NazevOkresu", .kind = Text, .dataPath = "Okres TXT", .itemType = QX_STRING,
     .hlaska = LV_LABEL("Název okresu")},
    {.name = "KodObce", .kind = Integer, .dataPath = "Kód obce"_cz, .itemType = QX_DWORD,
     .hlaska = LV_LABEL("Kód obce")},
    {.name = "NazevObce", .kind = Text, .dataPath = "Obec TXT", .itemType = QX_STRING,
     .hlaska = LV_LABEL("Název obce")},
    {.name = "KodKU", .kind = Integer, .dataPath = "Kód KU"_cz, .itemType = QX_DWORD, .hlaska = LV_LABEL("Kód KU")},
    {.name = "NazevKU", .kind = Text, .dataPath = "KU TXT", .itemType = QX_STRING, .hlaska = LV_LABEL("Název KU")},
    {.name = "Osoby", .kind = List, .dataPath = "Vlastnici", .itemType = QX_LIST, .nextElement = kOwnerList,
     .occur = Optional},
    {.name = "Stavby", .kind = List, .dataPath = "Stavby", .itemType = QX_LIST, .nextElement = kBuildingList,
     .occur = Optional},
    {.name = "Jednotky", .kind = List, .dataPath = "Jednotky", .itemType = QX_LIST, .nextElement = kUnitList,
     .occur = Optional},
    {.name = "Pozemky", .kind = List, .dataPath = "Pozemky", .itemType = QX_LIST, .nextElement = kParcelList,
     .occur = Optional},
    {},
};

// A sheet is not among the entries CollectDropped reports; it passes its number down to those that
// are.
Element kSheetList[] = {{.name = "ListVlastnictvi", .kind = Complex, .nextElement = kSheet}, {}};

// Uses one name for both the element and the pack's item, so each figure must be stored by the
// pack under the very name the XML shows. The kind is Integer even where the item is a double.
#define FIGURE(item, type, occurrence) \
    {.name = item, .kind = Integer, .dataPath = item, .itemType = type, .occur = occurrence}

// The two reproduction values are the required figures; Figures in the pack sets both whichever
// building state applies. The rest may be absent, for instance when the review has no method to
// take the wear from.
Element kFigures[] = {
    FIGURE("ReprodukcniHodnotaCelkem", QX_DOUBLE, Required),
    FIGURE("ReprodukcniHodnotaHlavniStavby", QX_DOUBLE, Required),
    FIGURE("Opotrebeni", QX_DOUBLE, Optional),
    FIGURE("StavebneTechnickyStav", QX_DWORD, Optional),
    FIGURE("Vytapeni", QX_DWORD, Optional),
    FIGURE("RatingRizika", QX_DWORD, Optional),
    FIGURE("PolohaVObci", QX_DWORD, Optional),
    FIGURE("ProdejnostNemovitosti", QX_DWORD, Optional),
    FIGURE("EnergetickyPrukazStavby", QX_DWORD, Optional),
    FIGURE("ZpusobProvedeniVystavby", QX_DWORD, Optional),
    FIGURE("RelevantnostRozpoctu", QX_DWORD, Optional),
    FIGURE("ZapocitatelnaPlocha", QX_DOUBLE, Optional),
    FIGURE("JednotkovaCenaZapPlochy", QX_DOUBLE, Optional),
    FIGURE("HodnotaGarazi", QX_DOUBLE, Optional),
    FIGURE("HodnotaVenkovnichUprav", QX_DOUBLE, Optional),
    FIGURE("ProcentoVenkovnichUprav", QX_DOUBLE, Optional),
    {},
};

// The figures lie directly on the pack and not in an object of their own, so "ExtendedData" has an
// empty data path and groups them in the XML alone.
Element kRootChildren[] = {
    {.name = "ListyVlastnictvi", .kind = List, .dataPath = "ListyVlastnictvi", .itemType = QX_LIST,
     .nextElement = kSheetList, .hlaska = "List vlastnictví"_cz},
    {.name = "ExtendedData", .kind = Complex, .dataPath = "", .nextElement = kFigures, .occur = Optional,
     .hlaska = "Rozšířená data"_cz},
    {},
};

// Fixed texts with no data path. The schema location is a pair, the namespace "lv" followed by the
// schema file for it, so its first half has to match xmlns.
Element kRootAttributes[] = {
    {.name = "xmlns", .kind = Text, .value = "lv"},
    {.name = "xmlns:xsi", .kind = Text, .value = "http://www.w3.org/2001/XMLSchema-instance"},
    {.name = "xsi:schemaLocation", .kind = Text, .value = "lv IdentKN.xsd"},
    {},
};

Element kRoot[] = {
    {.name = "IdentifikaceNemovitosti", .kind = Complex, .nextElement = kRootChildren,
     .attributes = kRootAttributes},
    {},
};

#undef FIGURE
#undef LV_LABEL

// ---- entries the export left out ----

const Leaf *ChildLeaf(const Node &node, const char *name)
{
    // Looks at direct children only and compares the text of the names, not the pointers. The
    // IsLeaf test is what makes the static_cast valid.
    for (const auto &child : node.Children())
        if (child->IsLeaf() && std::string(child->Name()) == name)
            return static_cast<const Leaf *>(child.get());
    return nullptr;
}

// An absent element and one without a value both give an empty text, so callers need a single test
// for either.
AnsiString ValueOf(const Node &node, const char *name)
{
    const Leaf *leaf = ChildLeaf(node, name);
    return leaf ? leaf->GetValue() : AnsiString();
}

// What names the entry to its user: the kind and its number or name.
AnsiString EntryText(const Node &entry)
{
    const std::string kind = entry.Name();
    if (kind == "Osoba")
        return "vlastník "_cz + ValueOf(entry, "Nazev");
    if (kind == "Jednotka") {
        // Building 12 with unit 5 reads "jednotka 12/5"; with no unit number the slash goes too
        // and "jednotka 12" remains.
        const AnsiString unit = ValueOf(entry, "CisloJednotky");
        return "jednotka "_cz + ValueOf(entry, "CisloStavby") + (unit.empty() ? unit : "/" + unit);
    }
    if (kind == "Pozemek") {
        // PCKmen 120 with PCPoddeleni 4 reads "pozemek 120/4", and without the second number
        // "pozemek 120".
        AnsiString number = ValueOf(entry, "PCKmen");
        const AnsiString sub = ValueOf(entry, "PCPoddeleni");
        return "pozemek "_cz + (sub.empty() ? number : number + "/" + sub);
    }
    // What is left is a building, since CollectDropped calls this for four kinds and three are
    // handled above. A new kind needs its own branch or it would be called "stavba".
    return "stavba "_cz + ValueOf(entry, "CP");
}

// The labels of the required values the entry lacks; a text that is no number with the
// exporter's reason.
AnsiString MissingValues(const Node &entry)
{
    AnsiString text;
    for (const auto &child : entry.Children()) {
        // Both conditions are needed: an Optional value marked invalid is not listed, nor is a
        // required one in any other state.
        if (child->GetOccurrence() != Required || child->GetStatus() != Invalid)
            continue;
        // Prefers the table's hlaska and falls back to the element name, so the message names the
        // value even where a row has no label.
        AnsiString label = child->GetElement() && child->GetElement()->hlaska ? child->GetElement()->hlaska
                                                                                : AnsiString(child->Name());
        AnsiString section;
        // The section part is dropped here, because the message already opens with the sheet's
        // number.
        ExtractHlaska(label.c_str(), label, section);
        if (!text.empty())
            text += ", ";
        text += label;
        // Added when the exporter gave a reason, which tells a value that was present but unusable
        // from one that was simply not there.
        if (!child->GetError().empty())
            text += " (" + child->GetError() + ")";
    }
    return text;
}

// Walks the tree depth first and adds one line per invalid entry, in tree order. The sheet number
// travels down as a parameter; a line reads like "LV 123, jednotka 12/5 – chybí" followed by the
// labels.
void CollectDropped(const Tree &tree, const AnsiString &sheet, std::vector<TQXString> &dropped)
{
    if (tree.IsLeaf())
        return;
    const auto &node = static_cast<const Node &>(tree);
    const std::string name = node.Name();
    if (name == "Osoba" || name == "Stavba" || name == "Jednotka" || name == "Pozemek") {
        // The walk ends at an entry whether it is valid or not, as the entry tables contain values
        // and no further lists.
        if (node.GetStatus() == Invalid)
            dropped.emplace_back(
                (AnsiString("LV ") + sheet + ", " + EntryText(node) + " – chybí "_cz + MissingValues(node)).c_str());
        return;
    }
    // Read from the sheet before its lists are entered and kept in a local, so a sheet's number
    // cannot carry over to the next one. Above the sheets the text is still empty.
    const AnsiString inner = name == "ListVlastnictvi" ? ValueOf(node, "CisloLV") : sheet;
    for (const auto &child : node.Children())
        CollectDropped(*child, inner, dropped);
}

}  // namespace

XSD::Element *GetIdentKNSchema()
{
    // Hands out the same table the export runs on, not a copy; a change made through the pointer
    // would alter later exports as well.
    return kRoot;
}

// The result has three outcomes: refused, with Errors set; valid but not generated; or generated,
// with the bytes in Xml. Dropped is filled independently of these, so a valid export can still
// have left entries out and the caller has to look at it separately.
TIdentXml WriteIdentificationXml(TQXDataObject &pack)
{
    TIdentXml out;
    TQXXSDExporter x;
    x.XMLFormat = TQXXSDExporter::UTF8;
    x.KeepDigitTexts = true;
    // Passes the table's own occurrence through unchanged, so Required and Optional in the rows
    // above decide for each entry alike.
    x.OnEditOccurance = [](TQXXSDExporter *, const Element *e, TQXDataObject *) { return int(e->occur); };
    // Leaves both the text and the number untouched; corrections to values belong in the pack,
    // before the export.
    x.OnEditValue = [](TQXXSDExporter *, const Element *, AnsiString &, double &, TQXDataObject *) { return true; };
    out.Valid = x.ExportToXml(kRoot, &pack, false);
    // Done before the validity test, so the entries left out are known for a refused export too.
    // Without a root there is no tree to walk.
    if (x.Root())
        CollectDropped(*x.Root(), AnsiString(), out.Dropped);
    if (!out.Valid) {
        out.Errors = TQXString(x.GetErrors().c_str());
        return out;
    }
    std::unique_ptr<TMemoryStream> stream;
    // Success alone is not enough: the stream is dereferenced next, so it has to exist as well.
    out.Generated = x.GenerateMemoryStream(stream) && stream;
    // Copied with an explicit length, since the stream's memory is not a terminated text, and
    // copied at all because the stream is released when this function returns.
    if (out.Generated)
        out.Xml.assign(static_cast<const char *>(stream->Memory()), static_cast<size_t>(stream->Size()));
    return out;
}
