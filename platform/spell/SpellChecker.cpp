// Spelling on hunspell.
#include "SpellChecker.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "LateLibrary.h"
#include "QXException.h"
#include "System.h"

#include <hunspell/hunspell.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

namespace {

// hunspell is opened with the first checker (the first spelling check), not at start
#define VALMERO_HUNSPELL_FUNCTIONS(X)                                                              \
    X(Hunspell_create) X(Hunspell_destroy) X(Hunspell_add) X(Hunspell_spell) X(Hunspell_suggest)  \
    X(Hunspell_free_list)
VALMERO_LATE_TABLE(THunspellLibrary, VALMERO_HUNSPELL_FUNCTIONS, "libhunspell-1.7.so.0", "libhunspell.so")

// Its functions may be called once Open() succeeded: every handle was made through it.
THunspellLibrary &Hunspell()
{
    // CzechSpellChecker's static checker reaches this from its constructor when the dictionary
    // files exist. The library is then complete before the checker and destroyed after it, so the
    // checker's destructor can still call Hunspell_destroy.
    static THunspellLibrary library;
    return library;
}

}  // namespace

// Wraps hunspell's handle so that the header needs no hunspell types.
struct TSpellChecker::Handle {
    Hunhandle *H;
};

namespace {

// Plain UTF-8 text: whole sequences of two to four bytes, no control character.
bool IsWordText(const std::string &word)
{
    // An empty word passes, so callers test for that themselves.
    for (std::size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // The lead byte's high bits give the length of the sequence; 0 marks a stray continuation
        // byte or a lead byte of 0xF8 and above.
        const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // 0xC0 and 0xC1 could only spell ASCII in two bytes, so they are refused. The last test
        // catches a sequence cut off by the end: a lone 0xC4 asks for two bytes where one is left.
        if (len == 0 || (len > 1 && c < 0xC2) || i + len > word.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(word[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

}  // namespace

std::vector<std::string> ParseUserWordList(const std::string &bytes)
{
    if (bytes.size() > kMaxUserListBytes)
        throw EQXException(Utf8ToQX("Osobní slovník je delší než " + std::to_string(kMaxUserListBytes) + " bajtů."));
    std::vector<std::string> words;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // The last line counts even without a line feed; pos then passes the size and the loop
        // ends.
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.size() > kMaxWordBytes || !IsWordText(line))
            continue;
        // Tested only for a usable line, so skipped lines do not count but repeated words do.
        // Exactly kMaxUserWords words pass, one more throws.
        if (words.size() == kMaxUserWords)
            throw EQXException(Utf8ToQX("Osobní slovník má víc než " + std::to_string(kMaxUserWords) + " slov."));
        words.push_back(std::move(line));
    }
    return words;
}

// The checker opens only when both main files exist and the library loads; otherwise FMain stays
// null and the reason goes to FProblem. The user list is read in either case, because Add can save
// words without a main dictionary.
TSpellChecker::TSpellChecker(const std::string &dictionaryBase, std::string userListPath, const std::string &makerList)
    : FUserListPath(std::move(userListPath))
{
    const std::string aff = dictionaryBase + ".aff";
    const std::string dic = dictionaryBase + ".dic";
    if (os::IsRegularFile(aff) && os::IsRegularFile(dic) && !Hunspell().Open()) {
        FProblem = "Knihovnu hunspell nelze načíst: " + Hunspell().Error();
    } else if (os::IsRegularFile(aff) && os::IsRegularFile(dic)) {
        // Both handles are made with the same affix file, so the maker's words follow the main
        // dictionary's rules.
        FMain = new Handle{Hunspell().Hunspell_create(aff.c_str(), dic.c_str())};
        if (!makerList.empty() && os::IsRegularFile(makerList))
            FOwn = new Handle{Hunspell().Hunspell_create(aff.c_str(), makerList.c_str())};
        else if (!makerList.empty())
            FProblem = "Slovník výrobce " + makerList + " chybí, jeho slova budou označena jako chybná.";
    } else {
        FProblem = "nelze otevřít hlavní slovník";
    }
    std::string bytes, error;
    // one byte over the limit is read, so that the reader refuses a longer list by name
    if (!os::ReadWholeFile(FUserListPath, bytes, kMaxUserListBytes + 1, &error)) {
        // A list that does not exist yet is the normal first start and leaves no error. Any other
        // failure is kept in FUserListError, which later stops Add from writing over the file.
        if (errno != ENOENT)
            FUserListError = error;
    } else {
        try {
            // When the parser throws, FUserWords stays empty: a list that is refused is not used
            // in part.
            FUserWords = ParseUserWordList(bytes);
        } catch (const Exception &e) {
            FUserListError = QXToUtf8(e.Message());
        }
    }
    // Goes on a line of its own when a dictionary problem has already been noted.
    if (!FUserListError.empty())
        FProblem += (FProblem.empty() ? "" : "\n") + std::string("Osobní slovník ") + FUserListPath +
                    " nelze přečíst (" + FUserListError + "), přidaná slova platí jen do konce práce.";
    for (const std::string &word : FUserWords)
        AddToOwnWords(word);
}

TSpellChecker::~TSpellChecker()
{
    for (Handle *h : {FMain, FOwn})
        if (h) {
            Hunspell().Hunspell_destroy(h->H);
            delete h;
        }
}

// Where the word goes decides how freely it matches. Hunspell also takes a small-letter word with
// a capital at its start, while the plain list used without FOwn matches only the exact bytes.
void TSpellChecker::AddToOwnWords(const std::string &word)
{
    FKnown.clear();  // also its other capitalisations
    if (FOwn)
        Hunspell().Hunspell_add(FOwn->H, word.c_str());
    else
        FOwnWordsWithoutHandle.push_back(word);
}

bool TSpellChecker::CheckMain(const std::string &word) const
{
    // True here means nothing to complain about: without a main dictionary no word can be judged.
    if (!FMain || word.empty() || word.size() > kMaxWordBytes)
        return true;
    return Hunspell().Hunspell_spell(FMain->H, word.c_str()) != 0;
}

bool TSpellChecker::Check(const std::string &word) const
{
    if (!FMain || word.empty() || word.size() > kMaxWordBytes)
        return true;
    // This const method writes to FKnown, so one checker must not be asked from two threads at
    // once.
    if (const auto known = FKnown.find(word); known != FKnown.end())
        return known->second;
    // The main dictionary is asked first, then the maker's and user's words in FOwn, and the plain
    // list last, which is searched word by word.
    bool right = Hunspell().Hunspell_spell(FMain->H, word.c_str()) != 0;
    if (!right && FOwn)
        right = Hunspell().Hunspell_spell(FOwn->H, word.c_str()) != 0;
    if (!right)
        for (const std::string &w : FOwnWordsWithoutHandle)
            if (w == word) {
                right = true;
                break;
            }
    FKnown.emplace(word, right);
    return right;
}

namespace {

// Expects text that passed IsWordText, since any other lead byte is taken as the start of four.
// The lead byte gives the top bits and each further byte six more: "č" is C4 8D, so 4 shifted by 6
// with 0x0D added gives U+010D.
std::u32string ToUtf32(const std::string &text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse of ToUtf32: U+010D lies below 0x800, so it becomes 0xC0 | 4 and 0x80 | 0x0D, the
// bytes C4 8D.
std::string ToUtf8(const std::u32string &text)
{
    std::string out;
    for (const char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// The capital letters of the Czech alphabet and their small ones.
constexpr std::u32string_view kCapitals = U"ABCDEFGHIJKLMNOPQRSTUVWXYZÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
// Small and Capital pair the two alphabets by position, so a letter added to one must be added to
// the other at the same place.
constexpr std::u32string_view kSmall = U"abcdefghijklmnopqrstuvwxyzáčďéěíňóřšťúůýž";

char32_t Small(char32_t c)
{
    const std::size_t i = kCapitals.find(c);
    return i == std::u32string_view::npos ? c : kSmall[i];
}

char32_t Capital(char32_t c)
{
    const std::size_t i = kSmall.find(c);
    return i == std::u32string_view::npos ? c : kCapitals[i];
}

// Czech letters and the letters a slip of the keyboard or a missing accent makes of them.
constexpr std::u32string_view kLetters = U"aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž";
// No letter stands in two families, so AccentFamily's first match is the only one.
constexpr std::u32string_view kAccentFamilies[] = {U"aá", U"cč", U"dď", U"eéě", U"ií", U"nň", U"oó",
                                                   U"rř", U"sš", U"tť", U"uúů", U"yý", U"zž"};

std::u32string_view AccentFamily(char32_t c)
{
    for (std::u32string_view family : kAccentFamilies)
        if (family.find(c) != std::u32string_view::npos)
            return family;
    // A letter such as "b" has no family; loops over the empty view do nothing.
    return {};
}

// Every spelling one step from the word, the likely slips first: two letters swapped, one
// letter with another accent, one letter replaced, left out, added; then words missing
// several accents at once (as long as their number stays small).
std::vector<std::u32string> NearSpellings(const std::u32string &word)
{
    // The order matters: Suggest keeps it, and its byte limit drops what comes late. The list may
    // hold a spelling twice, which Suggest filters out.
    std::vector<std::u32string> out;
    const std::size_t n = word.size();
    // Swapping two equal letters would give the word itself.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (word[i] != word[i + 1]) {
            std::u32string w = word;
            std::swap(w[i], w[i + 1]);
            out.push_back(std::move(w));
        }
    for (std::size_t i = 0; i < n; ++i)
        for (const char32_t c : AccentFamily(word[i]))
            if (c != word[i]) {
                std::u32string w = word;
                w[i] = c;
                out.push_back(std::move(w));
            }
    // Letters of the same accent family were tried in the pass before and are passed over here.
    for (std::size_t i = 0; i < n; ++i)
        for (const char32_t c : kLetters)
            if (c != word[i] && AccentFamily(word[i]).find(c) == std::u32string_view::npos) {
                std::u32string w = word;
                w[i] = c;
                out.push_back(std::move(w));
            }
    // In a run of equal letters only the first is left out: either "n" taken from "anna" gives
    // "ana".
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || word[i] != word[i - 1])
            out.push_back(word.substr(0, i) + word.substr(i + 1));
    // Runs to n inclusive so that a letter is also added after the last one. This is the largest
    // pass: 41 letters at 6 places make 246 spellings of a five-letter word.
    for (std::size_t i = 0; i <= n; ++i)
        for (const char32_t c : kLetters)
            out.push_back(word.substr(0, i) + c + word.substr(i));
    // several accents: every combination while there are at most 1 024
    std::vector<std::size_t> places;
    // The product of the family sizes: ten letters with two forms each give exactly 1024 and are
    // still tried, eleven give 2048 and are not.
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < n; ++i)
        if (const std::u32string_view family = AccentFamily(word[i]); !family.empty()) {
            places.push_back(i);
            combinations *= family.size();
        }
    // Each k is read as a number with one digit per place, the digit saying how far to move within
    // that letter's family, wrapping round. For "cas", k = 3 moves "c" and "a" by one and gives
    // "čás"; k = 4 moves only "s" and gives "caš". k = 0 would be the word itself.
    if (combinations <= 1024)
        for (std::size_t k = 1; k < combinations; ++k) {
            std::u32string w = word;
            std::size_t rest = k;
            for (const std::size_t i : places) {
                const std::u32string_view family = AccentFamily(word[i]);
                w[i] = family[(family.find(word[i]) + rest % family.size()) % family.size()];
                rest /= family.size();
            }
            out.push_back(std::move(w));
        }
    return out;
}

}  // namespace

std::vector<std::string> TSpellChecker::Suggest(const std::string &word, std::size_t maxBytes) const
{
    std::vector<std::string> out;
    if (!FMain || word.empty() || word.size() > kMaxWordBytes || !IsWordText(word))
        return out;
    std::size_t used = 1;  // the closing empty text
    // Each text costs its bytes and a NUL: with 256 bytes, 42 different words of five bytes use
    // 253 and a 43rd no longer fits. A text too long is passed over, and a shorter one after it
    // may still be taken.
    const auto take = [&](const std::string &s) {
        if (std::find(out.begin(), out.end(), s) != out.end() || used + s.size() + 1 > maxBytes)
            return;
        used += s.size() + 1;
        out.push_back(s);
    };
    // hunspell's own search reads its whole dictionary (a tenth of a second and more for a
    // Czech word); the words one slip away, checked one by one, take a few milliseconds and
    // are what a typo almost always is
    // the slips are looked for in small letters; a capital at the start, or capitals all
    // through, are given back to what is found
    std::u32string wide = ToUtf32(word);
    // Every character must have a small form, so "A4" does not count as all capitals and only its
    // first letter is given back. A single capital letter counts as a capital at the start.
    const bool allCapitals = wide.size() > 1 && std::all_of(wide.begin(), wide.end(), [](char32_t c) { return Small(c) != c; });
    const bool capital = Small(wide[0]) != wide[0];
    for (char32_t &c : wide)
        c = Small(c);
    for (std::u32string near : NearSpellings(wide)) {
        // Leaving out the only letter of a one-letter word gives an empty spelling, hence the test
        // before near[0].
        if (allCapitals)
            for (char32_t &c : near)
                c = Capital(c);
        else if (capital && !near.empty())
            near[0] = Capital(near[0]);
        if (const std::string s = ToUtf8(near); Hunspell().Hunspell_spell(FMain->H, s.c_str()) != 0)
            take(s);
    }
    // Hunspell's slow search runs only when no near spelling was taken; it gets the word as typed,
    // capitals included.
    if (!out.empty())
        return out;
    char **list = nullptr;
    const int n = Hunspell().Hunspell_suggest(FMain->H, &list, word.c_str());
    for (int i = 0; i < n; ++i)
        take(list[i]);
    // Hunspell owns the list and its strings; take has copied what is kept, so it can be freed
    // here.
    Hunspell().Hunspell_free_list(FMain->H, &list, n);
    return out;
}

void TSpellChecker::Skip(const std::string &word)
{
    // Without a main dictionary there is nothing to do, as Check accepts every word anyway.
    if (FMain && !word.empty() && word.size() <= kMaxWordBytes && IsWordText(word))
        AddToOwnWords(word);
}

bool TSpellChecker::Add(const std::string &word, std::string *error)
{
    // A line feed is a control character and fails IsWordText, so a word cannot break into two
    // lines of the saved list.
    if (word.empty() || word.size() > kMaxWordBytes || !IsWordText(word))
        return true;
    // Comes before the steps that may fail, so the word is accepted for the process whatever
    // happens to the file.
    Skip(word);
    for (const std::string &w : FUserWords)
        if (w == word)
            return true;
    if (!FUserListError.empty()) {
        if (error)
            *error = "Osobní slovník " + FUserListPath + " nelze přečíst (" + FUserListError +
                     "), slovo platí jen do konce práce.";
        return false;
    }
    // The whole list is written anew each time, so a word whose writing failed goes out with the
    // next word that is added.
    FUserWords.push_back(word);
    std::string text;
    for (const std::string &w : FUserWords)
        text += w + "\n";
    return os::WriteFileAtomic(FUserListPath, text.data(), text.size(), error, 0600);
}

std::string TSpellChecker::TakeProblem()
{
    return std::exchange(FProblem, std::string());
}

// Gives the path without an ending; the checker's constructor adds ".aff" and ".dic".
std::string SystemDictionaryBase(const char *language)
{
    return std::string("/usr/share/hunspell/") + language;
}

std::string MakerDictionaryPath()
{
    return os::ProgramDataDir() + "/spell/slovnik-valmero.dic";
}

TQXSeam<std::function<std::string()>> SpellingFolder = [] { return os::UserDataDir(); };

TQXSeam<TSpellChecker *> SpellCheckerInPlace;

TSpellChecker &CzechSpellChecker()
{
    // Asked on every call and before the static checker, so a replacement set early enough keeps
    // the user's real list from being opened.
    if (TSpellChecker *inPlace = *SpellCheckerInPlace)
        return *inPlace;
    // SpellingFolder is read once, when the checker is built; setting it later does not move the
    // list.
    static TSpellChecker checker(SystemDictionaryBase("cs_CZ"), SpellingFolder() + "/Slovnik.txt", MakerDictionaryPath());
    return checker;
}
