// The calculator's key pad, solids and transfer data.
#include "Calculator.h"

#include "Cp1250.h"
#include "QXExpression.h"
#include "QXFormat.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The constants of the volume formulas, bit for bit: pi with 14 decimals and the fractions
// of it that share its mantissa (so pi/6 is ...2983, not the correctly rounded ...2984).
const double kPi = std::bit_cast<double>(0x400921FB54442D11ULL);
// The exponents of these constants differ while the mantissas agree, so 4/3 pi (about 4.18879) is
// exactly eight times pi/6 and four times pi/3. The radius and diameter variants of a sphere
// therefore agree to the last bits.
const double kPi4_3 = std::bit_cast<double>(0x4010C152382D7360ULL);
const double kPi1_6 = std::bit_cast<double>(0x3FE0C152382D7360ULL);
const double kPi1_3 = std::bit_cast<double>(0x3FF0C152382D7360ULL);
const double kPi1_4 = std::bit_cast<double>(0x3FE921FB54442D11ULL);
const double k1_3 = std::bit_cast<double>(0x3FD5555555555555ULL);
const double k1_6 = std::bit_cast<double>(0x3FC5555555555555ULL);

using Ext = long double;

// Tangent of an angle in degrees, in extended precision.
Ext Tan(double degrees)
{
    // The angle turns into radians in extended precision before std::tan takes its long double
    // overload, so a slope of 45 degrees gives a factor of 1 to about 14 digits.
    return std::tan(static_cast<Ext>(degrees) * static_cast<Ext>(kPi) * (1.0L / 180.0L));
}

// The pattern with each "@" replaced by the next value, two decimals and the decimal comma
// the user reads (the evaluator reads the texts back either way).
std::string Formula(const char *pattern, std::initializer_list<double> values)
{
    // Values are consumed strictly in pattern order, so a dimension used twice must be passed
    // twice: "PI*@*@*@" with 2, 2, 5 gives "PI*2,00*2,00*5,00". When the values run out, a
    // remaining "@" is copied as it stands; surplus values are ignored. The text is rounded to two
    // decimals, while the volumes come from the unrounded inputs.
    std::string out;
    auto value = values.begin();
    for (const char *p = pattern; *p; ++p) {
        if (*p == '@' && value != values.end()) {
            out += FormatFixed(*value++, 2).ToCharPtr();
        } else {
            out += *p;
        }
    }
    return out;
}

// Record: u32 size (7 + 8n, this field included), u16 solid code, u8 n, n doubles; all
// little-endian, no padding.
std::vector<uint8_t> Record(uint16_t code, std::initializer_list<double> inputs)
{
    std::vector<uint8_t> r;
    // Two inputs give 7 + 16 = 23 bytes, written as 17 00 00 00 in hex. The largest solids here
    // pass six inputs, 55 bytes, so the one-byte count has ample room.
    const uint32_t size = 7 + 8 * static_cast<uint32_t>(inputs.size());
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<uint8_t>(size >> (8 * i)));
    // Both bytes of the code matter: 0x110 is stored as 10 01, and without the high byte it would
    // read as 0x10, the code of Hranol.
    r.push_back(static_cast<uint8_t>(code));
    r.push_back(static_cast<uint8_t>(code >> 8));
    r.push_back(static_cast<uint8_t>(inputs.size()));
    for (double d : inputs) {
        // Shifting the bit pattern instead of copying memory fixes the byte order whatever the
        // host's own is, and keeps the input exact, unlike the formula text.
        const uint64_t bits = std::bit_cast<uint64_t>(d);
        for (int i = 0; i < 8; ++i)
            r.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return r;
}

using In = std::array<double, 10>;

// Each function: the variant's inputs in list order, the formula text, the record.
#define SOLID(name) double name(int32_t variant, const In &i, std::string &text, std::vector<uint8_t> &rec)
// The arguments land in a braced list of double, where narrowing from long double does not
// compile. That is why the solids pass the raw i[...] values and not their Ext copies.
#define DONE(code, ...) rec = Record(code, {__VA_ARGS__})

