#include "UnitCsvImport.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXList.h"
#include "UnitOverviewEdit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr size_t kFields = 15;
// a list holds at most 65 535 elements; the import stops short of that
constexpr uint16_t kMaxUnits = 65000;

struct TNumberField {
    size_t Field;  // 1-based
    const char *Item;
    const char *Second;
    const char *Suffix;
};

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The lines of the text without their CR LF or LF; a final line break ends the last line.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::array<std::string, kFields> Fields(const std::string &line)
{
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
    if (field.empty()) {
        value = 0.0;
        return true;
    }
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
    size_t end = 1;
    while (end < field.size() && IsDigit(field[end]))
        ++end;
    int32_t v = 0;
    if (!TryStrToInt(field.substr(0, end).c_str(), v) || v < INT8_MIN || v > INT8_MAX)
        return false;
    floor = static_cast<int8_t>(v);
    return true;
}

std::vector<TQXString> ImportBQUnitCsv(TQXDataObject &overview, const std::string &text)
{
    std::vector<TQXString> messages;
    struct TGarageLine {
        TQXDataObject *Garage;
        size_t Line;
    };
    std::vector<TGarageLine> garages;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::array<std::string, kFields> f = Fields(lines[i]);
        std::unique_ptr<TQXDataObject> unit(
            TQXDataClassObject::CreateDCO(overview.GetListClass("Byty")));
        if (!unit)
            return messages;
        unit->SetString("Cislo", TQXString(f[0].c_str()));
        int8_t floor = 1;
        if (ReadBQCsvFloor(f[1], floor))
            unit->SetInt8("Podlazi", floor);
        else
            messages.push_back(LineMessage(i, kFloorSuffix));
        unit->SetString("Objekt", TQXString(f[2].c_str()));
        unit->SetString("Kategorie", TQXString(f[4].c_str()));
        unit->SetString("GarazBytu", TQXString(f[9].c_str()));
        double read[kFields + 1] = {};
        for (const TNumberField &n : kNumbers) {
            double v = 0.0;
            if (!ReadBQCsvNumber(f[n.Field - 1], v)) {
                messages.push_back(LineMessage(i, n.Suffix));
                continue;
            }
            read[n.Field] = v;
            unit->SetDouble(n.Item, v);
            if (n.Second)
                unit->SetDouble(n.Second, v);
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
            messages.push_back(LineMessage(i, kKindSuffix));
            continue;
        }
        TQXList *list = overview.GetList(BQUnitListName(k));
        if (list == nullptr)
            continue;
        if (list->GetSize() >= kMaxUnits) {
            messages.push_back(LineMessage(
                i, " se jednotka již nevešla do přehledu. Přehled jednotek pojme nejvýše 65 000 jednotek jednoho druhu."));
            continue;
        }
        if (k == TBQUnitKind::Garages) {
            unit->SetDouble("Upravena plocha", p);
        } else {
            unit->SetDouble("Upravena plocha", p + b + s);
            unit->SetDouble("Zapocitatelna plocha", p + 0.5 * b + 0.5 * s);
        }
        InitNewBQUnit(overview, k, *unit);
        if (k != TBQUnitKind::Flats && unit->GetWord("Typ prostoru") != kBQNoUnitType)
            unit->SetDouble("Koef typu", 1.0);
        TQXDataObject *added = unit.release();
        list->Insert(added);
        if (k == TBQUnitKind::Garages && !added->GetString("GarazBytu").IsEmpty())
            garages.push_back({added, i});
    }
    // garages link to the units once every line is in
    const std::map<std::string, uint32_t> flats = Numbers(overview.GetList("Byty"));
    const std::map<std::string, uint32_t> others = Numbers(overview.GetList("Nebyty"));
    for (const TGarageLine &g : garages) {
        const std::string number = g.Garage->GetString("GarazBytu").ToCharPtr();
        const auto flat = flats.find(number);
        const auto other = others.find(number);
        if (flat != flats.end())
            g.Garage->SetDword("Ref jednotka", flat->second);
        else if (other != others.end())
            g.Garage->SetDword("Ref jednotka", other->second);
        else
            messages.push_back(LineMessage(g.Line, (" se nepodařilo přiřadit garáž k jednotce č. " +
                                                    QXToUtf8(g.Garage->GetString("GarazBytu")) +
                                                    ", taková jednotka v přehledu není.")
                                                       .c_str()));
    }
    return messages;
}
