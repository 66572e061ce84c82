// TSpellChecker: spelling on hunspell with three dictionaries.
//
// Words are UTF-8. The main dictionary is read from the system's hunspell folder (the Czech
// one of the package hunspell-cs). The maker's dictionary is a word list in hunspell's ".dic"
// form shipped in the program's data folder, read with the main dictionary's affix rules, so
// its words take the same capitalisation. The user dictionary is a plain list, one word per
// line, kept in the spelling folder: "Přidat do slovníku" appends to it (written through the
// one atomic writer), "Přeskakovat" accepts a word for the rest of the process only.
#pragma once

#include "QXHooks.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The user list's limits: far above what anybody adds a word at a time, and low enough that
// a foreign or endless file cannot fill the memory or keep hunspell busy at start-up.
inline constexpr std::size_t kMaxUserListBytes = 4u << 20;
inline constexpr std::size_t kMaxUserWords = 50000;
// Hunspell takes a word of at most this many bytes; longer ones are no words of a report.
inline constexpr std::size_t kMaxWordBytes = 200;

// The words of a user list's bytes: one a line (LF or CR LF), blank lines, lines over
// kMaxWordBytes and lines that are not plain UTF-8 text (control characters, NUL, broken
// sequences) skipped. Throws EQXException with the reason for a list over kMaxUserListBytes
// or with more than kMaxUserWords words.
std::vector<std::string> ParseUserWordList(const std::string &bytes);

class TSpellChecker {
public:
    // Opens "<dictionaryBase>.aff" and ".dic", the maker's list (none when empty) and reads
    // the user list when it exists. A missing main dictionary leaves the checker closed:
    // every word counts as right.
    TSpellChecker(const std::string &dictionaryBase, std::string userListPath, const std::string &makerList = {});
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker &) = delete;
    TSpellChecker &operator=(const TSpellChecker &) = delete;

    bool IsOpen() const { return FMain != nullptr; }
    // False when no dictionary takes the word (main, then the user's, then the maker's).
    bool Check(const std::string &word) const;
    // The main dictionary alone: what the context menu asks before it offers suggestions.
    bool CheckMain(const std::string &word) const;
    // Suggestions of the main dictionary in its order, as many as fit a list of maxBytes
    // bytes with a NUL after each and an empty text at the end (the context menu's buffer).
    std::vector<std::string> Suggest(const std::string &word, std::size_t maxBytes = 256) const;
    // Accepts the word for this process.
    void Skip(const std::string &word);
    // Accepts the word and keeps it in the user list; false with the reason when the list
    // could not be written, or could not be read at the start (it is then left as it is, so
    // nothing in it is lost); the word is still accepted for the process.
    bool Add(const std::string &word, std::string *error = nullptr);
    const std::vector<std::string> &UserWords() const { return FUserWords; }
    // What keeps the checker from working as it should (no main dictionary, a user list that
    // cannot be read), each told once: the text the first time, then empty.
    std::string TakeProblem();

private:
    struct Handle;
    void AddToOwnWords(const std::string &word);

    Handle *FMain = nullptr;
    Handle *FOwn = nullptr;  // the maker's and the user's words
    std::string FUserListPath;
    std::vector<std::string> FUserWords;
    std::vector<std::string> FOwnWordsWithoutHandle;  // no maker's list: the words as typed
    std::string FUserListError;  // why the user list could not be read; empty when it could
    std::string FProblem;
    // A report repeats its words: the answers of Check, forgotten when a word is accepted.
    mutable std::unordered_map<std::string, bool> FKnown;
};

// The program's Czech checker: the system dictionary "cs_CZ", the maker's "slovnik-valmero.dic"
// of the data folder and "Slovnik.txt" in the folder SpellingFolder gives, opened on first use
// (SpellCheckerInPlace when set).
TSpellChecker &CzechSpellChecker();
// A checker that takes the place of the Czech one (tests with their own lists); none unless set.
extern TQXSeam<TSpellChecker *> SpellCheckerInPlace;
// The folder of the user's list (the shell names the option's folder); the user-data folder
// unless set.
extern TQXSeam<std::function<std::string()>> SpellingFolder;
// Where the system keeps hunspell dictionaries.
std::string SystemDictionaryBase(const char *language);
// The maker's dictionary in the program's data folder.
std::string MakerDictionaryPath();