// The text is cleared before the variant is checked, so an unknown variant returns 0 with an empty
// text and leaves rec as the caller passed it. The other solids follow the same order.
SOLID(Hranol)
{
    text.clear();
    if (variant != 1)
        return 0;
    text = Formula("@*@*@", {i[0], i[1], i[2]});
    DONE(0x10, i[0], i[1], i[2]);
    // The cast on the first factor makes the whole product long double, so rounding to double
    // happens once, at the end.
    return static_cast<double>(static_cast<Ext>(i[0]) * i[1] * i[2]);
}

// Variant 1 takes the radius, variant 2 the diameter. Radius 1 and diameter 2 both give about
// 4.19, but each writes its own text and code, so the record tells which dimension was entered.
SOLID(Koule)
{
    text.clear();
    const Ext x = i[0];
    if (variant == 1) {
        text = Formula("(4/3)*PI*@*@*@", {i[0], i[0], i[0]});
        DONE(0x20, i[0]);
        return static_cast<double>(kPi4_3 * x * x * x);
    }
    if (variant == 2) {
        text = Formula("(1/6)*PI*@*@*@", {i[0], i[0], i[0]});
        DONE(0x21, i[0]);
        return static_cast<double>(kPi1_6 * x * x * x);
    }
    return 0;
}

// With the diameter, pi/4 replaces pi: r = 1, v = 2 and d = 2, v = 2 both give about 6.28.
SOLID(Valec)
{
    text.clear();
    const Ext x = i[0], v = i[1];
    if (variant == 1) {
        text = Formula("PI*@*@*@", {i[0], i[0], i[1]});
        DONE(0x30, i[0], i[1]);
        return static_cast<double>(kPi * x * x * v);
    }
    if (variant == 2) {
        text = Formula("(1/4)*PI*@*@*@", {i[0], i[0], i[1]});
        DONE(0x31, i[0], i[1]);
        return static_cast<double>(kPi1_4 * x * x * v);
    }
    return 0;
}

// Pyramid over a rectangle a x b (also the tent roof): the height given, or from the slope
// of the faces over side b (alfa, across a/2) or over side a (beta, across b/2).
double Pyramid(uint16_t code, int32_t variant, const In &i, std::string &text, std::vector<uint8_t> &rec)
{
    // For a = 6, b = 4 and alfa = 45 the height is 0.5 * 6 * 1 = 3, and the volume 6 * 4 * 3 / 3 =
    // 24.
    text.clear();
    const Ext a = i[0], b = i[1];
    Ext h;
    switch (variant) {
    case 1: h = i[2]; break;
    case 2: h = 0.5L * a * Tan(i[2]); break;
    case 3: h = 0.5L * b * Tan(i[2]); break;
    default: return 0;
    }
    // The text carries the computed height, since it must evaluate to the volume by itself, while
    // the record keeps the third input as entered, which is an angle in variants 2 and 3.
    text = Formula("(1/3)*@*@*@", {i[0], i[1], static_cast<double>(h)});
    // Variants count from 1, so a base of 0x40 yields 0x40, 0x41 and 0x42. The base codes must
    // stay far enough apart for these steps not to collide.
    DONE(static_cast<uint16_t>(code + variant - 1), i[0], i[1], i[2]);
    return static_cast<double>(static_cast<Ext>(k1_3) * a * b * h);
}
SOLID(Jehlan) { return Pyramid(0x40, variant, i, text, rec); }
// The tent roof shares the pyramid's geometry and differs only in its base code.
SOLID(Stan) { return Pyramid(0xE0, variant, i, text, rec); }

