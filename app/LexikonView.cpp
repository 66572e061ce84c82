/*
 * Turns the lexicon's day numbers and codes into the texts of a window and into two export files.
 * Dates pass through two conversions between civil dates and days from 1970, shifted by kEpoch.
 * The period functions work on a plain list of change days in any order, and in them 0 stands for
 * a missing bound. Both exports set the lexicon's own reference date and leave it so, so a caller
 * that still needs the former date must set it again afterwards.
 */
#include "LexikonView.h"

#include "Cp1250.h"
#include "QXFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Days from 1 January 1970 of a civil date (proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count to the year before, which puts the leap day at the end of the
    // counted year; from March on, one formula then fits the month lengths.
    y -= m <= 2;
    // Integer division cuts toward zero, so negative years are shifted by 399 first to round down.
    // An era is 400 years, or 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March as 0. The -3 wraps as an unsigned number, but the sum
    // comes out right: 30 December gives (153 * 9 + 2) / 5 + 29 = 304.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 1 March of year 0 to 1 January 1970. For 30 December 1899 the
    // result is 4 * 146097 + 109511 - 719468 = -25569, the value of kEpoch.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: the same shift to 1 March of year 0, then era, year, day and month
// are taken off in turn. The two must change together.
void CivilFromDays(int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before the division by 365. The last one matters only
    // on the final day of an era, 146096, which would otherwise give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The counted year began in March, so January and February belong to the next civil year.
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

// Day 0 of the lexicon is 30 December 1899.
constexpr int64_t kEpoch = DaysFromCivil(1899, 12, 30);

// Fields not passed keep their defaults, so a page break is written with all nine fields too.
TLexikonLine Line(int typ, int64_t kod = 0, const TQXString &nazev = TQXString())
{
    TLexikonLine line;
    line.Typ = typ;
    line.Kod = kod;
    line.Nazev = nazev;
    return line;
}

}  // namespace

const char *const kLexikonExportHeader = "TYP@KOD@NAZEV@CENA@OBYVATEL@SATELIT@PRIRAZKA@STATUT@STPTEXT\r\n";

int32_t LexikonDay(int year, int month, int day)
{
    return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpoch);
}

