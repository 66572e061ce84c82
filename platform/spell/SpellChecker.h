// TSpellChecker: spelling on hunspell with a system dictionary and the user's own word list.
//
// Words are UTF-8. The main dictionary is read from the system's hunspell folder (the Czech
// one of the package hunspell-cs). The user dictionary is a plain list, one word per line,
// kept in the user-data folder: "Přidat do slovníku" appends to it (written through the one
// atomic writer), "Přeskakovat" accepts a word for the rest of the session only.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    // could not be written (the word is still accepted for the session).
    bool Add(const std::string &word, std::string *error = nullptr);
    const std::vector<std::string> &UserWords() const { return FUserWords; }

private:
    struct Handle;
    Handle *FHandle = nullptr;
    std::string FUserListPath;
    std::vector<std::string> FUserWords;
};

// The program's Czech checker: the system dictionary "cs_CZ" and "Slovnik.txt" in the
// user-data folder, opened on first use.
TSpellChecker &CzechSpellChecker();
// Where the system keeps hunspell dictionaries.
std::string SystemDictionaryBase(const char *language);
