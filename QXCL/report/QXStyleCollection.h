// TQXStyleCollection: the paragraph-style collection of the program.
//
// Each style is a name, base and next style names and an ordered list of attribute
// lines ("Key=Value"). The style's type (system, user, modified) is kept as its
// "StyleTag" line, so a style file carries the types of its styles. Lookups by name
// ignore letter case. A paragraph names its style by number: each style gets the next
// number when it enters the collection and keeps it, so deleting a style renames no
// other paragraph; a number that names no style, and 0, mean no style. Styles loaded
// in file order number from 1, as the texts written by earlier sessions expect.
//
// Style file ("[WPTOOLS-STYLES]"), Windows-1250, lines ended by CR LF:
//   [WPTOOLS-STYLES]
//   [<style name>]
//   <attribute lines of the style, in stored order>
//   ...
// Reading skips bytes below 33 before the header, compares the header without regard
// to case, appends a section to the style of the same name when there is one, and
// ignores empty lines and lines before the first section. A file without the header
// is refused.
#pragma once

#include "QXString.h"

#include <memory>
#include <string>
#include <vector>

class TStream;

class TWPParStyle {
public:
    explicit TWPParStyle(const TQXString &name) : Name(name) {}

    TQXString Name;
    std::vector<TQXString> Lines; // "Key=Value"

    // The value of the first line with the key (exact key), empty when none.
    TQXString GetValue(const char *key) const;
    bool HasKey(const char *key) const;
    // Replaces the first line with the key, or appends one; an empty value removes it.
    void SetValue(const char *key, const TQXString &value);
    TQXString BaseOn() const { return GetValue("StyleBaseOn"); }
    TQXString NextName() const { return GetValue("StyleNextName"); }
};

class TQXStyleCollection {
public:
    enum TStyleType : int32_t { stNone = 0, stSystem = 1, stUser = 2, stModified = 3 };

    TQXStyleCollection() = default;
    TQXStyleCollection(const TQXStyleCollection &other);
    TQXStyleCollection &operator=(const TQXStyleCollection &other);

    bool OverwriteAttributes = true;
    bool AssignDefaultAttr = true;

    int32_t Count() const { return static_cast<int32_t>(FStyles.size()); }
    TWPParStyle *Items(int32_t index) { return FStyles[static_cast<size_t>(index)].get(); }
    const TWPParStyle *Items(int32_t index) const { return FStyles[static_cast<size_t>(index)].get(); }
    TWPParStyle *Find(const TQXString &name) const;

    // The existing style of that name, or a new one appended.
    TWPParStyle *Add(const TQXString &name);
    TWPParStyle *Add(const TQXString &name, TStyleType type);
    // Numbers are not handed out again, so a paragraph of a cleared style gets no other.
    void Clear()
    {
        FStyles.clear();
        FNumbers.clear();
    }
    // Deletes the style of that name; false when there is none.
    bool Delete(const TQXString &name);
    // Deletes the style of that name; the styles based on it are based on its own base.
    bool DeleteRebasing(const TQXString &name);

    static TStyleType GetStyleType(const TWPParStyle &style);
    static void SetStyleType(TWPParStyle &style, TStyleType type);

    TQXString GetStyleNameForNr(int32_t nr) const;
    int32_t GetStyleNrForName(const TQXString &name) const;

    // Appends the styles of a style file; raises EQXException for a file without the header.
    void AppendFromStream(TStream &stream);
    void AppendFromFile(const std::string &path);

    void LoadSystemStyles(const std::string &path);
    void LoadUserStyles(const std::string &path);
    void LoadModifiedStyles(const std::string &path);
    void SaveSystemStyles(const std::string &path) const { SaveStyles(path, stSystem); }
    void SaveUserStyles(const std::string &path) const { SaveStyles(path, stUser); }
    void SaveModifiedStyles(const std::string &path) const { SaveStyles(path, stModified); }
    void SaveToINIStream(TStream &stream, TStyleType type) const;

private:
    void SaveStyles(const std::string &path, TStyleType type) const;
    void TypeUntyped(TStyleType type);

    std::vector<std::unique_ptr<TWPParStyle>> FStyles;
    std::vector<int32_t> FNumbers; // the style number of each entry of FStyles
    int32_t FLastNumber = 0;
};
