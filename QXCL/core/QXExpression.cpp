// The formula evaluator and the expression value with its stream form.
//
// The evaluator is a precedence reducer: each bracket level keeps at most four pending
// operands and three operators, and reduces them when a fourth operator arrives or the
// level ends. Bracket levels live on an explicit stack, so a deeply nested formula from a
// damaged file cannot exhaust the call stack.
#include "QXExpression.h"

#include "QXDefs.h"
#include "QXException.h"
#include "QXStream.h"
#include "Streams.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

const char *MsgBadChar() { return "Výraz je chybně zadán"_cz; }
const char *MsgBadSyntax() { return "Výraz je chybně zadán."_cz; }
const char *MsgOpenBrackets() { return "Příliš mnoho otevíracich závorek."_cz; }
const char *MsgCloseBrackets() { return "Příliš mnoho uzavíracích závorek."_cz; }
const char *MsgTooBig() { return "číslo je příliš velké"_cz; }
const char *MsgDivZero() { return "Nelze dělit nulou."_cz; }
const char *MsgZeroRoot() { return "Nelze použít nultou odmocninu."_cz; }

// The constant as the program has always used it; stored results depend on it.
constexpr double kPI = 3.141592;
// Past this magnitude another digit would lose precision in a double.
constexpr double kMaxNumber = 999999999999999.0;

constexpr unsigned char kNbsp = 0xA0;

constexpr std::array<bool, 256> MakeAllowed()
{
    std::array<bool, 256> t{};
    for (const char *p = "0123456789.,+-*/()[]^vPI "; *p; ++p)
        t[static_cast<unsigned char>(*p)] = true;
    t[kNbsp] = true;
    return t;
}
constexpr std::array<bool, 256> kAllowed = MakeAllowed();

bool IsAllowed(unsigned char c) { return kAllowed[c]; }

bool IsOperator(char c)
{
    return c == '^' || c == 'v' || c == '*' || c == '/' || c == '+' || c == '-';
}

bool IsClosing(char c) { return c == ')' || c == ']'; }

struct Level {
    double operand[4] = {};
    char op[3] = {};
    int ops = 0;

    // Operator k combines operands k and k+1 and the gap closes.
    const char *Combine(int k)
    {
        const double a = operand[k];
        const double b = operand[k + 1];
        double r = 0;
        switch (op[k]) {
        case '^': r = std::pow(a, b); break;
        case 'v':
            if (a == 0)
                return MsgZeroRoot();
            r = std::pow(b, 1.0 / a);
            break;
        case '*': r = a * b; break;
        case '/':
            if (b == 0)
                return MsgDivZero();
            r = a / b;
            break;
        case '+': r = a + b; break;
        default: r = a - b; break;
        }
        operand[k] = r;
        for (int i = k + 1; i < ops; ++i)
            operand[i] = operand[i + 1];
        for (int i = k; i + 1 < ops; ++i)
            op[i] = op[i + 1];
        --ops;
        return nullptr;
    }

    // Powers and roots first, then * and /, then + and -. A partial reduction keeps the
    // last operand free for an operator of higher precedence that may follow.
    const char *Reduce(bool final)
    {
        for (int k = 0; k < ops;) {
            if (op[k] == '^' || op[k] == 'v') {
                if (const char *e = Combine(k))
                    return e;
            } else {
                ++k;
            }
        }
        for (int k = 0; k < (final ? ops : ops - 1);) {
            if (op[k] == '*' || op[k] == '/') {
                if (const char *e = Combine(k))
                    return e;
            } else {
                ++k;
            }
        }
        auto additiveLimit = [&] {
            if (final || ops == 0)  // the power loop may have consumed every operator
                return ops;
            return (op[ops - 1] == '*' || op[ops - 1] == '/') ? ops - 2 : ops - 1;
        };
        for (int k = 0; k < additiveLimit();) {
            if (op[k] == '+' || op[k] == '-') {
                if (const char *e = Combine(k))
                    return e;
            } else {
                ++k;
            }
        }
        return nullptr;
    }
};

