/*
 * Turns the text of a unit table into unit objects in the overview's lists of flats,
 * non-residential units and garages, and collects a message for what could not be read.
 * ImportBQUnitCsv drives it: the text is brought into one code page, cut into lines and fields,
 * the floor and numbers are checked, and then a unit is created, filled, passed to InitNewBQUnit
 * and inserted. The table kNumbers ties a column to its item and message and serves both reading
 * and storing. Garages are linked in a second pass, because a garage's line may stand before its
 * unit's.
 */
#include "UnitCsvImport.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "UnitOverviewEdit.h"
#include "XmlEncoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr size_t kFields = 15;
// a list holds at most 65 535 elements; the import stops short of that
constexpr uint16_t kMaxUnits = 65000;

// Field is also the index into read and numberRead, whose slot 0 stays unused, while the split
// fields are 0-based: Field 6 is f[5]. Second, when not null, is another item that gets the same
// number.
struct TNumberField {
    size_t Field;  // 1-based
    const char *Item;
    const char *Second;
    const char *Suffix;
};

// Rows run in column order, which is also the order of one line's messages. Column 10 is absent
// because it holds a garage's owner as text.
const TNumberField kNumbers[] = {
    {6, "Plocha", nullptr, " se nepodařilo načíst položku plocha jednotky. Položka neobsahuje platný číselný údaj."},
    {7, "Plocha balkon", nullptr,
     " se nepodařilo načíst položku plocha teras a balkónů. Položka neobsahuje platný číselný údaj."},
    {8, "Plocha sklep", nullptr, " se nepodařilo načíst položku plocha sklepa. Položka neobsahuje platný číselný údaj."},
    {9, "Plocha zahrada", nullptr,
     " se nepodařilo načíst položku plocha předzahrádky. Položka neobsahuje platný číselný údaj."},
    {11, "MN", nullptr, " se nepodařilo načíst položku Měsíční nájemné. Položka neobsahuje platný číselný údaj."},
    {12, "ON", nullptr, " se nepodařilo načíst položku Roční nájemené. Položka neobsahuje platný číselný údaj."},
    {13, "KupniCena", nullptr, " se nepodařilo načíst položku Kupní cena. Položka neobsahuje platný číselný údaj."},
    {14, "OCSDPH", "OCBDPH",
     " se nepodařilo načíst položku Obvyklá cena bez DPH. Položka neobsahuje platný číselný údaj."},
    {15, "OCS", "OCB", " se nepodařilo načíst položku Obvyklá cena včetně DPH. Položka neobsahuje platný číselný údaj."},
};

const char kFloorSuffix[] = " se nepodařilo načíst položku podlaží. Položka neobsahuje platný číselný údaj.";
const char kKindSuffix[] = " se nepodařilo načíst jednotku, protože položka typ jednotky neobsahuje platný údaj. "
                           "Povoleny jsou hodnoty B, N a G.";

TQXString LineMessage(size_t line, const char *suffix)
{
    return TQXString("Na řádce "_cz) + FormatInt(static_cast<int64_t>(line), false) + TQXString(Utf8ToQX(suffix));
}

// "… a dalších N chyb", in the number's grammatical form.
TQXString MoreMessages(size_t count)
{
    const TQXString n = FormatInt(static_cast<int64_t>(count), true);
    if (count == 1)
        return TQXString("… a další 1 chyba"_cz);
    if (count < 5)
        return TQXString("… a další "_cz) + n + TQXString(" chyby");
    return TQXString("… a dalších "_cz) + n + TQXString(" chyb");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line holding nothing but blanks and separators: a spreadsheet's empty row, or the empty
// lines at the end of a file. Nothing to read and nothing to report.
bool IsBlankLine(const std::string &line)
{
    return line.find_first_not_of(" \t;") == std::string::npos;
}

// The file's text in the program's code page: a spreadsheet saves Windows-1250 or, with a
// byte-order mark or without one, UTF-8. Text that is valid UTF-8 and not plain ASCII is
// taken as UTF-8: Czech Windows-1250 text practically never is.
std::string InProgramCodePage(const std::string &text)
{
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Utf8ToQX(text.substr(3)).ToAnsiString();
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && IsValidUtf8(text) ? Utf8ToQX(text).ToAnsiString() : text;
}

std::array<std::string, kFields> Fields(const std::string &line)
{
    // Fields the line lacks stay empty and those past the fifteenth are dropped. The test start <=
    // size lets a closing separator yield an empty last field: "1;2;" gives "1", "2" and "", then
    // start is 5 and the loop ends.
    std::array<std::string, kFields> fields;
    size_t start = 0;
    for (size_t i = 0; i < kFields && start <= line.size(); ++i) {
        size_t end = line.find(';', start);
        if (end == std::string::npos)
            end = line.size();
        fields[i] = line.substr(start, end - start);
        start = end + 1;
    }
    return fields;
}

TQXDataObject *At(TQXList *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list->GetItem(i)); }

