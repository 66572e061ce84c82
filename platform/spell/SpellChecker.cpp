// Spelling on hunspell.
#include "SpellChecker.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "QXException.h"
#include "System.h"

#include <hunspell/hunspell.h>

#include <cerrno>
#include <utility>

struct TSpellChecker::Handle {
    Hunhandle *H;
};

namespace {

// Plain UTF-8 text: whole sequences of two to four bytes, no control character.
bool IsWordText(const std::string &word)
{
    for (std::size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        const std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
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
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.size() > kMaxWordBytes || !IsWordText(line))
            continue;
        if (words.size() == kMaxUserWords)
            throw EQXException(Utf8ToQX("Osobní slovník má víc než " + std::to_string(kMaxUserWords) + " slov."));
        words.push_back(std::move(line));
    }
    return words;
}

TSpellChecker::TSpellChecker(const std::string &dictionaryBase, std::string userListPath, const std::string &makerList)
    : FUserListPath(std::move(userListPath))
{
    const std::string aff = dictionaryBase + ".aff";
    const std::string dic = dictionaryBase + ".dic";
    if (os::IsRegularFile(aff) && os::IsRegularFile(dic)) {
        FMain = new Handle{Hunspell_create(aff.c_str(), dic.c_str())};
        if (!makerList.empty() && os::IsRegularFile(makerList))
            FOwn = new Handle{Hunspell_create(aff.c_str(), makerList.c_str())};
        else if (!makerList.empty())
            FProblem = "Slovník výrobce " + makerList + " chybí, jeho slova budou označena jako chybná.";
    } else {
        FProblem = "nelze otevřít hlavní slovník";
    }
    std::string bytes, error;
    // one byte over the limit is read, so that the reader refuses a longer list by name
    if (!os::ReadWholeFile(FUserListPath, bytes, kMaxUserListBytes + 1, &error)) {
        if (errno != ENOENT)
            FUserListError = error;
    } else {
        try {
            FUserWords = ParseUserWordList(bytes);
        } catch (const Exception &e) {
            FUserListError = QXToUtf8(e.Message());
        }
    }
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
            Hunspell_destroy(h->H);
            delete h;
        }
}

void TSpellChecker::AddToOwnWords(const std::string &word)
{
    FKnown.clear();  // also its other capitalisations
    if (FOwn)
        Hunspell_add(FOwn->H, word.c_str());
    else
        FOwnWordsWithoutHandle.push_back(word);
}

bool TSpellChecker::CheckMain(const std::string &word) const
{
    if (!FMain || word.empty() || word.size() > kMaxWordBytes)
        return true;
    return Hunspell_spell(FMain->H, word.c_str()) != 0;
}

bool TSpellChecker::Check(const std::string &word) const
{
    if (!FMain || word.empty() || word.size() > kMaxWordBytes)
        return true;
    if (const auto known = FKnown.find(word); known != FKnown.end())
        return known->second;
    bool right = Hunspell_spell(FMain->H, word.c_str()) != 0;
    if (!right && FOwn)
        right = Hunspell_spell(FOwn->H, word.c_str()) != 0;
    if (!right)
        for (const std::string &w : FOwnWordsWithoutHandle)
            if (w == word) {
                right = true;
                break;
            }
    FKnown.emplace(word, right);
    return right;
}

std::vector<std::string> TSpellChecker::Suggest(const std::string &word, std::size_t maxBytes) const
{
    std::vector<std::string> out;
    if (!FMain || word.empty() || word.size() > kMaxWordBytes)
        return out;
    char **list = nullptr;
    const int n = Hunspell_suggest(FMain->H, &list, word.c_str());
    std::size_t used = 1;  // the closing empty text
    for (int i = 0; i < n; ++i) {
        const std::string s(list[i]);
        if (used + s.size() + 1 > maxBytes)
            break;
        used += s.size() + 1;
        out.push_back(s);
    }
    Hunspell_free_list(FMain->H, &list, n);
    return out;
}

void TSpellChecker::Skip(const std::string &word)
{
    if (FMain && !word.empty() && word.size() <= kMaxWordBytes && IsWordText(word))
        AddToOwnWords(word);
}

bool TSpellChecker::Add(const std::string &word, std::string *error)
{
    if (word.empty() || word.size() > kMaxWordBytes || !IsWordText(word))
        return true;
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
    if (TSpellChecker *inPlace = *SpellCheckerInPlace)
        return *inPlace;
    static TSpellChecker checker(SystemDictionaryBase("cs_CZ"), SpellingFolder() + "/Slovnik.txt", MakerDictionaryPath());
    return checker;
}