// Bracket levels: a few inline, deeper nesting on the heap.
class Levels {
public:
    Levels() { FInline[0] = Level(); }
    std::size_t size() const { return FCount; }
    Level &back() { return FCount <= kInline ? FInline[FCount - 1] : FDeep.back(); }
    void emplace_back()
    {
        if (FCount < kInline)
            FInline[FCount] = Level();
        else
            FDeep.emplace_back();
        ++FCount;
    }
    void pop_back()
    {
        if (FCount > kInline)
            FDeep.pop_back();
        --FCount;
    }

private:
    static constexpr std::size_t kInline = 8;
    Level FInline[kInline];
    std::vector<Level> FDeep;
    std::size_t FCount = 1;
};

class Evaluator {
public:
    explicit Evaluator(const char *text) : FText(text) {}

    double Run(const char *&errorPos, const char *&message);

private:
    unsigned char At(std::size_t i) const { return static_cast<unsigned char>(FText[i]); }
    void SkipBlanks(std::size_t &i) const
    {
        while (At(i) == ' ' || At(i) == kNbsp || At(i) == '\t')
            ++i;
    }
    bool ReadNumber(std::size_t &i, double &value);
    double Fail(std::size_t i, const char *message)
    {
        FErrorPos = i;
        FMessage = message;
        return 0;
    }

    const char *FText;
    std::size_t FErrorPos = 0;
    const char *FMessage = nullptr;
};

// Leading signs and blanks, then PI or digits with blanks between them, then an optional
// fraction. A number without digits is 0, so an operand of signs only counts as zero.
bool Evaluator::ReadNumber(std::size_t &i, double &value)
{
    value = 0;
    bool negative = false;
    for (;; ++i) {
        const unsigned char c = At(i);
        if (c == '-')
            negative = !negative;
        else if (c != ' ' && c != kNbsp && c != '+')
            break;
    }
    if (At(i) == 'P' && At(i + 1) == 'I') {
        value = negative ? -kPI : kPI;
        i += 2;
        return true;
    }
    for (;; ++i) {
        const unsigned char c = At(i);
        if (c >= '0' && c <= '9') {
            if (value >= kMaxNumber) {
                Fail(i, MsgTooBig());
                return false;
            }
            value = value * 10 + (c - '0');
        } else if (c != ' ' && c != kNbsp) {
            break;
        }
    }
    if (At(i) == '.' || At(i) == ',') {
        ++i;
        while (At(i) == ' ' || At(i) == kNbsp)
            ++i;
        double factor = 0.1;
        for (; At(i) >= '0' && At(i) <= '9'; ++i) {
            value += (At(i) - '0') * factor;
            factor *= 0.1;
        }
    }
    if (negative)
        value = -value;
    return true;
}

double Evaluator::Run(const char *&errorPos, const char *&message)
{
    const double result = [&]() -> double {
        std::size_t i = 0;
        for (; FText[i]; ++i)
            if (!IsAllowed(At(i)))
                return Fail(i, MsgBadChar());

        Levels levels;
        i = 0;
        SkipBlanks(i);
        for (;;) {
            Level *level = &levels.back();
            // An operand: a bracketed sequence opens a new level, anything else is a number.
            const unsigned char c = At(i);
            if (c == 0 || IsClosing(c))
                return Fail(i, MsgBadSyntax());
            if (c == '(' || c == '[') {
                ++i;
                levels.emplace_back();
                SkipBlanks(i);
                continue;
            }
            double value = 0;
            if (!ReadNumber(i, value))
                return 0;
            level->operand[level->ops] = value;

            // After an operand: an operator, or the end of this level (perhaps of several).
            for (;;) {
                SkipBlanks(i);
                const unsigned char d = At(i);
                if (d != 0 && !IsClosing(d))
                    break;
                if (IsClosing(d) && levels.size() == 1)
                    return Fail(i, MsgCloseBrackets());
                if (const char *e = level->Reduce(true))
                    return Fail(i, e);
                const double levelValue = level->operand[0];
                if (levels.size() == 1)
                    return levelValue;
                levels.pop_back();
                if (!IsClosing(d))
                    return Fail(i, MsgOpenBrackets());
                ++i;
                level = &levels.back();
                level->operand[level->ops] = levelValue;
            }
            if (level->ops == 3) {
                if (const char *e = level->Reduce(false))
                    return Fail(i, e);
            }
            if (!IsOperator(FText[i]))
                return Fail(i, MsgBadSyntax());
            level->op[level->ops++] = FText[i];
            ++i;
            SkipBlanks(i);
        }
    }();
    if (FMessage) {
        errorPos = FText + FErrorPos;
        message = FMessage;
    }
    return result;
}

}  // namespace

