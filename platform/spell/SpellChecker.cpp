// Spelling on hunspell.
#include "SpellChecker.h"

#include "AtomicFile.h"
#include "KnownFolders.h"

#include <hunspell/hunspell.h>

#include <fstream>
#include <sys/stat.h>

struct TSpellChecker::Handle {
    Hunhandle *H;
};

namespace {

bool FileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Hunspell takes a word of at most this many bytes; longer ones are no words of a report.
constexpr std::size_t kMaxWordBytes = 200;

}  // namespace

TSpellChecker::TSpellChecker(const std::string &dictionaryBase, std::string userListPath)
    : FUserListPath(std::move(userListPath))
{
    const std::string aff = dictionaryBase + ".aff";
    const std::string dic = dictionaryBase + ".dic";
    if (FileExists(aff) && FileExists(dic))
        FHandle = new Handle{Hunspell_create(aff.c_str(), dic.c_str())};
    std::ifstream in(FUserListPath);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.size() > kMaxWordBytes)
            continue;
        FUserWords.push_back(line);
        if (FHandle)
            Hunspell_add(FHandle->H, line.c_str());
    }
}

TSpellChecker::~TSpellChecker()
{
    if (FHandle) {
        Hunspell_destroy(FHandle->H);
        delete FHandle;
    }
}

bool TSpellChecker::Check(const std::string &word) const
{
    if (!FHandle || word.empty() || word.size() > kMaxWordBytes)
        return true;
    return Hunspell_spell(FHandle->H, word.c_str()) != 0;
}

std::vector<std::string> TSpellChecker::Suggest(const std::string &word, std::size_t maxBytes) const
{
    std::vector<std::string> out;
    if (!FHandle || word.empty() || word.size() > kMaxWordBytes)
        return out;
    char **list = nullptr;
    const int n = Hunspell_suggest(FHandle->H, &list, word.c_str());
    std::size_t used = 1;  // the closing empty text
    for (int i = 0; i < n; ++i) {
        const std::string s(list[i]);
        if (used + s.size() + 1 > maxBytes)
            break;
        used += s.size() + 1;
        out.push_back(s);
    }
    Hunspell_free_list(FHandle->H, &list, n);
    return out;
}

void TSpellChecker::Skip(const std::string &word)
{
    if (FHandle && !word.empty() && word.size() <= kMaxWordBytes)
        Hunspell_add(FHandle->H, word.c_str());
}

bool TSpellChecker::Add(const std::string &word, std::string *error)
{
    if (word.empty() || word.size() > kMaxWordBytes || word.find('\n') != std::string::npos)
        return true;
    Skip(word);
    for (const std::string &w : FUserWords)
        if (w == word)
            return true;
    FUserWords.push_back(word);
    std::string text;
    for (const std::string &w : FUserWords)
        text += w + "\n";
    return os::WriteFileAtomic(FUserListPath, text.data(), text.size(), error, 0600);
}

std::string SystemDictionaryBase(const char *language)
{
    return std::string("/usr/share/hunspell/") + language;
}

TSpellChecker &CzechSpellChecker()
{
    static TSpellChecker checker(SystemDictionaryBase("cs_CZ"), os::UserDataDir() + "/Slovnik.txt");
    return checker;
}
