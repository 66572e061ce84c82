// The text contexts of the text edits: prepared texts kept by context name in the user's
// "kontexty.ini" and offered in an edit's context menu.
//
// File format (an INI file, Windows-1250, lines ending in CR LF or LF):
//   [ContextName]      a section per context name
//   key=text           the text is everything after the first "="; order is kept
// Lines outside a section, lines without "=" and comment lines (";") are skipped on
// reading and dropped on writing. Built-in entries the program adds in memory are never
// written to the file.
#pragma once

#include "QXString.h"

#include <string>
#include <vector>

class TQXTextContexts
{
  public:
    struct TEntry {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };

    static TQXTextContexts Parse(const std::string &bytes);
    // Empty when the file does not exist.
    static TQXTextContexts Load(const std::string &fileName);
    std::string Serialize() const;

    bool HasSection(const char *name) const;
    // The texts of a section in their order; empty without the section.
    std::vector<TQXString> Texts(const char *name) const;
    void Add(const char *section, const std::string &key, const std::string &value);
    // The section's entries become the texts under the keys "0", "1", … in their order (the
    // section stays, empty, for no texts).
    void SetTexts(const char *section, const std::vector<std::string> &texts);
    // Section names in file order.
    std::vector<std::string> Sections() const;
    // One more than the largest whole-number key of the section (0 for none): a key never
    // taken, also when the keys have gaps.
    long long NextKey(const char *section) const;

  private:
    TSection *Find(const char *name);
    const TSection *Find(const char *name) const;

    std::vector<TSection> FSections;
};

// Adds the text (its blanks and control characters at both ends removed) to the section
// of the file and of the in-memory store under the file's next key; false with the
// reason in error when the file cannot be written (the memory store stays unchanged).
bool AddTextToContext(TQXTextContexts &memory, const std::string &fileName, const char *section,
                      const TQXString &text, std::string *error = nullptr);

// The text without blanks and control characters at both ends.
TQXString TrimControls(const TQXString &text);