double Evaluate(const char *text, const char *&errorPos, const char *&message)
{
    errorPos = nullptr;
    message = nullptr;
    if (!text || !*text)
        return NaNValue;
    return Evaluator(text).Run(errorPos, message);
}

// --- TQXExpression -------------------------------------------------------------------

TQXExpression::TQXExpression(const TQXExpression &other, uint16_t block) : TQXString(other, block)
{
    SetExtra(other.GetExtraBytes(), other.GetExtraSize());
}

TQXExpression::~TQXExpression()
{
    FreeExtra();
}

TQXExpression &TQXExpression::operator=(const TQXExpression &other)
{
    if (&other == this)
        return *this;
    TQXString::operator=(other);
    SetExtra(other.GetExtraBytes(), other.GetExtraSize());
    return *this;
}

TQXExpression &TQXExpression::operator+=(const TQXExpression &other)
{
    if (&other == this) {
        const TQXExpression copy(other);
        return *this += copy;
    }
    const uint32_t own = GetExtraSize();
    const uint32_t added = other.GetExtraSize();
    TQXString::operator+=(static_cast<const TQXString &>(other));
    if (uint64_t(own) + added == 0)
        return *this;
    if (uint64_t(own) + added > UINT32_MAX - 4)
        throw EQXException("Data výrazu jsou příliš velká"_cz);
    void *block = NewExtraData(own + added);
    auto *bytes = static_cast<unsigned char *>(block) + 4;
    if (own)
        std::memcpy(bytes, GetExtraBytes(), own);
    if (added)
        std::memcpy(bytes + own, other.GetExtraBytes(), added);
    FreeExtra();
    FExtra = block;
    return *this;
}

TQXExpression TQXExpression::operator+(const TQXExpression &other) const
{
    TQXExpression result(*this);
    result += other;
    return result;
}

double TQXExpression::Evaluate() const
{
    if (IsEmpty())
        return NaNValue;
    const char *pos = nullptr;
    const char *message = nullptr;
    const double value = ::Evaluate(ToCharPtr(), pos, message);
    return message ? NaNValue : value;
}

bool TQXExpression::IsTrueExpression() const
{
    const char *p = ToCharPtr();
    while (*p == ' ' || *p == '+' || *p == '-' || *p == '\t')
        ++p;
    for (; *p; ++p)
        if (*p == '+' || *p == '-' || *p == '*' || *p == '/')
            return true;
    return false;
}

uint32_t TQXExpression::GetExtraSize() const
{
    if (!FExtra)
        return 0;
    uint32_t n = 0;
    std::memcpy(&n, FExtra, 4);
    return n;
}

const unsigned char *TQXExpression::GetExtraBytes() const
{
    return FExtra ? static_cast<const unsigned char *>(FExtra) + 4 : nullptr;
}

void *TQXExpression::NewExtraData(uint32_t n)
{
    void *block = std::calloc(std::size_t(n) + 4, 1);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &n, 4);
    return block;
}

void TQXExpression::SetExtra(const unsigned char *data, uint32_t n)
{
    if (!data) {
        FreeExtra();
        return;
    }
    void *block = NewExtraData(n);
    if (n)
        std::memcpy(static_cast<unsigned char *>(block) + 4, data, n);
    FreeExtra();
    FExtra = block;
}

void TQXExpression::FreeExtra()
{
    std::free(FExtra);
    FExtra = nullptr;
}

// Text (u32 length and bytes), u32 n (0: no block), n data bytes.
void TQXExpression::Write(TStream &stream) const
{
    TQXString::Write(stream);
    const uint32_t n = GetExtraSize();
    ::Write(stream, n);
    if (n)
        stream.WriteBuffer(GetExtraBytes(), n);
}

void TQXExpression::Read(TStream &stream)
{
    TQXString::Read(stream);
    uint32_t n = 0;
    ::Read(stream, n);
    if (n == 0) {
        // The stored value has no block: one left from an earlier value would be stale.
        FreeExtra();
        return;
    }
    CheckRemaining(stream, n, 1, "data výrazu"_cz);
    void *block = NewExtraData(n);
    FreeExtra();
    FExtra = block;
    stream.ReadBuffer(static_cast<unsigned char *>(FExtra) + 4, n);
}