// With r = 3 and alfa = 45 the height is also 3 and the volume pi/3 * 27, about 28.27.
SOLID(Kuzel)
{
    text.clear();
    const Ext r = i[0];
    if (variant == 1) {
        text = Formula("(1/3)*PI*@*@*@", {i[0], i[0], i[1]});
        DONE(0x50, i[0], i[1]);
        return static_cast<double>(kPi1_3 * r * r * static_cast<Ext>(i[1]));
    }
    if (variant == 2) {
        // The slope alfa of the mantle rises over the whole radius, and the text keeps PI so
        // that the transferred expression has the listed value.
        const Ext h = r * Tan(i[1]);
        text = Formula("(1/3)*PI*@*@*@", {i[0], i[0], static_cast<double>(h)});
        DONE(0x51, i[0], i[1]);
        return static_cast<double>(kPi1_3 * r * r * h);
    }
    return 0;
}

SOLID(KomolyJehlan)
{
    text.clear();
    if (variant != 1)
        return 0;
    // The "v(" in the pattern is the evaluator's root sign, not the height v, which is the first
    // value passed. For a = b = 4, x = y = 2, v = 3 the sum is 8 + 16 + 4 = 28, times 3/3 gives
    // 28. A top of zero size leaves the plain pyramid.
    const Ext a = i[0], b = i[1], x = i[2], y = i[3], v = i[4];
    text = Formula("(1/3)*@*(@*@ + v(@*@*@*@) + @*@)",
                   {i[4], i[0], i[1], i[0], i[1], i[2], i[3], i[2], i[3]});
    DONE(0x60, i[0], i[1], i[2], i[3], i[4]);
    return static_cast<double>(static_cast<Ext>(k1_3) * v * (std::sqrt(a * b * x * y) + a * b + x * y));
}

SOLID(KomolyKuzel)
{
    text.clear();
    if (variant != 1)
        return 0;
    // Equal radii turn the bracket into 3 * r * r and the result into a cylinder. For r1 = 2, r2 =
    // 1, v = 3 it is pi * (4 + 2 + 1), about 21.99.
    const Ext r1 = i[0], r2 = i[1], v = i[2];
    text = Formula("(1/3)*PI*@*(@*@ + @*@ + @*@)", {i[2], i[0], i[0], i[0], i[1], i[1], i[1]});
    DONE(0x70, i[0], i[1], i[2]);
    return static_cast<double>(kPi1_3 * v * (r1 * r1 + r1 * r2 + r2 * r2));
}

SOLID(KulovaUsec)
{
    text.clear();
    if (variant != 1)
        return 0;
    // A cap as high as its base radius is a half sphere: ro = v = r makes the bracket 4 * r * r
    // and the volume 2/3 * pi * r cubed.
    const Ext ro = i[0], v = i[1];
    text = Formula("(1/6)*PI*@*(3*@*@ + @*@)", {i[1], i[0], i[0], i[1], i[1]});
    DONE(0x80, i[0], i[1]);
    return static_cast<double>(kPi1_6 * v * (3 * ro * ro + v * v));
}

SOLID(KulovaVrstva)
{
    text.clear();
    if (variant != 1)
        return 0;
    // With r2 = 0 the layer shrinks to a cap and the result equals that of KulovaUsec for the same
    // radius and height.
    const Ext r1 = i[0], r2 = i[1], v = i[2];
    text = Formula("(1/6)*PI*@*(3,0*@*@ + 3,0*@*@ + @*@)",
                   {i[2], i[0], i[0], i[1], i[1], i[2], i[2]});
    DONE(0x90, i[0], i[1], i[2]);
    return static_cast<double>(kPi1_6 * v * (3 * r1 * r1 + 3 * r2 * r2 + v * v));
}