// "Idx jednotka" of the first unit of each number.
std::map<std::string, uint32_t> Numbers(TQXList *units)
{
    std::map<std::string, uint32_t> numbers;
    for (uint16_t i = 0; units && i < units->GetSize(); ++i)
        if (TQXDataObject *unit = At(units, i))
            numbers.emplace(unit->GetString("Cislo").ToCharPtr(), unit->GetDword("Idx jednotka"));
    return numbers;
}

}  // namespace

bool ReadBQCsvNumber(const std::string &field, double &value)
{
    // An empty cell counts as read, so the unit gets a stored 0 and no message.
    if (field.empty()) {
        value = 0.0;
        return true;
    }
    // A single point is swapped for the program's separator, so "12.5" reads as twelve and a half;
    // "1.2.3" or "1.234,5" goes to TryStrToFloat as it stands.
    std::string text = field;
    // a decimal point where there is no comma: the file's cells were written without regional settings
    if (text.find(',') == std::string::npos && std::count(text.begin(), text.end(), '.') == 1)
        std::replace(text.begin(), text.end(), '.', QXDecimalSeparator);
    double v = 0.0;
    if (!TryStrToFloat(text.c_str(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadBQCsvFloor(const std::string &field, int8_t &floor)
{
    if (field.empty())
        return false;
    // The first character is taken unchecked so that a sign can lead: "-1" passes whole, "1.NP" is
    // cut to "1".
    size_t end = 1;
    while (end < field.size() && IsDigit(field[end]))
        ++end;
    int32_t v = 0;
    // The range is tested on 32 bits, before the narrowing: 130 is refused here, where the cast
    // would make it -126.
    if (!TryStrToInt(field.substr(0, end).c_str(), v) || v < INT8_MIN || v > INT8_MAX)
        return false;
    floor = static_cast<int8_t>(v);
    return true;
}

std::vector<TQXString> ImportBQUnitCsv(TQXDataObject &overview, const std::string &file)
{
    // the first messages go to the user; the rest are only counted
    std::vector<TQXString> messages;
    size_t unshown = 0;
    // Both passes report through here and share the limit: of 43 messages 40 are kept and unshown
    // ends at 3.
    const auto report = [&](size_t line, const char *suffix) {
        if (messages.size() < kBQUnitCsvShownMessages)
            messages.push_back(LineMessage(line, suffix));
        else
            ++unshown;
    };
    struct TGarageLine {
        TQXDataObject *Garage;
        size_t Line;
    };
    std::vector<TGarageLine> garages;
    const std::string text = InProgramCodePage(file);
    size_t start = 0;
    // i counts header and blank lines too, so a reported number is the line's place in the file.
    for (size_t i = 0; start < text.size(); ++i) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // A carriage return left on would become part of the line's last field and spoil a number
        // there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (i < 3 || IsBlankLine(line))
            continue;
        const std::array<std::string, kFields> f = Fields(line);
        // the line is read before any unit is made: most lines of a damaged file make none
        int8_t floor = 1;
        const bool floorRead = ReadBQCsvFloor(f[1], floor);
        // A floor or number that does not read costs the unit just that item; an unknown kind
        // further down costs the whole line.
        if (!floorRead)
            report(i, kFloorSuffix);
        double read[kFields + 1] = {};
        bool numberRead[kFields + 1] = {};
        for (const TNumberField &n : kNumbers) {
            numberRead[n.Field] = ReadBQCsvNumber(f[n.Field - 1], read[n.Field]);
            if (!numberRead[n.Field]) {
                read[n.Field] = 0.0;
                report(i, n.Suffix);
            }
        }
        const double p = read[6], b = read[7], s = read[8];
        const std::string &kind = f[3];
        TBQUnitKind k;
        if (kind == "B" || kind == "b")
            k = TBQUnitKind::Flats;
        else if (kind == "N" || kind == "n")
            k = TBQUnitKind::NonResidential;
        else if (kind == "G" || kind == "g")
            k = TBQUnitKind::Garages;
        else {
            report(i, kKindSuffix);
            continue;
        }
        TQXList *list = overview.GetList(BQUnitListName(k));
        if (list == nullptr)
            continue;
        if (list->GetSize() >= kMaxUnits) {
            report(i, " se jednotka již nevešla do přehledu. Přehled jednotek pojme nejvýše 65 000 jednotek jednoho druhu.");
            continue;
        }
        // All three kinds are created with the class of the "Byty" list. The pointer owns the unit
        // until release. A failed creation ends the reading, but the garages read so far are still
        // linked.
        std::unique_ptr<TQXDataObject> unit(TQXDataClassObject::CreateDCO(overview.GetListClass("Byty")));
        if (!unit)
            break;
        unit->SetString("Cislo", TQXString(f[0].c_str()));
        if (floorRead)
            unit->SetInt8("Podlazi", floor);
        unit->SetString("Objekt", TQXString(f[2].c_str()));
        unit->SetString("Kategorie", TQXString(f[4].c_str()));
        unit->SetString("GarazBytu", TQXString(f[9].c_str()));
        for (const TNumberField &n : kNumbers) {
            if (!numberRead[n.Field])
                continue;
            unit->SetDouble(n.Item, read[n.Field]);
            if (n.Second)
                unit->SetDouble(n.Second, read[n.Field]);
        }
        if (k == TBQUnitKind::Garages) {
            unit->SetDouble("Upravena plocha", p);
        } else {
            // Area 60, balcony 10 and cellar 4 give 74 here and 60 + 5 + 2 = 67 below.
            unit->SetDouble("Upravena plocha", p + b + s);
            unit->SetDouble("Zapocitatelna plocha", p + 0.5 * b + 0.5 * s);
        }
        // Runs after the fields are stored: the figures it clears are none of those imported, and
        // it supplies the first type of the kind and, except for a garage, the index.
        InitNewBQUnit(overview, k, *unit);
        // Must follow InitNewBQUnit, which gave a non-residential unit the coefficient of its
        // type; that is replaced by 1 here, while a flat keeps its own.
        if (k != TBQUnitKind::Flats && unit->GetWord("Typ prostoru") != kBQNoUnitType)
            unit->SetDouble("Koef typu", 1.0);
        TQXDataObject *added = unit.release();
        list->Insert(added);
        if (k == TBQUnitKind::Garages && !added->GetString("GarazBytu").IsEmpty())
            garages.push_back({added, i});
    }
    // garages link to the units once every line is in
    const std::map<std::string, uint32_t> flats = Numbers(overview.GetList("Byty"));
    // Both maps also hold units that were in the overview before this import, so a garage can be
    // linked to one of those.
    const std::map<std::string, uint32_t> others = Numbers(overview.GetList("Nebyty"));
    for (const TGarageLine &g : garages) {
        // Numbers are compared as text, so "12" does not match "012". A flat goes before a
        // non-residential unit of the same number.
        const std::string number = g.Garage->GetString("GarazBytu").ToCharPtr();
        const auto flat = flats.find(number);
        const auto other = others.find(number);
        if (flat != flats.end())
            g.Garage->SetDword("Ref jednotka", flat->second);
        else if (other != others.end())
            g.Garage->SetDword("Ref jednotka", other->second);
        else
            report(g.Line, (" se nepodařilo přiřadit garáž k jednotce č. " +
                            QXToUtf8(ShortOutsideText(g.Garage->GetString("GarazBytu"))) +
                            ", taková jednotka v přehledu není.")
                               .c_str());
    }
    if (unshown > 0)
        messages.push_back(MoreMessages(unshown));
    return messages;
}
