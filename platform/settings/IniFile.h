#pragma once
// An ini file with the semantics of the Windows profile functions, which the settings files
// of this system were written with:
//
//   [Open Dialog]
//   Top=100
//   Last Folder=C:\Plans\Level 1
//
// - Section and key names may hold blanks and "&"; they are found without regard to ASCII
//   case, and a key that is written again keeps the case it was first stored with.
// - A key line is split at its first "="; blanks around the key and the value are not part of
//   them, and one pair of matching quotes around a value is removed when it is read.
// - Lines the profile functions do not use (comments starting with ";", lines without "=",
//   text before the first section, blank lines) are kept as they are.
// - A new key goes after the last key of its section, a new section at the end of the file.
// - The line ends of an existing file are kept (CR LF or LF); a new file gets CR LF.
// - Changes are kept in memory until UpdateFile, which writes the whole file through a
//   temporary file in the same folder and renames it over the old one. A file that exists
//   but cannot be read is never written, so its content cannot be lost. Changes not written
//   by UpdateFile are dropped with the object: writing is the owner's step on its normal path,
//   where a failure can be reported.
//
// - A file that begins with a byte-order mark of UTF-16 (LE or BE, as Windows writes settings
//   files) or of UTF-8 is read as such and written back in the same encoding; a file without
//   a mark, and a new file, is UTF-8 without a mark.
//
// Names and values are UTF-8; in a file without a mark other bytes pass through unchanged.

#include "platform/core/Exception.h"
#include "platform/settings/Utf16Text.h"

#include <string>
#include <vector>

namespace tarn {

// "Unable to write to <file>", or a name or value that cannot be stored in a line.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit TIniFile(std::string fileName);
    // Writes nothing: pending changes are dropped (see UpdateFile).
    ~TIniFile() = default;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // True when the file existed but could not be read; it is then never written.
    bool ReadFailed() const { return readFailed_; }

    // The value, or `def` when the section or the key does not exist.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // Raises EIniFileException for a section with "]" or a line break, a key that is empty
    // or holds "=" or a line break, or a value with a line break.
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    // Key names of the section, in file order, as stored.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // Section names in file order, as stored.
    std::vector<std::string> ReadSections() const;
    // "key=value" of every key of the section, values as ReadString gives them.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    // Removes the section with its keys and every other line in it.
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);

    bool Modified() const { return modified_; }
    // Writes the file when something changed; raises EIniFileException "Unable to write to
    // <file>" when it cannot.
    void UpdateFile();

private:
    // Index range [begin, end) of the lines of a section, header included.
    struct SectionRange {
        size_t header;
        size_t end;
    };
    std::vector<SectionRange> FindSections(const std::string& section) const;
    bool FindKey(const std::string& section, const std::string& ident, size_t& index) const;

    std::string fileName_;
    std::vector<std::string> lines_;
    std::string eol_ = "\r\n";
    TTextEncoding encoding_ = TTextEncoding::Utf8;
    bool readFailed_ = false;
    bool modified_ = false;
};

} // namespace tarn
