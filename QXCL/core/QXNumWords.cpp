// Numbers as Czech words, Roman numerals and letters, for printed reports.
#include "QXString.h"

#include <cmath>
#include <cstdint>

namespace {

// The words of one group of three digits: its own forms of 1, 2, 3 and the word
// that names the group in its five grammatical forms (1, 2, 3, 4, five and more).
struct TGroupWords {
    const char *Own[3];
    const char *Unit[5];
};

const TGroupWords kGroups[4] = {
    {{"jedna"_cz, "dvě"_cz, "tři"_cz}, {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {{"jeden"_cz, "dva"_cz, "tři"_cz}, {"tisíc"_cz, "tisíce"_cz, "tisíce"_cz, "tisíce"_cz, "tisíc"_cz}},
    {{"jeden"_cz, "dva"_cz, "tři"_cz}, {"milion"_cz, "miliony"_cz, "miliony"_cz, "miliony"_cz, "milionů"_cz}},
    {{"jedna"_cz, "dvě"_cz, "tři"_cz},
     {"miliarda"_cz, "miliardy"_cz, "miliardy"_cz, "miliardy"_cz, "miliard"_cz}},
};

// 1 to 19; 1 to 3 in the form that follows a tens word.
const char *const kNumbers[20] = {
    nullptr,        "jedna"_cz,     "dva"_cz,       "tři"_cz,          "čtyři"_cz,
    "pět"_cz,       "šest"_cz,      "sedm"_cz,      "osm"_cz,          "devět"_cz,
    "deset"_cz,     "jedenáct"_cz,  "dvanáct"_cz,   "třináct"_cz,      "čtrnáct"_cz,
    "patnáct"_cz,   "šestnáct"_cz,  "sedmnáct"_cz,  "osmnáct"_cz,      "devatenáct"_cz,
};

const char *const kTens[10] = {
    nullptr,         nullptr,          "dvacet"_cz,    "třicet"_cz,   "čtyřicet"_cz,
    "padesát"_cz,    "šedesát"_cz,     "sedmdesát"_cz, "osmdesát"_cz, "devadesát"_cz,
};

const char *const kHundredCounts[10] = {
    nullptr, "jedno"_cz, "dvě"_cz, "tři"_cz, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
const char *const kHundredForms[5] = {"sto"_cz, "stě"_cz, "sta"_cz, "sta"_cz, "set"_cz};

int FormIndex(int n) { return (n < 5 ? n : 5) - 1; }

// Every word goes in at the front, so the last one inserted reads first.
void InsertGroup(TQXString &s, int n, const TGroupWords &words)
{
    if (words.Unit[0] && n > 0)
        s.Insert(0, words.Unit[FormIndex(n)]);
    const int r = n % 100;
    if (r >= 20) {
        if (r % 10 > 0)
            s.Insert(0, kNumbers[r % 10]);
        s.Insert(0, kTens[r / 10]);
    } else if (r > 0) {
        s.Insert(0, r <= 3 ? words.Own[r - 1] : kNumbers[r]);
    }
    const int h = n / 100;
    if (h > 0) {
        s.Insert(0, kHundredForms[FormIndex(h)]);
        s.Insert(0, kHundredCounts[h] ? kHundredCounts[h] : kNumbers[h]);
    }
}

// Letters of a bijective base-26 number, most significant first, inserted at position.
void InsertLetters(TQXString &s, double x, char a)
{
    // Callers number list items from 1; below that there is nothing to letter.
    const double t = std::isnan(x) ? 0.0 : std::trunc(x);
    if (t < 1.0) {
        s += ' ';
        return;
    }
    int64_t n = t > 2147483647.0 ? 2147483647 : static_cast<int64_t>(t);
    const uint32_t position = s.Length();
    while (n > 0) {
        --n;
        s.Insert(position, static_cast<char>(a + n % 26));
        n /= 26;
    }
}

}  // namespace

void TQXString::InWord(double x)
{
    Clear();
    // Amounts are never negative; a negative one is spelled by its magnitude.
    x = std::fabs(x);
    if (x == 0 || !std::isfinite(x)) {
        Insert(0, "nula");
        return;
    }
    for (const TGroupWords &words : kGroups) {
        const double high = std::floor(x * 0.001);
        // Far beyond the milliards the subtraction loses all precision: clamp before converting.
        const double rest = x - high * 1000;
        const int n = rest < 0 ? 0 : (rest > 999 ? 999 : static_cast<int>(rest));
        InsertGroup(*this, n, words);
        x = high;
        if (x == 0)
            break;
    }
}

void TQXString::InRoman(int32_t n)
{
    static const struct {
        int Value;
        const char *Symbol;
    } kSymbols[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    if (n < 1 || n > 3999)
        return;
    for (const auto &symbol : kSymbols) {
        while (n >= symbol.Value) {
            *this += symbol.Symbol;
            n -= symbol.Value;
        }
    }
}

void TQXString::InCharacter(double x) { InsertLetters(*this, x, 'a'); }

void TQXString::InCharacterC(double x) { InsertLetters(*this, x, 'A'); }