SOLID(Polovalba)
{
    text.clear();
    if (variant != 1)
        return 0;
    // The first term is a trapezoid with sides a and b and height x, drawn along l. The second is
    // Valba's formula for the part above x, with ridge h, and vanishes when v equals x. For l =
    // 10, a = 8, b = 4, v = 5, x = 2, h = 7 they give 120 + 54 = 174.
    const Ext l = i[0], a = i[1], b = i[2], v = i[3], x = i[4], h = i[5];
    text = Formula("(1/2)*(@+@)*@*@ + (1/6)*(@*(@-@))*(2*@+@)",
                   {i[1], i[2], i[4], i[0], i[2], i[3], i[4], i[0], i[5]});
    DONE(0xA0, i[0], i[1], i[2], i[3], i[4], i[5]);
    return static_cast<double>(0.5L * (a + b) * x * l + static_cast<Ext>(k1_6) * b * (v - x) * (2 * l + h));
}

SOLID(Sedlo)
{
    text.clear();
    const Ext a = i[0], b = i[1];
    Ext h;
    switch (variant) {
    case 1: h = i[2]; break;
    case 2: h = 0.5L * b * Tan(i[2]); break;  // both halves of the span slope up to the ridge
    default: return 0;
    }
    // For a = 10, b = 8 and alfa = 45 the height is 4 and the volume 160. As in Pyramid, the text
    // shows the height and the record keeps the angle.
    text = Formula("(1/2)*@*@*@", {i[0], i[1], static_cast<double>(h)});
    DONE(static_cast<uint16_t>(0xB0 + variant - 1), i[0], i[1], i[2]);
    return static_cast<double>(0.5L * a * b * h);
}

SOLID(Mansard)
{
    text.clear();
    if (variant != 1)
        return 0;
    // The bracket is twice the cross-section: a triangle x wide and v2 high over a trapezoid
    // narrowing from b to x over the height v1. For a = 10, b = 8, x = 6, v1 = 3, v2 = 2 it is 12
    // + 18 + 24 = 54, so the volume is 270.
    const Ext a = i[0], b = i[1], x = i[2], v1 = i[3], v2 = i[4];
    text = Formula("(1/2)*@*(@*@ + @*@ + @*@)", {i[0], i[2], i[4], i[3], i[2], i[1], i[3]});
    DONE(0xC0, i[0], i[1], i[2], i[3], i[4]);
    return static_cast<double>(0.5L * a * (x * v2 + v1 * x + b * v1));
}

SOLID(Valba)
{
    text.clear();
    if (variant != 1)
        return 0;
    // The ridge length h links this to its neighbours: h = a gives the saddle roof's a * b * v /
    // 2, and h = 0 the pyramid's a * b * v / 3.
    const Ext a = i[0], b = i[1], v = i[2], h = i[3];
    text = Formula("(1/6)*@*@*(2*@+@)", {i[1], i[2], i[0], i[3]});
    DONE(0xD0, i[0], i[1], i[2], i[3]);
    return static_cast<double>(static_cast<Ext>(k1_6) * b * v * (2 * a + h));
}

SOLID(Pult)
{
    text.clear();
    // The slope spans all of b here, not half of it as in Sedlo: b = 5 at 45 degrees gives a
    // height of 5.
    const Ext a = i[0], b = i[1];
    Ext h;
    switch (variant) {
    case 1: h = i[2]; break;
    case 2: h = b * Tan(i[2]); break;  // one slope over the whole depth b
    default: return 0;
    }
    text = Formula("0,5*@*@*@", {i[0], i[1], static_cast<double>(h)});
    DONE(static_cast<uint16_t>(0xF0 + variant - 1), i[0], i[1], i[2]);
    return static_cast<double>(0.5L * a * b * h);
}

SOLID(DveSedla)
{
    text.clear();
    if (variant != 1)
        return 0;
    // For a = 10, b = 8, x = 4, y = 6, v = 3 the bracket is 80 + 24 + 12 = 116 and the volume 174.
    const Ext a = i[0], b = i[1], x = i[2], y = i[3], v = i[4];
    text = Formula("(1/2)*@*(@*@ + @*@ + (1/4)*@*@)", {i[4], i[0], i[1], i[2], i[3], i[1], i[3]});
    DONE(0x100, i[0], i[1], i[2], i[3], i[4]);
    return static_cast<double>(0.5L * v * (a * b + x * y + 0.25L * b * y));
}

