// TSpellChecker: spelling on hunspell with a system dictionary and the user's own word list.
//
// Words are UTF-8. The main dictionary is read from the system's hunspell folder (the Czech
// one of the package hunspell-cs). The user dictionary is a plain list, one word per line,
// kept in the user-data folder: "Přidat do slovníku" appends to it (written through the one
// atomic writer), "Přeskakovat" accepts a word for the rest of the session only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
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
    // Opens "<dictionaryBase>.aff" and ".dic" and reads the user list when it exists. A
    // missing dictionary leaves the checker closed: every word counts as right.
    TSpellChecker(const std::string &dictionaryBase, std::string userListPath);
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker &) = delete;
    TSpellChecker &operator=(const TSpellChecker &) = delete;

    bool IsOpen() const { return FHandle != nullptr; }
    // False when the dictionaries reject the word.
    bool Check(const std::string &word) const;
    // Suggestions in the dictionary's order, as many as fit a list of maxBytes bytes with a
    // NUL after each and an empty text at the end (the context menu's buffer).
    std::vector<std::string> Suggest(const std::string &word, std::size_t maxBytes = 256) const;
    // Accepts the word for this session.
    void Skip(const std::string &word);
    // Accepts the word and keeps it in the user list; false with the reason when the list
    // could not be written, or could not be read at the start (it is then left as it is, so
    // nothing in it is lost); the word is still accepted for the session.
    bool Add(const std::string &word, std::string *error = nullptr);
    const std::vector<std::string> &UserWords() const { return FUserWords; }

private:
    struct Handle;
    Handle *FHandle = nullptr;
    std::string FUserListPath;
    std::vector<std::string> FUserWords;
    std::string FUserListError;  // why the user list could not be read; empty when it could
};

// The program's Czech checker: the system dictionary "cs_CZ" and "Slovnik.txt" in the
// user-data folder, opened on first use.
TSpellChecker &CzechSpellChecker();
// Where the system keeps hunspell dictionaries.
std::string SystemDictionaryBase(const char *language);