// Writes no leading zeros: day 39083 gives "1.1.2007". Day 0 is taken as "no date", so 30 December
// 1899 itself cannot be shown.
TQXString LexikonDayText(int32_t day)
{
    if (day == 0)
        return TQXString();
    int y = 0, m = 0, d = 0;
    CivilFromDays(kEpoch + day, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", d, m, y);
    return TQXString(text);
}

int32_t LexikonDayFromText(const TQXString &text)
{
    int d = 0, m = 0, y = 0;
    char rest = 0;
    // The trailing %c catches anything after the year: exactly 3 means the text ends there, while
    // "1.2.2007x" yields 4 and is refused.
    if (std::sscanf(text.ToCharPtr(), "%d.%d.%d%c", &d, &m, &y, &rest) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    return LexikonDay(y, m, d);
}

int32_t LexikonValidFrom(const std::vector<int32_t> &changes, int32_t day)
{
    int32_t from = 0;
    for (int32_t c : changes)
        if (c <= day && c > from)
            from = c;
    return from;
}

// With changes 38000 and 39000, day 38000 gives 38999. For day 39000 no change follows, so the
// result is 0 and the period runs on.
int32_t LexikonValidTo(const std::vector<int32_t> &changes, int32_t day)
{
    int32_t next = 0;
    for (int32_t c : changes)
        if (c > day && c < kLexikonOpenEnd && (next == 0 || c < next))
            next = c;
    return next == 0 ? 0 : next - 1;
}

TQXString LexikonValidityText(int32_t day)
{
    return day == 0 || day == 1 ? TQXString() : LexikonDayText(day);
}

bool LexikonStepBack(const std::vector<int32_t> &changes, TLexikonPeriod &period)
{
    // The label decides: a start of 0 or 1 shows nothing, so there is no earlier period to go to
    // and the period stays untouched.
    if (LexikonValidityText(period.From).Length() < 2)
        return false;
    const int32_t d = period.From;
    int32_t previous = 0;
    for (int32_t c : changes)
        if (c < d && c > previous)
            previous = c;
    // With changes 1, 38000 and 39000, a start of 39000 becomes the period 38000 to 38999 with
    // Datum 38999. The next step finds 1, which is stored as 0, and then stepping back ends.
    period.To = d - 1;
    period.From = previous == 1 ? 0 : previous;
    period.Datum = d - 1;
    return true;
}

bool LexikonStepForward(const std::vector<int32_t> &changes, TLexikonPeriod &period)
{
    if (LexikonValidityText(period.To).Length() < 2)
        return false;
    const int32_t d = period.To + 1;
    // 73051 is the bound the register uses here, a thousand days past its open end.
    int32_t next = 0;
    // The comparison with d is strict, because a change on d starts the new period and cannot end
    // it. A change on 72051 counts here and gives To 72050, whereas LexikonValidTo passes over it.
    for (int32_t c : changes)
        if (c > d && c < 73051 && (next == 0 || c < next))
            next = c;
    period.From = d;
    period.Datum = d;
    period.To = next == 0 || next == 1 ? 0 : next - 1;
    return true;
}

TQXString LexikonPriceLabel(int32_t day)
{
    static const struct {
        int Year;
        const char *Text;
    } kLabels[] = {
        {2002, "Prům. cena zem. poz. dle vyhl. 215/95 ve znění pozdějších předpisů:"_cz},
        {2003, "Prům. cena zem. poz. dle vyhl. 380/01 Sb. :"_cz},
        {2004, "Prům. cena zem. poz. dle vyhl. 463/02 Sb. :"_cz},
        {2005, "Prům. cena zem. poz. dle vyhl. 463/02 a 387/03 Sb. :"_cz},
        {2006, "Prům. cena zem. poz. dle vyhl. 463/02, 387/03 a 570/04 Sb. :"_cz},
        {2007, "Prům. cena zem. poz. dle vyhl. 456/05:"_cz},
        {2008, "Prům. cena zem. poz. dle vyhl. 456/05 a 468/06 Sb. :"_cz},
    };
    // The first row whose 1 January lies after the day wins, so the rows must stay in ascending
    // order of year. 31 December 2006 takes the 2007 row, 1 January 2007 the 2008 row.
    for (const auto &l : kLabels)
        if (day < LexikonDay(l.Year, 1, 1))
            return TQXString(l.Text);
    return TQXString("Prům. cena zem. poz. dle vyhl. 287/05 Sb. :"_cz);
}

TQXString StavebniPozemekText(int8_t code)
{
    // Codes without a case, 0 included, keep this letter. Code 71 gives "§28 odst1. j)".
    const char *letter = "k";
    switch (code) {
    case 1: letter = "a"; break;
    case 2: letter = "c"; break;
    case 3: letter = "e"; break;
    case 4: case 5: case 6: case 8: letter = "g"; break;
    case 7: letter = "i"; break;
    case 11: letter = "b"; break;
    case 21: letter = "d"; break;
    case 31: letter = "f"; break;
    case 41: case 51: case 61: case 81: letter = "h"; break;
    case 71: letter = "j"; break;
    default: break;
    }
    return TQXString(("§28 odst1. "_cz + std::string(letter) + ")").c_str());
}

TQXString PrirazkaText(int8_t code)
{
    static const struct {
        int8_t Code;
        const char *Text;
    } kTexts[] = {
        {11, "560 % (1.1)"}, {12, "280 % (1.2)"}, {13, "140 % (1.3)"}, {21, "320 % (2.1)"}, {22, "160 % (2.2)"},
        {23, " 80 % (2.3)"}, {31, "240 % (3.1)"}, {32, "120 % (3.2)"}, {33, " 60 % (3.3)"}, {41, "200 % (4.1)"},
        {42, "100 % (4.2)"}, {43, " 50 % (4.3)"}, {51, "160 % (5.1)"}, {52, " 80 % (5.2)"}, {61, "120 % (6.1)"},
        {62, " 60 % (6.2)"}, {71, " 80 % (7.1)"}, {72, " 40 % (7.2)"}, {81, " 40 % (8.1)"}, {82, " 20 % (8.2)"},
    };
    // A code that is not in the table, 0 included, gives an empty text and so an empty field in
    // the export.
    for (const auto &t : kTexts)
        if (t.Code == code)
            return TQXString(t.Text);
    return TQXString();
}

TQXString PostalCodeText(uint32_t psc)
{
    std::string digits = std::to_string(psc);
    if (digits.size() == 5)
        digits.insert(3, " ");
    return TQXString(digits.c_str());
}

TQXString LexikonCurrency(double value)
{
    // the system's currency form keeps five significant digits; the rest print as zeros
    if (value != 0 && std::isfinite(value)) {
        // Zero and non-finite values are kept out because their logarithm gives no usable
        // exponent. 1234.567 has exponent 3, so the scale is 10 and the value becomes 1234.6;
        // 123456 has scale 0.1 and becomes 123460.
        const double scale = std::pow(10.0, 5 - static_cast<int>(std::floor(std::log10(std::fabs(value)))) - 1);
        value = std::round(value * scale) / scale;
    }
    TQXString text = FormatFloat(value, 2);
    text += " Kč"_cz;
    return text;
}

std::vector<TEquipment> LexikonEquipment(uint8_t v)
{
    // The first-level school is also checked by the bit of the full primary school: 4 checks both
    // boxes, 2 only the first-level one.
    return {
        {"Pošta"_cz, (v & 1) != 0},
        {"Škola (pouze 1. stupeň)"_cz, (v & 6) != 0},
        {"Základní škola"_cz, (v & 4) != 0},
        {"Zdravotnické zařízení"_cz, (v & 8) != 0},
        {"Policie", (v & 16) != 0},
        {"Kanalizace", (v & 32) != 0},
        {"Vodovod", (v & 64) != 0},
        {"Plynofikace", (v & 128) != 0},
    };
}

// The order of the fields must match kLexikonExportHeader.
std::string WriteLexikonLine(const TLexikonLine &l)
{
    std::string out = std::to_string(l.Typ) + "@" + std::to_string(l.Kod) + "@" + l.Nazev.ToCharPtr() + "@" +
                      LexikonCurrency(l.Cena).ToCharPtr() + "@" + std::to_string(l.Obyvatel) + "@" +
                      (l.Satelit ? "1" : "0") + "@" + l.Prirazka.ToCharPtr() + "@" + std::to_string(l.Statut) + "@" +
                      l.StpText.ToCharPtr() + "\r\n";
    return out;
}

std::string ExportLexikonPrices(ILexikon &lexicon, const std::function<double(const ILexikon &)> &basePrice)
{
    std::string out = kLexikonExportHeader;
    lexicon.SetDatum(LexikonDay(2008, 2, 2));
    // A type-5 line breaks the printed list into pages of about sixty lines.
    const TLexikonLine pageBreak = Line(5);
    int s = 0;
    for (const TLexikonItem &region : lexicon.GetKraje()) {
        out += WriteLexikonLine(Line(1, region.Code, region.Text));
        // Each region starts the count of printed lines anew, without a page-break line of its
        // own.
        s = 2;
        const auto regionCode = static_cast<uint8_t>(region.Code);
        for (const TLexikonItem &district : lexicon.GetOkresy(regionCode)) {
            // A district heading counts as five lines and needs room below it. At s = 54 it still
            // fits and makes 59; a municipality and one priced area then make 61, and the check
            // below breaks the page.
            if (s > 54) {
                out += WriteLexikonLine(pageBreak);
                s = 0;
            }
            out += WriteLexikonLine(Line(2, district.Code, district.Text));
            s += 5;
            for (const TLexikonItem &obec : lexicon.GetObce(regionCode, static_cast<uint8_t>(district.Code))) {
                bool first = true;
                for (const TLexikonItem &area : lexicon.GetKUForObec(static_cast<uint32_t>(obec.Code))) {
                    // Must come before the reads below, which ask the lexicon about its current
                    // place.
                    lexicon.SetKodKU(static_cast<uint32_t>(area.Code));
                    // The municipality's line takes its figures at its first area, so a
                    // municipality without areas gets no line.
                    if (first) {
                        first = false;
                        s += 1;
                        TLexikonLine line = Line(3, obec.Code, obec.Text);
                        line.Cena = basePrice ? basePrice(lexicon) : 0;
                        line.Obyvatel = lexicon.PocetObyvatel();
                        line.Statut = lexicon.Statut();
                        line.StpText = StavebniPozemekText(lexicon.KodCenySP());
                        out += WriteLexikonLine(line);
                    }
                    // Areas without a price are left out, though the first one has already
                    // produced the municipality's line.
                    if (lexicon.PrumCenaZem() > 0.01) {
                        TLexikonLine line = Line(4, area.Code, area.Text);
                        line.Cena = lexicon.PrumCenaZem();
                        line.Satelit = lexicon.IsSatelit() != 0;
                        line.Prirazka = PrirazkaText(lexicon.KodPrirazkyZP());
                        out += WriteLexikonLine(line);
                        s += 1;
                    }
                    if (s > 60) {
                        out += WriteLexikonLine(pageBreak);
                        s = 0;
                    }
                }
            }
        }
    }
    return out;
}

std::string ExportAllAreas(ILexikon &lexicon)
{
    // Set before the lists are fetched, so that they are asked for at this date.
    lexicon.SetDatum(LexikonDay(2006, 2, 2));
    std::string out;
    for (const TLexikonItem &region : lexicon.GetKraje())
        for (const TLexikonItem &district : lexicon.GetOkresy(static_cast<uint8_t>(region.Code)))
            for (const TLexikonItem &area :
                 lexicon.GetKUForOkres(static_cast<uint8_t>(region.Code), static_cast<uint8_t>(district.Code)))
                out += std::to_string(area.Code) + " 0\r\n";
    return out;
}