SOLID(DveSedlaRuzna)
{
    text.clear();
    if (variant != 1)
        return 0;
    // When h equals v the three terms reduce to DveSedla's result. For a = 10, b = 8, v = 4, x =
    // 4, y = 6, h = 2 they are 160 + 24 + 6 = 190.
    const Ext a = i[0], b = i[1], v = i[2], x = i[3], y = i[4], h = i[5];
    text = Formula("(1/2)*@*@*@ + (1/2)*@*@*@ + (1/8)*@*@*@*@/@",
                   {i[0], i[1], i[2], i[3], i[4], i[5], i[1], i[4], i[5], i[5], i[2]});
    DONE(0x110, i[0], i[1], i[2], i[3], i[4], i[5]);
    // Text and record are already filled here, but AddSolid drops its whole line when the volume
    // is not finite, so neither reaches the list.
    if (v == 0)
        return std::nan("");  // the lower roof's share divides by the height of the higher one
    return static_cast<double>(0.5L * a * b * v + 0.5L * x * y * h + 0.125L * b * y * h * h / v);
}

#undef SOLID
#undef DONE

// The position of a variant text, counted from 1, is the variant number its function receives, and
// the order of the names inside it is the order of i[...]. Changing either means changing the
// function too. Unlisted variants are null, which SolidVariantCount relies on to stop.
const TSolidEntry kSolids[] = {
    {"Geometrické útvary"_cz, "", "", {}, nullptr},
    {"Hranol", "HRANOL", "HRANOL.BMP", {"a, b, c"}, Hranol},
    {"Koule", "KOULE", "KOULE.BMP", {"r", "d"}, Koule},
    {"Válec"_cz, "VALEC", "VALEC.BMP", {"r, v", "d, v"}, Valec},
    {"Jehlan", "JEHLAN", "JEHLAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}, Jehlan},
    {"Kužel"_cz, "KUZEL", "KUZEL.BMP", {"r, v", "r, alfa"}, Kuzel},
    {"Komolý jehlan"_cz, "KJEHLAN", "KJEHLAN.BMP", {"a,b,x,y,v"}, KomolyJehlan},
    {"Komolý kužel"_cz, "KKUZEL", "KKUZEL.BMP", {"r1, r2, v"}, KomolyKuzel},
    {"Kulová úseč"_cz, "KUSEC", "KUSEC.BMP", {"Ró, v"_cz}, KulovaUsec},
    {"Kulová vrstva"_cz, "KVRSTVA", "KVRSTVA.BMP", {"Ró1, Ró2, v"_cz}, KulovaVrstva},
    {"Střechy"_cz, "", "", {}, nullptr},
    {"Sedlová střecha"_cz, "STRECHA", "SEDLO.BMP", {"a,b,v", "a,b,alfa"}, Sedlo},
    {"Sedlová s polovalbou"_cz, "STRECHA", "SEDLO_POL.BMP", {"l,a,b,v,x,h"}, Polovalba},
    {"Mansardová střecha"_cz, "STRECHA", "MANSARD.BMP", {"a,b,x,v1,v2"}, Mansard},
    {"Valbová střecha"_cz, "STRECHA", "VALBA.BMP", {"a,b,v,h"}, Valba},
    {"Stanová střecha"_cz, "STRECHA", "STAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}, Stan},
    {"Pultová střecha"_cz, "STRECHA", "PULT.BMP", {"a,b,v", "a,b,alfa"}, Pult},
    {"Dvě střechy"_cz, "", "", {}, nullptr},
    {"2x sedlo stejná v."_cz, "STRECHY", "2SEDLA.BMP", {"a,b,x,y,v"}, DveSedla},
    {"2x sedlo různá v."_cz, "STRECHY", "2SEDLA+.BMP", {"a,b,v,x,y,h"}, DveSedlaRuzna},
};

}  // namespace

std::span<const TSolidEntry> SolidTable() { return kSolids; }

int SolidVariantCount(const TSolidEntry &entry)
{
    // The bound is tested before the element, so an entry using all six places is not read past
    // its end. Headings yield 0.
    int n = 0;
    while (n < 6 && entry.Variants[n])
        ++n;
    return n;
}

std::vector<std::string> SplitSolidInputs(const char *variantText)
{
    // A null text gives no names, an empty one gives a single empty name. An empty name between
    // two commas is kept, so the later names still match their input positions. The limit of ten
    // is the size of TCalcShared::Inputs.
    std::vector<std::string> names;
    if (!variantText)
        return names;
    const std::string text(variantText);
    std::size_t start = 0;
    while (names.size() < 10) {
        const std::size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A name made only of blanks finds no other character and is erased whole; trailing blanks
        // stay.
        name.erase(0, name.find_first_not_of(' ') == std::string::npos ? name.size() : name.find_first_not_of(' '));
        names.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

std::vector<int> VariantButtons(int n)
{
    // An entry with one variant, or a heading with none, gets no buttons, as there is nothing to
    // choose.
    switch (n) {
    case 2: return {1, 3};
    case 3: return {1, 2, 3};
    case 4: return {1, 3, 4, 6};
    case 5: return {1, 2, 3, 4, 6};
    case 6: return {1, 2, 3, 4, 5, 6};
    default: return {};
    }
}

TCalcShared &CalcShared()
{
    // Built on the first call and kept until the program ends. Calculators created with the
    // default argument all refer to this one object, so a chosen solid and the memory carry over
    // between them.
    static TCalcShared shared;
    return shared;
}

bool CalcEvaluate(const std::string &text, double &value)
{
    // An empty text returns before value is touched; a refused text has already overwritten it, so
    // callers may use value only after true. Not-a-number counts as refused even without a
    // message.
    if (text.empty())
        return false;
    const char *errorPos = nullptr;
    const char *message = nullptr;
    value = Evaluate(text.c_str(), errorPos, message);
    return message == nullptr && !std::isnan(value);
}

std::string CalcGeneral(double value)
{
    // The text goes back into the expression as well as onto the display, so rounding here also
    // limits what later keys compute with.
    std::string s = FormatGeneral(value, 8).ToCharPtr();
    for (char &c : s)
        if (c == '.')
            c = QXDecimalSeparator;
    return s;
}

std::string CalcFixed(double value) { return FormatFixed(value, 2).ToCharPtr(); }

void TCalculator::Show(const std::string &text) { FDisplay = text; }

void TCalculator::Append(const std::string &text)
{
    // An unfinished text such as "2+" leaves the error flag as it was: typing can clear an error
    // but not raise one. Only a text that evaluates clears it.
    FExpression += text;
    Show(FExpression);
    double v;
    if (CalcEvaluate(FExpression, v))
        FError = false;
}

void TCalculator::ShowResult(double value)
{
    // The expression becomes the rounded text, and FResultShown tells Key that the next digit
    // starts afresh.
    FExpression = CalcGeneral(value);
    Show(FExpression);
    FResultShown = true;
}

bool TCalculator::Equals()
{
    if (FExpression.empty())
        return false;
    double v;
    // On failure the expression and display stay as typed, so the user can correct them.
    if (!CalcEvaluate(FExpression, v)) {
        FError = true;
        return false;
    }
    FError = false;
    ShowResult(v);
    return true;
}

void TCalculator::Key(const std::string &key)
{
    // Brackets count as digits because they too begin a new expression after a result. After "2+3"
    // and "=", the key "7" gives "7" while "*" goes on with "5*".
    const bool digit = key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '(' || key[0] == ')');
    if (digit || key == ",") {
        if (FResultShown) {
            FExpression.clear();
            FResultShown = false;
        }
        // A comma with nothing before it starts as "0,"; after an operator it is appended bare.
        if (key == "," && FExpression.empty())
            FExpression = "0";
        Append(key);
    } else if (key == "+" || key == "-" || key == "*" || key == "/" || key == "^" || key == "v" || key == "%" ||
               key == "PI") {
        FResultShown = false;
        Append(key);
    } else if (key == "=") {
        Equals();
    } else if (key == "Zpet") {
        // One character goes at a time, so "PI" takes two presses.
        if (!FExpression.empty())
            FExpression.pop_back();
        Show(FExpression);
        double v;
        if (CalcEvaluate(FExpression, v))
            FError = false;
    } else if (key == "Smaz") {
        // The memory lives in FShared and survives this key.
        FSum = 0;
        FLines.clear();
        FExpression.clear();
        Show("0");
    } else if (key == "MS" || key == "M+") {
        // An empty expression counts as 0, so MS then stores 0. A refused one returns before the
        // memory is touched.
        double v = 0;
        if (!FExpression.empty() && !CalcEvaluate(FExpression, v)) {
            FError = true;
            return;
        }
        FError = false;
        FMemoryShown = true;
        ShowResult(v);
        // The memory takes the full value v, not the eight digits ShowResult has just put on the
        // display.
        FShared.Memory = key == "MS" ? v : FShared.Memory + v;
    } else if (key == "MC") {
        FShared.Memory = 0;
        FMemoryShown = false;
    } else if (key == "MR") {
        // Recalling replaces the whole expression instead of inserting the number into it.
        FExpression = CalcGeneral(FShared.Memory);
        Show(FExpression);
        double v;
        if (CalcEvaluate(FExpression, v))
            FError = false;
    }
}

void TCalculator::DisplayEdited(const std::string &text)
{
    // Text that is not empty is evaluated at once, as if "=" followed: "2+3" leaves 5 as a shown
    // result. Empty text only empties the expression.
    FExpression = text;
    if (!FExpression.empty())
        Equals();
}

bool TCalculator::AddSolid()
{
    if (!FShared.Function)
        return false;
    TCalcLine line;
    // The solid writes its text and record straight into the local line, which joins the list only
    // after the volume has passed the check below. A refusal thus leaves the sum and the list
    // unchanged.
    line.Volume = FShared.Function(FShared.Variant, FShared.Inputs, line.Formula, line.Record);
    if (!std::isfinite(line.Volume)) {
        FError = true;
        return false;
    }
    // The sum adds the unrounded volume, so it can differ in the last place from adding up the
    // two-decimal texts.
    FSum += line.Volume;
    FExpression = CalcFixed(line.Volume);
    Show(FExpression);
    FLines.push_back(std::move(line));
    return true;
}

void TCalculator::DeleteLine(std::size_t index)
{
    // An index past the end is ignored.
    if (index < FLines.size())
        FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(index));
}

// Both conditions are needed: DeleteLine can empty the list while the sum stays, and that sum must
// still be shown.
std::string TCalculator::SumText() const
{
    // one decimal until the first solid, as a new window and "Smaž" show it
    return FLines.empty() && FSum == 0 ? std::string(FormatFixed(0, 1).ToCharPtr()) : CalcFixed(FSum);
}

void TCalculator::TakeSum()
{
    // Without lines the expression stays as it is, even if a sum remains from deleted ones.
    if (FLines.empty())
        return;
    FExpression = SumText();
    Show(FExpression);
}

TCalcTransfer BuildCalcTransfer(const TCalculator &calc)
{
    // Each solid's formula is a product or a sum of products, so joining with " + " needs no
    // brackets. Records follow one another without separators, each beginning with its own size: a
    // Hranol (31 bytes) and a Koule (15) make 46.
    TCalcTransfer t;
    if (calc.Lines().empty()) {
        t.Expression = calc.Display();
        return t;
    }
    for (const TCalcLine &line : calc.Lines()) {
        if (!t.Expression.empty())
            t.Expression += " + ";
        t.Expression += line.Formula;
        t.Records.insert(t.Records.end(), line.Record.begin(), line.Record.end());
    }
    return t;
}
